#pragma once
// The scrolling users list of the sidebar: the painted list over UserListModel (rows of their own
// heights: user rows in two densities, loading rows with their shimmer, section headers that stay
// pinned at the top while their section scrolls), the selection fill, the entrance of the rows
// present when the sidebar appears, and animated scrolling to a row.

#include "ui/PaintedList.h"
#include "users/UserListModel.h"

#include <optional>

class QVariantAnimation;

namespace quillmoor::ui {
class AnimatedValue;
class AvatarCache;
class RemoteImageLoader;
}  // namespace quillmoor::ui

namespace quillmoor::users {

class UserSectionList final : public ui::PaintedList {
    Q_OBJECT
public:
    explicit UserSectionList(UserListModel* model, ui::RemoteImageLoader* images = nullptr, QWidget* parent = nullptr);
    ~UserSectionList() override;

    UserListModel* listModel() const { return m_model; }

    bool isCompact() const { return m_compact; }
    void setCompact(bool compact);
    std::optional<qint64> selectedUserId() const { return m_selectedId; }
    void setSelectedUserId(std::optional<qint64> id);

    // Starts the entrance of the rows now shown (loading rows, or user rows when users are shown).
    void startEntrance();
    // Rows shown later do not animate in.
    void endUserRowEntrance() { m_userRowsEnter = false; }

    // Room kept free at the trailing edge of the user cards for what lies over the list there (the
    // letter scrubber); 0 for none.
    void setTrailingRoom(int room);
    int trailingRoom() const { return m_trailingRoom; }

    // Scrolls so that `row` is at the top, over `seconds` (at once when animations are off).
    void scrollToRowAnimated(int row, double seconds);
    int rowHeight(int row) const override;

    ui::AvatarCache* avatars() const { return m_avatars; }

Q_SIGNALS:
    // A user row was clicked (the model row).
    void userRowClicked(int row);

protected:
    QMargins cardMargins(int row) const override;
    void paintRow(QPainter& painter, const QRect& itemRect, int row) override;
    void paintRowBackground(QPainter& painter, const QRect& itemRect, int row) override;
    double entranceDelay(int row) const override;
    int rowAt(const QPoint& pos) const override;
    // The pinned section header's height while sections show: the current user is never under it.
    int topInset() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    // 1 for the selected user, easing between rows when the selection moves.
    double selectionAmount(qint64 userId) const;
    // Lays the rows out again for the current row height, keeping the first visible row in view.
    void relayoutRows();
    double shimmerPhase() const;
    void modelWasReset();
    void paintPinnedHeader(QPainter& painter);

    UserListModel* m_model;
    ui::AvatarCache* m_avatars;
    bool m_compact = false;
    ui::AnimatedValue* m_density;  // 0 comfortable … 1 compact; row heights spring between the two
    std::optional<qint64> m_selectedId;
    std::optional<qint64> m_previousSelectedId;
    ui::AnimatedValue* m_selectionFade;  // 0 … 1 from the previous selected row to the current one
    bool m_userRowsEnter = false;
    qint64 m_shimmerStartMs = 0;  // since the loading rows showed
    QVariantAnimation* m_scroll = nullptr;
    int m_trailingRoom = 0;
};

}  // namespace quillmoor::users
