#include "ui/PaintedList.h"

#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/FocusRing.h"
#include "ui/FrameClock.h"
#include "ui/KeyboardFocus.h"
#include "ui/PaintCache.h"
#include "ui/SheetActivation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillmoor::ui {

namespace {

const Spring kEntranceSpring{0.5, 0.8};
const Spring kPressSpring{0.25, 0.7};
constexpr double kEntranceOffset = 12.0;
constexpr double kDimSeconds = 0.2;
// The entrance's clock runs at most this long; it stops once the rows on screen have settled.
constexpr double kEntranceClockSpan = 60.0;
// Rows either side of those on screen whose pictures are kept.
constexpr int kSparePictures = 4;
constexpr int kMostSpare = 32;
// The most rows at rest painted into pictures in one frame; the others are painted as they are until
// a later frame.
constexpr int kPicturesAFrame = 3;

}  // namespace

class PaintedList::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(PaintedList* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return QSize(std::max(1, m_list->viewport()->width()), m_list->rowHeight(index.row()));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.row() >= 0 && index.row() < m_list->model()->rowCount())
            m_list->paintItem(*painter, option.rect, index.row());
    }

private:
    PaintedList* m_list;
};

PaintedList::PaintedList(QAbstractItemModel* model, Options options, QWidget* parent)
    : QListView(parent),
      m_options(std::move(options)),
      m_hover(
          this,
          [spring = m_options.hoverSpring, seconds = m_options.hoverSeconds](AnimatedValue& value, double target) {
              if (spring)
                  value.springTo(target, *spring);
              else
                  value.animateTo(target, seconds);
          },
          [this](int row) { repaintRow(row); }),
      m_dim(new AnimatedValue(0.0, this)),
      m_press(new AnimatedValue(0.0, this)),
      m_entranceClock(new AnimatedValue(0.0, this)),
      m_hoverAfterScroll(new QTimer(this)) {
    setUniformItemSizes(m_options.uniformRows);
    setLayoutMode(QListView::SinglePass);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::TabFocus);
    m_focusRing = new FocusRing(this);
    // A row under whatever is pinned over the top counts as out of view for the keyboard's rule.
    setCoveredTop(this, [this] { return topInset(); });
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
    verticalScrollBar()->setSingleStep(m_options.wheelStep);
    if (m_options.fill.isValid()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Base, m_options.fill);
        pal.setColor(QPalette::Window, m_options.fill);
        setPalette(pal);
        viewport()->setPalette(pal);
        viewport()->setAutoFillBackground(true);
    } else {
        setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
    }
    // The model and the delegate last: the modes above lay the rows out at once when there are any,
    // and the rows' heights come from the subclass.
    setModel(model);
    setItemDelegate(new Delegate(this));
    connect(model, &QAbstractItemModel::modelReset, this, &PaintedList::modelWasReset);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &PaintedList::updateFocusPolicy);
    connect(model, &QAbstractItemModel::layoutChanged, this, &PaintedList::updateFocusPolicy);
    connect(model, &QAbstractItemModel::dataChanged, this, &PaintedList::rowLooksChanged);
    // Pictures are kept by row number: whatever renumbers the rows makes them stale.
    connect(model, &QAbstractItemModel::rowsInserted, this, &PaintedList::rowLooksChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &PaintedList::rowLooksChanged);
    connect(model, &QAbstractItemModel::rowsMoved, this, &PaintedList::rowLooksChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, &PaintedList::rowLooksChanged);
    m_hoverAfterScroll->setSingleShot(true);
    m_hoverAfterScroll->setInterval(kHoverAfterScrollMs);
    connect(m_hoverAfterScroll, &QTimer::timeout, this, [this] {
        if (m_pointer)
            setHoveredRow(rowAt(*m_pointer));
    });
    connect(m_dim, &AnimatedValue::valueChanged, viewport(), qOverload<>(&QWidget::update));
    connect(m_press, &AnimatedValue::valueChanged, this, [this] { repaintRow(m_pressLookRow); });
    connect(m_entranceClock, &AnimatedValue::valueChanged, this, [this] {
        if (m_entering)
            entranceFrame();
    });
    connect(m_entranceClock, &AnimatedValue::finished, this, [this] {
        if (m_entering)
            endEntrance();
    });
    // Once the subclass is made (its rows' heights count).
    QTimer::singleShot(0, this, &PaintedList::updateFocusPolicy);
}

PaintedList::~PaintedList() = default;

QMargins PaintedList::cardMargins(int) const { return {}; }

void PaintedList::paintRowBackground(QPainter&, const QRect&, int) {}

double PaintedList::entranceDelay(int row) const { return 0.08 + 0.04 * row; }

bool PaintedList::rowSettled(int) const { return true; }

int PaintedList::rowAt(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    return index.isValid() && cardRect(index.row()).contains(pos) ? index.row() : -1;
}

QRect PaintedList::cardRect(int row) const {
    return visualRect(model()->index(row, 0)).marginsRemoved(cardMargins(row));
}

double PaintedList::hoverAmount(int row) const { return m_hover.amount(row); }

double PaintedList::pressAmount(int row) const {
    return row >= 0 && row == m_pressLookRow ? m_press->value() : 0.0;
}

void PaintedList::repaintRow(int row) {
    if (row < 0)
        return;
    // A row's shadow reaches beyond its item rectangle: repaint its neighbourhood.
    const int reach = m_options.hoverReach;
    viewport()->update(visualRect(model()->index(row, 0)).adjusted(0, -reach, 0, reach));
}

void PaintedList::rowLooksChanged() { dropPictures(); }

void PaintedList::dropPictures() {
    // A picture may be on a painter right now (a cached picture delivered while its row is painted
    // says so at once): the pictures go when the paint is over.
    if (m_painting > 0)
        m_picturesStale = true;
    else
        clearPictures();
}

void PaintedList::clearPictures() {
    for (Picture& picture : m_pictures)
        spare(std::move(picture.image));
    m_pictures.clear();
}

void PaintedList::spare(QImage image) {
    if (image.isNull())
        return;
    // A new picture is made only when no spare fits, so the pictures and the spares together are
    // never more than the most pictures kept at once: the bound is only a guard.
    if (int(m_spare.size()) < kMostSpare)
        m_spare.push_back(std::move(image));
}

void PaintedList::prunePictures() {
    const int first = indexAt(QPoint(1, 0)).row();
    const int last = indexAt(QPoint(1, viewport()->height() - 1)).row();
    const int shown = first >= 0 && last >= first ? last - first + 1 : 0;
    if (m_pictures.size() <= shown + 2 * kSparePictures)
        return;
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        if (shown == 0 || it.key() < first - kSparePictures || it.key() > last + kSparePictures) {
            spare(std::move(it->image));
            it = m_pictures.erase(it);
        } else {
            ++it;
        }
    }
}

void PaintedList::modelWasReset() {
    m_hover.clear();
    m_pressedRow = -1;
    m_pressLookRow = -1;
    m_press->setValue(0.0);
    dropPictures();
    viewport()->unsetCursor();
    // The current row stays the same record (a list filtered or reloaded under a closed sheet), where
    // it is now, without scrolling to it. Its key was read when it became current: by the time a model
    // announces its reset, the data behind it may already be the new one.
    const QVariant key = std::exchange(m_currentKey, QVariant());
    if (const int row = rowOfKey(key); row >= 0) {
        const bool scrolls = hasAutoScroll();
        setAutoScroll(false);
        selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
        setAutoScroll(scrolls);
    }
    updateFocusPolicy();
}

int PaintedList::rowOfKey(const QVariant& key) const {
    if (!key.isValid() || !model())
        return -1;
    const int rows = model()->rowCount();
    for (int row = 0; row < rows; ++row) {
        if (isStop(row) && model()->index(row, 0).data(m_options.keyRole) == key)
            return row;
    }
    return -1;
}

bool PaintedList::setCurrentKey(const QVariant& key) {
    const int row = rowOfKey(key);
    if (row < 0)
        return false;
    selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
    scrollTo(currentIndex());
    return true;
}

void PaintedList::clickRow(int row) {
    QWidget* const sheetBefore = blockingSheet(window());
    const QPersistentModelIndex index = model()->index(row, 0);
    const QVariant key = index.data(m_options.keyRole);
    QPointer<PaintedList> self(this);
    Q_EMIT rowClicked(row);
    QWidget* const sheet = self ? blockingSheet(window()) : nullptr;
    if (!sheet || sheet == sheetBefore)
        return;
    // The row opened a sheet. Opened by a click, the focus stayed where it was (often nowhere), and that
    // is where Qt puts it back when the sheet closes: after a keyboard close the row is current again
    // and the list has the focus with its ring, as after a sheet the row opened by key. The record's
    // row, wherever it is now; where the record has gone, the list as Tab reaches it.
    returnFocusOnKeyboardClose(sheet, [self, index, key]() -> QWidget* {
        if (!self)
            return nullptr;
        if (index.isValid() && self->isStop(index.row()) && index.data(self->m_options.keyRole) == key) {
            self->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            self->scrollTo(index);
        } else {
            self->setCurrentKey(key);
        }
        return self;
    });
}

int PaintedList::topInset() const { return 0; }

bool PaintedList::isStop(int row) const {
    if (!model() || row < 0 || row >= model()->rowCount())
        return false;
    const Qt::ItemFlags flags = model()->flags(model()->index(row, 0));
    return (flags & Qt::ItemIsEnabled) && (flags & Qt::ItemIsSelectable) && rowHeight(row) > 0;
}

int PaintedList::nearestStop(int row, int step) const {
    if (!model())
        return -1;
    const int rows = model()->rowCount();
    for (int r = std::clamp(row, 0, std::max(0, rows - 1)); r >= 0 && r < rows; r += step) {
        if (isStop(r))
            return r;
    }
    return -1;
}

void PaintedList::updateFocusPolicy() {
    // A list with no row to act on (loading rows, an empty state, only headers) is no Tab stop: its
    // ring would surround nothing.
    const bool stops = nearestStop(0, 1) >= 0;
    if (!stops && focusPolicy() != Qt::NoFocus) {
        m_stopPolicy = focusPolicy();
        setFocusPolicy(Qt::NoFocus);
    } else if (stops && focusPolicy() == Qt::NoFocus) {
        setFocusPolicy(m_stopPolicy);
    }
    if (!stops && hasFocus())
        focusNextChild();
}

QModelIndex PaintedList::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex moved = QListView::moveCursor(cursorAction, modifiers);
    if (!moved.isValid() || isStop(moved.row()))
        return moved;
    // Headers and spacers are passed over in the direction of the move (Home: down from the top; End:
    // up from the bottom); where none lies that way (above the first row), the nearest one back.
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    const int step = cursorAction == MoveHome ? 1 : cursorAction == MoveEnd ? -1 : moved.row() < current ? -1 : 1;
    int row = nearestStop(moved.row(), step);
    if (row < 0)
        row = nearestStop(moved.row(), -step);
    if (row >= 0)
        return model()->index(row, 0);
    return current >= 0 && isStop(current) ? currentIndex() : QModelIndex();
}

// Entrance --------------------------------------------------------------------------------------------

void PaintedList::startEntrance() {
    dropPictures();
    m_entering = Animations::enabled();
    if (m_entering) {
        // The clock starts once the entrance's first frame is painted (see paintEvent): laying out and
        // painting a long list the first time can hold the thread, and the rows must not be halfway in
        // on the frame after.
        m_entranceClock->setValue(0.0);
        m_entranceClockPending = true;
    }
    viewport()->update();
}

std::pair<double, double> PaintedList::entrance(int row) const {
    if (!m_entering)
        return {1.0, 0.0};
    const double delay = entranceDelay(row);
    if (delay < 0.0)
        return {1.0, 0.0};
    const double t = m_entranceClock->value() - delay;
    const double p = t <= 0.0 ? 0.0 : kEntranceSpring.value(t);
    return {std::clamp(p, 0.0, 1.0), kEntranceOffset * (1.0 - p)};
}

void PaintedList::entranceFrame() {
    // The entrance ends once the last row on screen has settled.
    const int first = std::max(0, indexAt(QPoint(1, 0)).row());
    const int shown = indexAt(QPoint(1, viewport()->height() - 1)).row();
    const int last = shown >= 0 ? shown : model()->rowCount() - 1;
    double lastDelay = std::max(0.0, entranceDelay(0));
    for (int row = first; row <= last; ++row)
        lastDelay = std::max(lastDelay, entranceDelay(row));
    if (m_entranceClock->value() > lastDelay + kEntranceSpring.settlingTime())
        endEntrance();
    else
        viewport()->update();
}

void PaintedList::endEntrance() {
    m_entering = false;
    m_entranceClockPending = false;
    m_entranceClock->setValue(0.0);
    dropPictures();
    viewport()->update();
}

// Painting --------------------------------------------------------------------------------------------

void PaintedList::paintItem(QPainter& painter, const QRect& itemRect, int row) {
    const auto [opacity, offset] = entrance(row);
    if (opacity <= 0.0)
        return;
    // Qt paints every row that meets the bounding rectangle of what is to be painted: a row that lies
    // wholly between its parts (a strip scrolled in at one end, a hovered row at the other) would be
    // painted only to be clipped away. Twice the reach of a shadow (and an entering row's offset)
    // keeps every row that could show in the region.
    const int margin = 2 * m_options.hoverReach;
    const QRect drawn = itemRect.adjusted(-margin, -margin, margin, margin + int(std::ceil(kEntranceOffset)));
    if (m_painting > 0 && !m_paintRegion.intersects(drawn))
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    paintRowBackground(painter, itemRect, row);
    const bool inPlace = opacity >= 1.0 && offset == 0.0;
    // A row on its way in is drawn from its picture, unless the pointer is on it or it moves by itself;
    // with kept pictures, so is a settled row in place.
    const bool still = hoverAmount(row) == 0.0 && pressAmount(row) == 0.0;
    const bool keep = inPlace && m_options.keepPictures && rowSettled(row);
    // A row at rest gets its picture once it is painted again after the list has scrolled: a list
    // that changes on every key of a search, or repaints in place, paints its rows directly as before.
    bool direct = false;
    if (keep) {
        const int scrolled = verticalScrollBar()->value();
        auto seen = m_pictures.find(row);
        if (seen == m_pictures.end()) {
            Picture first;
            first.seenAt = scrolled;
            m_pictures.insert(row, first);
            direct = true;
        } else if (seen->image.isNull() && !seen->moving &&
                   (seen->seenAt == scrolled || m_picturesMade >= kPicturesAFrame)) {
            // Not yet, or not in this frame: the rows on screen all need their pictures on the first
            // step of a scroll (and after every reload), which would hold that one frame for all.
            direct = true;
        }
    }
    if (still && (!inPlace || keep) && !direct) {
        const QImage picture = rowPicture(itemRect, row);
        if (!picture.isNull()) {
            // Whole device pixels: the picture is copied as it is, never resampled, and blended here
            // rather than on Qt's helper threads.
            const qreal ratio = picture.devicePixelRatio();
            const int reach = m_options.hoverReach;
            blitExposed(painter, picture,
                        QPointF(itemRect.left() - reach, itemRect.top() - reach + std::round(offset * ratio) / ratio));
            painter.restore();
            return;
        }
    }
    painter.translate(0.0, offset);
    paintRow(painter, itemRect, row);
    painter.restore();
}

QImage PaintedList::rowPicture(const QRect& itemRect, int row) {
    const int reach = m_options.hoverReach;
    const QRect area = itemRect.adjusted(-reach, -reach, reach, reach);
    if (const auto kept = m_pictures.constFind(row); kept != m_pictures.cend()) {
        if (kept->moving)
            return {};
        if (!kept->image.isNull() && kept->width == itemRect.width() &&
            kept->image.deviceIndependentSize().toSize() == area.size() &&
            qFuzzyCompare(kept->image.devicePixelRatio(), viewport()->devicePixelRatioF()))
            return kept->image;
    }
    // Painted into a picture of its own and kept only once the paint is over, so that nothing the row's
    // painter calls on can take the picture away while it is being painted.
    const qreal ratio = viewport()->devicePixelRatioF();
    const QSize pixels = area.size() * ratio;
    QImage image;
    const auto fits = std::find_if(m_spare.begin(), m_spare.end(), [&](const QImage& spare) { return spare.size() == pixels; });
    if (fits != m_spare.end()) {
        image = std::move(*fits);
        m_spare.erase(fits);
    } else {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    const bool asked = m_motionAsked;
    m_motionAsked = false;
    {
        QPainter painter(&image);
        painter.translate(-area.topLeft());
        paintRow(painter, itemRect, row);
    }
    ++m_picturesMade;
    const bool moving = m_motionAsked;
    m_motionAsked = asked;
    Picture& picture = m_pictures[row];
    picture.width = itemRect.width();
    picture.moving = moving;
    spare(std::move(picture.image));
    if (moving)
        spare(std::move(image));
    else
        picture.image = std::move(image);
    return picture.image;
}

void PaintedList::paintEvent(QPaintEvent* event) {
    if (m_painting == 0) {
        m_paintRegion = event->region();
        m_picturesMade = 0;
    }
    ++m_painting;
    QListView::paintEvent(event);
    if (--m_painting == 0 && m_picturesStale) {
        // The looks changed while the rows were painted: their pictures are made again next frame.
        m_picturesStale = false;
        clearPictures();
        viewport()->update();
    } else if (m_painting == 0 && m_options.keepPictures) {
        prunePictures();
    }
    if (m_entranceClockPending) {
        // The entrance's first frame is painted: its clock starts now, stepping with the animation
        // timer so that the rows move at the display's frame rate.
        m_entranceClockPending = false;
        m_entranceClock->animateTo(kEntranceClockSpan, kEntranceClockSpan, QEasingCurve(QEasingCurve::Linear));
    }
    const double dim = m_dim->value();
    if (dim > 0.0) {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), QColor::fromRgbF(0, 0, 0, float(0.15 * dim)));
    }
    if (m_focusRing->isShown() && currentIndex().isValid() && isStop(currentIndex().row())) {
        QPainter painter(viewport());
        const QRectF card(cardRect(currentIndex().row()));
        m_focusRing->paint(painter, card.adjusted(-3, -3, 3, 3), m_options.focusRadius + 3, QRectF(),
                           currentIndex().data(Qt::DisplayRole).toString());
    }
    // A row asked for frames of its own: the ambient clock brings them.
    if (m_motionAsked && !m_ambient && Animations::enabled()) {
        auto* ticker = new QObject(this);
        m_ambient = ticker;
        FrameClock::shared().subscribe(ticker, [this](double) { ambientFrame(); });
    }
}

void PaintedList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (currentIndex().isValid() && isStop(currentIndex().row()) &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            clickRow(currentIndex().row());
            event->accept();
            return;
        }
        break;
    default: break;
    }
    QListView::keyPressEvent(event);
}

void PaintedList::focusInEvent(QFocusEvent* event) {
    // In with no current row on screen (the first time, or after scrolling it away), the first row that
    // can be acted on and shows whole (below whatever is pinned over the top) becomes current: the list
    // does not jump (Qt's own choice is the first row, wherever the list is scrolled). A current row
    // that shows only in part is brought whole into view. The view repaints itself as the focus comes
    // and goes.
    const QModelIndex current = currentIndex();
    const QRect room = viewport()->rect().adjusted(0, topInset(), 0, 0);
    const bool currentShows = current.isValid() && isStop(current.row()) && visualRect(current).intersects(room);
    const bool windowCameBack = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (currentShows) {
        // Not when the focus only comes back with the window: the rows stay where the user left them.
        if (!windowCameBack)
            scrollTo(current);
    } else if (model() && model()->rowCount() > 0) {
        int row = firstWholeStop();
        if (row < 0) {
            const QModelIndex top = indexAt(QPoint(viewport()->width() / 2, room.top()));
            row = nearestStop(top.isValid() ? top.row() : 0, 1);
            if (row < 0)
                row = nearestStop(top.isValid() ? top.row() : 0, -1);
        }
        if (row >= 0)
            setCurrentIndex(model()->index(row, 0));
    }
    QListView::focusInEvent(event);
}

int PaintedList::firstWholeStop() const {
    const int inset = topInset();
    const int bottom = viewport()->height();
    const QModelIndex top = indexAt(QPoint(viewport()->width() / 2, inset));
    const int rows = model()->rowCount();
    for (int row = top.isValid() ? top.row() : 0; row < rows; ++row) {
        const QRect rect = visualRect(model()->index(row, 0));
        if (rect.top() >= bottom)
            break;
        if (isStop(row) && rect.top() >= inset && rect.bottom() < bottom)
            return row;
    }
    return -1;
}

void PaintedList::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const int inset = topInset();
    const QRect rect = index.isValid() ? visualRect(index) : QRect();
    if (inset <= 0 || rect.isEmpty()) {
        QListView::scrollTo(index, hint);
        return;
    }
    // The rows scroll vertically only; the room to show them in starts below the inset.
    const int top = inset;
    const int bottom = viewport()->height();
    int by = 0;
    switch (hint) {
    case EnsureVisible:
        if (rect.top() < top)
            by = rect.top() - top;
        else if (rect.bottom() >= bottom)
            by = std::min(rect.bottom() + 1 - bottom, rect.top() - top);  // a row taller than the room: its top
        break;
    case PositionAtTop: by = rect.top() - top; break;
    case PositionAtBottom: by = rect.bottom() + 1 - bottom; break;
    case PositionAtCenter: by = rect.center().y() - (top + bottom) / 2; break;
    }
    if (by != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + by);
}

void PaintedList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    m_currentKey = current.isValid() && isStop(current.row()) ? current.data(m_options.keyRole) : QVariant();
    QListView::currentChanged(current, previous);
    viewport()->update();
}

void PaintedList::ambientFrame() {
    const bool asked = m_motionAsked;
    m_motionAsked = false;
    viewport()->update();
    if (!asked)
        delete m_ambient.data();
}

double PaintedList::dimAmount() const { return m_dim->value(); }

void PaintedList::setDimmed(bool dimmed) {
    if (dimmed == m_dimmed)
        return;
    m_dimmed = dimmed;
    m_dim->animateTo(dimmed ? 1.0 : 0.0, kDimSeconds);
}

// Pointer ---------------------------------------------------------------------------------------------

void PaintedList::setHoveredRow(int row) { m_hover.setHoveredRow(row, viewport()); }

void PaintedList::updatePress() {
    const bool held = m_pressedRow >= 0 && m_pressHeld;
    if (held && m_pressedRow != m_pressLookRow) {
        // Another row: the one easing back (if any) is let go at once.
        repaintRow(m_pressLookRow);
        m_pressLookRow = m_pressedRow;
        m_press->setValue(0.0);
    }
    const double target = held ? 1.0 : 0.0;
    if (m_pressLookRow >= 0 && m_press->target() != target)
        m_press->springTo(target, kPressSpring);
}

void PaintedList::releasePressLook() {
    m_pressHeld = false;
    updatePress();
}

void PaintedList::endPress() {
    m_pressedRow = -1;
    updatePress();
}

void PaintedList::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_pressedRow = rowAt(event->position().toPoint());
    m_pressHeld = true;
    updatePress();
}

void PaintedList::mouseMoveEvent(QMouseEvent* event) {
    m_pointer = event->position().toPoint();
    setHoveredRow(rowAt(*m_pointer));
    QListView::mouseMoveEvent(event);
}

void PaintedList::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const int pressed = m_pressedRow;
    m_pressedRow = -1;
    updatePress();
    const int row = rowAt(event->position().toPoint());
    if (pressed >= 0 && row == pressed)
        clickRow(row);
}

void PaintedList::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void PaintedList::hideEvent(QHideEvent* event) {
    // Out of sight, the pictures are painted again when the list shows: their memory goes now.
    dropPictures();
    m_spare.clear();
    QListView::hideEvent(event);
}

void PaintedList::leaveEvent(QEvent* event) {
    m_pointer.reset();
    setHoveredRow(-1);
    QListView::leaveEvent(event);
}

void PaintedList::verticalScrollbarValueChanged(int value) {
    // Qt's own asks the window system where the pointer is at every scroll step, a round trip that
    // waits behind the frames the X server is still taking in. The rows moving under a still pointer
    // change the hovered row: none while they move (a hover easing in and out for every row passing
    // under the pointer would triple the cost of each scrolled frame), then the one under where the
    // pointer last moved once the list rests.
    if (model() && verticalScrollBar()->maximum() == value && model()->canFetchMore(rootIndex()))
        model()->fetchMore(rootIndex());
    if (!m_pointer)
        return;
    setHoveredRow(-1);
    m_hoverAfterScroll->start();
}

// Geometry --------------------------------------------------------------------------------------------

void PaintedList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // Rows are as wide as the list.
    dropPictures();
    scheduleDelayedItemsLayout();
}

void PaintedList::updateGeometries() {
    QListView::updateGeometries();
    if (m_options.trailingSpace < 0 || !model())
        return;
    const int rows = model()->rowCount();
    const int laidOut = m_options.uniformRows ? rows * rowHeight(0) : contentsSize().height();
    const int content = rows > 0 ? laidOut + m_options.trailingSpace : 0;
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
}

}  // namespace quillmoor::ui

#include "moc_PaintedList.cpp"
