/*
 * Thin wrappers that fix the demo's colours, fonts and common widget assemblies on top of the ui
 * helpers. Colours go through qcolor and fonts through the demo*Font functions, so the demo picks
 * sizes and weights while ui supplies the faces. makeScrollArea calls prepareScrollArea and then
 * adds sideways scrolling, so prepareScrollArea on its own gives the plain area without that.
 */
#include "demo/DemoStyle.h"

#include "records/Theme.h"
#include "ui/Hairline.h"
#include "ui/KeyboardFocus.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/SheetFit.h"
#include "ui/SymbolButton.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillmoor::demo {

// Converts the record colour to a QColor, then applies opacity with ui::withOpacity; the default
// of 1.0 is what most callers use.
QColor qcolor(const Color& color, double opacity) { return ui::withOpacity(ui::toQColor(color), opacity); }

QFont demoFont(double size, QFont::Weight weight) { return ui::typeface(size, weight); }
QFont demoRoundedFont(double size, QFont::Weight weight) { return ui::roundedFont(size, weight); }
QFont demoMonoFont(double size, QFont::Weight weight) {
    return ui::typeface(size, weight, ui::FontDesign::Monospaced);
}

QLabel* makeLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    // ui::makeLabel builds the label; only the foreground role is changed afterwards.
    QLabel* label = ui::makeLabel(text, font, color, parent);
    // Inside a button the inherited role would be ButtonText.
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

QAbstractButton* demoCloseButton(QWidget* parent) {
    auto* button = new ui::SymbolButton(QStringLiteral("xmark"), 11, qcolor(Theme::textSecondary()), QSize(28, 28),
                                           parent);
    button->setBackground(qcolor(Theme::surface()), 14.0, qcolor(Theme::hairline()));
    button->setAccessibleName(QStringLiteral("Close"));
    return button;
}

QScrollArea* makeScrollArea(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    // The shared setup runs first so the sideways behaviour is added to an area that already holds
    // its content.
    prepareScrollArea(scroll, content);
    ui::scrollSidewaysWhereNarrow(scroll);
    return scroll;
}

void prepareScrollArea(QScrollArea* scroll, QWidget* content) {
    scroll->setFrameShape(QFrame::NoFrame);
    ui::scrollToFocus(scroll);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);  // setWidget turns it on
}

// The layout reparents each row into box, while box itself has no parent and belongs to the
// caller. An empty list gives an empty box; three rows give row, hairline, row, hairline, row.
QWidget* rowsWithDividers(const QList<QWidget*>& rows) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            column->addWidget(new ui::Hairline(box));
        column->addWidget(rows[i]);
    }
    return box;
}

QWidget* padded(QWidget* inner, int left, int top, int right, int bottom, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(left, top, right, bottom);
    layout->setSpacing(0);
    // Reparenting before addWidget takes inner out of any earlier parent, so box owns it and
    // deleting box deletes inner.
    inner->setParent(box);
    layout->addWidget(inner);
    return box;
}

}  // namespace quillmoor::demo
