/*
 * Paints a red bar with a white crossed-out Wi-Fi symbol and the fixed text, all faded together by
 * the opacity. sizeHint computes the same layout that paintEvent draws, so the bar's fixed height
 * matches its content.
 */
#include "shell/NoInternetBanner.h"

#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"

#include <QFontMetrics>
#include <QPainter>

namespace quillmoor {

namespace {
constexpr int kHorizontalPadding = 16;
constexpr int kVerticalPadding = 10;
constexpr int kBannerSpacing = 8;
constexpr double kBannerSymbolSize = 15;
}  // namespace

NoInternetBanner::NoInternetBanner(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The text is painted rather than held in a label, so accessibility tools get it through the
    // accessible name.
    setAccessibleName(text());
}

QString NoInternetBanner::text() { return QStringLiteral("No internet connection"); }

void NoInternetBanner::setOpacity(double opacity) {
    m_opacity = opacity;
    update();
}

QSize NoInternetBanner::sizeHint() const {
    const QFontMetrics fm(ui::Fonts::font(14, QFont::DemiBold));
    // Height comes from the taller of the text line and the glyph. Width is the padding on both
    // sides, plus the glyph, the gap and the text's advance.
    const int content = std::max(fm.height(), ui::Symbols::glyphPixelSize(kBannerSymbolSize));
    return {2 * kHorizontalPadding + ui::Symbols::glyphPixelSize(kBannerSymbolSize) + kBannerSpacing + fm.horizontalAdvance(text()),
            content + 2 * kVerticalPadding};
}

void NoInternetBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(m_opacity);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(rect(), ui::SystemColor::red());
    const int glyph = ui::Symbols::glyphPixelSize(kBannerSymbolSize);
    // The glyph is centred vertically; for example, a 40-pixel bar and an 18-pixel glyph put its
    // top at 11.
    const QRectF symbolRect(kHorizontalPadding, (height() - glyph) / 2.0, glyph, glyph);
    ui::Symbols::paint(p, symbolRect, u"wifi.slash", Qt::white, kBannerSymbolSize);
    p.setFont(ui::Fonts::font(14, QFont::DemiBold));
    p.setPen(Qt::white);
    // The text fills the space from just past the symbol to the right padding, and is vertically
    // centred within it.
    const QRectF textRect(symbolRect.right() + kBannerSpacing, 0, width() - symbolRect.right() - kBannerSpacing - kHorizontalPadding,
                          height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace quillmoor

#include "moc_NoInternetBanner.cpp"
