/*
 * Shows the users model as a painted list whose rows are a zero-height top anchor, section
 * headers, loading placeholders and user cards, each sized and painted by its kind. A density
 * value springs between comfortable (0) and compact (1); each step of it recomputes row heights
 * and keeps the top row in place. Selection fades over 0.15 s from the previous user to the new
 * one, and the shimmer phase is measured from a start time set when the model resets to loading
 * rows. After the base paint, the header of the topmost section is painted pinned over the rows.
 * Avatars come from an AvatarCache, and a picture becoming ready repaints the list.
 */
#include "users/UserSectionList.h"

#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/AvatarCache.h"
#include "ui/FrameClock.h"
#include "ui/Spring.h"
#include "users/UserRowPainter.h"
#include "users/UserStyle.h"

#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace quillmoor::users {

namespace {

const ui::Spring kDensitySpring{0.3, 0.7};
// Duration of the selection crossfade; kShimmerSeconds is one pass of the band from phase −1 to 1.
constexpr double kSelectionSeconds = 0.15;
constexpr double kShimmerSeconds = 1.4;

// All timing reads the shared frame clock, so every loading row painted in one frame gets the same
// shimmer phase.
qint64 nowMs() { return ui::FrameClock::shared().nowMs(); }

ui::PaintedList::Options listOptions() {
    ui::PaintedList::Options options;
    options.uniformRows = false;  // section headers, and rows that spring between two densities
    options.wheelStep = 20;
    options.fill = background();
    options.hoverSpring = ui::Spring{0.25, 0.8};
    options.hoverReach = 12;
    options.keyRole = UserListModel::UserIdRole;
    return options;
}

}  // namespace

UserSectionList::UserSectionList(UserListModel* model, ui::RemoteImageLoader* images, QWidget* parent)
    : ui::PaintedList(model, listOptions(), parent),
      m_model(model),
      m_avatars(new ui::AvatarCache(images, this)),
      m_density(new ui::AnimatedValue(0.0, this)),
      m_selectionFade(new ui::AnimatedValue(1.0, this)) {
    connect(model, &QAbstractItemModel::modelReset, this, &UserSectionList::modelWasReset);
    connect(m_avatars, &ui::AvatarCache::pictureReady, this, [this] {
        rowLooksChanged();
        viewport()->update();
    });
    connect(m_density, &ui::AnimatedValue::valueChanged, this, &UserSectionList::relayoutRows);
    connect(m_selectionFade, &ui::AnimatedValue::valueChanged, this, [this] {
        rowLooksChanged();
        viewport()->update();
    });
    connect(this, &ui::PaintedList::rowClicked, this, &UserSectionList::userRowClicked);
}

UserSectionList::~UserSectionList() = default;

// Example: the card is 64 comfortable and 44 compact; at density 0.5 it is 54, plus 2·4 of insets
// gives 62. The max with 1 keeps a card from collapsing to zero height during an overshoot.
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

// With trailing room (the space kept free at the right), the right margin becomes that room plus
// 4: room 20 gives 24; with none it is the usual 10.
QMargins UserSectionList::cardMargins(int) const {
    // A few points between a card and what lies beside it.
    const int trailing = m_trailingRoom > 0 ? m_trailingRoom + 4 : int(kRowInsetH);
    return {int(kRowInsetH), int(kRowInsetV), trailing, int(kRowInsetV)};
}

// Negative room counts as 0, and an unchanged value skips the repaint. Only margins depend on it,
// so no relayout is done.
void UserSectionList::setTrailingRoom(int room) {
    room = std::max(0, room);
    if (room == m_trailingRoom)
        return;
    m_trailingRoom = room;
    viewport()->update();
}

// Uses the item's full rectangle, insets included, and returns −1 for headers, loading rows and
// the top anchor, so only user cards react to the pointer.
int UserSectionList::rowAt(const QPoint& pos) const {
    // The whole rectangle of a user row takes the pointer.
    const QModelIndex index = indexAt(pos);
    return index.isValid() && m_model->kind(index.row()) == UserListModel::Kind::User ? index.row() : -1;
}

void UserSectionList::setCompact(bool compact) {
    if (compact == m_compact)
        return;
    m_compact = compact;
    m_density->springTo(compact ? 1.0 : 0.0, kDensitySpring);
    relayoutRows();
}

// The top index must be read before the layout runs, since the new heights move every row below
// it.
void UserSectionList::relayoutRows() {
    rowLooksChanged();
    const QModelIndex top = indexAt(QPoint(1, 1));
    scheduleDelayedItemsLayout();
    executeDelayedItemsLayout();
    // The row that was at the top stays at the very top (under the pinned header, as it was).
    if (top.isValid())
        QListView::scrollTo(top, QAbstractItemView::PositionAtTop);
    viewport()->update();
}

// Keeps the outgoing id so its tint can fade out. Changing the selection again mid-fade restarts
// from 0 and drops the older id, whose tint vanishes at once.
void UserSectionList::setSelectedUserId(std::optional<qint64> id) {
    if (id == m_selectedId)
        return;
    m_previousSelectedId = m_selectedId;
    m_selectedId = id;
    m_selectionFade->setValue(0.0);
    m_selectionFade->animateTo(1.0, kSelectionSeconds);
    viewport()->update();
}

// Example: at fade 0.4 the new row gets 0.4 and the previous one 0.6; every other row gets 0.
double UserSectionList::selectionAmount(qint64 userId) const {
    const double p = std::clamp(m_selectionFade->value(), 0.0, 1.0);
    if (m_selectedId && *m_selectedId == userId)
        return p;
    if (m_previousSelectedId && *m_previousSelectedId == userId)
        return 1.0 - p;
    return 0.0;
}

// A start time of 0 means no shimmer. It is kept across resets that stay in loading content, so
// the band does not jump back.
void UserSectionList::modelWasReset() {
    if (m_model->content() == UserListModel::Content::Skeleton) {
        if (m_shimmerStartMs == 0)
            m_shimmerStartMs = nowMs();
    } else {
        m_shimmerStartMs = 0;
    }
}

void UserSectionList::startEntrance() {
    // User rows get an entrance only when sections are shown; in any other content they get −1
    // below.
    m_userRowsEnter = m_model->content() == UserListModel::Content::Sections;
    ui::PaintedList::startEntrance();
}

double UserSectionList::entranceDelay(int row) const {
    switch (m_model->kind(row)) {
    // Staggered 40 ms per row from row 1: row 1 waits 0.18 s, row 3 waits 0.26 s.
    case UserListModel::Kind::Skeleton: return 0.18 + 0.04 * (row - 1);
    case UserListModel::Kind::User:
        return m_userRowsEnter ? 0.2 + 0.03 * m_model->logicRow(row)->ordinal : -1.0;
    case UserListModel::Kind::Top:
    case UserListModel::Kind::Header: break;
    }
    return -1.0;
}

// Example: 2.1 s after start, 2.1 / 1.4 = 1.5, fmod gives 0.5, and the phase is 0, the band
// centred. With animations off or no start time it returns −1, which puts the band outside the
// card.
double UserSectionList::shimmerPhase() const {
    if (!ui::Animations::enabled() || m_shimmerStartMs == 0)
        return -1.0;
    const double t = (nowMs() - m_shimmerStartMs) / 1000.0;
    return -1.0 + 2.0 * std::fmod(t / kShimmerSeconds, 1.0);
}

void UserSectionList::paintRowBackground(QPainter& painter, const QRect& itemRect, int row) {
    if (const User* user = m_model->user(row)) {
        const double selected = selectionAmount(user->id);
        if (selected > 0.0)
            painter.fillRect(itemRect, purple(0.08 * selected));
    }
}

void UserSectionList::paintRow(QPainter& painter, const QRect& itemRect, int row) {
    const QRectF card = QRectF(itemRect.marginsRemoved(cardMargins(row)));
    switch (m_model->kind(row)) {
    case UserListModel::Kind::Top: return;
    case UserListModel::Kind::Header: {
        const auto& section = m_model->logic().sections()[size_t(m_model->logicRow(row)->section)];
        paintSectionHeader(painter, QRectF(itemRect), section.letter, section.count);
        return;
    }
    case UserListModel::Kind::Skeleton:
        // The shimmer runs as long as the loading rows show.
        if (ui::Animations::enabled())
            keepAnimating();
        paintSkeletonRow(painter, card, m_compact, shimmerPhase());
        return;
    case UserListModel::Kind::User: break;
    }
    const User* user = m_model->user(row);
    if (!user)
        return;
    QPixmap avatar;
    // No address gives a null pixmap, and so the placeholder; a picture still loading is painted
    // once pictureReady fires.
    if (const auto url = UserListLogic::avatarAddress(user->imageURL))
        avatar = m_avatars->picture(*url);
    paintUserRow(painter, card, *user, UserRowState{m_compact, selectionAmount(user->id), hoverAmount(row)}, avatar);
}

void UserSectionList::scrollToRowAnimated(int row, double seconds) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Runs any pending layout first, so the visual rectangle below reflects current row heights.
    executeDelayedItemsLayout();
    QScrollBar* bar = verticalScrollBar();
    // The top anchor has no height (and so no visual rectangle): it is the start of the list.
    const int target = row == 0 ? bar->minimum()
                                : std::clamp(bar->value() + visualRect(m_model->index(row)).top(), bar->minimum(),
                                             bar->maximum());
    if (m_scroll)
        m_scroll->stop();
    const int ms = ui::Animations::durationMs(seconds);
    // With animations off, a zero duration, or already at the target, the list jumps straight
    // there.
    if (ms <= 0 || target == bar->value()) {
        bar->setValue(target);
        return;
    }
    // One animation is created lazily and then reused; the stop above makes each new scroll start
    // from the current position.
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

int UserSectionList::topInset() const {
    // With sections, the top of the list always shows a header: the pinned one, or the next section's
    // own header pushing it up, which is as high.
    return m_model->content() == UserListModel::Content::Sections ? int(kSectionHeaderHeight) : 0;
}

void UserSectionList::paintEvent(QPaintEvent* event) {
    ui::PaintedList::paintEvent(event);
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
    // A header whose top is at or below 0 is fully visible in place, so it is not duplicated.
    if (headerRect.top() >= 0)
        return;
    double y = 0.0;
    if (size_t(section + 1) < logic.sections().size()) {
        // The next header follows this section's rows: header at row 5 with 3 users gives the next
        // header at row 9.
        const int nextHeader = headerRow + 1 + logic.sections()[size_t(section)].count;
        // If the next header's top is at 20, y = 20 − 28 = −8, so the pinned header is pushed up
        // 8. The last section has no next header and stays at 0.
        y = std::min(0.0, double(visualRect(m_model->index(nextHeader)).top()) - kSectionHeaderHeight);
    }
    const auto& s = logic.sections()[size_t(section)];
    paintSectionHeader(painter, QRectF(0, y, viewport()->width(), kSectionHeaderHeight), s.letter, s.count);
}

}  // namespace quillmoor::users

#include "moc_UserSectionList.cpp"
