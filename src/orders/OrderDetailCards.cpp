/*
 * Builds the painted widgets of an order's detail screen: framed cards for the order and its
 * selected item, the item strip's header and selector cards, image thumbnails, a cancel button, an
 * error banner and a busy overlay. DetailCardFrame is the shared base. It eases hover into shadow
 * and a slight scale, sizes itself from heightFor through syncHeight, and clips paintContent to
 * its rounded rect. With status easing turned on, it cross-fades from the last painted picture
 * whenever statusKey changes. Remote images go through RemotePicture, whose generation counter
 * drops stale replies and whose changed signal drives spinners, enablement and card heights.
 */
#include "orders/OrderDetailCards.h"

#include "orders/OrderWidgets.h"
#include "records/OrderItem.h"
#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/DropShadow.h"
#include "ui/RemoteImage.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"
#include "ui/SymbolButton.h"
#include "viewmodels/OrderDetailLogic.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor::orders {

namespace od = orderdetail;

namespace {

// A function-local static, so the opener exists on first use whatever the static initialisation
// order. It stays empty until setExternalUrlOpener stores one.
std::function<void(const QUrl&)>& urlOpener() {
    static std::function<void(const QUrl&)> opener;
    return opener;
}

// A null loader falls back to the shared loader, so cards and pictures may be built without
// passing one.
ui::RemoteImageLoader& loaderOr(ui::RemoteImageLoader* loader) {
    return loader ? *loader : ui::RemoteImageLoader::shared();
}

// One line of text at `size` shrunk down to 0.7 of it to fit `width`, then elided.
void paintShrinking(QPainter& p, const QRectF& rect, const QString& text, double size, QFont::Weight weight,
                    const QColor& color) {
    // Steps the size down half a point at a time while the text is too wide. For example, size 12
    // can go 12, 11.5 … 8.5, 8.0, because 8.5 is still above the 8.4 floor and the loop subtracts
    // once more.
    double s = size;
    while (s > size * 0.7 && textWidth(typeface(s, weight), text) > rect.width())
        s -= 0.5;
    // The loop can step below the floor (8.0 in the example above), so the size is clamped back up
    // to 0.7 of the requested size before painting.
    paintLine(p, rect, text, typeface(std::max(s, size * 0.7), weight), color, Qt::AlignCenter);
}

void paintCircle(QPainter& p, const QRectF& r, const QColor& fill, const QColor& ring = Qt::transparent,
                 double ringWidth = 1.0) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(r);
    // The ring is stroked only when its colour is visible. It is inset by half its width, so the
    // whole stroke stays inside r rather than half outside it.
    if (ring.alpha() > 0) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ring, ringWidth));
        p.drawEllipse(r.adjusted(ringWidth / 2, ringWidth / 2, -ringWidth / 2, -ringWidth / 2));
    }
    p.restore();
}

// The picture scaled to fill `rect` (cropped, aspect kept), clipped to rounded corners.
void paintFilled(QPainter& p, const QRectF& rect, const QImage& image, double radius) {
    // A null image paints nothing, leaving whatever the caller drew beneath it visible.
    if (image.isNull())
        return;
    // KeepAspectRatioByExpanding makes the scaled size cover rect in both directions; centring it
    // splits the overflow evenly for the clip to cut. For example, a 400×200 image into 90×90
    // becomes 180×90, placed 45 points left of rect.
    const QSizeF scaled = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(rect.center().x() - scaled.width() / 2, rect.center().y() - scaled.height() / 2,
                        scaled.width(), scaled.height());
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipPath(ui::roundedRectPath(rect, radius));
    p.drawImage(target, image);
    p.restore();
}

}  // namespace

// When an opener is installed it alone handles the URL; otherwise the desktop's default handler is
// asked to open it.
void openExternalUrl(const QUrl& url) {
    if (urlOpener())
        urlOpener()(url);
    else
        QDesktopServices::openUrl(url);
}

// Storing an empty function returns openExternalUrl to the desktop handler.
void setExternalUrlOpener(std::function<void(const QUrl&)> opener) { urlOpener() = std::move(opener); }

// A focusable button with no look of its own. Its owner lays it over a row it paints, so clicks
// and keyboard activation on that row reach a real button.
LinkArea::LinkArea(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setAccessibleName(text);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

// Draws nothing; the owning card paints the row that this button covers.
void LinkArea::paintEvent(QPaintEvent*) {}

// RemotePicture ----------------------------------------------------------------------------------

RemotePicture::RemotePicture(ui::RemoteImageLoader* loader, QObject* parent) : QObject(parent), m_loader(loader) {}

// The same URL returns early only while a load is pending or finished. In the none phase the call
// goes on, so setting no URL again still emits changed.
void RemotePicture::setUrl(const std::optional<QUrl>& url) {
    if (url == m_url && m_phase != Phase::none)
        return;
    m_url = url;
    m_image = QImage();
    // Each call bumps the generation, and the callback captures the value it started with. A reply
    // arriving after a newer call is dropped, so a slow load for an old URL cannot replace the
    // current image.
    const int generation = ++m_generation;
    if (!url) {
        m_phase = Phase::none;
        Q_EMIT changed();
        return;
    }
    // The image is cleared and loading is announced before the request goes out, so listeners can
    // show a spinner and resize at once.
    m_phase = Phase::loading;
    Q_EMIT changed();
    loaderOr(m_loader).load(*url, this, [this, generation](const QImage& image) {
        if (generation != m_generation)
            return;
        m_image = image;
        // A null image from the loader is treated as a failed load, not as loaded.
        m_phase = image.isNull() ? Phase::failed : Phase::loaded;
        Q_EMIT changed();
    });
}

// DetailCardFrame --------------------------------------------------------------------------------

DetailCardFrame::DetailCardFrame(CardFrameLook look, double hoverSeconds, QWidget* parent)
    : QWidget(parent),
      m_look(std::move(look)),
      m_hoverSeconds(hoverSeconds),
      m_hover(new ui::AnimatedValue(0.0, this)),
      m_statusFade(new ui::AnimatedValue(1.0, this)) {
    // WA_Hover makes Qt deliver hover events and repaint on hover changes; enterEvent and
    // leaveEvent drive the eased hover amount.
    setAttribute(Qt::WA_Hover);
    connect(m_statusFade, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    // When the fade ends, the previous picture is released. From then on statusEase reads 1,
    // because m_fadeFrom is null.
    connect(m_statusFade, &ui::AnimatedValue::finished, this, [this] {
        m_fadeFrom = QPixmap();
        update();
    });
    // Each hover step rebuilds the shadow spec, so blur, opacity and offset follow the eased
    // amount rather than jumping.
    connect(m_hover, &ui::AnimatedValue::valueChanged, this, [this] {
        if (m_shadow)
            m_shadow->setSpec(shadowSpec());
        update();
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A shadow needs a parent to attach to. A card built without a parent gets its shadow in
    // changeEvent once it is reparented.
    if (parent)
        m_shadow = ui::DropShadow::attach(this, shadowSpec(), m_look.radius);
}

// An unchanged colour returns early, so repeated calls from setItem do not trigger repaints.
void DetailCardFrame::setBorder(const QColor& border) {
    if (border == m_look.border)
        return;
    m_look.border = border;
    update();
}

// While no previous picture is held, the ease reads as finished (1) whatever the animation's
// current value is.
double DetailCardFrame::statusEase() const { return m_fadeFrom.isNull() ? 1.0 : std::clamp(m_statusFade->value(), 0.0, 1.0); }

// Clamped to 0…1, so the scale and shadow blends never go past the rest and hover looks.
double DetailCardFrame::hoverAmount() const { return std::clamp(m_hover->value(), 0.0, 1.0); }

ui::ShadowSpec DetailCardFrame::shadowSpec() const {
    const double h = hoverAmount();
    // Linear blend from rest to hover. For the progress look, opacity 0.12 → 0.26 gives 0.19 at h
    // 0.5, and blur 7 → 14 gives 10.5, which is rounded to 11.
    auto mix = [h](double rest, double hovered) { return rest + (hovered - rest) * h; };
    // Whole-point blur radii keep the number of cached shadow pictures small while it eases.
    return {ui::withOpacity(m_look.shadowColor, mix(m_look.restOpacity, m_look.hoverOpacity)),
            std::round(mix(m_look.restRadius, m_look.hoverRadius)), QPointF(0, mix(m_look.restY, m_look.hoverY))};
}

// A repeated state does nothing, so the animation is not restarted and m_hoverSetter hears only
// real changes.
void DetailCardFrame::setHovered(bool hovered) {
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_hover->animateTo(hovered ? 1.0 : 0.0, m_hoverSeconds);
    // The optional hover setter receives every real change, so hover can be mirrored outside the
    // card.
    if (m_hoverSetter)
        m_hoverSetter(hovered);
}

void DetailCardFrame::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QWidget::enterEvent(event);
}

void DetailCardFrame::leaveEvent(QEvent* event) {
    setHovered(false);
    QWidget::leaveEvent(event);
}

// The old shadow is deleted before the base class handles the parent change. A new one is attached
// afterwards only if there is still a parent widget, so the card ends with at most one shadow, on
// its current parent.
void DetailCardFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        delete m_shadow;
        m_shadow = nullptr;
    }
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange && parentWidget())
        m_shadow = ui::DropShadow::attach(this, shadowSpec(), m_look.radius);
}

void DetailCardFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    syncHeight();
}

// The base returns 0, which syncHeight treats as leaving the height alone; cards that size
// themselves override this.
int DetailCardFrame::heightFor(int) const { return 0; }
// Empty in the base. Subclasses paint here; the frame has already filled the surface and clipped
// to the rounded rect, and it draws the border afterwards.
void DetailCardFrame::paintContent(QPainter&) {}

// Before the first layout the width is 0, so the height is measured at 640. setFixedHeight is
// called only for a positive height that differs from the current maximum, so a resize that keeps
// the height causes no further relayout.
void DetailCardFrame::syncHeight() {
    const int h = heightFor(width() > 0 ? width() : 640);
    if (h > 0 && h != maximumHeight())
        setFixedHeight(h);
}

void DetailCardFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Hovered cards grow by 0.3 % about their centre; the ring stays on the widget's edge so it is
    // never cut off.
    const double scale = 1.0 + 0.003 * hoverAmount();
    // Scales about the centre by translating there, scaling, then translating back. At full hover,
    // 1.003 on a 600-point card adds 1.8 points, 0.9 on each side.
    if (scale != 1.0) {
        const QPointF c = QRectF(rect()).center();
        p.translate(c);
        p.scale(scale, scale);
        p.translate(-c);
    }
    // Without status easing the card paints directly: surface, clipped content, then the border
    // after the transform is reset.
    if (!m_easesStatus) {
        fillRounded(p, rect(), m_look.radius, surface());
        p.save();
        p.setClipPath(ui::roundedRectPath(rect(), m_look.radius));
        paintContent(p);
        p.restore();
        p.resetTransform();
        fillRounded(p, rect(), m_look.radius, Qt::transparent, m_look.border);
        return;
    }
    // The card is drawn into a picture so that the previous look is at hand when the statuses change.
    const qreal ratio = devicePixelRatioF();
    // The offscreen picture is sized in device pixels and tagged with the ratio, so it draws at
    // logical size without blurring on high-density screens.
    QPixmap current((QSizeF(size()) * ratio).toSize());
    current.setDevicePixelRatio(ratio);
    current.fill(Qt::transparent);
    {
        QPainter q(&current);
        q.setRenderHint(QPainter::Antialiasing);
        q.setRenderHint(QPainter::TextAntialiasing);
        fillRounded(q, rect(), m_look.radius, surface());
        q.setClipPath(ui::roundedRectPath(rect(), m_look.radius));
        paintContent(q);
    }
    const QList<int> key = statusKey();
    // A fade starts only after a first paint, when the key has changed, the old picture still
    // matches the current size, and animations are enabled. Otherwise the new look simply replaces
    // the old one.
    if (m_hasPainted && key != m_paintedKey && m_lastPicture.size() == current.size() && ui::Animations::enabled()) {
        m_fadeFrom = m_lastPicture;
        m_borderFrom = m_paintedBorder;
        // Setting the value to 0 before animating restarts any fade already under way, so it
        // begins from the picture just captured.
        m_statusFade->setValue(0.0);
        m_statusFade->animateTo(1.0, 0.2);
    }
    // Recorded on every paint, so the next key change fades from exactly what was last on screen.
    m_hasPainted = true;
    m_paintedKey = key;
    m_lastPicture = current;
    m_paintedBorder = m_look.border;
    // During the fade, the old picture is drawn fully opaque and the new one over it at opacity t.
    // The border is mixed from the old colour to the new by the same t; at t 0.5 it is half of
    // each.
    const double t = statusEase();
    const bool fading = t < 1.0;
    if (fading)
        p.drawPixmap(QPointF(0, 0), m_fadeFrom);
    p.setOpacity(fading ? t : 1.0);
    p.drawPixmap(QPointF(0, 0), current);
    p.setOpacity(1.0);
    p.resetTransform();
    fillRounded(p, rect(), m_look.radius, Qt::transparent, fading ? mixColor(m_borderFrom, m_look.border, t) : m_look.border);
}

// HeroCard ---------------------------------------------------------------------------------------

namespace {
// Diameter of the status disc; the text beside it is centred against it whenever the text block is
// shorter.
constexpr double kHeroDisc = 52;
// Height of the figure row: the glyph, the value line and the label line with two 2-point gaps,
// plus 8 of padding. heightFor and paintContent both use it, so they agree.
double pillHeight() {
    return ui::Symbols::glyphPixelSize(10) + 2 + lineHeight(typeface(12, QFont::Bold)) + 2 + lineHeight(typeface(9)) + 8;
}
}  // namespace

HeroCard::HeroCard(OrderPtr order, QWidget* parent) : DetailCardFrame({}, 0.18, parent), m_order(std::move(order)) {
    syncHeight();
}

QStringList HeroCard::figures() const {
    return {QString::number(m_order->items().size()), od::money(m_order->totalPrice()), od::shortDate(m_order->createdAt())};
}

// 16 top padding, the taller of the disc and the text block, 16 bottom, a 1-point divider, then
// the figure row. An email adds its line and a 4-point gap only when one is present.
int HeroCard::heightFor(int) const {
    double text = lineHeight(monoFont(20, QFont::Bold)) + 4 + lineHeight(typeface(13));
    if (!m_order->customerEmail().isEmpty())
        text += 4 + lineHeight(typeface(11));
    return int(std::ceil(16 + std::max(kHeroDisc, text) + 16 + 1 + pillHeight()));
}

void HeroCard::paintContent(QPainter& p) {
    const OrderStatus status = m_order->status();
    const QColor color = orderStatusColor(status);
    // Recovers the top row's height from heightFor by removing the 32 of padding, the divider and
    // the figure row, with the disc as the floor. top is therefore 16 plus that row height, and
    // rowHeight below is the row alone.
    const double top = 16 + std::max(kHeroDisc, double(heightFor(width())) - 32 - 1 - pillHeight());
    const double rowHeight = top - 16;
    // The disc is centred vertically within the top row; the text block is centred the same way.
    const QRectF disc(16, 16 + (rowHeight - kHeroDisc) / 2, kHeroDisc, kHeroDisc);
    paintCircle(p, disc, orderStatusColor(status, 0.12), orderStatusColor(status, 0.3), 1.5);
    ui::Symbols::paint(p, disc, od::orderStatusSymbol(status), color, 20);

    const QFont idFont = monoFont(20, QFont::Bold);
    const bool email = !m_order->customerEmail().isEmpty();
    double textHeight = lineHeight(idFont) + 4 + lineHeight(typeface(13)) + (email ? 4 + lineHeight(typeface(11)) : 0);
    double y = 16 + (rowHeight - textHeight) / 2;
    const double x = disc.right() + 16;
    const double w = width() - x - 16;
    paintLine(p, QRectF(x, y, w, lineHeight(idFont)), m_order->orderID(), idFont, textPrimary());
    y += lineHeight(idFont) + 4;
    paintLine(p, QRectF(x, y, w, lineHeight(typeface(13))), m_order->customerName(), typeface(13), textSecondary());
    y += lineHeight(typeface(13)) + 4;
    if (email)
        paintLine(p, QRectF(x, y, w, lineHeight(typeface(11))), m_order->customerEmail(), typeface(11), textTertiary());

    // The divider sits 16 below the row, and the figures start 1 point under it.
    paintDivider(p, 0, width(), top + 16);
    const double pillTop = top + 17;
    const QStringList values = figures();
    const QStringList labels{QStringLiteral("Items"), QStringLiteral("Total"), QStringLiteral("Created")};
    const QStringList icons{QStringLiteral("doc.on.doc"), QStringLiteral("dollarsign.circle"), QStringLiteral("calendar")};
    // Three equal pills share the width, less two 1-point separators. For example, a width of 302
    // gives pills 100 wide, starting at 0, 101 and 202.
    const double pillWidth = (width() - 2.0) / 3.0;
    for (int i = 0; i < 3; ++i) {
        const double left = i * (pillWidth + 1);
        double py = pillTop + 4;
        const double glyph = ui::Symbols::glyphPixelSize(10);
        ui::Symbols::paint(p, QRectF(left, py, pillWidth, glyph), icons[i], textTertiary(), 10);
        py += glyph + 2;
        const double valueHeight = lineHeight(typeface(12, QFont::Bold));
        // Values shrink rather than wrap, so a long total or date stays on one line inside its
        // pill with 4 points of inset on each side.
        paintShrinking(p, QRectF(left + 4, py, pillWidth - 8, valueHeight), values[i], 12, QFont::Bold, textPrimary());
        py += valueHeight + 2;
        paintShrinking(p, QRectF(left + 4, py, pillWidth - 8, lineHeight(typeface(9))), labels[i], 9, QFont::Normal,
                       textTertiary());
        // Separators are drawn only between pills, 28 points tall and centred on the figure row.
        if (i < 2)
            p.fillRect(QRectF(left + pillWidth, pillTop + (pillHeight() - 28) / 2, 1, 28), hairline());
    }
}

// ProgressCard -----------------------------------------------------------------------------------

namespace {
// A rounder card whose shadow grows stronger, wider and lower on hover than the default look's.
CardFrameLook progressLook() {
    CardFrameLook l;
    l.radius = 16;
    l.restOpacity = 0.12;
    l.hoverOpacity = 0.26;
    l.restRadius = 7;
    l.hoverRadius = 14;
    l.restY = 2;
    l.hoverY = 5;
    return l;
}
}  // namespace

ProgressCard::ProgressCard(OrderPtr order, QWidget* parent)
    : DetailCardFrame(progressLook(), 0.16, parent), m_order(std::move(order)) {
    setMouseTracking(true);
    // Turns on cross-fading, keyed by statusKey, so a status change on any item eases in rather
    // than snapping.
    setEasesStatusChanges(true);
    syncHeight();
}

void ProgressCard::setSelectedIndex(qsizetype index) {
    m_selected = index;
    update();
}

// One chip text per status that has items, in allCases order; statuses with no items are left out.
QStringList ProgressCard::chipTexts() const {
    QStringList out;
    for (ItemStatus status : allCases<ItemStatus>()) {
        qsizetype n = 0;
        for (const OrderItemPtr& item : m_order->items())
            n += item->status() == status ? 1 : 0;
        if (n > 0)
            out.append(od::statusChipText(n, status));
    }
    return out;
}

QString ProgressCard::doneText() const {
    qsizetype done = 0;
    for (const OrderItemPtr& item : m_order->items())
        done += item->status() == ItemStatus::completed ? 1 : 0;
    return od::doneText(done, m_order->items().size());
}

// The statuses in item order, so a status change, an added or removed item, or a reordering all
// differ from the painted key and start a fade.
QList<int> ProgressCard::statusKey() const {
    QList<int> key;
    for (const OrderItemPtr& item : m_order->items())
        key.append(int(item->status()));
    return key;
}

// 8 top, the 7-point segment bar, a 5 gap, the chip row, 8 bottom. The width plays no part.
int ProgressCard::heightFor(int) const { return int(std::ceil(8 + 7 + 5 + lineHeight(typeface(9, QFont::DemiBold)) + 8)); }

// Segments share the width left after 16-point margins and 3-point gaps. For example, width 332
// with 4 items gives (332 − 32 − 9) / 4 = 72.75 each, starting at 16, 91.75, 167.5 and 243.25. An
// index out of range returns an empty rect, which contains no point.
QRectF ProgressCard::segmentRect(qsizetype index) const {
    const qsizetype n = m_order->items().size();
    if (index < 0 || index >= n)
        return {};
    const double width = (this->width() - 32.0 - 3.0 * double(n - 1)) / double(n);
    return {16 + double(index) * (width + 3), 8, width, 7};
}

void ProgressCard::paintContent(QPainter& p) {
    const auto& items = m_order->items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QRectF r = segmentRect(i);
        const ItemStatus status = items.at(i)->status();
        // The selected segment is drawn opaque with a 1.5-point outline; all others are at 0.4. An
        // index matching no item leaves every segment dimmed.
        const bool selected = i == m_selected;
        fillRounded(p, r, 3, itemStatusColor(status, selected ? 1.0 : 0.4));
        if (selected) {
            p.save();
            p.setPen(QPen(itemStatusColor(status), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawPath(ui::roundedRectPath(r, 3));
            p.restore();
        }
    }
    const QFont chipFont = typeface(9, QFont::DemiBold);
    const double rowTop = 8 + 7 + 5;
    const double rowHeight = lineHeight(chipFont);
    // Chips run left to right from 16: a 5-point dot, 8 to the text, then 8 after it. The final x
    // leaves room for the done text.
    double x = 16;
    for (ItemStatus status : allCases<ItemStatus>()) {
        qsizetype n = 0;
        for (const OrderItemPtr& item : items)
            n += item->status() == status ? 1 : 0;
        if (n == 0)
            continue;
        paintCircle(p, QRectF(x, rowTop + rowHeight / 2 - 2.5, 5, 5), itemStatusColor(status));
        const QString text = od::statusChipText(n, status);
        paintLine(p, QRectF(x + 8, rowTop, textWidth(chipFont, text) + 1, rowHeight), text, chipFont, textTertiary());
        x += 8 + textWidth(chipFont, text) + 8;
    }
    // The done count only picks the colour: green when every item is completed. An order with no
    // items also reads as all done, because 0 equals 0.
    qsizetype done = 0;
    for (const OrderItemPtr& item : items)
        done += item->status() == ItemStatus::completed ? 1 : 0;
    const QFont doneFont = typeface(9, QFont::Bold);
    // Right-aligned within whatever the chips leave, so it sits at the card's trailing edge.
    paintLine(p, QRectF(x, rowTop, width() - 16 - x, rowHeight), doneText(), doneFont,
              done == items.size() ? green() : textTertiary(), Qt::AlignRight | Qt::AlignVCenter);
}

void ProgressCard::mousePressEvent(QMouseEvent* event) {
    const auto& items = m_order->items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The hit area reaches 4 points above and below the 7-point bar, making the thin segments
        // easier to hit. A hit emits the index and returns without passing the press to the base.
        if (segmentRect(i).adjusted(0, -4, 0, 4).contains(event->position())) {
            Q_EMIT segmentClicked(i);
            return;
        }
    }
    DetailCardFrame::mousePressEvent(event);
}

// The pointing cursor shows only over a segment's hit area, using the same enlarged rect as
// mousePressEvent.
void ProgressCard::mouseMoveEvent(QMouseEvent* event) {
    bool over = false;
    for (qsizetype i = 0; i < m_order->items().size(); ++i)
        over = over || segmentRect(i).adjusted(0, -4, 0, 4).contains(event->position());
    if (over)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    DetailCardFrame::mouseMoveEvent(event);
}

// ItemStripHeader --------------------------------------------------------------------------------

ItemStripHeader::ItemStripHeader(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ItemStripHeader::setCountText(const QString& text) {
    m_count = text;
    update();
}

QSize ItemStripHeader::sizeHint() const { return {300, 24}; }

// Draws the tile, the capsule and the label in that order. The label's width is whatever remains
// between tile-right + 8 and capsule-left − 8.
void ItemStripHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(20, 0, 24, 24);
    fillRounded(p, tile, 10, pink(0.12));
    ui::Symbols::paint(p, tile, u"square.stack.3d.up", pink(), 11);
    const QFont f = typeface(10, QFont::DemiBold);
    const QSizeF capsule = textCapsuleSize(m_count, f, 8, 3);
    const QRectF capsuleRect(width() - 20 - capsule.width(), 12 - capsule.height() / 2, capsule.width(), capsule.height());
    paintTextCapsule(p, capsuleRect, m_count, f, pink(), pink(0.12));
    paintLine(p, QRectF(tile.right() + 8, 0, capsuleRect.left() - tile.right() - 16, 24), QStringLiteral("ORDER ITEMS"),
              tracked(typeface(12, QFont::Bold), 0.8), textSecondary());
}

// ItemSelectorCard -------------------------------------------------------------------------------

namespace {
// Width of each card in a strip of several; a lone card may grow wider than this.
constexpr double kSelectorWidth = 210;
// Height from the tallest of the 36-point disc, the number-over-name column and the price over a
// badge at 0.85 scale, plus 18 for the 9-point insets at top and bottom. The pending badge is used
// as the measure for every status.
double selectorHeight() {
    const double left = lineHeight(typeface(9, QFont::Bold)) + 3 + lineHeight(typeface(13, QFont::DemiBold));
    const double right = lineHeight(typeface(12, QFont::Bold)) + 4 + badgeSize(itemStatusBadgeLook(ItemStatus::pending)).height() * 0.85;
    return std::ceil(std::max({36.0, left, right}) + 18);
}
}  // namespace

// Starts with the item's current status as both shown and from, and the ease at 1, so a new card
// shows no fade.
ItemSelectorCard::ItemSelectorCard(OrderItemPtr item, qsizetype index, QWidget* parent)
    : QAbstractButton(parent),
      m_item(std::move(item)),
      m_index(index),
      m_selection(new ui::AnimatedValue(0.0, this)),
      m_shownStatus(m_item->status()),
      m_fromStatus(m_shownStatus),
      m_statusEase(new ui::AnimatedValue(1.0, this)) {
    connect(m_selection, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_statusEase, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    setText(m_item->petName());
    // The accessible name is the running number for this index, while the button text is the pet
    // name.
    setAccessibleName(od::runningNumber(index));
    setFocusPolicy(Qt::TabFocus);
    ui::setPointingHandCursor(this);
    // Applies the fixed 210-point width and the computed height of the multi-card layout.
    setSingle(false);
}

void ItemSelectorCard::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Eases over 0.15 s; paintEvent reads the eased value to blend colours, so the card fades into
    // and out of the selected look.
    m_selection->animateTo(selected ? 1.0 : 0.0, 0.15);
}

// A lone card expands from 210 upward, while in a strip every card is fixed at 210. The height is
// fixed either way.
void ItemSelectorCard::setSingle(bool single) {
    m_single = single;
    setSizePolicy(single ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (single) {
        setMinimumWidth(int(kSelectorWidth));
        setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        setFixedWidth(int(kSelectorWidth));
    }
    setFixedHeight(int(selectorHeight()));
    updateGeometry();
}

QSize ItemSelectorCard::sizeHint() const { return {int(kSelectorWidth), int(selectorHeight())}; }
QSize ItemSelectorCard::minimumSizeHint() const { return sizeHint(); }

void ItemSelectorCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const bool s = m_selected;
    const double t = std::clamp(m_selection->value(), 0.0, 1.0);
    // pick(on, off) moves from the unselected colour toward the selected one by t; at t 0 it is
    // the off colour.
    auto pick = [t](const QColor& on, const QColor& off) { return mixColor(off, on, t); };
    const QRectF r = rect();
    fillRounded(p, r, 16, pick(purple(0.07), surface()), pick(purple(0.45), hairline()));
    // Content is inset 10 at the sides and 9 at top and bottom, and the 36-point disc is centred
    // vertically.
    const QRectF inner = r.adjusted(10, 9, -10, -9);
    const QRectF disc(inner.left(), inner.center().y() - 18, 36, 36);
    paintCircle(p, disc, pick(pink(0.22), background()), pick(pink(0.55), hairline()), 1.2);
    const QString name = m_item->petName();
    // An empty pet name leaves the disc without a letter.
    if (!name.isEmpty())
        paintLine(p, disc, name.left(1).toUpper(), typeface(14, QFont::Bold, ui::FontDesign::Rounded),
                  pick(pink(), textTertiary()), Qt::AlignCenter);

    const QFont priceFont = typeface(12, QFont::Bold);
    const QString price = od::money(m_item->totalPrice());
    // The status change is found while painting. The previously shown status becomes the fade
    // source, and the ease restarts from 0 over 0.2 s, with valueChanged driving the repaints that
    // follow.
    if (m_item->status() != m_shownStatus) {
        m_fromStatus = m_shownStatus;
        m_shownStatus = m_item->status();
        m_statusEase->setValue(0.0);
        m_statusEase->animateTo(1.0, 0.2);
    }
    const double e = std::clamp(m_statusEase->value(), 0.0, 1.0);
    const BadgeLook badge = itemStatusBadgeLook(m_shownStatus);
    const BadgeLook fromBadge = itemStatusBadgeLook(m_fromStatus);
    const QSizeF toSize = badgeSize(badge);
    // The badge width moves from the old badge's width to the new one by e, while the height is
    // the new badge's. At e 0.5, widths 60 and 80 give 70.
    const QSizeF badgeFull(badgeSize(fromBadge).width() + (toSize.width() - badgeSize(fromBadge).width()) * e,
                           toSize.height());
    // The right column is as wide as the wider of the price and the scaled badge, and the name
    // column shrinks to fit beside it.
    const double rightWidth = std::max(textWidth(priceFont, price), badgeFull.width() * 0.85);
    const double rightHeight = lineHeight(priceFont) + 4 + badgeFull.height() * 0.85;
    double ry = inner.center().y() - rightHeight / 2;
    paintLine(p, QRectF(inner.right() - rightWidth, ry, rightWidth, lineHeight(priceFont)), price, priceFont,
              pick(green(), textTertiary()), Qt::AlignRight | Qt::AlignVCenter);
    ry += lineHeight(priceFont) + 4;
    p.save();
    // The badge is anchored at the inner right edge and scaled 0.85 about that point, so it stays
    // right-aligned. Its rect extends leftward from 0.
    p.translate(inner.right(), ry);
    p.scale(0.85, 0.85);
    const QRectF badgeRect(-badgeFull.width(), 0, badgeFull.width(), badgeFull.height());
    if (e < 1.0) {
        // While the width eases, the label of either status stays inside the capsule.
        p.setClipPath(ui::roundedRectPath(badgeRect.adjusted(-1, -1, 1, 1), badgeRect.height() / 2 + 1));
        // While easing, the old badge is painted under the new one, which fades in at opacity e.
        paintBadge(p, badgeRect, fromBadge);
        p.setOpacity(e);
    }
    paintBadge(p, badgeRect, badge);
    p.restore();

    const double x = disc.right() + 8;
    // The text column's width is floored at 0 when the right column fills the card.
    const double w = std::max(0.0, inner.right() - rightWidth - 8 - x);
    const QFont numberFont = tracked(typeface(9, QFont::Bold), 0.6);
    const QFont nameFont = typeface(13, QFont::DemiBold);
    const double textHeight = lineHeight(numberFont) + 3 + lineHeight(nameFont);
    double y = inner.center().y() - textHeight / 2;
    const QString number = od::runningNumber(m_index).toUpper();
    paintLine(p, QRectF(x, y, w, lineHeight(numberFont)), number, numberFont, pick(purple(), textTertiary()));
    // A small purple dot after the number, whose alpha follows t. It is drawn while selected or
    // while still fading out.
    if (s || t > 0)
        paintCircle(p, QRectF(x + textWidth(numberFont, number) + 4, y + lineHeight(numberFont) / 2 - 2, 4, 4), purple(t));
    y += lineHeight(numberFont) + 3;
    paintLine(p, QRectF(x, y, w, lineHeight(nameFont)), name, nameFont, pick(textPrimary(), textSecondary()));
}

// ItemDetailCard ---------------------------------------------------------------------------------

ItemDetailCard::ItemDetailCard(QWidget* parent) : DetailCardFrame({}, 0.18, parent) {
    // Turns on cross-fading, keyed by the item's single status.
    setEasesStatusChanges(true);
    syncHeight();
}

// A null item gives an empty key; otherwise the key holds the item's one status.
QList<int> ItemDetailCard::statusKey() const { return m_item ? QList<int>{int(m_item->status())} : QList<int>{}; }

// forgetShownStatus runs only when the pointer changes, not when the same item is set again.
void ItemDetailCard::setItem(OrderItemPtr item) {
    if (item != m_item)
        forgetShownStatus();
    m_item = std::move(item);
    if (m_item) {
        const ItemStatus status = m_item->status();
        // A terminal status tints the border with the status colour at 0.25, and others use the
        // hairline. A null item leaves the border as it was.
        setBorder(isTerminal(status) ? itemStatusColor(status, 0.25) : hairline());
    }
    syncHeight();
    update();
}

// The status badge row always comes first, and the artist ID row appears only when the item has
// one. A non-null item therefore gives 10 or 11 rows, and a null item none.
QList<ItemDetailCard::Row> ItemDetailCard::buildRows() const {
    QList<Row> rows;
    if (!m_item)
        return rows;
    const OrderItem& i = *m_item;
    rows.append({QStringLiteral("flag.fill"), itemStatusColor(i.status()), QStringLiteral("Item Status"),
                 od::itemStatusLabel(i.status()), true});
    if (const auto artist = i.artistID())
        rows.append({QStringLiteral("person.fill"), purple(), QStringLiteral("Artist ID"),
                     QStringLiteral("#") + QString::number(*artist), false});
    rows.append({QStringLiteral("tag"), purple(), QStringLiteral("Item ID"), i.itemID(), false});
    rows.append({QStringLiteral("pawprint"), pink(), QStringLiteral("Pet Name"), i.petName(), false});
    rows.append({QStringLiteral("number.square"), pink(), QStringLiteral("No. of Pets"), QString::number(i.numberOfPets()),
                 false});
    rows.append({QStringLiteral("paintbrush"), lavender(), QStringLiteral("Art Style"), rawValue(i.artStyle()), false});
    rows.append({QStringLiteral("photo.on.rectangle"), lavender(), QStringLiteral("Background"),
                 rawValue(i.backgroundStyle()), false});
    rows.append({QStringLiteral("note.text"), textTertiary(), QStringLiteral("Artist Notes"), i.artistNotes(), false});
    rows.append({QStringLiteral("text.bubble"), textTertiary(), QStringLiteral("BG Notes"), i.backgroundNotes(), false});
    rows.append({QStringLiteral("dollarsign.circle"), green(), QStringLiteral("Price"), od::money(i.price()), false});
    rows.append({QStringLiteral("c.circle"), green(), QStringLiteral("Copyright Fee"), od::money(i.copyrightFees()), false});
    return rows;
}

// Label and value pairs of the same rows, without symbols or colours; the badge row's value is the
// status label.
QList<std::pair<QString, QString>> ItemDetailCard::rows() const {
    QList<std::pair<QString, QString>> out;
    for (const Row& row : buildRows())
        out.append({row.label, row.value});
    return out;
}

namespace {
// 16 top, the taller of the 28-point tile and the price-over-caption column, 8 bottom.
double itemHeaderHeight() {
    return std::ceil(16 + std::max(28.0, lineHeight(typeface(14, QFont::Bold)) + 1 + lineHeight(typeface(9))) + 8);
}
// The badge row: the taller of the label line and a pending badge, plus 18.
double badgeRowHeight() {
    return std::ceil(std::max(lineHeight(typeface(12, QFont::Medium)), badgeSize(itemStatusBadgeLook(ItemStatus::pending)).height()) + 18);
}
}  // namespace

// Header, a 1-point divider, then each row plus a 1-point divider. The last row's divider is taken
// back off, matching paintContent's dividers between rows only.
int ItemDetailCard::heightFor(int width) const {
    double h = itemHeaderHeight() + 1;
    const QList<Row> rows = buildRows();
    for (const Row& row : rows)
        h += (row.badge ? badgeRowHeight() : detailRowHeight(width, row.label, row.value)) + 1;
    return int(std::ceil(h - (rows.isEmpty() ? 0 : 1)));
}

void ItemDetailCard::paintContent(QPainter& p) {
    if (!m_item)
        return;
    const double headerHeight = itemHeaderHeight();
    // Centres the 28-point tile in the header's content band, which leaves out the 16 top and 8
    // bottom padding.
    const QRectF tile(16, 16 + (headerHeight - 24 - 28) / 2, 28, 28);
    fillRounded(p, tile, 10, pink(0.12));
    ui::Symbols::paint(p, tile, u"pawprint.fill", pink(), 12);
    const QFont priceFont = typeface(14, QFont::Bold);
    const QString price = od::money(m_item->totalPrice());
    // The price column is as wide as the wider of the price and its caption, so both right-align
    // to the same edge.
    const double priceWidth = std::max(textWidth(priceFont, price), textWidth(typeface(9), QStringLiteral("inc. copyright")));
    const double colHeight = lineHeight(priceFont) + 1 + lineHeight(typeface(9));
    const double colTop = tile.center().y() - colHeight / 2;
    paintLine(p, QRectF(width() - 16 - priceWidth, colTop, priceWidth, lineHeight(priceFont)), price, priceFont, green(),
              Qt::AlignRight | Qt::AlignVCenter);
    paintLine(p, QRectF(width() - 16 - priceWidth, colTop + lineHeight(priceFont) + 1, priceWidth, lineHeight(typeface(9))),
              QStringLiteral("inc. copyright"), typeface(9), textTertiary(), Qt::AlignRight | Qt::AlignVCenter);
    // The item ID takes the space between the tile and the price column, with 8-point gaps on both
    // sides.
    paintLine(p, QRectF(tile.right() + 8, tile.top(), width() - 16 - priceWidth - 8 - tile.right() - 8, tile.height()),
              m_item->itemID().toUpper(), tracked(typeface(11, QFont::Bold), 0.5), textSecondary());
    double y = headerHeight;
    paintDivider(p, 0, width(), y);
    y += 1;
    const QList<Row> rows = buildRows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& row = rows.at(i);
        if (row.badge) {
            const double h = badgeRowHeight();
            const QRectF r(0, y, width(), h);
            // The badge row paints its label with an empty value, then the badge right-aligned 16
            // in and centred on the row.
            paintDetailRow(p, r, row.symbol, row.color, row.label, QString());
            const BadgeLook look = itemStatusBadgeLook(m_item->status());
            const QSizeF size = badgeSize(look);
            paintBadge(p, QRectF(width() - 16 - size.width(), r.center().y() - size.height() / 2, size.width(), size.height()),
                       look);
            y += h;
        } else {
            const double h = detailRowHeight(width(), row.label, row.value);
            paintDetailRow(p, QRectF(0, y, width(), h), row.symbol, row.color, row.label, row.value);
            y += h;
        }
        // Dividers go only between rows, matching the count in heightFor.
        if (i + 1 < rows.size()) {
            paintDivider(p, 0, width(), y);
            y += 1;
        }
    }
}

// ImageThumbnailCell -----------------------------------------------------------------------------

namespace {
constexpr double kThumb = 90;
double captionHeight() { return lineHeight(typeface(9, QFont::DemiBold)); }
}  // namespace

// The cell starts disabled until its picture has a URL; the 14-point spinner is placed at 38, 38
// to centre it in the square.
ImageThumbnailCell::ImageThumbnailCell(OrderImageKey key, ui::RemoteImageLoader* loader, QWidget* parent)
    : QAbstractButton(parent), m_key(key), m_picture(new RemotePicture(loader, this)),
      m_spinner(new ui::Spinner(this, 14, textTertiary())) {
    setText(od::slotName(key));
    setAccessibleName(od::slotName(key));
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    ui::setPointingHandCursor(this);
    m_spinner->move(int(kThumb / 2 - 7), int(kThumb / 2 - 7));
    m_spinner->hide();
    // Every picture change resyncs the spinner's visibility, the enabled state and the paint.
    connect(m_picture, &RemotePicture::changed, this, [this] {
        m_spinner->setVisible(m_picture->phase() == RemotePicture::Phase::loading);
        setEnabled(m_picture->url().has_value());
        update();
    });
    setEnabled(false);
}

// A null item, or a slot with no URL, clears the picture and disables the cell.
void ImageThumbnailCell::setItem(const OrderItemPtr& item) {
    m_picture->setUrl(item ? od::slotUrl(*item, m_key) : std::nullopt);
    setEnabled(m_picture->url().has_value());
}

QSize ImageThumbnailCell::sizeHint() const { return {int(kThumb), int(std::ceil(kThumb + 4 + captionHeight()))}; }

void ImageThumbnailCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF preview(0, 0, kThumb, kThumb);
    fillRounded(p, preview, 16, background());
    const bool has = hasAddress();
    // The loading phase paints only the background square; the spinner child shows above it.
    switch (m_picture->phase()) {
    case RemotePicture::Phase::loaded: paintFilled(p, preview, m_picture->image(), 16); break;
    case RemotePicture::Phase::failed: {
        const double g = ui::Symbols::glyphPixelSize(18);
        const double h = g + 4 + lineHeight(typeface(8));
        const double top = preview.center().y() - h / 2;
        ui::Symbols::paint(p, QRectF(0, top, kThumb, g), u"photo.badge.exclamationmark", warningAmber(0.6), 18);
        paintLine(p, QRectF(0, top + g + 4, kThumb, lineHeight(typeface(8))), QStringLiteral("Failed"), typeface(8),
                  textTertiary(), Qt::AlignCenter);
        break;
    }
    case RemotePicture::Phase::none: {
        const double g = ui::Symbols::glyphPixelSize(18);
        const double h = g + 4 + lineHeight(typeface(8));
        const double top = preview.center().y() - h / 2;
        ui::Symbols::paint(p, QRectF(0, top, kThumb, g), od::slotSymbol(m_key), textTertiary(0.4), 18);
        paintLine(p, QRectF(0, top + g + 4, kThumb, lineHeight(typeface(8))), QStringLiteral("No image"), typeface(8),
                  textTertiary(0.5), Qt::AlignCenter);
        break;
    }
    case RemotePicture::Phase::loading: break;
    }
    // The hairline border is drawn after the content, so it lies over the image's cropped edge.
    fillRounded(p, preview, 16, Qt::transparent, hairline());
    if (has) {
        const double g = ui::Symbols::glyphPixelSize(9);
        const QRectF mark(kThumb - 4 - g - 8, kThumb - 4 - g - 8, g + 8, g + 8);
        fillRounded(p, mark, 4, QColor::fromRgbF(0, 0, 0, 0.45f));
        ui::Symbols::paint(p, mark, u"arrow.up.left.and.arrow.down.right", Qt::white, 9);
    }
    const QFont nameFont = typeface(9, QFont::DemiBold);
    const double g = ui::Symbols::glyphPixelSize(8);
    const QString name = od::slotName(m_key);
    const double w = g + 3 + textWidth(nameFont, name);
    // The icon and name are centred together under the square, starting at 0 when they are wider
    // than it.
    const double x = std::max(0.0, kThumb / 2 - w / 2);
    // The custom background slot is tinted lavender; every other slot is pink.
    const QColor iconColor = m_key == OrderImageKey::customBackgroundImg ? lavender() : pink();
    ui::Symbols::paint(p, QRectF(x, kThumb + 4, g, captionHeight()), od::slotSymbol(m_key), iconColor, 8);
    paintLine(p, QRectF(x + g + 3, kThumb + 4, kThumb - x - g - 3, captionHeight()), name, nameFont,
              has ? textSecondary() : textTertiary());
}

// ImagesCard -------------------------------------------------------------------------------------

ImagesCard::ImagesCard(ui::RemoteImageLoader* loader, QWidget* parent) : DetailCardFrame({}, 0.18, parent) {
    // The top margin leaves room for the painted header and its 1-point divider; below it shows
    // either the empty row or the thumbnail strip.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, int(kCardHeaderHeight) + 1, 0, 0);
    column->setSpacing(0);
    m_empty = new QWidget(this);
    auto* emptyRow = new QHBoxLayout(m_empty);
    emptyRow->setContentsMargins(0, 16, 0, 16);
    emptyRow->setSpacing(8);
    emptyRow->addStretch(1);
    emptyRow->addWidget(new ui::SymbolLabel(u"photo.badge.plus", 12, textTertiary(0.4), m_empty));
    emptyRow->addWidget(makeLabel(QStringLiteral("No images uploaded yet"), typeface(12), textTertiary(), m_empty));
    emptyRow->addStretch(1);
    column->addWidget(m_empty);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // No scroll bars are shown. With widgetResizable off, the strip keeps its own size hint
    // instead of the viewport's.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    // One cell per image key; each click is re-emitted with that cell's key.
    for (OrderImageKey key : allCases<OrderImageKey>()) {
        auto* cell = new ImageThumbnailCell(key, loader, strip);
        connect(cell, &QAbstractButton::clicked, this, [this, key] { Q_EMIT thumbnailClicked(key); });
        row->addWidget(cell);
        m_cells.append(cell);
    }
    m_scroll->setWidget(strip);
    strip->setAutoFillBackground(false);  // setWidget turns it on
    strip->adjustSize();
    // The scroll area's height is fixed to the strip's, so setItem can size the card from it.
    m_scroll->setFixedHeight(strip->sizeHint().height());
    column->addWidget(m_scroll);
    // Starts with no item, so the empty row shows and the height is set from the start.
    setItem(nullptr);
}

void ImagesCard::setItem(const OrderItemPtr& item) {
    // The number of slots that have an image. Zero shows the empty row, and any other count shows
    // the strip.
    m_count = item ? int(od::slotsWithImage(*item).size()) : 0;
    for (ImageThumbnailCell* cell : std::as_const(m_cells))
        cell->setItem(item);
    m_empty->setVisible(m_count == 0);
    m_scroll->setVisible(m_count > 0);
    // The height is set directly: header, divider and the height of whichever body is visible.
    const int body = m_count == 0 ? m_empty->sizeHint().height() : m_scroll->height();
    setFixedHeight(int(kCardHeaderHeight) + 1 + body);
    update();
}

void ImagesCard::paintContent(QPainter& p) {
    std::optional<HeaderChip> chip;
    // The count chip appears only when at least one image exists.
    if (m_count > 0)
        chip = HeaderChip{QString::number(m_count), 10, lavender(), 0.15};
    paintCardHeader(p, rect(), QStringLiteral("photo.stack"), lavender(), QStringLiteral("Image Attachments"), chip);
}

// ArtworkCard ------------------------------------------------------------------------------------

namespace {
// A green-tinted border and shadow, with lighter shadow opacities than the progress look.
CardFrameLook artworkLook() {
    CardFrameLook l;
    l.border = green(0.25);
    l.shadowColor = green();
    l.restOpacity = 0.06;
    l.hoverOpacity = 0.16;
    return l;
}
// The link row: the taller of the 13-point line and 18, plus 20.
double linkHeight() { return std::ceil(std::max(lineHeight(typeface(13, QFont::DemiBold)), 18.0) + 20); }
}  // namespace

ArtworkCard::ArtworkCard(ui::RemoteImageLoader* loader, QWidget* parent)
    : DetailCardFrame(artworkLook(), 0.18, parent), m_picture(new RemotePicture(loader, this)),
      m_spinner(new ui::Spinner(this, 20, textTertiary())) {
    m_spinner->hide();
    // The card paints the link row; this button only takes its clicks.
    m_download = new LinkArea(QStringLiteral("Download Original File"), this);
    m_download->hide();
    // A click without a file URL does nothing; setItem also hides the button then.
    connect(m_download, &QAbstractButton::clicked, this, [this] {
        if (m_fileUrl)
            openExternalUrl(*m_fileUrl);
    });
    // A phase change alters the picture's height, so the card resyncs its height and moves the
    // link and spinner.
    connect(m_picture, &RemotePicture::changed, this, [this] {
        m_spinner->setVisible(m_picture->phase() == RemotePicture::Phase::loading);
        syncHeight();
        placeLink();
        update();
    });
}

void ArtworkCard::setItem(const OrderItemPtr& item) {
    m_picture->setUrl(item ? od::openableUrl(item->artworkImgURL()) : std::nullopt);
    m_fileUrl = item ? od::openableUrl(item->artworkFileURL()) : std::nullopt;
    m_download->setVisible(m_fileUrl.has_value());
    syncHeight();
    placeLink();
    update();
}

// Picture heights by phase: loading 200, failed 120, none 0, and loaded fits the width. For
// example, at width 416 an 800×600 image fits to 300, which is clamped to 280 and becomes 296 with
// padding; a 400×200 image becomes 216.
double ArtworkCard::pictureHeight(int width) const {
    switch (m_picture->phase()) {
    case RemotePicture::Phase::loading: return 200;
    case RemotePicture::Phase::failed: return 120;
    case RemotePicture::Phase::loaded: {
        const QSize size = m_picture->image().size();
        const double available = std::max(1.0, width - 16.0);
        const double fitted = size.width() > 0 ? available * size.height() / size.width() : 160;
        return std::clamp(fitted, 160.0, 280.0) + 16;
    }
    case RemotePicture::Phase::none: break;
    }
    return 0;
}

// Header, divider and picture, then a divider and the link row only when a file URL exists.
int ArtworkCard::heightFor(int width) const {
    double h = kCardHeaderHeight + 1 + pictureHeight(width);
    if (m_fileUrl)
        h += 1 + linkHeight();
    return int(std::ceil(h));
}

void ArtworkCard::resizeEvent(QResizeEvent* event) {
    DetailCardFrame::resizeEvent(event);
    placeLink();
}

void ArtworkCard::placeLink() {
    const double top = kCardHeaderHeight + 1 + pictureHeight(width());
    // top − 100 is the middle of the 200-point loading area, and the 20-point spinner is shifted
    // by 10 to centre it.
    m_spinner->move(width() / 2 - 10, int(top - 100 - 10));
    // The whole row is the link.
    m_download->setGeometry(0, int(top + 1), width(), int(linkHeight()));
}

// The header chip always reads "Delivered", whatever the picture's phase.
void ArtworkCard::paintContent(QPainter& p) {
    paintCardHeader(p, rect(), QStringLiteral("checkmark.seal.fill"), green(), QStringLiteral("Finished Artwork"),
                    HeaderChip{QStringLiteral("Delivered"), 9, green(), 0.12});
    const double top = kCardHeaderHeight + 1;
    const double h = pictureHeight(width());
    switch (m_picture->phase()) {
    case RemotePicture::Phase::loading: p.fillRect(QRectF(0, top, width(), h), background()); break;
    case RemotePicture::Phase::failed: {
        p.fillRect(QRectF(0, top, width(), h), background());
        const double g = ui::Symbols::glyphPixelSize(24);
        const double block = g + 4 + lineHeight(typeface(11));
        const double y = top + h / 2 - block / 2;
        ui::Symbols::paint(p, QRectF(0, y, width(), g), u"photo.badge.exclamationmark", warningAmber(), 24);
        paintLine(p, QRectF(0, y + g + 4, width(), lineHeight(typeface(11))), QStringLiteral("Could not load artwork"),
                  typeface(11), textTertiary(), Qt::AlignCenter);
        break;
    }
    case RemotePicture::Phase::loaded: {
        // The loaded image is fitted inside an 8-point inset with its aspect kept, and the clip
        // rounds the corners of the fitted rect itself.
        const QRectF frame(8, top + 8, width() - 16, h - 16);
        const QSizeF fitted = QSizeF(m_picture->image().size()).scaled(frame.size(), Qt::KeepAspectRatio);
        const QRectF target(frame.center().x() - fitted.width() / 2, frame.center().y() - fitted.height() / 2,
                            fitted.width(), fitted.height());
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setClipPath(ui::roundedRectPath(target, 16));
        p.drawImage(target, m_picture->image());
        p.restore();
        break;
    }
    case RemotePicture::Phase::none: break;
    }
    // The link row is painted only with a file URL, at top + h + 1, the same place placeLink puts
    // the button.
    if (m_fileUrl) {
        const double y = top + h;
        paintDivider(p, 0, width(), y);
        const QRectF row(16, y + 1, width() - 32, linkHeight());
        const double g = ui::Symbols::glyphPixelSize(14);
        ui::Symbols::paint(p, QRectF(row.left(), row.top(), g, row.height()), u"arrow.down.circle.fill", green(), 14);
        paintLine(p, QRectF(row.left() + g + 8, row.top(), row.width() - g - 30, row.height()),
                  QStringLiteral("Download Original File"), typeface(13, QFont::DemiBold), green());
        ui::Symbols::paint(p, QRectF(row.right() - 14, row.top(), 14, row.height()), u"arrow.up.right", textTertiary(), 10);
    }
}

// SummaryCard ------------------------------------------------------------------------------------

SummaryCard::SummaryCard(OrderPtr order, QWidget* parent) : DetailCardFrame({}, 0.18, parent), m_order(std::move(order)) {
    syncHeight();
}

// Admin notes appear only when non-empty, so there are 5 or 6 rows.
QList<SummaryCard::Row> SummaryCard::buildRows() const {
    const Order& o = *m_order;
    QList<Row> rows{{QStringLiteral("number"), purple(), QStringLiteral("Order ID"), o.orderID()},
                    {QStringLiteral("person"), purple(), QStringLiteral("Customer"), o.customerName()},
                    {QStringLiteral("doc.on.doc"), pink(), QStringLiteral("Items"), QString::number(o.items().size())},
                    {QStringLiteral("dollarsign.circle"), green(), QStringLiteral("Total Value"), od::money(o.totalPrice())}};
    if (!o.adminNotes().isEmpty())
        rows.append({QStringLiteral("pin.fill"), warningAmber(), QStringLiteral("Admin Notes"), o.adminNotes()});
    rows.append({QStringLiteral("clock"), textTertiary(), QStringLiteral("Created"), od::dateAndTime(o.createdAt())});
    return rows;
}

QList<std::pair<QString, QString>> SummaryCard::rows() const {
    QList<std::pair<QString, QString>> out;
    for (const Row& row : buildRows())
        out.append({row.label, row.value});
    return out;
}

// Summary rows have no dividers between them, unlike the item card, so only the header's divider
// is counted.
int SummaryCard::heightFor(int width) const {
    double h = kCardHeaderHeight + 1;
    for (const Row& row : buildRows())
        h += detailRowHeight(width, row.label, row.value);
    return int(std::ceil(h));
}

void SummaryCard::paintContent(QPainter& p) {
    paintCardHeader(p, rect(), QStringLiteral("list.bullet.clipboard"), purple(), QStringLiteral("Order Summary"));
    double y = kCardHeaderHeight + 1;
    for (const Row& row : buildRows()) {
        const double h = detailRowHeight(width(), row.label, row.value);
        paintDetailRow(p, QRectF(0, y, width(), h), row.symbol, row.color, row.label, row.value);
        y += h;
    }
}

// StatusErrorBanner ------------------------------------------------------------------------------

StatusErrorBanner::StatusErrorBanner(QWidget* parent) : QWidget(parent) {
    // An icon, the wrapping message that takes the spare width, and a close button.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(new ui::SymbolLabel(u"exclamationmark.triangle.fill", 12, red(), this));
    m_text = makeLabel(QString(), typeface(12), textSecondary(), this);
    m_text->setWordWrap(true);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(m_text, 1);
    m_close = new ui::SymbolButton(QStringLiteral("xmark"), 10, textTertiary(), QSize(18, 18), this);
    m_close->setAccessibleName(QStringLiteral("Dismiss error"));
    row->addWidget(m_close);
    // The close button only emits closeClicked; the banner does not hide itself.
    connect(m_close, &QAbstractButton::clicked, this, &StatusErrorBanner::closeClicked);
}

void StatusErrorBanner::setMessage(const QString& message) { m_text->setText(message); }
QString StatusErrorBanner::message() const { return m_text->text(); }
QAbstractButton* StatusErrorBanner::closeButton() const { return m_close; }

// Only the red-tinted rounded background is painted; the icon, text and button are child widgets.
void StatusErrorBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    fillRounded(p, rect(), 16, red(0.1), red(0.3));
}

// CancelOrderButton ------------------------------------------------------------------------------

CancelOrderButton::CancelOrderButton(QWidget* parent) : QAbstractButton(parent) {
    setText(QStringLiteral("Cancel Entire Order"));
    setAccessibleName(text());
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setPointingHandCursor(this);
}

// 300 wide nominally; the height is the taller of the text and the glyph, plus 26.
QSize CancelOrderButton::sizeHint() const {
    return {300, int(std::ceil(std::max(lineHeight(typeface(15, QFont::Bold)), double(ui::Symbols::glyphPixelSize(15))) + 26))};
}

void CancelOrderButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // The fill darkens while pressed, from 0.08 to 0.14.
    fillRounded(p, r, 16, red(isDown() ? 0.14 : 0.08), red(0.35));
    const QFont f = typeface(15, QFont::Bold);
    const double g = ui::Symbols::glyphPixelSize(15);
    // The icon and label are measured together so the pair is centred as one group.
    const double w = g + 8 + textWidth(f, text());
    const double x = r.center().x() - w / 2;
    ui::Symbols::paint(p, QRectF(x, r.top(), g, r.height()), u"xmark.circle", red(), 15);
    paintLine(p, QRectF(x + g + 8, r.top(), w - g - 8 + 2, r.height()), text(), f, red());
}

// BusyOverlay ------------------------------------------------------------------------------------

BusyOverlay::BusyOverlay(QWidget* parent) : QWidget(parent), m_spinner(new ui::Spinner(this, 20, purple())) {
    // No system background, so the translucent dim lets the screen beneath show through.
    setAttribute(Qt::WA_NoSystemBackground);
}

// Sized for the 20-point spinner, an 8 gap and a text line, with 24 of padding on each side, and
// centred in the overlay.
QRectF BusyOverlay::cardRect() const {
    const QFont f = typeface(12);
    const double w = std::max(20.0, textWidth(f, QStringLiteral("Updating…"))) + 48;
    const double h = 20 + 8 + lineHeight(f) + 48;
    return {width() / 2.0 - w / 2, height() / 2.0 - h / 2, w, h};
}

void BusyOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRectF card = cardRect();
    // The spinner is centred across the card, 24 below its top; paintEvent puts the text at 24 +
    // 20 + 8.
    m_spinner->move(int(card.center().x() - 10), int(card.top() + 24));
}

void BusyOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.35f));
    const QRectF card = cardRect();
    fillRounded(p, card, 24, surface());
    paintLine(p, QRectF(card.left(), card.top() + 24 + 20 + 8, card.width(), lineHeight(typeface(12))),
              QStringLiteral("Updating…"), typeface(12), textSecondary(), Qt::AlignCenter);
}

// The overlay takes every click and scroll while it is shown.
void BusyOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }
void BusyOverlay::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void BusyOverlay::wheelEvent(QWheelEvent* event) { event->accept(); }

}  // namespace quillmoor::orders
