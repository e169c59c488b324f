// The symbol table: every entry has a glyph in the symbol font, and every symbol name written in the
// screens' sources resolves.
#include "TestMain.h"
#include "TestSupport.h"
#include "ui/Symbols.h"

#include <QDirIterator>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>

namespace tst_symbols {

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

    // "circle" is an open ring (a part the upload plan lacks), "circle.fill" a disc: the centre is
    // clear in one and painted in the other, while both paint their rim.
    void circleIsARingAndCircleFillADisc_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("filled");
        QTest::newRow("circle") << "circle" << false;
        QTest::newRow("circle.fill") << "circle.fill" << true;
    }
    void circleIsARingAndCircleFillADisc() {
        QFETCH(QString, name);
        QFETCH(bool, filled);
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            ui::Symbols::paint(p, QRectF(0, 0, 40, 40), name, Qt::white, 28);
        }
        int rim = 0;  // the widest painted run across the middle row
        for (int x = 0; x < 40; ++x)
            rim += qAlpha(image.pixel(x, 20)) > 128 ? 1 : 0;
        QVERIFY(rim > 0);
        QCOMPARE(qAlpha(image.pixel(20, 20)) > 128, filled);
    }
};

QUILLMOOR_TEST_MAIN(TestSymbols)
}  // namespace tst_symbols

#include "tst_symbols.moc"
