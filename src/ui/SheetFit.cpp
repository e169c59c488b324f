#include "ui/SheetFit.h"

#include "ui/WindowPlacement.h"

#include <QEvent>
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

// Watches one sheet: each time it opens (after Qt has centred it over its window), its frame is
// brought whole onto the screen.
class SheetFitter final : public QObject {
public:
    explicit SheetFitter(QWidget* sheet) : QObject(sheet), m_sheet(sheet) { sheet->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_sheet && event->type() == QEvent::Show && !event->spontaneous())
            keepOnScreen();
        return false;
    }

    void keepOnScreen() {
        const QRect available = sheetArea(m_sheet);
        if (available.isEmpty())
            return;
        // placeWindow lowers a minimum the screen cannot hold and keeps a fixed sheet fixed.
        placeWindow(m_sheet, keepFrameOnScreen(available, frameMargins(m_sheet), m_sheet->geometry()));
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

}  // namespace quillmoor::ui
