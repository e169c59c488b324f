#include "printondemand/PodOrderCard.h"

#include "printondemand/PodStyle.h"
#include "printondemand/PrintondemandLogic.h"
#include "records/Theme.h"
#include "records/WireText.h"
#include "ui/Blur.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <unicode/locid.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace quillmoor::printondemand {

namespace {

constexpr double kPad = 16;
constexpr double kLineGap = 6;
constexpr double kBadgeHeight = 18;
constexpr double kChevronGap = 16;

// The wrapping texts break at word boundaries, inside a word only when the word alone is wider than
// the line, and take at most kWrapLines lines: the last one shows the rest, elided, so however long a
// served name is, its card keeps the height of those lines. The same layout measures them and draws
// them.
constexpr int kWrapLines = 2;

struct WrappedSize {
    double height = 0;
    double width = 0;  // the widest line
};

// Whether `shown` has more to show from `from` on than the white space and direction controls a line
// ends with.
bool goesOn(const QString& shown, qsizetype from) {
    for (qsizetype i = from; i < shown.size(); ++i)
        if (!shown.at(i).isSpace() && !wire::isDirectionControl(shown.at(i).unicode()))
            return true;
    return false;
}

// Lays `text` out in lines of `width` (one line at least, at most `maxLines` unless that is 0) and,
// when `painter` is given, draws it with its first line's top-left at `origin`. The text comes from
// the service: it is laid out isolated (wire::isolated), so it can neither read backwards nor reorder
// what follows it, and bounded as a line is (wire::kShownLine), so it costs no more than a line to lay
// out.
WrappedSize layOutWrapped(const QFont& font, const QString& text, double width, int maxLines,
                          QPainter* painter = nullptr, QPointF origin = {}, QStringList* lines = nullptr) {
    QString shown = wire::isolated(text, wire::kShownLine);
    shown.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    WrappedSize size;
    // The last line a limit leaves, when text remains beyond it: it shows that rest elided.
    QString elided;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, size.height));
        size.height += line.height();
        if (maxLines > 0 && layout.lineCount() == maxLines && goesOn(shown, line.textStart() + line.textLength())) {
            // (What it keeps of the isolation's controls is isolated again: it closes what it opens.)
            QString rest = shown.mid(line.textStart());
            rest.replace(QChar::LineSeparator, u' ');
            const QFontMetricsF metrics(font);
            elided = wire::isolated(metrics.elidedText(rest, Qt::ElideRight, width), wire::kShownLine);
            size.width = std::max(size.width, std::min(width, metrics.horizontalAdvance(elided)));
            if (lines)
                lines->append(elided);
            break;
        }
        size.width = std::max(size.width, line.naturalTextWidth());
        if (lines)
            lines->append(shown.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    if (painter) {
        const int drawn = layout.lineCount() - (elided.isEmpty() ? 0 : 1);
        for (int i = 0; i < drawn; ++i)
            layout.lineAt(i).draw(painter, origin);
        if (!elided.isEmpty()) {
            const QTextLine last = layout.lineAt(drawn);
            painter->drawText(QRectF(origin.x(), origin.y() + last.y(), width, last.height()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
        }
    }
    return size;
}

bool hasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(QChar::LineSeparator);
}

// The card's fonts, each with its metrics and the widths of texts that repeat from card to card
// (statuses, couriers, dates). The faces are chosen once a run, so none of this changes; a list of
// 10,000 cards measures every card when it opens, and building a font's metrics or its key for each text
// was most of that.
struct CardFont {
    explicit CardFont(const QFont& f)
        : font(f),
          metrics(f),
          height(metrics.height()),
          wrappedLine(layOutWrapped(f, QStringLiteral("Xg"), 1e6, 1).height) {}

    // The advance of a text that repeats; remembered (a few thousand at most).
    double advance(const QString& text) {
        if (const auto it = advances.constFind(text); it != advances.cend())
            return *it;
        if (advances.size() > 4096)
            advances.clear();
        const double width = metrics.horizontalAdvance(wire::bounded(text, wire::kShownLine));
        advances.insert(text, width);
        return width;
    }

    QFont font;
    QFontMetricsF metrics;
    double height;       // the font's line height
    double wrappedLine;  // the height of one line as the wrapped layout measures it
    QHash<QString, double> advances;
};

enum class Face { id, name, small, date, badge };

CardFont& cardFont(Face face) {
    // Made on first use (the application is running then) and kept to the end: fonts must not outlive
    // the application's font cache, so they are never destroyed.
    static CardFont* const fonts = new CardFont[]{
        CardFont(ui::Fonts::font(13, QFont::Bold)), CardFont(ui::Fonts::font(12)), CardFont(ui::Fonts::font(11)),
        CardFont(ui::Fonts::font(10)), CardFont(ui::Fonts::font(10, QFont::DemiBold))};
    return fonts[int(face)];
}

const QFont& idFont() { return cardFont(Face::id).font; }
const QFont& nameFont() { return cardFont(Face::name).font; }
const QFont& smallFont() { return cardFont(Face::small).font; }
const QFont& dateFont() { return cardFont(Face::date).font; }
const QFont& badgeFont() { return cardFont(Face::badge).font; }

// The card's date (the last update) as shown: formatted once per instant and locale. Measuring a list
// asks for the date of each card whose courier may wrap, and painting a card asks twice; formatting in
// the user's calendar costs far more than looking it up.
const QString& cardDate(const QDateTime& instant) {
    struct Dates {
        std::string locale;
        QHash<qint64, QString> byInstant;
    };
    static Dates* const dates = new Dates;  // kept to the end, like the fonts
    const char* locale = icu::Locale::getDefault().getName();
    if (dates->locale != locale || dates->byInstant.size() > 50000) {
        dates->byInstant.clear();
        dates->locale = locale;
    }
    const qint64 key = instant.isValid() ? instant.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    auto it = dates->byInstant.find(key);
    if (it == dates->byInstant.end())
        it = dates->byInstant.insert(key, abbreviatedDate(instant));
    return *it;
}

// Whether `text` fits on one line `width` wide in `face` (a line break never does). A text that
// repeats from card to card has its advance remembered.
bool fitsOnOneLine(Face face, const QString& text, double width, bool repeats) {
    CardFont& f = cardFont(face);
    if (hasLineBreak(text))
        return false;
    const QString shown = wire::bounded(text, wire::kShownLine);
    return double(shown.size()) * f.height <= width ||
           (repeats ? f.advance(text) : f.metrics.horizontalAdvance(shown)) <= width;
}

// The height of `text` wrapped at `width` in `face` (one line at least).
double wrappedHeight(Face face, const QString& text, double width, bool repeats = false) {
    const CardFont& f = cardFont(face);
    if (text.isEmpty() || width <= 1)
        return f.height;
    // Most texts fit on one line. Letters, digits and ideographs are narrower than the line height (an
    // emoji takes two UTF-16 units), so a short text in a wide column fits without being shaped at all;
    // otherwise its advance decides, which is far cheaper than a wrapped layout. (A rare extra-wide
    // ligature glyph could defeat the first test; order numbers, names and couriers do not carry them.)
    if (fitsOnOneLine(face, text, width, repeats))
        return std::max(f.height, std::ceil(f.wrappedLine));
    return std::max(f.height, std::ceil(layOutWrapped(f.font, text, width, kWrapLines).height));
}

// Where everything of a card goes, for its width (its top-left at 0, 0).
struct CardLayout {
    double left = 0;   // the text column's leading edge
    double right = 0;  // the text column's trailing edge (the chevron beyond)
    QRectF badge;
    QRectF id;
    QRectF nameSymbol;
    QRectF name;
    std::optional<QRectF> emailSymbol;
    QRectF email;
    double detailsTop = 0;
    double detailsHeight = 0;
    QRectF date;
    std::optional<QRectF> courierSymbol;
    QRectF courier;
    std::optional<QRectF> trackingSymbol;
    QRectF tracking;
    double height = 0;
};

// The header (order number and status badge), the customer and the e-mail: `l.left`, `l.right` and
// their rectangles. Returns where the details row starts.
double layoutTop(const PrintondemandOrder& order, double width, CardLayout& l) {
    const double chevron = ui::Symbols::glyphPixelSize(11);
    l.left = kPad;
    l.right = width - kChevronGap - chevron - kPad;
    const double room = std::max(0.0, l.right - l.left);

    // Header: the order number (wrapping) and the status badge at the trailing end.
    const StatusStyle style = statusStyle(order.status);
    const double badgeIcon = ui::Symbols::glyphPixelSize(9);
    const double badgeWidth = 8 + badgeIcon + 4 + cardFont(Face::badge).advance(style.title) + 8;
    double y = kPad;
    const double idRoom = std::max(1.0, room - badgeWidth - 8);
    const double idHeight = wrappedHeight(Face::id, order.orderID, idRoom);
    const double headerHeight = std::max(kBadgeHeight, idHeight);
    l.badge = QRectF(l.right - badgeWidth, y + (headerHeight - kBadgeHeight) / 2, badgeWidth, kBadgeHeight);
    l.id = QRectF(l.left, y + (headerHeight - idHeight) / 2, idRoom, idHeight);
    y += headerHeight + kLineGap;

    // Customer: always present, wrapping.
    const double sym11 = ui::Symbols::glyphPixelSize(11);
    const double textLeft = l.left + sym11 + 5;
    const double nameHeight = wrappedHeight(Face::name, order.userName, l.right - textLeft);
    l.nameSymbol = QRectF(l.left, y, sym11, cardFont(Face::name).height);
    l.name = QRectF(textLeft, y, l.right - textLeft, nameHeight);
    y += nameHeight + kLineGap;

    // E-mail: one line, shortened in the middle.
    const double smallLine = cardFont(Face::small).height;
    if (!order.email.isEmpty()) {
        l.emailSymbol = QRectF(l.left, y, sym11, smallLine);
        l.email = QRectF(textLeft, y, l.right - textLeft, smallLine);
        y += smallLine + kLineGap;
    }
    return y;
}

// The room left to the courier's name when the tracking number takes `trackingWidth`.
double courierRoom(double limit, double x, double trackingWidth) {
    const double sym10 = ui::Symbols::glyphPixelSize(10);
    return std::max(1.0, limit - x - sym10 - 4 - (trackingWidth > 0 ? trackingWidth + 16 : 0));
}

// The trailing edge of the courier and tracking number: the date's leading edge, less a gap.
double detailsLimit(const CardLayout& l, double dateWidth) { return l.right - dateWidth - 16; }

// The details row from `y` down: courier (wrapping), tracking number (one line), then the date at the
// trailing end; and the card's height.
void layoutDetails(const PrintondemandOrder& order, double y, CardLayout& l) {
    CardFont& small = cardFont(Face::small);
    const double smallLine = small.height;
    const QString date = cardDate(order.updatedAt);
    const double dateWidth = cardFont(Face::date).advance(date) + 1;
    const double limit = detailsLimit(l, dateWidth);
    const double sym10 = ui::Symbols::glyphPixelSize(10);
    double x = l.left;
    double height = smallLine;
    double trackingWidth = 0;
    if (!order.trackingNumber.isEmpty()) {
        const double share = order.courierName.isEmpty() ? limit - x : (limit - x) / 2;
        trackingWidth =
            std::max(0.0, std::min(sym10 + 4 + small.metrics.horizontalAdvance(wire::bounded(order.trackingNumber, wire::kShownLine)) + 1, share));
    }
    if (!order.courierName.isEmpty()) {
        const double room = courierRoom(limit, x, trackingWidth);
        const double courierHeight = wrappedHeight(Face::small, order.courierName, room, true);
        const double advance = small.advance(order.courierName);
        // A name that wraps takes the width of its widest line (breaking at words may leave room).
        const double natural = advance <= room && !hasLineBreak(order.courierName)
                                   ? advance
                                   : layOutWrapped(small.font, order.courierName, room, kWrapLines).width;
        const double used = std::min(room, std::ceil(natural) + 1);
        l.courierSymbol = QRectF(x, y, sym10, smallLine);
        l.courier = QRectF(x + sym10 + 4, y, used, courierHeight);
        height = std::max(height, courierHeight);
        x = l.courier.right() + 16;
    }
    if (trackingWidth > 0) {
        l.trackingSymbol = QRectF(x, y, sym10, smallLine);
        l.tracking = QRectF(x + sym10 + 4, y, std::max(0.0, trackingWidth - sym10 - 4), smallLine);
    }
    l.detailsTop = y;
    l.detailsHeight = height;
    l.date = QRectF(l.right - dateWidth, y, dateWidth, smallLine);
    y += height + kPad;
    l.height = std::ceil(y);
}

// Where everything of a card goes, for its width (its top-left at 0, 0).
CardLayout layoutCard(const PrintondemandOrder& order, double width) {
    CardLayout l;
    layoutDetails(order, layoutTop(order, width, l), l);
    return l;
}

void paintSwipeAction(QPainter& p, const QRectF& card, const PrintondemandOrder& order, double swipe) {
    const auto next = nextStatus(order.status);
    if (!next)
        return;
    const StatusStyle cur = statusStyle(order.status);
    const StatusStyle style = statusStyle(*next);
    const double w = std::min(swipe, card.width());
    // The action takes the room the card has left at its leading side.
    const QRectF area(card.left(), card.top(), w, card.height());
    p.fillPath(ui::roundedRectPath(area, 24), themeColor(cur.color));
    p.save();
    p.setClipRect(area);
    const QRectF content(card.left(), card.top(), std::max<double>(w, kSwipeActionWidth), card.height());
    const double iconSide = ui::Symbols::glyphPixelSize(15);
    ui::Symbols::paint(p, QRectF(content.center().x() - iconSide / 2, content.center().y() - iconSide - 2, iconSide, iconSide),
                       style.icon, Qt::white, 15);
    p.setPen(Qt::white);
    p.setFont(ui::Fonts::font(11, QFont::DemiBold));
    p.drawText(QRectF(content.left() + 6, content.center().y() + 2, content.width() - 12, 32),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, style.title);
    p.restore();
}

void drawWrapped(QPainter& p, const QRectF& rect, const QFont& font, const QColor& color, const QString& text) {
    p.setFont(font);
    p.setPen(color);
    layOutWrapped(font, text, rect.width(), kWrapLines, &p, rect.topLeft());
}

void drawOneLine(QPainter& p, const QRectF& rect, const QFont& font, const QColor& color, const QString& text,
                 Qt::TextElideMode mode) {
    p.setFont(font);
    p.setPen(color);
    p.drawText(rect, Qt::AlignVCenter | Qt::AlignLeft,
               ui::elidedLine(QFontMetricsF(font), text, rect.width(), mode));
}

}  // namespace

int cardLayoutHeight(const PrintondemandOrder& order, double width) { return int(layoutCard(order, width).height); }

QStringList wrappedLines(const QString& text, const QFont& font, double width) {
    QStringList lines;
    layOutWrapped(font, text, width, 0, nullptr, {}, &lines);
    return lines;
}

int cardHeight(const PrintondemandOrder& order, double width, bool* oneLine) {
    // The details row is one line tall unless the courier's name wraps, so most cards need neither their
    // date nor their tracking number measured (the tracking number is unique to each order, so its width
    // is never remembered).
    CardLayout l;
    const double y = layoutTop(order, width, l);
    const CardFont& small = cardFont(Face::small);
    // A text is on one line when it is as tall as one wrapped line (wrappedHeight gives exactly that).
    const auto isOneLine = [](Face face, double height) {
        const CardFont& f = cardFont(face);
        return height == std::max(f.height, std::ceil(f.wrappedLine));
    };
    const bool topOneLine = isOneLine(Face::id, l.id.height()) && isOneLine(Face::name, l.name.height());
    const auto result = [&](double height, bool detailsOneLine) {
        if (oneLine)
            *oneLine = topOneLine && detailsOneLine;
        return int(std::ceil(height));
    };
    if (order.courierName.isEmpty())
        return result(y + small.height + kPad, true);
    if (!order.trackingNumber.isEmpty()) {
        // The tracking number takes at most half the room before the date: when the courier's name fits
        // in what that leaves, it takes one line whatever the tracking number's width.
        const double dateWidth = cardFont(Face::date).advance(cardDate(order.updatedAt)) + 1;
        const double limit = detailsLimit(l, dateWidth);
        const double least = courierRoom(limit, l.left, std::max(0.0, (limit - l.left) / 2));
        if (least > 1 && fitsOnOneLine(Face::small, order.courierName, least, true)) {
            const double courierHeight = std::max(small.height, std::ceil(small.wrappedLine));
            return result(y + std::max(small.height, courierHeight) + kPad, true);
        }
    }
    layoutDetails(order, y, l);
    return result(l.height, isOneLine(Face::small, l.courier.height()));
}

void paintOrderCard(QPainter& p, const QRectF& cardIn, const PrintondemandOrder& order, const CardLook& look) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (look.swipe > 0)
        paintSwipeAction(p, cardIn, order, look.swipe);
    QRectF card = cardIn.translated(look.swipe, 0);
    const double scale = (1.0 + 0.004 * look.hover) * (1.0 - 0.015 * look.press);
    if (scale != 1.0) {
        const QPointF c = card.center();
        p.translate(c);
        p.scale(scale, scale);
        p.translate(-c);
    }
    // Shadow, fill, outline.
    const ui::ShadowSpec shadow{ui::black(0.12 + 0.14 * look.hover), 6 + 8 * look.hover, QPointF(0, 2 + 3 * look.hover)};
    ui::paintShadow(p, card, 24, shadow);
    const QPainterPath shape = ui::roundedRectPath(card.adjusted(0.5, 0.5, -0.5, -0.5), 24);
    p.fillPath(shape, themeColor(Theme::surface()));
    p.setPen(QPen(themeColor(Theme::hairline()), 1));
    p.drawPath(shape);

    const StatusStyle style = statusStyle(order.status);
    const QColor statusColor = themeColor(style.color);
    const QColor tertiary = themeColor(Theme::textTertiary());
    // Accent bar.
    p.fillPath(ui::roundedRectPath(QRectF(card.left() + 8, card.top() + 8, 3, card.height() - 16), 2), statusColor);

    const CardLayout l = layoutCard(order, card.width());
    p.translate(card.topLeft());

    // Header: order number, status badge.
    const double badgeIcon = ui::Symbols::glyphPixelSize(9);
    p.fillPath(ui::roundedRectPath(l.badge, kBadgeHeight / 2.0), ui::withOpacity(statusColor, 0.12));
    ui::Symbols::paint(p, QRectF(l.badge.left() + 8, l.badge.top(), badgeIcon, l.badge.height()), style.icon, statusColor, 9);
    drawOneLine(p, QRectF(l.badge.left() + 8 + badgeIcon + 4, l.badge.top(), l.badge.width() - 16 - badgeIcon - 4 + 1,
                          l.badge.height()),
                badgeFont(), statusColor, style.title, Qt::ElideNone);
    drawWrapped(p, l.id, idFont(), themeColor(Theme::textPrimary()), order.orderID);

    // Customer and e-mail.
    ui::Symbols::paint(p, l.nameSymbol, u"person", tertiary, 11);
    drawWrapped(p, l.name, nameFont(), themeColor(Theme::textSecondary()), order.userName);
    if (l.emailSymbol) {
        ui::Symbols::paint(p, *l.emailSymbol, u"envelope", tertiary, 11);
        drawOneLine(p, l.email, smallFont(), tertiary, order.email, Qt::ElideMiddle);
    }

    // Details: courier, tracking number, last update.
    if (l.courierSymbol) {
        ui::Symbols::paint(p, *l.courierSymbol, u"truck.box", tertiary, 10);
        drawWrapped(p, l.courier, smallFont(), tertiary, order.courierName);
    }
    if (l.trackingSymbol) {
        ui::Symbols::paint(p, *l.trackingSymbol, u"barcode.viewfinder", tertiary, 10);
        drawOneLine(p, l.tracking, smallFont(), tertiary, order.trackingNumber, Qt::ElideMiddle);
    }
    p.setFont(dateFont());
    p.setPen(tertiary);
    p.drawText(l.date, Qt::AlignVCenter | Qt::AlignRight, cardDate(order.updatedAt));

    // Chevron.
    const double chevronWidth = ui::Symbols::glyphPixelSize(11);
    ui::Symbols::paint(p, QRectF(card.width() - kChevronGap - chevronWidth, 0, chevronWidth, card.height()),
                       u"chevron.right", ui::withOpacity(tertiary, 0.5), 11);
    p.restore();
}

}  // namespace quillmoor::printondemand
