#include "ui/SheetFit.h"

#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QMetaObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quillmoor::ui {

namespace {

// The available area of the screen `sheet` opens on: that of the window it opens over, else its own.
QRect sheetArea(const QWidget* sheet) {
    const QWidget* over = sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
    return availableArea(over && over->screen() ? over : sheet);
}

// Watches one sheet: each time it opens it is centred over its window (as a dialog centres itself)
// and its frame brought whole onto the screen; ui::keepOnScreen brings it there again once the window
// manager has framed it, and when its screen changes.
class SheetFitter final : public QObject {
public:
    explicit SheetFitter(QWidget* sheet) : QObject(sheet), m_sheet(sheet) {
        sheet->installEventFilter(this);
        keepOnScreen(sheet);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_sheet && event->type() == QEvent::Show && !event->spontaneous()) {
            // Centred over the window it opens over, as a dialog is, unless placed already.
            place(m_sheet->testAttribute(Qt::WA_Moved) ? m_sheet->geometry() : centredOverWindow());
            // Placing set WA_Moved, which keeps the dialog from centring itself again now; the next
            // opening is centred afresh.
            QMetaObject::invokeMethod(
                this, [this] { m_sheet->setAttribute(Qt::WA_Moved, false); }, Qt::QueuedConnection);
        }
        return false;
    }

    // Where the sheet's content goes with its frame centred over the window it opens over.
    QRect centredOverWindow() const {
        const QWidget* over = m_sheet->parentWidget() ? m_sheet->parentWidget()->window() : nullptr;
        if (!over || !over->isVisible())
            return m_sheet->geometry();
        const QMargins frame = frameMargins(m_sheet);
        const QSize whole = m_sheet->size().grownBy(frame);
        const QPoint frameTopLeft = over->frameGeometry().center() - QPoint(whole.width() / 2, whole.height() / 2);
        return {frameTopLeft + QPoint(frame.left(), frame.top()), m_sheet->size()};
    }

    void place(const QRect& wanted) {
        const QRect available = sheetArea(m_sheet);
        if (available.isEmpty())
            return;
        // placeWindow lowers a minimum the screen cannot hold and keeps a fixed sheet fixed.
        placeWindow(m_sheet, keepFrameOnScreen(available, frameMargins(m_sheet), wanted));
    }

private:
    QWidget* m_sheet;
};

}  // namespace

QSize fittedSheetSize(const QRect& available, const QMargins& frame, const QSize& wanted) {
    return wanted.boundedTo(largestContentSize(available, frame)).expandedTo(QSize(1, 1));
}

void fitToScreen(QWidget* sheet, const QSize& wanted) {
    if (!sheet)
        return;
    static const char* const kFitted = "quillmoorFittedToScreen";
    if (!sheet->property(kFitted).toBool()) {
        sheet->setProperty(kFitted, true);
        new SheetFitter(sheet);
    }
    const QRect available = sheetArea(sheet);
    const QSize size = available.isEmpty() ? wanted : fittedSheetSize(available, frameMargins(sheet), wanted);
    if (sheet->minimumWidth() > size.width() || sheet->minimumHeight() > size.height())
        sheet->setMinimumSize(sheet->minimumSize().boundedTo(size));
    sheet->resize(size);
}

void scrollSidewaysWhereNarrow(QScrollArea* page) {
    if (!page)
        return;
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The kit's thin bar, lying flat: set on the bar itself, so nothing else in the page is drawn by
    // the style-sheet style.
    page->horizontalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:horizontal { background: transparent; height: 8px; margin: 0 2px 1px 2px; }"
        "QScrollBar::handle:horizontal { background: rgba(255,255,255,46); border-radius: 3px; min-width: 24px; }"
        "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
        "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: transparent; }"));
}

}  // namespace quillmoor::ui
