#include "ui/DialogButtons.h"

#include "records/WireText.h"
#include "ui/Colors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>

namespace quillmoor::ui {

namespace {

// Room the window manager's title bar takes beside the title: its buttons, icon and padding.
constexpr int kTitleBarChrome = 150;

// The width of the longest line of `text` (plain or rich) in `font`.
int naturalWidth(const QString& text, Qt::TextFormat format, const QFont& font) {
    const QString plain = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))
                              ? [&] {
                                    QTextDocument doc;
                                    doc.setHtml(text);
                                    return doc.toPlainText();
                                }()
                              : text;
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : plain.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

}  // namespace

QString quotedInTitle(const QString& served, const QString& wordsAround) {
    // Whole while the title's line stays within the widest text (the box's usual width), so the box
    // neither wraps nor widens for it; past it, shortened in the middle to what the title's own words
    // leave of that line. The box measures its texts in whole pixels: a pixel is kept for rounding.
    const QFontMetricsF metrics(QApplication::font("QMessageBox"));
    const double room = kWidestMessageText - 1 - metrics.horizontalAdvance(wordsAround);
    return metrics.elidedText(wire::bounded(served, wire::kShownLine), Qt::ElideMiddle, std::max(0.0, room));
}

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

void fitMessageBoxToTexts(QMessageBox* box) {
    auto* grid = box ? qobject_cast<QGridLayout*>(box->layout()) : nullptr;
    if (!grid || box->property("quillmoorFitted").toBool())
        return;
    box->setProperty("quillmoorFitted", true);

    // The title as the window manager shows it: Qt appends the program's display name.
    QString title = box->windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    if (!title.isEmpty() && !program.isEmpty() && title != program && !title.endsWith(program))
        title += QStringLiteral(" \u2014 ") + program;
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title) + kTitleBarChrome;

    int textWidth = 0;
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
        if (const auto* label = box->findChild<QLabel*>(QLatin1String(name)); label && !label->text().isEmpty())
            textWidth = std::max(textWidth, std::min(kWidestMessageText, naturalWidth(label->text(), label->textFormat(), label->font())));
    }
    const QMargins margins = grid->contentsMargins();
    int width = std::max(titleWidth, textWidth + margins.left() + margins.right());
    if (const QScreen* screen = box->screen())
        width = std::min(width, screen->availableGeometry().width() - 40);
    // A row of its own under everything, as wide as the texts need: the box's own sizing then keeps
    // at least this width and wraps its texts to it.
    grid->addItem(new QSpacerItem(std::max(0, width - margins.left() - margins.right()), 0, QSizePolicy::Fixed,
                                  QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace quillmoor::ui
