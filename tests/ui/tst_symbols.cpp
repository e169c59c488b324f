// The symbol table: every entry has a glyph in the symbol font, and every symbol name written in the
// screens' sources resolves.
#include "TestSupport.h"
#include "ui/Symbols.h"

#include <QDirIterator>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>

using namespace quillmoor;

class TestSymbols : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    void everyEntryHasAGlyph() {
        QVERIFY2(ui::Symbols::fontAvailable(), "the Material Icons font is not installed");
        const QRawFont raw = QRawFont::fromFont(ui::Symbols::font(13));
        QVERIFY(raw.isValid());
        const QStringList names = ui::Symbols::names();
        QVERIFY(names.size() > 100);
        for (const QString& name : names) {
            const auto glyph = ui::Symbols::codepoint(name);
            QVERIFY(glyph);
            QVERIFY2(raw.supportsCharacter(QChar(*glyph)), qPrintable(name));
        }
        QVERIFY(!ui::Symbols::contains(u"no.such.symbol"));
        QVERIFY(ui::Symbols::text(u"no.such.symbol").isEmpty());
    }

    void everyNameUsedInTheSourcesResolves() {
        const QString src = QDir(QStringLiteral(QUILLMOOR_SOURCE_DIR)).absoluteFilePath(QStringLiteral("src"));
        QVERIFY(QFileInfo(src).isDir());
        // A line that mentions a symbol or an icon; the literals on it are symbol names.
        static const QRegularExpression mentions(QStringLiteral("symbol|icon"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression literal(QStringLiteral(R"re("([a-z][a-z0-9]*(?:\.[a-z0-9]+)*)")re"));
        QStringList used, missing;
        QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QStringLiteral("ui/Symbols.cpp")))
                continue;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (const QString& line : lines) {
                if (!line.contains(mentions) || line.trimmed().startsWith(QStringLiteral("//")))
                    continue;
                auto matches = literal.globalMatch(line);
                while (matches.hasNext()) {
                    const QString name = matches.next().captured(1);
                    used.append(name);
                    if (!ui::Symbols::contains(name))
                        missing.append(name + QStringLiteral(" (") + QFileInfo(path).fileName() + u')');
                }
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
        for (const char* name : {"envelope.fill", "lock.fill", "eye.fill", "eye.slash.fill", "arrow.right.circle.fill",
                                 "wifi.slash", "xmark.circle.fill"})
            QVERIFY2(used.contains(QString::fromLatin1(name)), name);
    }
};

QTEST_MAIN(TestSymbols)
#include "tst_symbols.moc"
