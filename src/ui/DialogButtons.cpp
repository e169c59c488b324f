#include "ui/DialogButtons.h"

#include "ui/Colors.h"

#include <QAbstractButton>
#include <QPalette>

namespace quillmoor::ui {

void styleDestructiveButton(QAbstractButton* button) {
    if (!button)
        return;
    QPalette pal = button->palette();
    const QColor red = SystemColor::red();
    pal.setColor(QPalette::ButtonText, red);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, withOpacity(red, 0.4));
    button->setPalette(pal);
    button->setObjectName(QStringLiteral("destructiveButton"));
    // Under a widget with a style sheet (the main window's splitter has one) the dialog is drawn by
    // the style-sheet style, which takes the text colour from the sheet rather than the palette: say
    // it there too. Only the colour is given, so the button keeps the style's own bevel.
    const auto rgba = [](const QColor& c) {
        return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    };
    button->setStyleSheet(QStringLiteral("QAbstractButton { color: %1; } QAbstractButton:disabled { color: %2; }")
                              .arg(rgba(red), rgba(withOpacity(red, 0.4))));
}

}  // namespace quillmoor::ui
