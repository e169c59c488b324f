#include "ui/SheetFit.h"

#include "ui/KeyboardFocus.h"
#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QLayout>
#include <QMetaObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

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

// The least height `content` can be laid out in at `width`: what its layout asks (at that width, for
// a layout with text that wraps), or its own minimum where that is more.
int leastHeight(const QWidget* content, int width) {
    const QLayout* layout = content->layout();
    const int asked = layout && layout->hasHeightForWidth() ? layout->totalMinimumHeightForWidth(width)
                                                            : content->minimumSizeHint().height();
    return std::max(asked, content->minimumHeight());
}

// The page of pageWhereShort: its content as wide as its view, and as high as the view or as the
// content's least height at that width, whichever is more; laid out again whenever the view's size or
// what the content asks changes.
class ShortSheetPage final : public QScrollArea {
public:
    ShortSheetPage(QWidget* content, QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(false);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        const bool fills = content->autoFillBackground();
        setWidget(content);
        content->setAutoFillBackground(fills);  // setWidget turns it on
        content->installEventFilter(this);
        scrollToFocus(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // What the content asks changed (a tab's screen made anew, a text that wraps onto more lines).
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            fit();
        return QScrollArea::eventFilter(watched, event);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        fit();
    }

private:
    void fit() {
        QWidget* content = widget();
        if (!content)
            return;
        const QSize view = viewport()->size();
        content->resize(view.width(), std::max(view.height(), leastHeight(content, view.width())));
    }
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

QScrollArea* pageWhereShort(QWidget* content, QWidget* parent) { return new ShortSheetPage(content, parent); }

}  // namespace quillmoor::ui
