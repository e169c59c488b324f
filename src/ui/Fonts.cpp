/*
 * Picks three font families once, on first use, each the first installed name from a preference
 * list, falling back to the system's general or fixed font. It then builds QFonts at fixed pixel
 * sizes, unhinted and antialiased, and maps each text style to its pixel size.
 */
#include "ui/Fonts.h"

#include "ui/Symbols.h"

#include <QFontDatabase>
#include <QStringList>

namespace quillmoor::ui::Fonts {

namespace {

struct Faces {
    QString sans;
    QString rounded;
    QString mono;
};

// Checks the names in the order given, ignoring case, against the installed families, and returns
// the listed spelling.
QString firstAvailable(const QStringList& families, const QString& fallback) {
    const QStringList known = QFontDatabase::families();
    for (const QString& family : families) {
        if (known.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return fallback;
}

const Faces& faces() {
    // A function-local static is initialised once, on the first call, even across threads; the
    // symbol font is loaded before the families are looked up.
    static const Faces f = [] {
        Symbols::loadFont();
        Faces result;
        result.sans = firstAvailable({QStringLiteral("Inter"), QStringLiteral("Cantarell"), QStringLiteral("DejaVu Sans")},
                                     QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        // Falls back to the sans face chosen above, not to the system font.
        result.rounded = firstAvailable({QStringLiteral("Quicksand"), QStringLiteral("Comfortaa")}, result.sans);
        result.mono = firstAvailable({QStringLiteral("DejaVu Sans Mono")},
                                     QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
        return result;
    }();
    return f;
}

}  // namespace

void load() { (void)faces(); }

QString sansFamily() { return faces().sans; }
QString roundedFamily() { return faces().rounded; }
QString monospacedFamily() { return faces().mono; }

QFont font(int pixelSize, QFont::Weight weight, FontDesign design) {
    QString family;
    switch (design) {
    case FontDesign::Default: family = faces().sans; break;
    case FontDesign::Rounded: family = faces().rounded; break;
    case FontDesign::Monospaced: family = faces().mono; break;
    }
    QFont f(family);
    // A size of 0 or less becomes 1 pixel.
    f.setPixelSize(std::max(1, pixelSize));
    f.setWeight(weight);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

int pixelSize(TextStyle style) {
    switch (style) {
    case TextStyle::LargeTitle: return 26;
    case TextStyle::Title: return 22;
    case TextStyle::Title2: return 17;
    case TextStyle::Title3: return 15;
    case TextStyle::Headline: return 13;
    case TextStyle::Body: return 13;
    case TextStyle::Callout: return 12;
    case TextStyle::Subheadline: return 12;
    case TextStyle::Footnote: return 12;
    case TextStyle::Caption: return 11;
    case TextStyle::Caption2: return 10;
    }
    // Reached only for a value outside the enumeration.
    return 13;
}

QFont font(TextStyle style) {
    // Only Headline is demi-bold: Headline gives 13 px DemiBold, and Body gives 13 px Normal.
    return font(pixelSize(style), style == TextStyle::Headline ? QFont::DemiBold : QFont::Normal);
}

QFont font(TextStyle style, QFont::Weight weight) { return font(pixelSize(style), weight); }

}  // namespace quillmoor::ui::Fonts
