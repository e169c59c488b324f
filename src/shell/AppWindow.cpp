/*
 * The top-level window holds the root view edge to edge and is registered with the window helpers
 * from construction to destruction. It is fitted once before it first shows and configured on its
 * first show. When animations are on, it fades the root view in over 0.8 s on that first show.
 */
#include "shell/AppWindow.h"

#include "api/SessionManager.h"
#include "shell/QuitShortcut.h"
#include "shell/RootView.h"
#include "shell/WindowConfiguration.h"
#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/SheetActivation.h"

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

namespace quillmoor {

AppWindow::AppWindow(SessionManager& session, NetworkMonitor& network, ShellServices& services, QWidget* parent)
    : QWidget(parent), m_session(session), m_root(new RootView(session, network, services, this)) {
    setWindowTitle(QStringLiteral("Quillmoor Admin"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_root);
    registerAppWindow(this);
    new QuitShortcut(this);
    // A click on the window under an open sheet leaves the keys with the sheet.
    ui::installSheetActivation();
}

AppWindow::~AppWindow() { unregisterAppWindow(this); }

void AppWindow::setVisible(bool visible) {
    // Fits only on the first show of a hidden window, sized by whether a session is logged in;
    // later shows do not fit again.
    if (visible && !m_fitted && !isVisible()) {
        m_fitted = true;
        fitWindow(this, m_session.isLoggedIn());
    }
    QWidget::setVisible(visible);
}

void AppWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    // With animations off, the root view appears at once and no effect is installed.
    if (ui::Animations::enabled()) {
        auto* fade = new QGraphicsOpacityEffect(m_root);
        fade->setOpacity(0.0);
        m_root->setGraphicsEffect(fade);
        auto* opacity = new ui::AnimatedValue(0.0, fade);
        connect(opacity, &ui::AnimatedValue::valueChanged, fade, &QGraphicsOpacityEffect::setOpacity);
        // Clearing the effect deletes it together with its child animated value, so the removal is
        // queued to run after finished has returned rather than inside it.
        connect(opacity, &ui::AnimatedValue::finished, this, [this] {
            // Once opaque the effect goes, so the content is drawn directly again.
            QMetaObject::invokeMethod(this, [this] { m_root->setGraphicsEffect(nullptr); }, Qt::QueuedConnection);
        });
        opacity->animateTo(1.0, 0.8, ui::easeIn());
    }
    configureWindow(m_session.isLoggedIn());
}

}  // namespace quillmoor

#include "moc_AppWindow.cpp"
