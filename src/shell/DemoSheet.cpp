#include "shell/DemoSheet.h"

#include "demo/DemoModeView.h"
#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/FocusRing.h"
#include "ui/WindowPlacement.h"
#include "ui/SheetFit.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quillmoor {

DemoSheet::DemoSheet(QWidget* parent) : QDialog(parent) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Demo"));
    setMinimumSize(480, 680);
    ui::fitToScreen(this, parent && parent->window() ? parent->window()->size().expandedTo(QSize(480, 680)) : QSize(480, 680));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::toQColor(Theme::background()));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Banner, tabs and what a tab keeps above its list stay put; where the screen is too low for them
    // over a few of the list's rows, they scroll with a page instead of being squeezed.
    m_view = new demo::DemoModeView(DemoTab::users);
    column->addWidget(ui::pageWhereShort(m_view, this));
    connect(m_view, &demo::DemoModeView::closeRequested, this, &QDialog::reject);
    // Opens with the focus on the demo's first control, the selected tab, ring and all: a Space there
    // changes nothing, and the banner's close button (the way out) is one Backtab away.
    ui::FocusRing::giveKeyboardFocus(m_view->tabButton(DemoTab::users));
}

void DemoSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Over the sign-in window, exactly: its own title bar on the window's, nothing of the window
    // showing around it; the whole frame on the screen.
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    if (event->spontaneous() || !over || !over->isVisible())
        return;
    const QRect wanted(over->geometry().topLeft(), size());
    ui::placeWindow(this, ui::keepFrameOnScreen(ui::availableArea(over), ui::frameMargins(this), wanted));
}

void DemoSheet::keyPressEvent(QKeyEvent* event) {
    // Only the banner's close button ends the demo: Escape does not throw the visitor out.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quillmoor

#include "moc_DemoSheet.cpp"
