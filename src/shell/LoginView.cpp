#include "shell/LoginView.h"

#include "api/SessionManager.h"
#include "shell/AnimatedLogo.h"
#include "shell/DemoSheet.h"
#include "shell/GlassButton.h"
#include "shell/GlassyIconField.h"
#include "shell/SignInBackdrop.h"
#include "shell/SignInMotion.h"
#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/FocusRing.h"
#include "ui/Fonts.h"
#include "ui/KeyboardFocus.h"
#include "ui/PaintCache.h"
#include "ui/ScrollBars.h"
#include "ui/Symbols.h"
#include "viewmodels/LoginViewModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

#include <cmath>

namespace quillmoor {

LoginMetrics loginMetrics(QSizeF reported) {
    LoginMetrics m;
    m.height = reported.height() > 0 ? reported.height() : 680.0;
    m.width = reported.width() > 0 ? reported.width() : 480.0;
    m.cardWidth = std::min(0.9 * m.width, 460.0);
    return m;
}

bool isSuccessMessage(const QString& message) { return message.contains(QStringLiteral("successful")); }

namespace {

constexpr int kHeaderSpacing = 18;
constexpr int kSectionSpacing = 36;
// Room kept below a sign-in's outcome brought into view.
constexpr int kOutcomeMargin = 8;

// Fades `widget` in from transparent; the opacity effect goes when it is done.
void fadeIn(QWidget* widget, double seconds) {
    if (!ui::Animations::enabled())
        return;
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0.0);
    widget->setGraphicsEffect(effect);
    auto* opacity = new ui::AnimatedValue(0.0, effect);
    QObject::connect(opacity, &ui::AnimatedValue::valueChanged, effect, &QGraphicsOpacityEffect::setOpacity);
    QObject::connect(opacity, &ui::AnimatedValue::finished, effect, [widget, effect] {
        // Removed on the next turn: the effect owns the animation that is signalling.
        QMetaObject::invokeMethod(
            effect,
            [widget, effect] {
                if (widget->graphicsEffect() == effect)
                    widget->setGraphicsEffect(nullptr);
            },
            Qt::QueuedConnection);
    });
    opacity->animateTo(1.0, seconds);
}

QLabel* centeredLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// "Explore Demo Mode": an outlined, faintly filled bar with the eye symbol and the label.
class DemoButton final : public QAbstractButton {
public:
    explicit DemoButton(QWidget* parent) : QAbstractButton(parent), m_focusRing(new ui::FocusRing(this)) {
        setText(QStringLiteral("Explore Demo Mode"));
        setAccessibleName(text());
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ui::setPointingHandCursor(this);
    }

    QSize sizeHint() const override {
        const QFontMetrics fm(ui::Fonts::font(15, QFont::DemiBold));
        return {fm.horizontalAdvance(text()) + 8 + ui::Symbols::glyphPixelSize(15) + 32,
                std::max(fm.height(), ui::Symbols::glyphPixelSize(15)) + 28};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const bool down = isDown();
        const bool focus = hasFocus();
        m_bar.paint(p, *this, {double(down), double(focus)}, [this, down, focus](QPainter& painter) {
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ui::white(down ? 0.12 : 0.07));
            painter.drawPath(ui::roundedRectPath(r, 16));
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(ui::white(focus ? 0.5 : 0.25), 1.0));
            painter.drawPath(ui::roundedRectPath(r, 16));
        });
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);

        const QColor fg = ui::white(0.85);
        const QFont font = ui::Fonts::font(15, QFont::DemiBold);
        const QFontMetrics fm(font);
        const int glyph = ui::Symbols::glyphPixelSize(15);
        const double total = glyph + 8 + fm.horizontalAdvance(text());
        const double left = (width() - total) / 2.0;
        ui::Symbols::paint(p, QRectF(left, (height() - glyph) / 2.0, glyph, glyph), u"eye.fill", fg, 15);
        p.setFont(font);
        p.setPen(fg);
        p.drawText(QRectF(left + glyph + 8, 0, total, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
        m_focusRing->paint(p, rect(), 16);
    }

private:
    ui::PaintCache m_bar;
    ui::FocusRing* m_focusRing;
};

// A plain symbol button (the banner's close control).
class SymbolButton final : public QAbstractButton {
public:
    SymbolButton(const QString& symbol, const QColor& color, double size, QWidget* parent)
        : QAbstractButton(parent), m_symbol(symbol), m_color(color), m_size(size), m_focusRing(new ui::FocusRing(this)) {
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        ui::setPointingHandCursor(this);
    }
    QSize sizeHint() const override {
        const int side = ui::Symbols::glyphPixelSize(m_size) + 4;
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        ui::Symbols::paint(p, rect(), m_symbol, isDown() ? ui::withOpacity(m_color, 0.6) : m_color, m_size);
        m_focusRing->paint(p, rect(), height() / 2.0);
    }

private:
    QString m_symbol;
    QColor m_color;
    double m_size;
    ui::FocusRing* m_focusRing;
};

// The yellow demo banner.
class DemoBanner final : public QWidget {
public:
    explicit DemoBanner(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TranslucentBackground);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 10, 16, 10);
        row->setSpacing(8);
        row->addWidget(new ui::SymbolLabel(u"eye.fill", 12, Qt::black, this), 0, Qt::AlignVCenter);
        row->addWidget(centeredLabel(QStringLiteral("You are in Demo Mode"), ui::Fonts::font(ui::TextStyle::Footnote, QFont::Bold),
                                 Qt::black, this));
        row->addStretch(1);
        close = new SymbolButton(QStringLiteral("xmark.circle.fill"), ui::black(0.6), 14, this);
        close->setAccessibleName(QStringLiteral("Close demo"));
        row->addWidget(close, 0, Qt::AlignVCenter);
    }
    // The banner fades while it slides in and out; the opacity effect goes once it is opaque.
    void setOpacity(double opacity) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
        if (opacity >= 1.0) {
            if (effect)
                setGraphicsEffect(nullptr);
            return;
        }
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(std::max(opacity, 0.0));
    }
    QAbstractButton* close = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::SystemColor::yellow());
        p.drawPath(ui::roundedRectPath(rect(), 12));
    }
};

}  // namespace

// The scrolling column: header and card placed by hand, so the emblem's glow can spill over its box
// and the card's shadow has room; a click on empty space ends editing.
class LoginView::Column final : public QWidget {
public:
    explicit Column(LoginView* view) : QWidget(view), m_view(view) { setAttribute(Qt::WA_TranslucentBackground); }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        m_view->endEditing();
        QWidget::mousePressEvent(event);
    }

private:
    LoginView* m_view;
};

LoginView::LoginView(SessionManager& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_viewModel(std::make_shared<LoginViewModel>(session)) {
    // No height of its own: on a screen lower than the window the column scrolls (down to the result
    // line) inside whatever height the window keeps, never past the window's bottom edge (the gate
    // sizes the screen to the window, and a minimum would make it taller than a low window).
    setMinimumWidth(320);
    setAutoFillBackground(false);

    m_backdrop = new SignInBackdrop(this);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar shows where the column is taller than the window, so what lies below the edge can be found.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAttribute(Qt::WA_TranslucentBackground);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }") + ui::thinScrollBarStyle());
    ui::scrollToFocus(m_scroll);

    m_column = new Column(this);
    m_scroll->setWidget(m_column);
    m_column->setAutoFillBackground(false);

    buildForm();
    bindViewModel();

    m_demoBanner = new DemoBanner(this);
    m_demoBannerClose = static_cast<DemoBanner*>(m_demoBanner)->close;
    m_demoBanner->hide();
    m_demoBannerShown = new ui::AnimatedValue(0.0, this);
    connect(m_demoBannerShown, &ui::AnimatedValue::valueChanged, this, [this] { placeDemoBanner(); });
    connect(m_demoBannerClose, &QAbstractButton::clicked, this, [this] { setDemoMode(false); });

    new SignInMotion(this, m_backdrop, m_logo);
}

QDialog* LoginView::demoSheet() const { return m_demoSheet.data(); }

LoginView::~LoginView() {
    if (m_demoSheet)
        m_demoSheet->deleteLater();
}

void LoginView::buildForm() {
    m_logoBox = new QWidget(m_column);
    m_logoBox->setFixedSize(AnimatedLogoWithGradient::kBox, AnimatedLogoWithGradient::kBox);
    m_logoBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_logo = new AnimatedLogoWithGradient(m_session.isLoggedIn(), m_column);
    connect(&m_session, &SessionManager::isLoggedInChanged, m_logo, &AnimatedLogoWithGradient::setSuccess);

    m_title = centeredLabel(QStringLiteral("Quillmoor"), ui::Fonts::font(30, QFont::Bold, ui::FontDesign::Rounded), Qt::white,
                        m_column);
    m_subtitle = centeredLabel(QStringLiteral("Admin Dashboard"), ui::Fonts::font(17, QFont::Medium), ui::white(0.7), m_column);

    ui::CardStyle style;
    style.fill = ui::white(0.045);
    style.stroke = ui::white(0.1);
    style.cornerRadius = 32;
    style.shadow = ui::ShadowSpec{ui::black(0.7), 30, {0, 18}};
    m_card = new ui::Card(style, m_column);
    m_card->setPaintCached(true);
    m_card->installEventFilter(this);
    auto* form = new QVBoxLayout(m_card);
    form->setContentsMargins(28, 28, 28, 28);
    form->setSpacing(22);

    m_email = new GlassyIconField(QStringLiteral("envelope.fill"), QStringLiteral("Email"), m_card);
    m_password = new GlassyIconField(QStringLiteral("lock.fill"), QStringLiteral("Password"), m_card);
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_password->setSecure(true);
    m_password->setToggleVisibility([this] { m_viewModel->setIsPasswordVisible(!m_viewModel->isPasswordVisible()); });
    m_password->setPasswordVisible(false);
    form->addWidget(m_email);
    form->addWidget(m_password);

    m_signIn = new GlassButton(QStringLiteral("Sign In"), m_card);
    ui::setPointingHandCursor(m_signIn);
    form->addWidget(m_signIn);

    auto* divider = new QWidget(m_card);
    auto* dividerRow = new QHBoxLayout(divider);
    dividerRow->setContentsMargins(0, 4, 0, 4);
    auto line = [divider] {
        auto* l = new QWidget(divider);
        l->setFixedHeight(1);
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, ui::white(0.15));
        l->setPalette(pal);
        l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return l;
    };
    dividerRow->addWidget(line(), 1, Qt::AlignVCenter);
    dividerRow->addWidget(centeredLabel(QStringLiteral("or"), ui::Fonts::font(ui::TextStyle::Footnote), ui::white(0.4), divider));
    dividerRow->addWidget(line(), 1, Qt::AlignVCenter);
    form->addWidget(divider);

    m_demoButton = new DemoButton(m_card);
    form->addWidget(m_demoButton);

    m_message = centeredLabel(QString(), ui::Fonts::font(ui::TextStyle::Footnote, QFont::DemiBold), ui::SystemColor::red(), m_card);
    m_message->setWordWrap(true);
    m_message->setContentsMargins(0, 4, 0, 0);
    m_message->hide();
    form->addWidget(m_message);

    // Return in the e-mail field moves on to the password; Return in the password signs in.
    connect(m_email, &GlassyIconField::returnPressed, this, [this] { setFocusedField(Field::Password); });
    connect(m_password, &GlassyIconField::returnPressed, this, [this] {
        endEditing();
        startSignIn();
    });
    connect(m_signIn, &QAbstractButton::clicked, this, &LoginView::startSignIn);
    connect(m_demoButton, &QAbstractButton::clicked, this, [this] { setDemoMode(true); });
}

void LoginView::bindViewModel() {
    LoginViewModel* vm = m_viewModel.get();
    connect(m_email, &GlassyIconField::textEdited, vm, &LoginViewModel::setEmail);
    connect(m_password, &GlassyIconField::textEdited, vm, &LoginViewModel::setPassword);
    connect(vm, &LoginViewModel::emailChanged, this, [this] { m_email->setText(m_viewModel->email()); });
    connect(vm, &LoginViewModel::passwordChanged, this, [this] { m_password->setText(m_viewModel->password()); });
    connect(vm, &LoginViewModel::emailErrorChanged, this, [this] {
        m_email->setError(m_viewModel->emailError());
        if (m_viewModel->emailError())
            showFieldMessage(m_email);
    });
    connect(vm, &LoginViewModel::passwordErrorChanged, this, [this] {
        m_password->setError(m_viewModel->passwordError());
        if (m_viewModel->passwordError())
            showFieldMessage(m_password);
    });
    connect(vm, &LoginViewModel::isPasswordVisibleChanged, this, [this] {
        const bool visible = m_viewModel->isPasswordVisible();
        m_password->setSecure(!visible);
        m_password->setPasswordVisible(visible);
    });
    connect(vm, &LoginViewModel::isLoadingChanged, this, [this] {
        m_signIn->setLoading(m_viewModel->isLoading());
        // The user's own sign-in: "Sign In" with its spinner in view while it runs (on a low window
        // the password's Return leaves it below the fold), until the focus moves.
        if (m_viewModel->isLoading())
            ui::showUntilFocusMoves(m_scroll, m_signIn, kOutcomeMargin);
    });
    connect(vm, &LoginViewModel::loginMessageChanged, this, [this] {
        const std::optional<QString>& message = m_viewModel->loginMessage();
        m_message->setText(message.value_or(QString()));
        QPalette pal = m_message->palette();
        pal.setColor(QPalette::WindowText,
                     message && isSuccessMessage(*message) ? ui::SystemColor::green() : ui::SystemColor::red());
        m_message->setPalette(pal);
        if (message && m_message->isHidden())
            fadeIn(m_message, 0.35);
        m_message->setVisible(message.has_value());
        // The outcome of the sign-in the user just asked for, at the card's foot: brought into view
        // and kept there while the card settles, until the focus moves.
        if (message)
            ui::showUntilFocusMoves(m_scroll, m_message, kOutcomeMargin);
    });
}

// The message a sign-in just left under `field` (only an attempt sets one): brought into view with its
// field where both fit in the window, else on its own, and kept there while the card settles, until
// the focus moves. Above or below the fold: the page may stand anywhere when "Sign In" is pressed.
// After the press has been handled: a key on "Sign In" keeps the button in view as it acts, and the
// outcome goes before it.
void LoginView::showFieldMessage(GlassyIconField* field) {
    QTimer::singleShot(0, field, [this, field] {
        if (!field->error())
            return;
        // The line takes its place first, so the field's height holds it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const bool bothFit = field->height() + 2 * kOutcomeMargin <= m_scroll->viewport()->height();
        ui::showUntilFocusMoves(m_scroll, bothFit ? static_cast<QWidget*>(field) : field->errorLabel(), kOutcomeMargin);
    });
}

std::optional<LoginView::Field> LoginView::focusedField() const {
    if (m_email->lineEdit()->hasFocus())
        return Field::Email;
    if (m_password->lineEdit()->hasFocus())
        return Field::Password;
    return std::nullopt;
}

void LoginView::setFocusedField(std::optional<Field> field) {
    if (!field) {
        endEditing();
        return;
    }
    (*field == Field::Email ? m_email : m_password)->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// Ends editing in whichever field has the focus. A button keeps it: "Sign In" pressed from the
// keyboard stays where the user is.
void LoginView::endEditing() {
    for (GlassyIconField* field : {m_email, m_password})
        if (field->lineEdit()->hasFocus())
            field->lineEdit()->clearFocus();
}

namespace {

QCoro::Task<> runSignIn(std::shared_ptr<LoginViewModel> viewModel, QPointer<LoginView> view) {
    if (view)
        view->setFocusedField(std::nullopt);
    // The task keeps the view model alive: the gate may replace the screen before the answer.
    const bool signedIn = co_await viewModel->login();
    if (signedIn && view)
        view->update();
}

}  // namespace

void LoginView::startSignIn() { runSignIn(m_viewModel, this); }

void LoginView::setDemoMode(bool demoMode) {
    if (m_demoMode == demoMode)
        return;
    m_demoMode = demoMode;
    if (demoMode) {
        m_demoBanner->show();
        m_demoBanner->raise();
        m_demoBannerShown->animateTo(1.0, 0.35);
        if (!m_demoSheet) {
            auto* sheet = new DemoSheet(this);
            m_demoSheet = sheet;
            connect(sheet, &QDialog::finished, this, [this] { setDemoMode(false); });
            connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
        }
        m_demoSheet->open();
    } else {
        m_demoBannerShown->animateTo(0.0, 0.35);
        if (m_demoSheet && m_demoSheet->isVisible())
            m_demoSheet->close();
    }
    placeDemoBanner();
}

void LoginView::placeDemoBanner() {
    const double shown = m_demoBannerShown->value();
    const int h = m_demoBanner->sizeHint().height();
    const int y = int(std::lround(16 - (16 + h) * (1.0 - shown)));
    static_cast<DemoBanner*>(m_demoBanner)->setOpacity(shown);
    m_demoBanner->setGeometry(20, y, std::max(0, width() - 40), h);
    m_demoBanner->setVisible(shown > 0.0);
}

void LoginView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_appeared) {
        m_appeared = true;
        m_viewModel->reset();
    }
    relayout();
}

void LoginView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

bool LoginView::eventFilter(QObject* watched, QEvent* event) {
    // The card takes its new height before its layout runs, so a line appearing in the card (an
    // error, the result message) never squeezes the fields and the button for a frame.
    if (watched == m_card && event->type() == QEvent::LayoutRequest)
        relayout();
    // The column follows the viewport's width, which the scroll bar takes from as it comes and goes.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_column->width() != m_scroll->viewport()->width())
        relayout();
    return QWidget::eventFilter(watched, event);
}

void LoginView::relayout() {
    m_metrics = loginMetrics(size());
    m_backdrop->setGeometry(rect());
    m_scroll->setGeometry(rect());

    const int viewWidth = m_scroll->viewport()->width() > 0 ? m_scroll->viewport()->width() : width();
    const int cardWidth = int(std::floor(std::min(m_metrics.cardWidth, double(viewWidth))));
    m_card->layout()->activate();
    const int cardHeight = m_card->hasHeightForWidth() ? m_card->heightForWidth(cardWidth) : m_card->sizeHint().height();
    const int titleHeight = m_title->sizeHint().height();
    const int subtitleHeight = m_subtitle->sizeHint().height();
    const int box = AnimatedLogoWithGradient::kBox;
    const double content = box + kHeaderSpacing + titleHeight + kHeaderSpacing + subtitleHeight + kSectionSpacing + cardHeight;
    const double minSpacer = 0.08 * m_metrics.height;
    const double columnHeight = std::max(m_metrics.height, content + 2 * minSpacer);
    m_column->resize(viewWidth, int(std::ceil(columnHeight)));

    double y = std::round((columnHeight - content) / 2.0);
    const int centreX = viewWidth / 2;
    m_logoBox->move(centreX - box / 2, int(y));
    m_logo->move(centreX - m_logo->width() / 2, int(y) + box / 2 - m_logo->height() / 2);
    y += box + kHeaderSpacing;
    m_title->setGeometry(0, int(y), viewWidth, titleHeight);
    y += titleHeight + kHeaderSpacing;
    m_subtitle->setGeometry(0, int(y), viewWidth, subtitleHeight);
    y += subtitleHeight + kSectionSpacing;
    m_card->setGeometry(centreX - cardWidth / 2, int(y), cardWidth, cardHeight);
    m_logo->lower();
    placeDemoBanner();
    m_demoBanner->raise();
}

}  // namespace quillmoor

#include "moc_LoginView.cpp"
