#pragma once
// The scrolling users list of the sidebar: a QListView over UserListModel with a painted delegate
// (user rows in two densities, loading rows with their shimmer, section headers that stay pinned
// at the top while their section scrolls), hover and selection looks, the entrance of the rows
// present when the sidebar appears, and animated scrolling to a row.

#include "ui/RowHoverAmounts.h"
#include "users/UserListModel.h"

#include <QHash>
#include <QListView>
#include <QPointer>

#include <optional>

class QVariantAnimation;

namespace quillmoor::ui {
class AvatarCache;
}  // namespace quillmoor::ui

namespace quillmoor::ui {
class AnimatedValue;
class RemoteImageLoader;
}  // namespace quillmoor::ui

namespace quillmoor::users {


class UserSectionList final : public QListView {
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

    // Scrolls so that `row` is at the top, over `seconds` (at once when animations are off).
    void scrollToRowAnimated(int row, double seconds);
    int rowHeight(int row) const;

    ui::AvatarCache* avatars() const { return m_avatars; }
    // The row under the pointer, or -1.
    int hoveredRow() const { return m_hover.hoveredRow(); }

Q_SIGNALS:
    // A user row was clicked (the model row).
    void userRowClicked(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Delegate;
    friend class Delegate;

    void setHoveredRow(int row);
    double hoverAmount(int row) const;
    // 1 for the selected user, easing between rows when the selection moves.
    double selectionAmount(qint64 userId) const;
    // Lays the rows out again for the current row height, keeping the first visible row in view.
    void relayoutRows();
    // Entrance of one row: opacity 0…1 and its downward offset.
    std::pair<double, double> entrance(int row) const;
    double shimmerPhase() const;
    void ensureTicking();
    void modelWasReset();
    void paintPinnedHeader(QPainter& painter);

    UserListModel* m_model;
    ui::AvatarCache* m_avatars;
    Delegate* m_delegate;
    bool m_compact = false;
    ui::AnimatedValue* m_density;  // 0 comfortable … 1 compact; row heights spring between the two
    std::optional<qint64> m_selectedId;
    std::optional<qint64> m_previousSelectedId;
    ui::AnimatedValue* m_selectionFade;  // 0 … 1 from the previous selected row to the current one
    ui::RowHoverAmounts m_hover;
    int m_pressedRow = -1;

    // Entrance and shimmer clocks (seconds since the entrance / since the loading rows showed).
    bool m_entranceRunning = false;
    bool m_userRowsEnter = false;
    qint64 m_entranceStartMs = 0;
    qint64 m_shimmerStartMs = 0;
    QPointer<QObject> m_ticker;
    QVariantAnimation* m_scroll = nullptr;
};

}  // namespace quillmoor::users
