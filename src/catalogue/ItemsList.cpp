#include "catalogue/ItemsList.h"

#include "catalogue/CatalogueLogic.h"
#include "catalogue/CatalogueStyle.h"
#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Blur.h"
#include "ui/Card.h"
#include "ui/FrameClock.h"
#include "ui/Spring.h"
#include "ui/Symbols.h"
#include "ui/AvatarCache.h"
#include "ui/Palette.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace quillmoor::catalogue {

using namespace ui::palette;

namespace {

const ui::Spring kEntranceSpring{0.5, 0.8};
constexpr double kHoverSeconds = 0.16;
constexpr double kEntranceOffset = 12.0;

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }
constexpr double kThumbFadeSeconds = 0.25;
double rowDelay(int index) { return 0.08 + 0.04 * index; }
int rowHeight() { return int(kRowCardHeight + kRowSpacing); }

}  // namespace

// ItemListModel --------------------------------------------------------------------------------------

ItemListModel::ItemListModel(QObject* parent) : QAbstractListModel(parent) {}

void ItemListModel::setRows(const QList<QuillmoorItem>& items, QList<int> rows) {
    beginResetModel();
    m_items = items;
    m_rows = std::move(rows);
    endResetModel();
}

const QuillmoorItem* ItemListModel::item(int row) const {
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    const int index = m_rows.at(row);
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return &m_items.at(index);
}

int ItemListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
    const QuillmoorItem* it = item(index.row());
    if (!it)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return it->name;
    if (role == Qt::UserRole)
        return it->id;
    return {};
}

// Painting -------------------------------------------------------------------------------------------

void paintThumbPlaceholder(QPainter& painter, const QRectF& rect) {
    painter.fillRect(rect, background());
    ui::Symbols::paint(painter, rect, u"photo", textTertiary(), 18);
}

void paintItemRow(QPainter& painter, const QRectF& card, const QuillmoorItem& item, const ItemRowLook& look) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double h = std::clamp(look.hover, 0.0, 1.0);
    // Hover: the shadow deepens and the card grows by 0.4 %.
    const double scale = 1.0 + 0.004 * h;
    if (h > 0.0) {
        painter.translate(card.center());
        painter.scale(scale, scale);
        painter.translate(-card.center());
    }
    const ui::ShadowSpec shadow{ui::black(0.12 + 0.14 * h), 7.0 + 7.0 * h, QPointF(0, 2.0 + 3.0 * h)};
    ui::paintShadow(painter, card, 24.0, shadow);
    fillRounded(painter, card, 24.0, surface(), hairline());

    // Thumbnail.
    const QRectF thumb(card.left() + 10, card.top() + 10, 54, 54);
    painter.save();
    painter.setClipPath(ui::roundedRectPath(thumb, 10.0));
    if (look.thumbnail.isNull() || look.thumbnailOpacity < 1.0)
        paintThumbPlaceholder(painter, thumb);
    if (!look.thumbnail.isNull()) {
        painter.setOpacity(painter.opacity() * std::clamp(look.thumbnailOpacity, 0.0, 1.0));
        const QSizeF source = look.thumbnail.deviceIndependentSize();
        const double fill = std::max(thumb.width() / source.width(), thumb.height() / source.height());
        const QSizeF drawn = source * fill;
        painter.drawPixmap(QRectF(thumb.center().x() - drawn.width() / 2, thumb.center().y() - drawn.height() / 2,
                                  drawn.width(), drawn.height()),
                           look.thumbnail, QRectF(QPointF(0, 0), look.thumbnail.size()));
    } else {
        if (look.thumbnailLoading) {
            // A small spinner in the accent at 60 %.
            const QRectF ring(thumb.center().x() - 6, thumb.center().y() - 6, 12, 12);
            painter.setPen(QPen(mint(0.6), 1.6, Qt::SolidLine, Qt::RoundCap));
            painter.setBrush(Qt::NoBrush);
            painter.drawArc(ring, int(-look.spinnerPhase * 360 * 16), 270 * 16);
        }
    }
    painter.restore();

    // Trailing side: the chevron, and the badge before it.
    double trailing = card.right() - 10;
    const double chevronWidth = ui::Symbols::glyphPixelSize(11);
    ui::Symbols::paint(painter, QRectF(trailing - chevronWidth, card.top(), chevronWidth, card.height()),
                       u"chevron.right", textTertiary(), 11);
    trailing -= chevronWidth + 16;
    if (const auto badge = pricing::badgeText(item.discount)) {
        const QFont badgeFont = typeface(10, QFont::Bold);
        const QFontMetricsF m(badgeFont);
        const QSizeF size(m.horizontalAdvance(*badge) + 14, m.height() + 6);
        const QRectF rect(trailing - size.width(), card.center().y() - size.height() / 2, size.width(), size.height());
        fillRounded(painter, rect, 10.0, pink());
        painter.setFont(badgeFont);
        painter.setPen(Qt::white);
        painter.drawText(rect, Qt::AlignCenter, *badge);
        trailing = rect.left() - 16;
    }

    // Text column.
    const double left = thumb.right() + 16;
    const double width = std::max(0.0, trailing - left);
    const QFont nameFont = typeface(14, QFont::DemiBold);
    const QFont priceFont = typeface(13, QFont::Bold);
    const QFont struckFont = typeface(11);
    const QFont fileFont = typeface(10);
    const double nameH = QFontMetricsF(nameFont).height();
    const double priceH = QFontMetricsF(priceFont).height();
    const bool hasFile = item.fileURL && !item.fileURL->isEmpty();
    const double fileH = QFontMetricsF(fileFont).height();
    const double total = nameH + 4 + priceH + (hasFile ? 4 + fileH : 0.0);
    double y = card.center().y() - total / 2;
    paintLine(painter, QRectF(left, y, width, nameH), item.name, nameFont, textPrimary());
    y += nameH + 4;
    const QString customer = money::aud(pricing::customerPrice(item.price, item.discount));
    paintLine(painter, QRectF(left, y, width, priceH), customer, priceFont, mint());
    if (pricing::isDiscounted(item.discount)) {
        const double x = left + textWidth(priceFont, customer) + 8;
        const QString list = money::aud(item.price);
        const double w = std::min(textWidth(struckFont, list), std::max(0.0, left + width - x));
        QFont struck = struckFont;
        struck.setStrikeOut(true);
        paintLine(painter, QRectF(x, y, w + 1, priceH), list, struck, textTertiary());
    }
    y += priceH + 4;
    if (hasFile) {
        const double icon = ui::Symbols::glyphPixelSize(9);
        ui::Symbols::paint(painter, QRectF(left, y, icon, fileH), u"arrow.down.circle.fill", mint(0.7), 9);
        paintLine(painter, QRectF(left + icon + 3, y, width - icon - 3, fileH), QStringLiteral("File available"),
                  fileFont, textTertiary());
    }
    painter.restore();
}

// ItemsList ------------------------------------------------------------------------------------------

class ItemsList::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(ItemsList* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(m_list->viewport()->width(), rowHeight());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int row = index.row();
        const QuillmoorItem* item = m_list->m_model->item(row);
        if (!item)
            return;
        const auto [opacity, offset] = m_list->entrance(row);
        if (opacity <= 0.0)
            return;
        ItemRowLook look;
        look.hover = m_list->hoverAmount(row);
        if (const auto url = webAddress(item->imgURL)) {
            look.thumbnail = m_list->m_thumbs->picture(*url);
            look.thumbnailLoading = look.thumbnail.isNull() && !m_list->m_thumbs->hasFailed(*url);
            if (!look.thumbnail.isNull())
                look.thumbnailOpacity = m_list->thumbnailOpacity(*url);
            if (look.thumbnailLoading) {
                m_list->m_thumbsLoading = true;
                look.spinnerPhase = std::fmod(ui::FrameClock::shared().now(), 1.0);
            }
        }
        painter->save();
        painter->setOpacity(opacity);
        const QRectF card = QRectF(option.rect).adjusted(kRowInsetH, kRowSpacing / 2, -kRowInsetH, -kRowSpacing / 2)
                                .translated(0, offset);
        paintItemRow(*painter, card, *item, look);
        painter->restore();
    }

private:
    ItemsList* m_list;
};

ItemsList::ItemsList(ItemListModel* model, ui::RemoteImageLoader* images, QWidget* parent)
    : QListView(parent),
      m_model(model),
      m_thumbs(new ui::AvatarCache(images, this)),
      m_hover(
          this, [](ui::AnimatedValue& value, double target) { value.animateTo(target, kHoverSeconds); },
          [this](int row) { viewport()->update(visualRect(m_model->index(row)).adjusted(0, -16, 0, 16)); }) {
    setModel(model);
    setItemDelegate(new Delegate(this));
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(200);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    verticalScrollBar()->setSingleStep(24);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    connect(model, &QAbstractItemModel::modelReset, this, &ItemsList::modelWasReset);
    connect(m_thumbs, &ui::AvatarCache::pictureReady, this, [this](const QUrl& url) {
        // A picture that arrives fades in over its placeholder.
        if (ui::Animations::durationMs(kThumbFadeSeconds) > 0)
            m_thumbArrivals.insert(url, nowMs());
        viewport()->update();
    });
}

double ItemsList::thumbnailOpacity(const QUrl& url) {
    const auto arrival = m_thumbArrivals.constFind(url);
    if (arrival == m_thumbArrivals.cend())
        return 1.0;
    const double progress = double(nowMs() - *arrival) / ui::Animations::durationMs(kThumbFadeSeconds);
    if (progress >= 1.0) {
        m_thumbArrivals.erase(arrival);
        return 1.0;
    }
    // Keeps the frame clock ticking until the fade ends.
    m_thumbsLoading = true;
    return ui::easeIn().valueForProgress(std::max(0.0, progress));
}

ItemsList::~ItemsList() = default;

void ItemsList::modelWasReset() {
    m_hover.clear();
    m_pressedRow = -1;
    viewport()->unsetCursor();
}

QRect ItemsList::cardRect(int row) const {
    return visualRect(m_model->index(row))
        .adjusted(int(kRowInsetH), int(kRowSpacing / 2), -int(kRowInsetH), -int(kRowSpacing / 2));
}

void ItemsList::startEntrance() {
    m_entranceRunning = ui::Animations::enabled();
    m_entranceStartMs = nowMs();
    ensureTicking();
    viewport()->update();
}

std::pair<double, double> ItemsList::entrance(int row) const {
    if (!m_entranceRunning)
        return {1.0, 0.0};
    const double t = (nowMs() - m_entranceStartMs) / 1000.0 - rowDelay(row);
    const double p = t <= 0 ? 0.0 : kEntranceSpring.value(t);
    return {std::clamp(p, 0.0, 1.0), kEntranceOffset * (1.0 - p)};
}

void ItemsList::ensureTicking() {
    if (m_ticker || !ui::Animations::enabled())
        return;
    auto* ticker = new QObject(this);
    m_ticker = ticker;
    ui::FrameClock::shared().subscribe(ticker, [this, ticker](double) {
        if (m_entranceRunning) {
            const int last = indexAt(QPoint(1, viewport()->height() - 1)).row();
            const int lastRow = last >= 0 ? last : m_model->rowCount() - 1;
            if ((nowMs() - m_entranceStartMs) / 1000.0 > rowDelay(std::max(0, lastRow)) + kEntranceSpring.settlingTime())
                m_entranceRunning = false;
        }
        const bool loading = m_thumbsLoading;
        m_thumbsLoading = false;
        viewport()->update();
        if (!m_entranceRunning && !loading)
            ticker->deleteLater();
    });
}

void ItemsList::setDimmed(bool dimmed) {
    if (dimmed == m_dimmed)
        return;
    m_dimmed = dimmed;
    viewport()->update();
}

void ItemsList::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (m_thumbsLoading)
        ensureTicking();
    if (m_dimmed) {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), ui::black(0.15));
    }
}

double ItemsList::hoverAmount(int row) const { return m_hover.amount(row); }

void ItemsList::setHoveredRow(int row) { m_hover.setHoveredRow(row, viewport()); }

void ItemsList::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    setHoveredRow(index.isValid() && cardRect(index.row()).contains(pos) ? index.row() : -1);
    QListView::mouseMoveEvent(event);
}

void ItemsList::leaveEvent(QEvent* event) {
    setHoveredRow(-1);
    QListView::leaveEvent(event);
}

void ItemsList::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    m_pressedRow = event->button() == Qt::LeftButton && index.isValid() && cardRect(index.row()).contains(pos)
                       ? index.row()
                       : -1;
    event->accept();
}

void ItemsList::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    const int row = index.isValid() && cardRect(index.row()).contains(pos) ? index.row() : -1;
    if (event->button() == Qt::LeftButton && row >= 0 && row == m_pressedRow) {
        if (const QuillmoorItem* item = m_model->item(row)) {
            const QuillmoorItem copy = *item;
            m_pressedRow = -1;
            Q_EMIT itemClicked(copy);
        }
    }
    m_pressedRow = -1;
    event->accept();
}

void ItemsList::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ItemsList::updateGeometries() {
    QListView::updateGeometries();
    // Room below the last row, so it can scroll clear of the window's edge.
    const int content = m_model->rowCount() * rowHeight() + kListBottomPadding;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, content - viewport()->height()));
}

void ItemsList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    scheduleDelayedItemsLayout();
}

}  // namespace quillmoor::catalogue
