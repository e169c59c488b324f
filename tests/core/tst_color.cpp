// Hexadecimal colour texts and the theme palette.

#include "TestMain.h"
#include "TestSupport.h"
#include "records/Color.h"
#include "records/Theme.h"

#include <QTest>

namespace tst_color {

using namespace quillmoor;

}  // namespace tst_color
Q_DECLARE_METATYPE(quillmoor::Color)
namespace tst_color {

namespace {

// Components as 8-bit values, so a mismatch reads clearly.
QString describe(const Color& c) {
    return QStringLiteral("%1,%2,%3 @ %4/255")
        .arg(c.red * 255.0)
        .arg(c.green * 255.0)
        .arg(c.blue * 255.0)
        .arg(c.opacity * 255.0);
}

}  // namespace

class TestColor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    void fromHex_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Color>("expected");

        QTest::newRow("#FFF") << "#FFF" << Color::fromRgb8(255, 255, 255);
        QTest::newRow("#abc lower case") << "#abc" << Color::fromRgb8(0xAA, 0xBB, 0xCC);
        QTest::newRow("#C084FC") << "#C084FC" << Color::fromRgb8(192, 132, 252);
        QTest::newRow("C084FC without #") << "C084FC" << Color::fromRgb8(192, 132, 252);
        QTest::newRow("blanks and line break") << "  #C084FC\n" << Color::fromRgb8(192, 132, 252);
        QTest::newRow("tab and no-break space") << QStringLiteral("\t\u00A0#34D399\u00A0") << Color::fromRgb8(52, 211, 153);
        QTest::newRow("8 digits alpha first") << "80FF0000" << Color::fromRgb8(255, 0, 0, 128 / 255.0);
        QTest::newRow("8 digits with #") << "#00FFFFFF" << Color::fromRgb8(255, 255, 255, 0.0);
        // The count of characters picks the form, not the count of digits read.
        QTest::newRow("12G456 reads 0x12") << "12G456" << Color::fromRgb8(0, 0, 0x12);
        QTest::newRow("GGGGGG reads nothing") << "GGGGGG" << Color::fromRgb8(0, 0, 0);
        QTest::newRow("FFFG reads 4 chars") << "FFFG" << Color::fromRgb8(0, 0, 0);
        QTest::newRow("#12345 five") << "#12345" << Color::fromRgb8(0, 0, 0);
        QTest::newRow("four") << "#FFFF" << Color::fromRgb8(0, 0, 0);
        QTest::newRow("seven") << "#FFFFFFF" << Color::fromRgb8(0, 0, 0);
        QTest::newRow("nine") << "#FFFFFFFFF" << Color::fromRgb8(0, 0, 0);
        QTest::newRow("empty") << "" << Color::fromRgb8(0, 0, 0);
        QTest::newRow("only #") << "#" << Color::fromRgb8(0, 0, 0);
        // A 0x prefix is read; the text still has 6 characters.
        QTest::newRow("0x1234") << "0x1234" << Color::fromRgb8(0, 0x12, 0x34);
        // Characters inside the text stay and count.
        QTest::newRow("inner blank") << "FF 000" << Color::fromRgb8(0, 0, 0xFF);
        // Trailing punctuation is trimmed like the leading "#".
        QTest::newRow("trailing semicolon") << "#F472B6;" << Color::fromRgb8(244, 114, 182);
        // Non-ASCII letters are alphanumeric: they are kept and counted.
        QTest::newRow("letter with accent") << QStringLiteral("FFé") << Color::fromRgb8(0, 0xFF, 0xFF);
    }

    void fromHex() {
        QFETCH(QString, text);
        QFETCH(Color, expected);
        const Color c = Color::fromHex(text);
        QVERIFY2(c == expected, qPrintable(describe(c) + QStringLiteral(" != ") + describe(expected)));
    }

    void theme() {
        QCOMPARE(Theme::purple(), Color::fromRgb8(192, 132, 252));
        QCOMPARE(Theme::pink(), Color::fromRgb8(244, 114, 182));
        QCOMPARE(Theme::amber(), Color::fromRgb8(251, 191, 36));
        QCOMPARE(Theme::background(), Color::fromRgb8(24, 24, 27));
        QCOMPARE(Theme::surface(), Color::fromRgb8(39, 39, 42));
        QCOMPARE(Theme::hairline(), (Color{1.0, 1.0, 1.0, 0.07}));
        QCOMPARE(Theme::textPrimary(), (Color{1.0, 1.0, 1.0, 1.0}));
        QCOMPARE(Theme::textSecondary(), Color::fromRgb8(161, 161, 170));
        QCOMPARE(Theme::textTertiary(), Color::fromRgb8(113, 113, 122));
        QCOMPARE(Theme::red(), Color::fromRgb8(248, 113, 113));
        QCOMPARE(Theme::green(), Color::fromRgb8(52, 211, 153));
        QCOMPARE(Theme::warningAmber(), Theme::amber());
        // Separate constants with the same value.
        QVERIFY(&Theme::warningAmber() != &Theme::amber());
        // Computed once: the same object every time.
        QCOMPARE(&Theme::purple(), &Theme::purple());
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestColor)
}  // namespace tst_color

#include "tst_color.moc"
