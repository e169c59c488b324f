#include "shell/UserListRootView.h"

#include "api/ServiceConfig.h"
#include "api/UserAPIService.h"
#include "catalogue/ItemsListView.h"
#include "dashboard/SalesDashboardView.h"
#include "orders/OrderListView.h"
#include "platform/SettingsStore.h"
#include "printondemand/PrintondemandOrderListView.h"
#include "shell/SplitDetailPlaceholder.h"
#include "users/ToolGridChip.h"
#include "users/UserDetailView.h"
#include "users/UserListView.h"
#include "users/UserSectionList.h"
#include "ui/Cursor.h"
#include "ui/KeyboardFocus.h"
#include "ui/Palette.h"
#include "ui/SymbolButton.h"
#include "viewmodels/ItemViewModel.h"
#include "viewmodels/OrderViewModel.h"
#include "viewmodels/UserDetailViewModel.h"
#include "viewmodels/UserListViewModel.h"

#include <QApplication>
#include <QHash>
#include <QKeySequence>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

namespace quillmoor {

using namespace ui::palette;

namespace {

// The tool a detail shows, if it shows one.
std::optional<AdminTool> toolOf(SplitDetailContent::Kind kind) {
    switch (kind) {
    case SplitDetailContent::Kind::orders: return AdminTool::orders;
    case SplitDetailContent::Kind::printOnDemand: return AdminTool::printOnDemand;
    case SplitDetailContent::Kind::sales: return AdminTool::sales;
    case SplitDetailContent::Kind::items: return AdminTool::items;
    case SplitDetailContent::Kind::user:
    case SplitDetailContent::Kind::none: break;
    }
    return std::nullopt;
}

bool takesFocus(const QWidget* widget) {
    return widget && widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

constexpr int kSidebarMin = 300;
constexpr int kSidebarIdeal = 360;
constexpr int kSidebarMax = 440;
// The toggle sits in the sidebar's toolbar row (38 points high), at its leading end.
constexpr int kToolbarHeight = 38;
const QPoint kTogglePosition(10, 5);

}  // namespace

UserListRootView::UserListRootView(SessionManager& session, QWidget* parent)
    : UserListRootView(
          session, new UserListViewModel(UserAPIService(ServiceConfig::shared()), session, SettingsStore::shared()),
          [](const User& user, QObject* owner) { return new UserDetailViewModel(user, ServiceConfig::shared(), nullptr, owner); },
          nullptr, parent) {}

UserListRootView::UserListRootView(SessionManager& session, UserListViewModel* viewModel,
                                   DetailViewModelFactory detailViewModels, ui::RemoteImageLoader* images,
                                   QWidget* parent)
    : QWidget(parent),
      m_session(session),
      m_viewModel(viewModel),
      m_detailViewModels(std::move(detailViewModels)),
      m_images(images) {
    m_viewModel->setParent(this);
    m_orderViewModel = new OrderViewModel(this);
    m_itemViewModel = new ItemViewModel(nullptr, this);
    m_toolScreens.insert(int(AdminTool::orders), [](UserListRootView& window, QWidget* parent) -> QWidget* {
        return new orders::OrderListView(window.orderViewModel(), nullptr, parent);
    });
    m_toolScreens.insert(int(AdminTool::printOnDemand), [](UserListRootView& window, QWidget* parent) -> QWidget* {
        auto* screen = new printondemand::PrintondemandOrderListView(nullptr, parent);
        // In the split view the back button closes the screen: the detail column shows its placeholder.
        screen->setDismissAction([&window] { window.setDetail(SplitDetailContent()); });
        return screen;
    });
    m_toolScreens.insert(int(AdminTool::sales), [](UserListRootView&, QWidget* parent) -> QWidget* {
        return dashboard::SalesDashboardView::create({}, {}, parent);
    });
    m_toolScreens.insert(int(AdminTool::items), [](UserListRootView& window, QWidget* parent) -> QWidget* {
        return new catalogue::ItemsListView(window.itemViewModel(), window.m_images, parent);
    });
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::background());
    setPalette(pal);

    // First in the window, so it comes first in the Tab order too.
    m_sidebarToggle = new ui::SymbolButton(QStringLiteral("sidebar.left"), 15, ui::palette::textSecondary(), QSize(30, 28), this);
    m_sidebarToggle->setAccessibleName(QStringLiteral("Toggle Sidebar"));
    ui::setPointingHandCursor(m_sidebarToggle);
    connect(m_sidebarToggle, &QAbstractButton::clicked, this, [this] { setSidebarShown(!m_sidebarShown); });
    auto* shortcut = new QShortcut(sidebarShortcut(), this);
    connect(shortcut, &QShortcut::activated, this, [this] { setSidebarShown(!m_sidebarShown); });

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);
    m_splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: rgba(255,255,255,26); }"));

    UserListView::SelectionBinding selection{[this] { return selectedUser(); },
                                             [this](const std::optional<User>& user) { setSelectedUser(user); }};
    m_sidebar = new UserListView(*m_viewModel, m_session, std::move(selection),
                                 [this](AdminTool tool) { showTool(tool); }, images, m_splitter);
    m_sidebar->setMinimumWidth(kSidebarMin);
    m_sidebar->setMaximumWidth(kSidebarMax);
    m_detailColumn = new QWidget(m_splitter);
    auto* column = new QVBoxLayout(m_detailColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_detailTopBand = new QWidget(m_detailColumn);
    m_detailTopBand->setFixedHeight(kToolbarHeight);
    m_detailTopBand->hide();
    column->addWidget(m_detailTopBand);
    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(m_detailColumn);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({kSidebarIdeal, 10000});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    m_screen = buildScreen();
    column->addWidget(m_screen);

    // A reloaded list may settle a change whose answer was lost: the open account hears of it.
    connect(m_viewModel, &UserListViewModel::usersChanged, this, [this] {
        auto* screen = qobject_cast<UserDetailView*>(m_screen.data());
        if (!screen || !m_detail.user())
            return;
        const qint64 id = m_detail.user()->id;
        for (const User& user : m_viewModel->users()) {
            if (user.id == id) {
                screen->viewModel().takeServiceCopy(user);
                return;
            }
        }
    });
    setSidebarShown(true);
}

QKeySequence UserListRootView::sidebarShortcut() { return QKeySequence(Qt::Key_F9); }

QAbstractButton* UserListRootView::sidebarToggle() const { return m_sidebarToggle; }

void UserListRootView::setSidebarShown(bool shown) {
    m_sidebarShown = shown;
    m_sidebar->setVisible(shown);
    m_detailTopBand->setVisible(!shown);
    const QString action = shown ? QStringLiteral("Hide Sidebar") : QStringLiteral("Show Sidebar");
    m_sidebarToggle->setToolTip(action + QStringLiteral(" (") + sidebarShortcut().toString(QKeySequence::NativeText) +
                                QStringLiteral(")"));
    m_sidebarToggle->setColor(shown ? ui::palette::textSecondary() : ui::palette::purple());
    m_sidebarToggle->move(kTogglePosition);
    m_sidebarToggle->raise();
}

void UserListRootView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_sidebarToggle->raise();
}

UserListRootView::~UserListRootView() = default;

void UserListRootView::setToolScreen(AdminTool tool, ToolScreenFactory factory) {
    if (factory)
        m_toolScreens.insert(int(tool), std::move(factory));
    else
        m_toolScreens.remove(int(tool));
}

void UserListRootView::setOrderViewModel(OrderViewModel* viewModel) {
    if (!viewModel || viewModel == m_orderViewModel)
        return;
    delete m_orderViewModel;
    m_orderViewModel = viewModel;
    m_orderViewModel->setParent(this);
}

void UserListRootView::setItemViewModel(ItemViewModel* viewModel) {
    if (!viewModel || viewModel == m_itemViewModel)
        return;
    delete m_itemViewModel;
    m_itemViewModel = viewModel;
    m_itemViewModel->setParent(this);
}

void UserListRootView::setSelectedUser(const std::optional<User>& user) {
    setDetail(user ? SplitDetailContent::forUser(*user) : SplitDetailContent());
}

void UserListRootView::showTool(AdminTool tool) {
    const bool replaced = !m_detail.keepsScreen(SplitDetailContent::forTool(tool));
    setDetail(SplitDetailContent::forTool(tool));
    // A tool reached by the keyboard gives its first control the focus; one picked with the pointer
    // leaves the focus where it was.
    if (QWidget* first = replaced && ui::lastInputFromKeyboard() ? ui::firstTabStop(m_screen) : nullptr)
        ui::handFocusTo(first);
}

void UserListRootView::setDetail(const SplitDetailContent& detail) {
    const bool keep = m_detail.keepsScreen(detail);
    const SplitDetailContent closed = m_detail;
    m_detail = detail;
    if (!keep) {
        if (auto* old = qobject_cast<UserDetailView*>(m_screen.data()))
            old->disappeared();
        QWidget* focus = QApplication::focusWidget();
        const bool focusInScreen = focus && m_screen && m_screen->isAncestorOf(focus);
        if (m_screen) {
            // A focus inside the screen that goes returns to the control that opens the screen (the
            // user's row, the tool's tile) when the keyboard closed it, with its ring, however the
            // screen was opened; it does not travel on to the next control in the window (the
            // sidebar's toggle, where a Space would hide the sidebar). After the pointer it goes to
            // nothing.
            if (focusInScreen)
                returnFocusToOpener(closed);
            m_screen->hide();
            m_screen->deleteLater();
        }
        // What had the focus outside the screens when this one opened is where the focus returns.
        m_opener = focus && !focusInScreen && isAncestorOf(focus) ? focus : nullptr;
        m_screen = buildScreen();
        m_detailColumn->layout()->addWidget(m_screen);
        m_screen->show();
    }
    m_sidebar->selectionChanged();
}

void UserListRootView::returnFocusToOpener(const SplitDetailContent& closed) {
    if (!ui::lastInputFromKeyboard()) {
        ui::handFocusTo(nullptr);
        return;
    }
    // The user's row, with the list's ring back on it, where the list still shows that user; the
    // tool's tile. A screen opened by a click leaves the focus where it was (often nowhere), so what
    // held it then is only the way back where neither is there.
    QWidget* opener = nullptr;
    if (const std::optional<User>& user = closed.user()) {
        users::UserSectionList* list = m_sidebar->list();
        if (takesFocus(list) && list->setCurrentKey(QVariant::fromValue(user->id)))
            opener = list;
    } else if (const std::optional<AdminTool> tool = toolOf(closed.kind())) {
        if (QWidget* tile = m_sidebar->toolTile(*tool); takesFocus(tile))
            opener = tile;
    }
    if (!opener && takesFocus(m_opener))
        opener = m_opener;
    ui::handFocusTo(opener);
}

QWidget* UserListRootView::buildScreen() {
    switch (m_detail.kind()) {
    case SplitDetailContent::Kind::user: {
        auto* screen = new UserDetailView(m_detailViewModels(*m_detail.user(), nullptr), [this] { requestRefetch(); },
                                          m_images, m_detailColumn);
        connect(screen, &UserDetailView::dismissRequested, this, [this] { setSelectedUser(std::nullopt); });
        return screen;
    }
    case SplitDetailContent::Kind::none:
    case SplitDetailContent::Kind::orders:
    case SplitDetailContent::Kind::printOnDemand:
    case SplitDetailContent::Kind::sales:
    case SplitDetailContent::Kind::items: break;
    }
    if (const std::optional<AdminTool> tool = toolOf(m_detail.kind()))
        if (const auto factory = m_toolScreens.value(int(*tool)))
            return factory(*this, m_detailColumn);
    return new SplitDetailPlaceholder(m_detailColumn);
}

void UserListRootView::requestRefetch() {
    ++m_refetchRequests;
    // Fire and forget: while a fetch runs, the list is read once more after it.
    m_viewModel->refetchUsers();
}

}  // namespace quillmoor

#include "moc_UserListRootView.cpp"
