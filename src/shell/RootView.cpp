#include "shell/RootView.h"

#include "api/SessionManager.h"
#include "shell/LoginView.h"
#include "shell/NetworkMonitor.h"
#include "shell/NoInternetBanner.h"
#include "shell/ShellServices.h"
#include "shell/WindowConfiguration.h"
#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/FrameClock.h"
#include "ui/KeyboardFocus.h"
#include "shell/UserListRootView.h"

#include <QPainter>
#include <QKeyEvent>
#include <QPixmap>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace quillmoor {

namespace {
constexpr int kResizeDelayMs = 150;
constexpr double kBannerSeconds = 0.35;
}  // namespace

RootView::RootView(SessionManager& session, NetworkMonitor& network, ShellServices& services, QWidget* parent)
    : QWidget(parent),
      m_session(session),
      m_network(network),
      m_services(services),
      m_configureWindow(&configureWindow),
      m_mainWindowFactory([](SessionManager& s, QWidget* p) -> QWidget* { return new UserListRootView(s, p); }),
      m_handledState(session.isLoggedIn()),
      m_banner(new NoInternetBanner(this)),
      m_bannerShown(new ui::AnimatedValue(network.isConnected() ? 0.0 : 1.0, this)) {
    setAutoFillBackground(true);
    rebuildGate();

    connect(&session, &SessionManager::isLoggedInChanged, this, [this](bool isLoggedIn) {
        // Only a real change runs the sequences, however often the flag is written.
        if (isLoggedIn == m_handledState)
            return;
        m_handledState = isLoggedIn;
        handleLoginStateChange(isLoggedIn);
        rebuildGate();
    });
    connect(&network, &NetworkMonitor::isConnectedChanged, this,
            [this](bool connected) { m_bannerShown->animateTo(connected ? 0.0 : 1.0, kBannerSeconds); });
    connect(m_bannerShown, &ui::AnimatedValue::valueChanged, this, &RootView::placeBanner);
    placeBanner();
}

void RootView::setConfigureWindow(std::function<void(bool)> configure) { m_configureWindow = std::move(configure); }

void RootView::setMainWindowFactory(ScreenFactory factory) { m_mainWindowFactory = std::move(factory); }

LoginView* RootView::loginView() const { return qobject_cast<LoginView*>(m_screen.data()); }

bool RootView::isBannerShown() const { return m_bannerShown->target() > 0.0; }

namespace {

// The last picture of the screen being replaced, laid over its successor and faded out, so that the gate
// cross-fades between the sign-in screen and the main window both ways. Deletes itself when the fade
// ends.
class FadingSnapshot final : public QWidget {
public:
    FadingSnapshot(const QPixmap& picture, QWidget* parent)
        : QWidget(parent), m_picture(picture), m_opacity(new ui::AnimatedValue(1.0, this)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        connect(m_opacity, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
        connect(m_opacity, &ui::AnimatedValue::finished, this, &QObject::deleteLater);
    }
    void start(double seconds) { m_opacity->animateTo(0.0, seconds, ui::easeInOut()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setOpacity(std::clamp(m_opacity->value(), 0.0, 1.0));
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
    ui::AnimatedValue* m_opacity;
};

constexpr double kGateFadeSeconds = 0.35;

// Holds the main window: it is laid out at least at its minimum size and scrolls where the view is
// smaller (both ways, with scroll bars where needed). The holder itself takes no focus and no keys:
// the page's keys stay the page's. Wherever the focus moves (Tab, a tool opened by key, a focus given
// back), the focused control comes into view.
class ScreenScroll final : public QScrollArea {
public:
    explicit ScreenScroll(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        ui::followFocus(this);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};

}  // namespace

void RootView::rebuildGate() {
    FadingSnapshot* fade = nullptr;
    if (m_holder && ui::Animations::enabled() && m_holder->isVisible()) {
        fade = new FadingSnapshot(m_holder->grab(), this);
        fade->setObjectName(QStringLiteral("gateCrossFade"));
    }
    if (m_holder) {
        m_holder->hide();
        m_holder->deleteLater();
    }
    QWidget* screen = nullptr;
    if (m_session.isLoggedIn()) {
        auto* scroll = new ScreenScroll(this);
        screen = m_mainWindowFactory(m_session, scroll->viewport());
        scroll->setWidget(screen);
        m_holder = scroll;
    } else {
        screen = new LoginView(m_session, this);
        m_holder = screen;
    }
    m_screen = screen;
    m_holder->setGeometry(rect());
    m_holder->show();
    if (fade) {
        fade->setGeometry(rect());
        fade->show();
        fade->raise();
        fade->start(kGateFadeSeconds);
    }
    m_banner->raise();
    Q_EMIT screenChanged(screen);
}

void RootView::runStartUpSequence() {
    m_services.setNotificationDelegate();
    m_services.requestNotificationPermission();
    QTimer::singleShot(0, this, [this] { m_services.registerForRemoteNotifications(); });
    for (Poller poller : kPollerOrder)
        m_services.startPoller(poller);
}

void RootView::handleLoginStateChange(bool isLoggedIn) {
    if (isLoggedIn) {
        runStartUpSequence();
    } else {
        m_services.unregisterDeviceToken();
        for (Poller poller : kPollerOrder) {
            m_services.stopPoller(poller);
            m_services.clearPollerSnapshots(poller);
        }
    }
    ui::FrameClock::shared().after(kResizeDelayMs, this, [this, isLoggedIn] {
        if (m_configureWindow)
            m_configureWindow(isLoggedIn);
    });
}

void RootView::startSessionServices() {
    m_services.clearBadge();
    if (m_session.isLoggedIn())
        runStartUpSequence();
}

void RootView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_appeared) {
        m_appeared = true;
        startSessionServices();
    }
}

void RootView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_holder)
        m_holder->setGeometry(rect());
    // A cross-fade under way keeps covering the window while it is resized after the change.
    for (QWidget* fade : findChildren<QWidget*>(QStringLiteral("gateCrossFade"), Qt::FindDirectChildrenOnly))
        fade->setGeometry(rect());
    placeBanner();
}

void RootView::placeBanner() {
    const double shown = m_bannerShown->value();
    const int h = m_banner->sizeHint().height();
    m_banner->setGeometry(0, int(std::lround(-h * (1.0 - shown))), width(), h);
    m_banner->setOpacity(shown);
    m_banner->setVisible(shown > 0.0);
    m_banner->raise();
}

}  // namespace quillmoor

#include "moc_RootView.cpp"
