#include "catalogue/BannerRow.h"

#include "ui/Symbols.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace quillmoor::catalogue {

namespace {

ui::MessageBannerLook bannerLook(const QColor& color, const QString& symbol) {
    ui::MessageBannerLook look;
    look.accent = color;
    look.symbol = symbol;
    // The close glyph with 2 points around it, as high as a line of the application's text.
    const int glyph = ui::Symbols::glyphPixelSize(11);
    look.closeFrame = QSize(glyph + 4, int(std::ceil(std::max(QFontMetricsF(QFont()).height(), double(glyph)) + 4)));
    look.closePointingHand = false;
    return look;
}

}  // namespace

BannerRow::BannerRow(QColor color, const QString& symbol, QWidget* parent)
    : ui::MessageBanner(bannerLook(color, symbol), parent) {}

}  // namespace quillmoor::catalogue

#include "moc_BannerRow.cpp"
