#pragma once
// The main window after sign-in: a split view of the users sidebar (300 to 440 points wide,
// 360 at first) and a detail column showing one screen chosen by SplitDetailContent: a user's
// details, one of the four tools, or the placeholder.
//
// Routing: the sidebar's row selection and its tool tiles are the only inputs. Choosing a user
// whose id is already shown keeps that screen and its view model (the screen goes on showing its
// own copy); another id, another case, or the placeholder builds a new screen. Leaving a user's
// details asks for one refetch of the users, as does each switch change on them; one asked for while
// the list is being read follows that read.
//
// The sidebar can be hidden and shown again (the split view's column visibility): the toggle button at
// the window's top left, or F9. Hidden, it keeps its state (search, filters, scroll, width).
//
// A screen closed from the keyboard (its close or back button) hands the focus back to the control
// that opened it, ring and all: the user's row in the list, the tool's tile.
//
// The window owns the users list view model for its lifetime; each user detail screen owns its own
// view model. The window builds the four tool screens itself (orders, print on demand, sales, items);
// a test may replace one with setToolScreen.

#include "users/AdminTool.h"
#include "shell/SplitDetailContent.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QKeySequence;
class QSplitter;

namespace quillmoor {

class ItemViewModel;
class OrderViewModel;
class SessionManager;
class UserDetailViewModel;
class UserListView;
class UserListViewModel;

namespace ui {
class RemoteImageLoader;
class SymbolButton;
}  // namespace ui

class UserListRootView final : public QWidget {
    Q_OBJECT
public:
    // Builds the detail view model of one user (owned by the screen given as parent).
    using DetailViewModelFactory = std::function<UserDetailViewModel*(const User& user, QObject* parent)>;
    // Builds a tool's screen. `window` lives as long as the main window: state that the window keeps
    // for the tool (its view model) is found there again.
    using ToolScreenFactory = std::function<QWidget*(UserListRootView& window, QWidget* parent)>;

    // With the shared configuration, settings and image loader.
    explicit UserListRootView(SessionManager& session, QWidget* parent = nullptr);
    // `viewModel` is owned by the window.
    UserListRootView(SessionManager& session, UserListViewModel* viewModel, DetailViewModelFactory detailViewModels,
                     ui::RemoteImageLoader* images = nullptr, QWidget* parent = nullptr);
    ~UserListRootView() override;

    // Replaces the screen of one tool from the next time it is chosen; an empty factory takes the tool's
    // screen away (it then shows the placeholder).
    void setToolScreen(AdminTool tool, ToolScreenFactory factory);

    const SplitDetailContent& detail() const { return m_detail; }
    void setDetail(const SplitDetailContent& detail);
    // The selection as the sidebar reads it: the user while a user is shown, else nullopt.
    std::optional<User> selectedUser() const { return m_detail.user(); }
    void setSelectedUser(const std::optional<User>& user);
    void showTool(AdminTool tool);

    UserListViewModel& viewModel() const { return *m_viewModel; }
    // The customer orders and the catalogue, kept by the window for its Orders and Items tools (their
    // screens come and go; these stay). Made with the window; the setters replace them (tests).
    OrderViewModel& orderViewModel() const { return *m_orderViewModel; }
    ItemViewModel& itemViewModel() const { return *m_itemViewModel; }
    void setOrderViewModel(OrderViewModel* viewModel);
    void setItemViewModel(ItemViewModel* viewModel);
    UserListView* sidebar() const { return m_sidebar; }
    // Both columns shown (true), or the detail column alone.
    bool isSidebarShown() const { return m_sidebarShown; }
    void setSidebarShown(bool shown);
    QAbstractButton* sidebarToggle() const;
    static QKeySequence sidebarShortcut();
    QWidget* detailScreen() const { return m_screen; }
    QSplitter* splitter() const { return m_splitter; }
    // The user refetches asked for by the detail screens (each asks the view model for one refetch).
    int refetchRequests() const { return m_refetchRequests; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildScreen();
    void requestRefetch();
    // Hands the focus, from inside the screen of `closed` that goes, back to the control that opens
    // such a screen after the keyboard closed it (the list's ring back on the user, the tool's tile),
    // else to nothing.
    void returnFocusToOpener(const SplitDetailContent& closed);

    SessionManager& m_session;
    UserListViewModel* m_viewModel;
    OrderViewModel* m_orderViewModel = nullptr;
    ItemViewModel* m_itemViewModel = nullptr;
    DetailViewModelFactory m_detailViewModels;
    QHash<int, ToolScreenFactory> m_toolScreens;
    ui::RemoteImageLoader* m_images;
    SplitDetailContent m_detail;
    QSplitter* m_splitter = nullptr;
    UserListView* m_sidebar = nullptr;
    QWidget* m_detailColumn = nullptr;
    QWidget* m_detailTopBand = nullptr;  // room for the toggle while the sidebar is hidden
    ui::SymbolButton* m_sidebarToggle = nullptr;
    bool m_sidebarShown = true;
    QPointer<QWidget> m_screen;
    QPointer<QWidget> m_opener;  // the control that had the focus when the shown screen opened (if any)
    int m_refetchRequests = 0;
};

}  // namespace quillmoor
