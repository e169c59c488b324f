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
}

}  // namespace quillmoor::ui
