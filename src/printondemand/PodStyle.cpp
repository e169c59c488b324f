/*
 * Helpers shared by the print-on-demand screens: palette colours as QColor, a widget wrapped in
 * margins, a sheet's toolbar-and-scroll-area frame, field rows, text buttons, line-edit styling
 * and locale-aware dates. A date call first fetches its pattern from ICU once per process, using
 * the default locale at that moment. It then asks currentFormatter for a cached DateFormatter
 * built from that pattern, which is rebuilt whenever the default locale's name changes. The widget
 * builders only create and parent widgets, so the caller's `parent` (or the sheet) owns everything
 * they return.
 */
#include "printondemand/PodStyle.h"

#include "platform/Calendar.h"
#include "printondemand/PrintondemandLogic.h"
#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/KeyboardFocus.h"
#include "ui/SheetFit.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/TextButton.h"

#include <QDialog>
#include <QHash>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>

#include <memory>
#include <string>

namespace quillmoor::printondemand {

namespace {

// The locale's best pattern for an ICU skeleton ("yMMMd": abbreviated date; "yMMMdjmm": with the
// short time of day), falling back to the US English form.
QString bestPattern(const char* skeleton, const QString& fallback) {
    // ICU calls return at once when handed a status that already failed, so it must start at
    // U_ZERO_ERROR. The same status then carries any generator failure into getBestPattern and the
    // check below.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale::getDefault(), status));
    if (U_FAILURE(status) || !generator)
        return fallback;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status) || pattern.isEmpty())
        return fallback;
    // UnicodeString stores UTF-16 code units, the same as QChar, so the buffer is copied by length
    // and needs no terminating NUL.
    return QString(reinterpret_cast<const QChar*>(pattern.getBuffer()), pattern.length());
}

}  // namespace

QColor themeColor(const Color& color) { return ui::toQColor(color); }

QColor statusColor(PrintondemandOrderStatus status) { return themeColor(statusStyle(status).color); }

// Reparenting moves ownership of `inner` to the new host, and the host is owned by `parent`.
// Callers place the host, not `inner`.
QWidget* padded(QWidget* inner, QWidget* parent, int left, int top, int right, int bottom) {
    auto* host = new QWidget(parent);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(left, top, right, bottom);
    inner->setParent(host);
    layout->addWidget(inner);
    return host;
}

// The sheet must not already have a layout, since this gives it its outer column. The returned
// scroll area is empty until the caller sets its widget.
QScrollArea* buildSheetFrame(QDialog* sheet, int insetH, int closeSide, double closeSymbolSize) {
    auto* outer = new QVBoxLayout(sheet);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* toolbar = new QWidget(sheet);
    auto* toolbarRow = new QHBoxLayout(toolbar);
    toolbarRow->setContentsMargins(insetH, 12, insetH, 4);
    auto* close = new ui::SymbolButton(QStringLiteral("xmark"), closeSymbolSize, themeColor(Theme::textSecondary()),
                                          QSize(closeSide, closeSide), toolbar);
    // A radius of half the side makes the button a circle: closeSide 30 gives radius 15.
    close->setBackground(themeColor(Theme::surface()), closeSide / 2.0, themeColor(Theme::hairline()));
    close->setAccessibleName(QStringLiteral("Close"));
    // Rejecting makes the close button end the dialog with the same Rejected result as pressing
    // Escape.
    QObject::connect(close, &QAbstractButton::clicked, sheet, &QDialog::reject);
    toolbarRow->addWidget(close);
    toolbarRow->addStretch(1);
    outer->addWidget(toolbar);

    auto* scroll = new QScrollArea(sheet);
    scroll->setFrameShape(QFrame::NoFrame);
    // With widgetResizable, the content widget follows the viewport's width, and only its height
    // can exceed the view.
    scroll->setWidgetResizable(true);
    // The vertical bar is hidden but keeps working, so the wheel and keyboard still scroll 24
    // pixels per step.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both backgrounds are left unfilled so the sheet's own background shows behind the content.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    scroll->verticalScrollBar()->setSingleStep(24);
    ui::scrollSidewaysWhereNarrow(scroll);
    ui::scrollToFocus(scroll);
    // Stretch 1 gives the scroll area all the height below the toolbar.
    outer->addWidget(scroll, 1);
    return scroll;
}

namespace {

// A formatter for `pattern` in the current calendar, made again only when the default locale changes
// (the time zone is the one the session started in, as everywhere else): making an ICU formatter
// costs far more than formatting with it, and a list of print orders formats a date for every card it
// measures.
const DateFormatter& currentFormatter(const QString& pattern) {
    // One entry per pattern. The locale name is copied into a std::string because the pointer from
    // getName is not kept.
    struct Cached {
        std::string locale;
        std::shared_ptr<DateFormatter> formatter;
    };
    static QHash<QString, Cached> cache;
    const char* locale = icu::Locale::getDefault().getName();
    // operator[] inserts an empty entry on the first call for a pattern, so the null formatter
    // forces a build.
    Cached& cached = cache[pattern];
    if (!cached.formatter || cached.locale != locale) {
        cached.formatter = std::make_shared<DateFormatter>(Calendar::current(), pattern);
        cached.locale = locale;
    }
    // The reference stays valid until this pattern's formatter is rebuilt for another locale, so
    // callers use it at once.
    return *cached.formatter;
}

}  // namespace

QString abbreviatedDate(const QDateTime& instant) {
    // The pattern is picked on the first call from the locale at that time. Later locale changes
    // rebuild the formatter but keep this pattern.
    static const QString pattern = bestPattern("yMMMd", QStringLiteral("MMM d, y"));
    return currentFormatter(pattern).format(instant);
}

QString abbreviatedDateTime(const QDateTime& instant) {
    static const QString pattern = bestPattern("yMMMdjmm", QStringLiteral("MMM d, y, h:mm a"));
    return currentFormatter(pattern).format(instant);
}

// The symbol, control and trailing widget are all reparented into the new row. The control gets
// stretch 1, so it takes whatever width the symbol and trailing widget leave.
QWidget* makeFieldRow(ui::SymbolLabel* symbol, QWidget* control, QWidget* parent, QWidget* trailing) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(16);
    symbol->setParent(row);
    symbol->setFixedWidth(20);
    layout->addWidget(symbol);
    control->setParent(row);
    layout->addWidget(control, 1);
    if (trailing) {
        trailing->setParent(row);
        layout->addWidget(trailing);
    }
    return row;
}

ui::TextButton* podTextButton(const QString& text, const QColor& color, int pixelSize, QWidget* parent,
                              bool pointingHand) {
    auto* button = new ui::TextButton(text, ui::Fonts::font(pixelSize, QFont::DemiBold), color, pointingHand, parent);
    button->setWholePixelSize(true);
    return button;
}

// A transparent Base lets the row behind the field show through. Turning off WA_MacShowFocusRect
// removes the macOS focus ring that the frameless look would otherwise still draw.
void styleField(QLineEdit* field, const QString& placeholder) {
    field->setPlaceholderText(placeholder);
    field->setFrame(false);
    field->setFont(ui::Fonts::font(13));
    QPalette pal = field->palette();
    pal.setColor(QPalette::Text, themeColor(Theme::textPrimary()));
    pal.setColor(QPalette::Base, Qt::transparent);
    // Selection is drawn in the theme purple at 45 % opacity.
    pal.setColor(QPalette::Highlight, ui::withOpacity(themeColor(Theme::purple()), 0.45));
    pal.setColor(QPalette::PlaceholderText, themeColor(Theme::textTertiary()));
    field->setPalette(pal);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
}

}  // namespace quillmoor::printondemand
