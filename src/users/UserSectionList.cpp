#include "users/UserSectionList.h"

#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/FrameClock.h"
#include "ui/Spring.h"
#include "ui/AvatarCache.h"
#include "users/UserRowPainter.h"
#include "users/UserStyle.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace quillmoor::users {

namespace {

const ui::Spring kEntranceSpring{0.5, 0.8};
const ui::Spring kHoverSpring{0.25, 0.8};
const ui::Spring kDensitySpring{0.3, 0.7};
constexpr double kSelectionSeconds = 0.15;
constexpr double kShimmerSeconds = 1.4;

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

double skeletonDelay(int i) { return 0.18 + 0.04 * i; }
double userRowDelay(int n) { return 0.2 + 0.03 * n; }

}  // namespace

class UserSectionList::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(UserSectionList* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(option.rect.width() > 0 ? option.rect.width() : m_list->viewport()->width(),
                     m_list->rowHeight(index.row()));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int row = index.row();
        const UserListModel* model = m_list->m_model;
        const UserListModel::Kind kind = model->kind(row);
        const QRectF rect = QRectF(option.rect).adjusted(0, 0, 0, 0);
        switch (kind) {
        case UserListModel::Kind::Top: return;
        case UserListModel::Kind::Header: {
            const auto* r = model->logicRow(row);
            const auto& section = model->logic().sections()[size_t(r->section)];
            paintSectionHeader(*painter, rect, section.letter, section.count);
            return;
        }
        case UserListModel::Kind::Skeleton: {
            const auto [opacity, offset] = m_list->entrance(row);
            if (opacity <= 0.0)
                return;
            painter->save();
            painter->setOpacity(opacity);
            const QRectF card = rect.adjusted(kRowInsetH, kRowInsetV, -kRowInsetH, -kRowInsetV).translated(0, offset);
            paintSkeletonRow(*painter, card, m_list->m_compact, m_list->shimmerPhase());
            painter->restore();
            return;
        }
        case UserListModel::Kind::User: break;
        }
        const User* user = model->user(row);
        if (!user)
            return;
        const auto [opacity, offset] = m_list->entrance(row);
        if (opacity <= 0.0)
            return;
        painter->save();
        painter->setOpacity(opacity);
        const double selected = m_list->selectionAmount(user->id);
        if (selected > 0.0)
            painter->fillRect(rect, purple(0.08 * selected));
        const QRectF card = rect.adjusted(kRowInsetH, kRowInsetV, -kRowInsetH, -kRowInsetV).translated(0, offset);
        QPixmap avatar;
        if (const auto url = UserListLogic::avatarAddress(user->imageURL))
            avatar = m_list->m_avatars->picture(*url);
        paintUserRow(*painter, card, *user, UserRowState{m_list->m_compact, selected, m_list->hoverAmount(row)}, avatar);
        painter->restore();
    }

private:
    UserSectionList* m_list;
};

UserSectionList::UserSectionList(UserListModel* model, ui::RemoteImageLoader* images, QWidget* parent)
    : QListView(parent),
      m_model(model),
      m_avatars(new ui::AvatarCache(images, this)),
      m_delegate(new Delegate(this)),
      m_density(new ui::AnimatedValue(0.0, this)),
      m_selectionFade(new ui::AnimatedValue(1.0, this)),
      m_hover(
          this, [](ui::AnimatedValue& value, double target) { value.springTo(target, kHoverSpring); },
          [this](int row) {
              // The shadow reaches beyond the row: repaint its neighbourhood.
              viewport()->update(visualRect(m_model->index(row)).adjusted(0, -12, 0, 12));
          }) {
    setModel(model);
    setItemDelegate(m_delegate);
    setUniformItemSizes(false);
    setLayoutMode(QListView::SinglePass);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The letter scrubber sits at the trailing edge; the list scrolls by wheel, drag and scrubber.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
    verticalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px 1px 2px 0; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,46); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, background());
    pal.setColor(QPalette::Window, background());
    setPalette(pal);
    viewport()->setAutoFillBackground(true);
    viewport()->setPalette(pal);

    connect(model, &QAbstractItemModel::modelReset, this, &UserSectionList::modelWasReset);
    connect(m_avatars, &ui::AvatarCache::pictureReady, viewport(), qOverload<>(&QWidget::update));
    connect(m_density, &ui::AnimatedValue::valueChanged, this, &UserSectionList::relayoutRows);
    connect(m_selectionFade, &ui::AnimatedValue::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

UserSectionList::~UserSectionList() = default;

int UserSectionList::rowHeight(int row) const {
    switch (m_model->kind(row)) {
    case UserListModel::Kind::Top: return 0;
    case UserListModel::Kind::Header: return int(kSectionHeaderHeight);
    case UserListModel::Kind::User:
    case UserListModel::Kind::Skeleton: break;
    }
    // Between the two densities while the change springs (it may overshoot either a little).
    const double comfortable = rowMetrics(false).cardHeight();
    const double compact = rowMetrics(true).cardHeight();
    const double card = comfortable + (compact - comfortable) * m_density->value();
    return int(std::lround(std::max(card, 1.0) + 2 * kRowInsetV));
}

void UserSectionList::setCompact(bool compact) {
    if (compact == m_compact)
        return;
    m_compact = compact;
    m_density->springTo(compact ? 1.0 : 0.0, kDensitySpring);
    relayoutRows();
}

void UserSectionList::relayoutRows() {
    const QModelIndex top = indexAt(QPoint(1, 1));
    scheduleDelayedItemsLayout();
    executeDelayedItemsLayout();
    if (top.isValid())
        scrollTo(top, QAbstractItemView::PositionAtTop);
    viewport()->update();
}

void UserSectionList::setSelectedUserId(std::optional<qint64> id) {
    if (id == m_selectedId)
        return;
    m_previousSelectedId = m_selectedId;
    m_selectedId = id;
    m_selectionFade->setValue(0.0);
    m_selectionFade->animateTo(1.0, kSelectionSeconds);
    viewport()->update();
}

double UserSectionList::selectionAmount(qint64 userId) const {
    const double p = std::clamp(m_selectionFade->value(), 0.0, 1.0);
    if (m_selectedId && *m_selectedId == userId)
        return p;
    if (m_previousSelectedId && *m_previousSelectedId == userId)
        return 1.0 - p;
    return 0.0;
}

void UserSectionList::modelWasReset() {
    m_hover.clear();
    m_pressedRow = -1;
    if (m_model->content() == UserListModel::Content::Skeleton) {
        if (m_shimmerStartMs == 0)
            m_shimmerStartMs = nowMs();
        ensureTicking();
    } else {
        m_shimmerStartMs = 0;
    }
}

void UserSectionList::startEntrance() {
    m_entranceRunning = ui::Animations::enabled();
    m_userRowsEnter = m_model->content() == UserListModel::Content::Sections;
    m_entranceStartMs = nowMs();
    ensureTicking();
    viewport()->update();
}

std::pair<double, double> UserSectionList::entrance(int row) const {
    if (!m_entranceRunning)
        return {1.0, 0.0};
    double delay = 0.0;
    switch (m_model->kind(row)) {
    case UserListModel::Kind::Skeleton: delay = skeletonDelay(row - 1); break;
    case UserListModel::Kind::User:
        if (!m_userRowsEnter)
            return {1.0, 0.0};
        delay = userRowDelay(m_model->logicRow(row)->ordinal);
        break;
    default: return {1.0, 0.0};
    }
    const double t = (nowMs() - m_entranceStartMs) / 1000.0 - delay;
    const double p = kEntranceSpring.value(t);
    return {std::clamp(p, 0.0, 1.0), 12.0 * (1.0 - p)};
}

double UserSectionList::shimmerPhase() const {
    if (!ui::Animations::enabled() || m_shimmerStartMs == 0)
        return -1.0;
    const double t = (nowMs() - m_shimmerStartMs) / 1000.0;
    return -1.0 + 2.0 * std::fmod(t / kShimmerSeconds, 1.0);
}

void UserSectionList::ensureTicking() {
    if (m_ticker || !ui::Animations::enabled())
        return;
    auto* ticker = new QObject(this);
    m_ticker = ticker;
    ui::FrameClock::shared().subscribe(ticker, [this, ticker](double) {
        const bool shimmering = m_model->content() == UserListModel::Content::Skeleton;
        if (m_entranceRunning) {
            // The entrance ends once the last visible row has settled.
            const int last = indexAt(QPoint(1, viewport()->height() - 1)).row();
            const int lastRow = last >= 0 ? last : m_model->rowCount() - 1;
            double maxDelay = 0.0;
            for (int row = 1; row <= lastRow; ++row) {
                if (m_model->kind(row) == UserListModel::Kind::Skeleton)
                    maxDelay = std::max(maxDelay, skeletonDelay(row - 1));
                else if (m_model->kind(row) == UserListModel::Kind::User && m_userRowsEnter)
                    maxDelay = std::max(maxDelay, userRowDelay(m_model->logicRow(row)->ordinal));
            }
            if ((nowMs() - m_entranceStartMs) / 1000.0 > maxDelay + kEntranceSpring.settlingTime())
                m_entranceRunning = false;
        }
        viewport()->update();
        if (!m_entranceRunning && !shimmering)
            ticker->deleteLater();
    });
}

double UserSectionList::hoverAmount(int row) const { return m_hover.amount(row); }

void UserSectionList::setHoveredRow(int row) { m_hover.setHoveredRow(row, viewport()); }

void UserSectionList::mouseMoveEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    setHoveredRow(index.isValid() && m_model->kind(index.row()) == UserListModel::Kind::User ? index.row() : -1);
    QListView::mouseMoveEvent(event);
}

void UserSectionList::leaveEvent(QEvent* event) {
    setHoveredRow(-1);
    QListView::leaveEvent(event);
}

void UserSectionList::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressedRow = event->button() == Qt::LeftButton && index.isValid() ? index.row() : -1;
    event->accept();
}

void UserSectionList::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.isValid() ? index.row() : -1;
    if (event->button() == Qt::LeftButton && row >= 0 && row == m_pressedRow &&
        m_model->kind(row) == UserListModel::Kind::User)
        Q_EMIT userRowClicked(row);
    m_pressedRow = -1;
    event->accept();
}

void UserSectionList::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void UserSectionList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // Rows are as wide as the list.
    scheduleDelayedItemsLayout();
}

void UserSectionList::scrollToRowAnimated(int row, double seconds) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    executeDelayedItemsLayout();
    QScrollBar* bar = verticalScrollBar();
    // The top anchor has no height (and so no visual rectangle): it is the start of the list.
    const int target = row == 0 ? bar->minimum()
                                : std::clamp(bar->value() + visualRect(m_model->index(row)).top(), bar->minimum(),
                                             bar->maximum());
    if (m_scroll)
        m_scroll->stop();
    const int ms = ui::Animations::durationMs(seconds);
    if (ms <= 0 || target == bar->value()) {
        bar->setValue(target);
        return;
    }
    if (!m_scroll) {
        m_scroll = new QVariantAnimation(this);
        m_scroll->setEasingCurve(ui::easeInOut());
        connect(m_scroll, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& v) { verticalScrollBar()->setValue(int(std::lround(v.toDouble()))); });
    }
    m_scroll->setDuration(ms);
    m_scroll->setStartValue(double(bar->value()));
    m_scroll->setEndValue(double(target));
    m_scroll->start();
}

void UserSectionList::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (m_model->content() != UserListModel::Content::Sections)
        return;
    QPainter painter(viewport());
    paintPinnedHeader(painter);
}

void UserSectionList::paintPinnedHeader(QPainter& painter) {
    // The header of the section at the top stays pinned there until the next header pushes it up.
    const QModelIndex top = indexAt(QPoint(1, 0));
    if (!top.isValid())
        return;
    const UserListLogic::Row* row = m_model->logicRow(top.row());
    if (!row || row->kind == UserListLogic::RowKind::Top)
        return;
    const auto& logic = m_model->logic();
    const int section = row->section;
    const int headerRow = logic.headerRow(logic.sections()[size_t(section)].letter);
    const QRect headerRect = visualRect(m_model->index(headerRow));
    if (headerRect.top() >= 0)
        return;
    double y = 0.0;
    if (size_t(section + 1) < logic.sections().size()) {
        const int nextHeader = headerRow + 1 + logic.sections()[size_t(section)].count;
        y = std::min(0.0, double(visualRect(m_model->index(nextHeader)).top()) - kSectionHeaderHeight);
    }
    const auto& s = logic.sections()[size_t(section)];
    paintSectionHeader(painter, QRectF(0, y, viewport()->width(), kSectionHeaderHeight), s.letter, s.count);
}

}  // namespace quillmoor::users
