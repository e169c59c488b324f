#pragma once
// The program's window (the gate, RootView) against the sample service with its sample data, signed
// in: the main window inside it, and the scroll area that holds it where the window is smaller than
// the main window's minimum. `tools` gives each new main window its tool screens, if set.

#include "AnimationTime.h"
#include "MainWindow.h"
#include "ScreenServices.h"
#include "api/SessionManager.h"
#include "platform/ReachabilitySource.h"
#include "shell/NetworkMonitor.h"
#include "shell/RootView.h"
#include "shell/UserListRootView.h"
#include "viewmodels/UserListViewModel.h"
#include "users/UserListView.h"

#include <QScrollArea>
#include <QTest>

#include <functional>

namespace quillmoor::test {

struct SignedInWindow {
    ScreenServices services;
    SessionManager session{services.fx.config()};
    FakeReachabilitySource reachability;
    NetworkMonitor network{reachability};
    QuietServices shell;
    RootView gate{session, network, shell};
    UserListRootView* window = nullptr;
    std::function<void(UserListRootView&)> tools;

    // Shown at `size` and active, signed in, its users loaded.
    bool signIn(QSize size) {
        gate.setMainWindowFactory([this](SessionManager& s, QWidget* parent) -> QWidget* {
            UserListRootView* made = mainWindow(s, services.fx.config(), services.settings, &services.images).release();
            made->setParent(parent);
            if (tools)
                tools(*made);
            return made;
        });
        if (!showSignIn(size))
            return false;
        session.setToken(QStringLiteral("t"));
        session.setIsLoggedIn(true);
        window = qobject_cast<UserListRootView*>(gate.currentScreen());
        const bool loaded = window && QTest::qWaitFor([&] { return !window->viewModel().users().isEmpty() &&
                                                                   !window->viewModel().isLoading() &&
                                                                   !window->sidebar()->isRefreshing(); },
                                                      10000);
        step(0);
        return loaded;
    }
    // Shown at `size` and active, signed out: the sign-in window.
    bool showSignIn(QSize size) {
        gate.setConfigureWindow([](bool) {});
        gate.resize(size);
        gate.show();
        if (!QTest::qWaitForWindowExposed(&gate))
            return false;
        gate.activateWindow();
        const bool active = QTest::qWaitForWindowActive(&gate);
        step(0);
        return active;
    }
    // What scrolls the main window in the window.
    QScrollArea* page() const {
        for (QWidget* w = window->parentWidget(); w; w = w->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(w))
                return scroll;
        return nullptr;
    }
};

}  // namespace quillmoor::test
