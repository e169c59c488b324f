#pragma once
// The sidebar of the main window: the toolbar (row density, refresh), the top block (title, user
// count, log-out, the admin tools grid, the search field, the role and status chips) and the users
// list with its sections, loading rows, empty and error states and the letter scrubber. What the
// list shows is decided by UserListLogic; the filters live in UserListViewModel.
//
// The list's area is never lower than what it shows needs (the pinned header over a whole row, the
// empty or error state whole): in a lower window the window scrolls. The list is the sidebar's page
// for the keys that no control takes (the search field's Up, Down and page keys scroll the users).
//
// A failed fetch with no users ever loaded shows the error text with a retry button; with users
// loaded, a one-line error stays above the list until the next successful fetch.

#include "records/User.h"
#include "users/AdminTool.h"
#include "viewmodels/UserListLogic.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QMessageBox;

namespace quillmoor::ui {
class ChipsBand;
class RefreshSpin;
class SearchField;
class SymbolButton;
}  // namespace quillmoor::ui

namespace quillmoor {

class SessionManager;
class UserListViewModel;

namespace ui {
class AnimatedValue;
class RemoteImageLoader;
class Reveal;
}  // namespace ui

namespace users {
class AlphaScrubber;
class CountPill;
class EmptyStateView;
class ErrorStateView;
class ToolGridChip;
class UserListFilterChip;
class UserListModel;
class UserSectionList;
}  // namespace users

class UserListView final : public QWidget {
    Q_OBJECT
public:
    // The selected user as the main window holds it: read and written through these two functions.
    struct SelectionBinding {
        std::function<std::optional<User>()> get;
        std::function<void(const std::optional<User>&)> set;
    };

    UserListView(UserListViewModel& viewModel, SessionManager& session, SelectionBinding selection,
                 std::function<void(AdminTool)> onShowTool = {}, ui::RemoteImageLoader* images = nullptr,
                 QWidget* parent = nullptr);
    ~UserListView() override;

    // The host changed the selection: the rows follow.
    void selectionChanged();

    bool isCompact() const { return m_isCompact; }
    bool isRefreshing() const { return m_isRefreshing; }
    bool hasAppeared() const { return m_appeared; }
    const std::optional<QString>& jumpLetter() const { return m_jumpLetter; }
    bool isLogoutConfirmShown() const { return m_showLogoutConfirm; }
    const UserListLogic& logic() const { return m_logic; }

    // Runs one fetch unless a refresh is running (the toolbar button, the appear action, retry).
    QCoro::Task<> refresh();
    void setCompact(bool compact);
    void jumpToLetter(const QString& letter);
    void clearFilters();
    // Signs out: the view model's log-out, then the session is cleared.
    void confirmLogout();

    // Parts, for tests and screenshots.
    users::UserSectionList* list() const { return m_list; }
    users::UserListModel* model() const { return m_model; }
    users::AlphaScrubber* scrubber() const { return m_scrubber; }
    QLineEdit* searchField() const;
    QAbstractButton* clearSearchButton() const;
    QAbstractButton* logOutButton() const;
    QAbstractButton* densityButton() const;
    QAbstractButton* refreshButton() const;
    QAbstractButton* clearFiltersButton() const;
    QAbstractButton* retryButton() const;
    QList<users::ToolGridChip*> toolTiles() const { return m_tiles; }
    // The tile that opens `tool`.
    users::ToolGridChip* toolTile(AdminTool tool) const;
    QList<users::UserListFilterChip*> roleChips() const { return m_roleChips; }
    users::UserListFilterChip* activeChip() const { return m_activeChip; }
    users::UserListFilterChip* restrictedChip() const { return m_restrictedChip; }
    QString countText() const;
    QWidget* emptyState() const;
    QWidget* errorState() const;
    // The one-line error above the list while it shows.
    std::optional<QString> errorLineText() const;
    QMessageBox* logoutConfirmation() const { return m_logoutBox; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildToolbar();
    QWidget* buildTopBlock();
    void appear();
    void syncLogic();
    void updateChrome();
    void updateBody();
    void layoutListArea();
    void setRefreshing(bool refreshing);
    void showLogoutConfirmation();
    void userRowClicked(int row);

    UserListViewModel& m_vm;
    SessionManager& m_session;
    SelectionBinding m_selection;
    std::function<void(AdminTool)> m_onShowTool;
    UserListLogic m_logic;

    bool m_isRefreshing = false;
    bool m_isCompact = false;
    bool m_showLogoutConfirm = false;
    std::optional<QString> m_jumpLetter;
    bool m_appeared = false;
    std::optional<QString> m_lastError;
    UserListLogic::BodyState m_bodyState = UserListLogic::BodyState::Empty;

    ui::SymbolButton* m_densityButton = nullptr;
    ui::SymbolButton* m_refreshButton = nullptr;
    ui::RefreshSpin* m_refreshSpin = nullptr;
    QWidget* m_header = nullptr;
    users::CountPill* m_countPill = nullptr;
    ui::SymbolButton* m_logOutButton = nullptr;
    QWidget* m_toolsGrid = nullptr;
    QList<users::ToolGridChip*> m_tiles;
    ui::SearchField* m_search = nullptr;
    ui::ChipsBand* m_chips = nullptr;
    QList<users::UserListFilterChip*> m_roleChips;
    users::UserListFilterChip* m_activeChip = nullptr;
    users::UserListFilterChip* m_restrictedChip = nullptr;
    QWidget* m_errorLine = nullptr;
    QLabel* m_errorLineText = nullptr;
    QWidget* m_listArea = nullptr;
    users::UserListModel* m_model = nullptr;
    users::UserSectionList* m_list = nullptr;
    users::EmptyStateView* m_empty = nullptr;
    users::ErrorStateView* m_error = nullptr;
    users::AlphaScrubber* m_scrubber = nullptr;
    ui::AnimatedValue* m_scrubberOpacity = nullptr;
    QMessageBox* m_logoutBox = nullptr;
    ui::Reveal* m_reveal = nullptr;
};

}  // namespace quillmoor
