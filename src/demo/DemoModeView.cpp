/*
 * Builds the demo mode's root widget: a yellow banner whose close button emits closeRequested, a
 * bar with one DemoTabButton per tab, and a content area holding the selected tab's screen.
 * selectTab updates every button's selection and calls showScreen, which deletes the old screen
 * and builds a new one for the tab. When the view is visible and animations have a nonzero
 * duration, a snapshot of the old screen fades out above the new screen while the new one fades
 * in.
 */
#include "demo/DemoModeView.h"

#include "demo/DemoOrdersView.h"
#include "demo/DemoPODView.h"
#include "demo/DemoSalesView.h"
#include "demo/DemoStyle.h"
#include "demo/DemoUsersView.h"
#include "records/Theme.h"
#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/FadingPicture.h"
#include "ui/FocusRing.h"
#include "ui/Hairline.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/WrappedText.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor::demo {

namespace {

// The banner on the standard yellow.
class Banner final : public QWidget {
public:
    explicit Banner(QWidget* parent) : QWidget(parent) {}

protected:
    // Only the flat yellow is painted here; the banner's icon, text and close button are child
    // widgets drawn on top.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ui::SystemColor::yellow());
    }
};

}  // namespace

// One tab: icon over title, tinted with an underline while selected (the change fades over 0.18 s).
class DemoTabButton final : public QAbstractButton {
public:
    // TabFocus keeps clicks from taking focus. The Expanding policy and the stretch of 1 in the
    // bar share its width equally among the tabs.
    DemoTabButton(DemoTab tab, QWidget* parent)
        : QAbstractButton(parent), m_tab(tab), m_selection(new ui::AnimatedValue(0.0, this)),
          m_focusRing(new ui::FocusRing(this)) {
        setText(rawValue(tab));
        setAccessibleName(rawValue(tab));
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ui::setPointingHandCursor(this);
        connect(m_selection, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    }
    DemoTab tab() const { return m_tab; }
    // Setting the current state again returns early, so a running 0.18 s change is not restarted.
    void setSelected(bool selected) {
        if (selected == m_selected)
            return;
        m_selected = selected;
        m_selection->animateTo(selected ? 1.0 : 0.0, 0.18);
    }
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override {
        // The height is the top pad 10, the 14-point glyph, a gap of 4, one line of the bold
        // 10-point font and the bottom pad 10, rounded up. paintEvent uses the same stack.
        const double h = 10 + ui::Symbols::glyphPixelSize(14) + 4 + QFontMetricsF(demoFont(10, QFont::Bold)).height() + 10;
        return {60, int(std::ceil(h))};
    }
    // A minimum width of 20 lets tabs shrink in a narrow bar; paintEvent elides the title to fit.
    QSize minimumSizeHint() const override { return {20, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // t runs from 0 (unselected) to 1 (selected), clamped so the colour blend below stays
        // between its two ends.
        const double t = std::clamp(m_selection->value(), 0.0, 1.0);
        const QColor colour = qcolor(demoTabColor(m_tab));
        // At full selection the tab gets an 8% wash of its colour and a 2-pixel underline at full
        // opacity; both scale with t.
        p.fillRect(rect(), ui::withOpacity(colour, 0.08 * t));
        p.fillRect(QRectF(0, height() - 2, width(), 2), ui::withOpacity(colour, t));
        const QColor tertiary = qcolor(Theme::textTertiary());
        // Each channel blends linearly from the tertiary text colour to the tab colour. For
        // example, with a red channel of 0.4 versus 0.8 at t = 0.5, the result is 0.6.
        const QColor fg = QColor::fromRgbF(float(tertiary.redF() + (colour.redF() - tertiary.redF()) * t),
                                           float(tertiary.greenF() + (colour.greenF() - tertiary.greenF()) * t),
                                           float(tertiary.blueF() + (colour.blueF() - tertiary.blueF()) * t));
        const double glyph = ui::Symbols::glyphPixelSize(14);
        ui::Symbols::paint(p, QRectF(0, 10, width(), glyph), demoTabIcon(m_tab), fg, 14);
        // The weight follows m_selected at once, while the colour follows the animated t.
        const QFont f = demoFont(10, m_selected ? QFont::Bold : QFont::Normal);
        p.setFont(f);
        p.setPen(fg);
        p.drawText(QRectF(0, 10 + glyph + 4, width(), QFontMetricsF(f).height()),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   QFontMetricsF(f).elidedText(text(), Qt::ElideRight, width()));
        m_focusRing->paint(p, QRectF(rect()), 6.0);
    }

private:
    DemoTab m_tab;
    ui::AnimatedValue* m_selection;
    ui::FocusRing* m_focusRing;
    bool m_selected = false;
};

DemoModeView::DemoModeView(DemoTab selectedTab, QWidget* parent) : QWidget(parent), m_selected(selectedTab) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qcolor(Theme::background()));
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_banner = new Banner(this);
    auto* banner = new QHBoxLayout(m_banner);
    banner->setContentsMargins(16, 10, 16, 10);
    banner->setSpacing(10);
    banner->addWidget(new ui::SymbolLabel(u"eye.fill", 12, Qt::black, m_banner));
    auto* text = new ui::WrappedText(QStringLiteral("DEMO MODE \u2014 Sample data only. No real data is shown or stored."),
                                        demoFont(12, QFont::Bold), Qt::black, 2, Qt::AlignLeft | Qt::AlignVCenter, m_banner);
    text->setObjectName(QStringLiteral("bannerText"));
    banner->addWidget(text, 1);
    m_close = new ui::SymbolButton(QStringLiteral("xmark.circle.fill"), 16, ui::black(0.55), QSize(20, 20), m_banner);
    m_close->setAccessibleName(QStringLiteral("Close demo"));
    banner->addWidget(m_close);
    column->addWidget(m_banner);
    // The view does not end demo mode itself; it only forwards the click.
    connect(m_close, &QAbstractButton::clicked, this, &DemoModeView::closeRequested);

    auto* bar = new QWidget(this);
    bar->setAutoFillBackground(true);
    QPalette barPal = bar->palette();
    barPal.setColor(QPalette::Window, qcolor(Theme::surface()));
    bar->setPalette(barPal);
    auto* tabs = new QHBoxLayout(bar);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(0);
    // Buttons are made in allDemoTabs order and stored in m_tabs, which selectTab and tabButton
    // search.
    for (DemoTab tab : allDemoTabs()) {
        auto* button = new DemoTabButton(tab, bar);
        button->setSelected(tab == m_selected);
        connect(button, &QAbstractButton::clicked, this, [this, tab] { selectTab(tab); });
        tabs->addWidget(button, 1);
        m_tabs.append(button);
    }
    column->addWidget(bar);
    column->addWidget(new ui::Hairline(this));
    m_contentLayout = new QVBoxLayout;
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_contentLayout, 1);
    // The view is not visible yet, so the first screen appears without any fade.
    showScreen();
}

// Returns null when no button carries that tab.
QAbstractButton* DemoModeView::tabButton(DemoTab tab) const {
    for (DemoTabButton* button : m_tabs) {
        if (button->tab() == tab)
            return button;
    }
    return nullptr;
}

void DemoModeView::selectTab(DemoTab tab) {
    // Re-choosing the selected tab keeps its existing screen.
    if (tab == m_selected)
        return;
    m_selected = tab;
    for (DemoTabButton* button : m_tabs)
        button->setSelected(button->tab() == tab);
    showScreen();
}

namespace {

// The last look of a replaced tab screen, fading out over its successor with the tab's 0.18 s
// change, then gone.
void fadeOut(QWidget* screen, int ms, QWidget* parent) {
    // grab renders the old screen into a picture before showScreen deletes it. The picture sits
    // over the screen's geometry as a child of the view. It owns the animation and is deleted once
    // the fade finishes.
    auto* shot = new ui::FadingPicture(screen->grab(), parent);
    shot->setObjectName(QStringLiteral("fadingTabScreen"));
    shot->setGeometry(screen->geometry());
    auto* fade = new QVariantAnimation(shot);
    fade->setDuration(ms);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setEasingCurve(ui::easeInOut());
    QObject::connect(fade, &QVariantAnimation::valueChanged, shot,
                     [shot](const QVariant& value) { shot->setOpacity(value.toDouble()); });
    QObject::connect(fade, &QVariantAnimation::finished, shot, &QObject::deleteLater);
    shot->show();
    shot->raise();
    fade->start();
}

}  // namespace

void DemoModeView::showScreen() {
    // The old screen fades out while the new one fades in (both with the tab's own change).
    const int ms = ui::Animations::durationMs(0.18);
    // The fade-out needs both widgets visible, so the grab shows real content. It must run before
    // the delete on the next line.
    if (m_screen && ms > 0 && isVisible() && m_screen->isVisible())
        fadeOut(m_screen, ms, this);
    delete m_screen;
    switch (m_selected) {
    case DemoTab::users: m_screen = new DemoUsersView(this); break;
    case DemoTab::orders: m_screen = new DemoOrdersView(this); break;
    case DemoTab::pod: m_screen = new DemoPODView(this); break;
    case DemoTab::sales: m_screen = new DemoSalesView(this); break;
    }
    m_screen->setObjectName(rawValue(m_selected));
    // The new screen is added after any fading picture was made, so the pictures are raised again
    // below.
    m_contentLayout->addWidget(m_screen);
    m_screen->show();
    fadeIn(m_screen);
    // The old screen's picture stays above the new one until it has faded.
    for (QWidget* child : findChildren<QWidget*>(QStringLiteral("fadingTabScreen"), Qt::FindDirectChildrenOnly))
        child->raise();
}

// In Qt, clearing the graphics effect deletes it, and the animation it parents goes with it.
void DemoModeView::fadeIn(QWidget* screen) {
    // The new tab's screen fades in with the tab's own 0.18 s change; the effect goes when it ends.
    const int ms = ui::Animations::durationMs(0.18);
    // With zero duration or a hidden view, as during construction, the screen simply appears.
    if (ms <= 0 || !isVisible())
        return;
    auto* fade = new QGraphicsOpacityEffect(screen);
    fade->setOpacity(0.0);
    screen->setGraphicsEffect(fade);
    auto* animation = new QPropertyAnimation(fade, "opacity", fade);
    animation->setDuration(ms);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(ui::easeInOut());
    connect(animation, &QPropertyAnimation::finished, screen, [screen] { screen->setGraphicsEffect(nullptr); });
    animation->start();
}

}  // namespace quillmoor::demo

#include "moc_DemoModeView.cpp"
