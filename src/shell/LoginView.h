#pragma once
// The sign-in screen: over the animated backdrop, the product header (animated logo, "Quillmoor",
// "Admin Dashboard") and the frosted form card with the e-mail and password fields, "Sign In", the
// "or" divider, "Explore Demo Mode" and the result line of the last attempt. The form state lives in
// LoginViewModel; the screen binds to it, moves focus, runs the sign-in and opens the demo sheet with
// the yellow "You are in Demo Mode" banner over the top of the screen.

#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <memory>
#include <optional>

class QAbstractButton;
class QDialog;
class QLabel;
class QScrollArea;

namespace quillmoor {

class AnimatedLogoWithGradient;
class GlassButton;
class GlassyIconField;
class LoginViewModel;
class SessionManager;
class SignInBackdrop;

namespace ui {
class AnimatedValue;
class Card;
}  // namespace ui

// The sizes the screen derives from its own size: H and W fall back to 680 and 480 while the reported
// size is zero; the card is 0.9 W wide but never wider than 460.
struct LoginMetrics {
    double height = 680;
    double width = 480;
    double cardWidth = 432;
};
LoginMetrics loginMetrics(QSizeF reported);

// The colour of the result line: green when the text contains "successful", red otherwise.
bool isSuccessMessage(const QString& message);

class LoginView final : public QWidget {
    Q_OBJECT
public:
    enum class Field { Email, Password };

    explicit LoginView(SessionManager& session, QWidget* parent = nullptr);
    ~LoginView() override;

    LoginViewModel& viewModel() const { return *m_viewModel; }
    std::optional<Field> focusedField() const;
    void setFocusedField(std::optional<Field> field);

    bool isDemoMode() const { return m_demoMode; }
    void setDemoMode(bool demoMode);

    // Starts the sign-in task: clears focus, awaits the view model's login and, on success, lets the
    // gate switch screens. Starting it while one runs is harmless (the view model refuses at once).
    void startSignIn();

    GlassyIconField* emailField() const { return m_email; }
    GlassyIconField* passwordField() const { return m_password; }
    GlassButton* signInButton() const { return m_signIn; }
    QAbstractButton* demoButton() const { return m_demoButton; }
    QLabel* messageLabel() const { return m_message; }
    QWidget* demoBanner() const { return m_demoBanner; }
    QAbstractButton* demoBannerCloseButton() const { return m_demoBannerClose; }
    QDialog* demoSheet() const;
    ui::Card* formCard() const { return m_card; }
    AnimatedLogoWithGradient* logo() const { return m_logo; }
    LoginMetrics metrics() const { return m_metrics; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Column;

    void buildForm();
    void bindViewModel();
    void relayout();
    void placeDemoBanner();
    void endEditing();
    void showFieldMessage(GlassyIconField* field);

    SessionManager& m_session;
    std::shared_ptr<LoginViewModel> m_viewModel;
    LoginMetrics m_metrics;
    bool m_appeared = false;
    bool m_demoMode = false;

    SignInBackdrop* m_backdrop = nullptr;
    QScrollArea* m_scroll = nullptr;
    Column* m_column = nullptr;
    QWidget* m_logoBox = nullptr;
    AnimatedLogoWithGradient* m_logo = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    ui::Card* m_card = nullptr;
    GlassyIconField* m_email = nullptr;
    GlassyIconField* m_password = nullptr;
    GlassButton* m_signIn = nullptr;
    QAbstractButton* m_demoButton = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_demoBanner = nullptr;
    QAbstractButton* m_demoBannerClose = nullptr;
    ui::AnimatedValue* m_demoBannerShown = nullptr;
    QPointer<QDialog> m_demoSheet;
};

}  // namespace quillmoor
