#pragma once
// The application's window: RootView filling it, faded in over 0.8 s (ease in) when first shown, and
// sized for the sign-in state right after.

#include <QWidget>

namespace quillmoor {

class NetworkMonitor;
class RootView;
class SessionManager;
class ShellServices;

class AppWindow final : public QWidget {
    Q_OBJECT
public:
    AppWindow(SessionManager& session, NetworkMonitor& network, ShellServices& services, QWidget* parent = nullptr);
    ~AppWindow() override;

    RootView* rootView() const { return m_root; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    SessionManager& m_session;
    RootView* m_root;
    bool m_appeared = false;
};

}  // namespace quillmoor
