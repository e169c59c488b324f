#pragma once
// The content of the application's window: the sign-in gate and the session services.
//  - Signed out it shows a new LoginView (a new view model each time); signed in, the main window.
//    The screen is rebuilt on every change of SessionManager::isLoggedIn, and the old screen's last
//    picture fades out over the new one (0.35 s) on sign-in and on sign-out alike.
//  - On the change to signed in: notice delegate, permission request, push registration (next turn),
//    then the pollers in the order orders, print-on-demand, users, items. On the change to signed
//    out: the device token is removed first, then each poller is stopped and its snapshots cleared in
//    the same order. After either, the window is resized 0.15 s later.
//  - The red offline banner slides over the top (0.35 s) while NetworkMonitor reports no network.
//  - The main window is never laid out narrower or lower than it can be: where the window is smaller
//    (a small screen at a large scale), it scrolls.
// A repeated write of the same sign-in state runs nothing.

#include <QPointer>
#include <QWidget>

#include <functional>

namespace quillmoor {

class LoginView;
class NetworkMonitor;
class NoInternetBanner;
class SessionManager;
class ShellServices;

namespace ui {
class AnimatedValue;
}

class RootView final : public QWidget {
    Q_OBJECT
public:
    using ScreenFactory = std::function<QWidget*(SessionManager& session, QWidget* parent)>;

    RootView(SessionManager& session, NetworkMonitor& network, ShellServices& services, QWidget* parent = nullptr);

    // Replaces the window sizing run 0.15 s after each change (the default sizes the first window).
    void setConfigureWindow(std::function<void(bool loggedIn)> configure);
    // Replaces what the gate shows while signed in; applies from the next change.
    void setMainWindowFactory(ScreenFactory factory);

    QWidget* currentScreen() const { return m_screen; }
    LoginView* loginView() const;
    NoInternetBanner* banner() const { return m_banner; }
    // True while the network is reported down (the banner is shown or sliding in).
    bool isBannerShown() const;

    // Clears the badge and, when signed in, runs the start-up sequence (first show).
    void startSessionServices();
    void handleLoginStateChange(bool isLoggedIn);

Q_SIGNALS:
    void screenChanged(QWidget* screen);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildGate();
    void runStartUpSequence();
    void placeBanner();

    SessionManager& m_session;
    NetworkMonitor& m_network;
    ShellServices& m_services;
    std::function<void(bool)> m_configureWindow;
    ScreenFactory m_mainWindowFactory;
    bool m_handledState;
    bool m_appeared = false;
    QPointer<QWidget> m_screen;
    // What fills the view: the sign-in screen itself, or the main window inside a scroll area of its
    // own (on a screen smaller than the main window's minimum, the window scrolls rather than cuts).
    QPointer<QWidget> m_holder;
    NoInternetBanner* m_banner;
    ui::AnimatedValue* m_bannerShown;
};

}  // namespace quillmoor
