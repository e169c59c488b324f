#pragma once
// The application's window: RootView filling it, sized and placed for the sign-in state before it is
// first shown (fitWindow: shown once at the size that fits its screen and its frame, not made larger
// once framed), faded in over 0.8 s (ease in) when first shown, and brought to the front right after.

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

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    SessionManager& m_session;
    RootView* m_root;
    bool m_appeared = false;
    bool m_fitted = false;
};

}  // namespace quillmoor
