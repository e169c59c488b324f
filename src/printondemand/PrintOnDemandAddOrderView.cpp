/*
 * Builds and runs the modal "New Order" sheet: an image card, the item-type picker, order and
 * shipping fields, notes, a validation banner and the save and close buttons, all stacked in a
 * scroll area. Every field edit, type change or image change calls refresh, which rereads the
 * whole form through values() and recolours fields, banner, image card and buttons from that one
 * snapshot. Field errors only show after saveOrder has set m_showValidationError. A valid save
 * runs the runSave coroutine: it creates the order through the view model, then sends the delivery
 * date as a details update, then accepts the sheet.
 */
#include "printondemand/PrintOnDemandAddOrderView.h"

#include "api/ServiceConfig.h"
#include "ui/Labels.h"
#include "platform/Calendar.h"
#include "platform/Log.h"
#include "printondemand/AddCard.h"
#include "printondemand/GrowingNotes.h"
#include "printondemand/ItemTypePickerSection.h"
#include "printondemand/PodButton.h"
#include "printondemand/PodStyle.h"
#include "records/Theme.h"
#include "records/WireText.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/Fonts.h"
#include "ui/AnimatedValue.h"
#include "ui/FrameClock.h"
#include "ui/Palette.h"
#include "ui/PictureChooser.h"
#include "ui/Presence.h"
#include "ui/Reveal.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/TintedBox.h"
#include "ui/SheetFit.h"
#include "ui/WrappedText.h"
#include "viewmodels/PrintondemandViewModel.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDateEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quillmoor::printondemand {

namespace {

// The cards sit 16 points from the form's edges; they keep their own hover room inside that.
constexpr int kCardPadding = 16 - ui::SectionCard::kHoverRoom;

// The accent of the image card: its placeholder outline, its symbol, the choose button and the
// card's own colour.
QColor violet() { return themeColor(Color::fromHex(u"#A78BFA")); }

// The paste button of a field: "doc.on.clipboard", or "checkmark" while it flashes; the flash eases
// in and out over 0.2 s. It is part of its field, not a stop of its own: Tab goes from field to
// field, and the keyboard pastes with Ctrl+V in the field.
class PasteButton final : public QAbstractButton {
public:
    // Fixed 26×22 and kept out of the Tab order, so focus moves only from field to field; the
    // flash value drives a repaint on every change.
    explicit PasteButton(QWidget* parent) : QAbstractButton(parent), m_flash(new ui::AnimatedValue(0.0, this)) {
        setFixedSize(26, 22);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QStringLiteral("Paste"));
        ui::setPointingHandCursor(this);
        connect(m_flash, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    }
    // Eases to 1 (flash on) or 0 (flash off) over 0.2 s; the field turns it off again after 650
    // ms.
    void setFlash(bool flash) { m_flash->animateTo(flash ? 1.0 : 0.0, 0.2); }
    // The animated value is clamped, so an easing curve that overshoots never pushes the colour
    // mixes below 0 or past 1.
    double flashAmount() const { return std::clamp(m_flash->value(), 0.0, 1.0); }

protected:
    // Every colour mixes from its rest look toward purple by the flash amount f: at f = 0.5 the
    // fill is halfway between the surface and 12 % purple.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double f = flashAmount();
        const QColor purple = themeColor(Theme::purple());
        // Inset by half a pixel so the 1-pixel outline falls on whole pixels instead of being
        // split across two.
        const QPainterPath path = ui::roundedRectPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5);
        p.fillPath(path, ui::mixColor(themeColor(Theme::surface()), ui::withOpacity(purple, 0.12), f));
        p.setPen(QPen(ui::mixColor(themeColor(Theme::hairline()), ui::withOpacity(purple, 0.4), f), 1));
        p.drawPath(path);
        const QColor symbol = ui::mixColor(themeColor(Theme::textTertiary()), purple, f);
        // The two symbols cross-fade.
        for (const auto& [name, opacity] : {std::pair{u"doc.on.clipboard", 1.0 - f}, std::pair{u"checkmark", f}}) {
            // At f = 0 only the clipboard symbol is drawn and at f = 1 only the checkmark; a
            // symbol at zero opacity is skipped.
            if (opacity <= 0.0)
                continue;
            p.setOpacity(opacity);
            ui::Symbols::paint(p, rect(), name, symbol, 11);
        }
    }

private:
    ui::AnimatedValue* m_flash;
};

// The image card's picture: the preview (aspect fill, 180 high) or the dashed placeholder (120 high).
class ImageArea final : public QWidget {
public:
    // Expanding width but fixed height; setImage sets the height itself.
    explicit ImageArea(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }
    // A null image switches the area back to the 120-high placeholder; any other image gives the
    // 180-high preview.
    void setImage(const QImage& image) {
        m_image = image;
        setFixedHeight(image.isNull() ? 120 : 180);
        update();
    }
    // Only the placeholder shows the error look; with an image loaded the flag is stored but not
    // painted.
    void setError(bool error) {
        m_error = error;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QRectF r = rect();
        // Aspect fill: the image is scaled to cover the whole area and centred, and the rounded
        // clip cuts off what spills over. For example, 400×200 in a 300×180 area scales to 360×180
        // and is drawn from x = −30.
        if (!m_image.isNull()) {
            p.setClipPath(ui::roundedRectPath(r, 10));
            const QSizeF filled = QSizeF(m_image.size()).scaled(r.size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(r.center().x() - filled.width() / 2, r.center().y() - filled.height() / 2, filled.width(),
                               filled.height()),
                        m_image);
            return;
        }
        const QColor red = themeColor(Theme::red());
        // The outline is thicker in error. Qt measures dash patterns in pen widths, so dividing by
        // the width keeps dashes at 6 pixels and gaps at 4: with a 1.5 width the pattern is 4 and
        // about 2.67 units.
        const double line = m_error ? 2.0 : 1.5;
        QLinearGradient gradient(r.topLeft(), r.bottomRight());
        gradient.setColorAt(0, m_error ? ui::withOpacity(red, 0.8) : ui::withOpacity(violet(), 0.5));
        gradient.setColorAt(1, m_error ? ui::withOpacity(red, 0.4) : ui::withOpacity(themeColor(Theme::purple()), 0.3));
        QPen pen(QBrush(gradient), line, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setDashPattern({6 / line, 4 / line});
        p.setPen(pen);
        // Inset by half the line width so the whole stroke stays inside the widget.
        p.drawPath(ui::roundedRectPath(r.adjusted(line / 2, line / 2, -line / 2, -line / 2), 10));
        const double side = ui::Symbols::glyphPixelSize(28);
        const QFont font = ui::Fonts::font(12);
        const double textHeight = QFontMetrics(font).height();
        // The symbol, a 4-pixel gap and one line of text are centred as one block, so top is the
        // centre less half of their total height.
        const double top = r.center().y() - (side + 4 + textHeight) / 2;
        ui::Symbols::paint(p, QRectF(r.left(), top, r.width(), side),
                           m_error ? u"exclamationmark.circle" : u"photo.badge.plus",
                           m_error ? ui::withOpacity(red, 0.8) : ui::withOpacity(violet(), 0.7), 28);
        p.setFont(font);
        p.setPen(m_error ? red : themeColor(Theme::textTertiary()));
        p.drawText(QRectF(r.left(), top + side + 4, r.width(), textHeight), Qt::AlignCenter,
                   m_error ? QStringLiteral("Image is required") : QStringLiteral("Tap to add an image"));
    }

private:
    QImage m_image;
    bool m_error = false;
};

// The background of the validation banner: a faint red fill with a red outline, corner radius 10.
// Its rows are added by the sheet.
class RoundedBanner final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor red = themeColor(Theme::red());
        const QPainterPath path = ui::roundedRectPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10);
        p.fillPath(path, ui::withOpacity(red, 0.08));
        p.setPen(QPen(ui::withOpacity(red, 0.3), 1));
        p.drawPath(path);
    }
};

// The image card's "Choose Image" / "Replace Image" button: light violet normally, light red with
// a red outline and text while the image is missing after a save attempt.
PodButton::Style chooseStyle(bool error) {
    const QColor red = themeColor(Theme::red());
    PodButton::Style s;
    s.fillFrom = error ? ui::withOpacity(red, 0.08) : ui::withOpacity(violet(), 0.1);
    s.stroke = error ? ui::withOpacity(red, 0.4) : ui::withOpacity(violet(), 0.25);
    s.foreground = error ? red : violet();
    s.cornerRadius = 10;
    s.verticalPadding = 10;
    s.iconSize = 13;
    s.textSize = 13;
    return s;
}

// Without a valid form the button has a grey gradient and a transparent shadow. Only the look
// changes; clicks still reach saveOrder, which then shows the errors.
PodButton::Style saveStyle(bool valid) {
    const QColor purple = themeColor(Theme::purple());
    const QColor tertiary = themeColor(Theme::textTertiary());
    PodButton::Style s;
    s.fillFrom = valid ? purple : ui::withOpacity(tertiary, 0.35);
    s.fillTo = valid ? ui::withOpacity(purple, 0.7) : ui::withOpacity(tertiary, 0.25);
    s.shadow = valid ? ui::withOpacity(purple, 0.3) : QColor(Qt::transparent);
    s.iconSize = 15;
    s.textSize = 15;
    s.textWeight = QFont::Bold;
    return s;
}

// Judges by the local file's suffix only, compared in lower case (so "PNG" counts as "png");
// remote URLs are refused, and the bytes are not looked at here.
bool isImageFile(const QUrl& url) {
    if (!url.isLocalFile())
        return false;
    const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
    static const QStringList kinds{"png", "jpg", "jpeg", "gif", "bmp", "webp", "tif", "tiff", "heic", "svg", "ico"};
    return kinds.contains(suffix);
}

}  // namespace

// ---- AddField

AddField::AddField(const QString& icon, const QColor& color, const QString& placeholder, bool isRequired,
                   bool allowsPaste, QWidget* parent)
    : QWidget(parent), m_color(color), m_focusLook(new ui::AnimatedValue(0.0, this)),
      m_errorLook(new ui::AnimatedValue(0.0, this)), m_markLook(new ui::AnimatedValue(0.0, this)) {
    // All three animated values repaint through applyLook, so the icon and the required mark
    // follow each animation frame.
    for (ui::AnimatedValue* look : {m_focusLook, m_errorLook, m_markLook})
        connect(look, &ui::AnimatedValue::valueChanged, this, &AddField::applyLook);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(16);
    m_icon = new ui::SymbolLabel(icon, 13, themeColor(Theme::textTertiary()), this);
    m_icon->setFixedWidth(20);
    row->addWidget(m_icon);
    m_field = new QLineEdit(this);
    styleField(m_field, placeholder);
    // The filter only watches focus changes to start the focus animation; it never consumes
    // events.
    m_field->installEventFilter(this);
    row->addWidget(m_field, 1);
    // The "*" starts white; applyLook sets its real colour before the field is first shown.
    if (isRequired) {
        m_required = makeLabel(QStringLiteral("*"), ui::Fonts::font(11, QFont::Bold), Qt::white, this);
        row->addWidget(m_required);
    }
    if (allowsPaste) {
        auto* paste = new PasteButton(this);
        m_paste = paste;
        row->addWidget(paste);
        // The paste button is a child of this field: clicking it fills this field only.
        connect(paste, &QAbstractButton::clicked, this, &AddField::pasteFromClipboard);
    }
    // Applies the starting look at once, so a field that opens with focus or an error does not
    // start in the wrong colour.
    updateLook();
}

QString AddField::text() const { return m_field->text(); }

void AddField::setShowError(bool show) {
    // Only a real change restarts the animations.
    if (m_showError == show)
        return;
    m_showError = show;
    updateLook();
}

void AddField::pasteFromClipboard() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // No clipboard data, or data without text, leaves the field untouched and shows no flash.
    if (!data || !data->hasText())
        return;
    // The whole value is replaced by the text exactly as copied (a single-line field keeps its
    // line breaks out: QLineEdit shows them as spaces; the stored text is what was copied).
    m_field->setText(data->text());
    // The checkmark shows for 650 ms, then eases back to the clipboard symbol.
    setFlash(true);
    ui::FrameClock::shared().after(650, this, [this] { setFlash(false); });
}

void AddField::setFlash(bool flash) {
    m_flash = flash;
    // The flag is stored on every call; a button, when the field has one, shows the change with
    // its own animation.
    if (auto* paste = static_cast<PasteButton*>(m_paste))
        paste->setFlash(flash);
}

bool AddField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        updateLook();
    // Falls back to the base filter so the line edit still gets every event, focus included.
    return QWidget::eventFilter(watched, event);
}

double AddField::focusAmount() const { return std::clamp(m_focusLook->value(), 0.0, 1.0); }
double AddField::errorAmount() const { return std::clamp(m_errorLook->value(), 0.0, 1.0); }
// The flash is read from the button's animation, so it reflects the eased value rather than
// m_flash.
double AddField::flashAmount() const { return m_paste ? static_cast<PasteButton*>(m_paste)->flashAmount() : 0.0; }

void AddField::updateLook() {
    // Focus and error colour the icon over 0.15 s; the required mark follows the error over 0.2 s.
    const double focus = m_field->hasFocus() ? 1.0 : 0.0;
    const double error = m_showError ? 1.0 : 0.0;
    // Animations are only restarted when their goal changes; calling updateLook again
    // mid-animation leaves them running.
    if (m_focusLook->target() != focus)
        m_focusLook->animateTo(focus, 0.15);
    if (m_errorLook->target() != error)
        m_errorLook->animateTo(error, 0.15);
    if (m_markLook->target() != error)
        m_markLook->animateTo(error, 0.2);
    // Paints the current eased values right away, before the next animation frame.
    applyLook();
}

void AddField::applyLook() {
    const QColor red = themeColor(Theme::red());
    // The icon goes from tertiary text toward the field's accent by focus, then from that toward
    // red by error; focused with error at 0.5, it sits halfway between the accent and red.
    const QColor rest = ui::mixColor(themeColor(Theme::textTertiary()), m_color, focusAmount());
    m_icon->setColor(ui::mixColor(rest, red, errorAmount()));
    if (m_required) {
        QPalette pal = m_required->palette();
        // The mark is faint grey (40 % tertiary) at rest and red in error, following the slower
        // 0.2 s animation.
        pal.setColor(QPalette::WindowText, ui::mixColor(ui::withOpacity(themeColor(Theme::textTertiary()), 0.4), red,
                                                        std::clamp(m_markLook->value(), 0.0, 1.0)));
        m_required->setPalette(pal);
    }
    update();
}

void AddField::paintEvent(QPaintEvent*) {
    const double focus = focusAmount();
    // A focused field gets a 4 % wash of its accent behind it, fading with the focus animation;
    // nothing is painted at rest.
    if (focus > 0.0)
        QPainter(this).fillRect(rect(), ui::withOpacity(m_color, 0.04 * focus));
}

// ---- ErrorBullet

ErrorBullet::ErrorBullet(const QString& text, QWidget* parent) : QWidget(parent) {
    // A row of the validation banner: an indented red dot and a wrapping red line of text.
    const QColor red = themeColor(Theme::red());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 0, 0);
    row->setSpacing(6);
    auto* dot = new QLabel(this);
    dot->setFixedSize(4, 4);
    // A 4×4 box with a 2-pixel radius draws as a round dot.
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(red.name()));
    row->addWidget(dot, 0, Qt::AlignVCenter);
    m_text = makeLabel(text, ui::Fonts::font(11), red, this);
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
}

QString ErrorBullet::text() const { return m_text->text(); }

// ---- the sheet

PrintOnDemandAddOrderView::PrintOnDemandAddOrderView(PrintondemandViewModel& vm, QWidget* parent)
    : QDialog(parent), m_vm(vm) {
    // Window-modal, so only the parent window is blocked while the sheet is open.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("New Order"));
    setMinimumSize(440, 720);
    // Asks for 520×760; the 440×720 minimum still holds.
    ui::fitToScreen(this, QSize(520, 760));
    setAcceptDrops(true);

    // The frame fills the dialog and returns the scroll area into which the whole form goes.
    m_scroll = buildSheetFrame(this, 16, 28, 11);
    auto* formHost = new QWidget;
    auto* form = new QVBoxLayout(formHost);
    form->setContentsMargins(0, 16, 0, 0);
    form->setSpacing(16);
    m_scroll->setWidget(formHost);
    formHost->setAutoFillBackground(false);  // setWidget turns it on

    QLabel* title = makeLabel(QStringLiteral("New Order"), ui::Fonts::font(18, QFont::Bold), themeColor(Theme::textPrimary()), formHost);
    form->addWidget(padded(title, formHost, 16, 0, 16, 0));
    // The padded host goes into the reveal list, so its offset and fade do not fight the title's
    // own layout.
    m_revealed.append(title->parentWidget());

    // Order Image.
    m_imageCard = new AddCard(QStringLiteral("Order Image"), QStringLiteral("photo"), violet(), buildImagePicker());
    // Each card sits in a host padded by kCardPadding (16 − 2 = 14), so with its 2-pixel hover
    // room the card's surface lines up 16 points from the edges like the title and buttons.
    form->addWidget(padded(m_imageCard, formHost, kCardPadding, 0, kCardPadding, 0));

    // Item Type.
    m_itemTypes = new ItemTypePickerSection(16);
    auto* typeCard = new AddCard(QStringLiteral("Item Type"), QStringLiteral("tag"), themeColor(Color::fromHex(u"#34D399")), m_itemTypes);
    form->addWidget(padded(typeCard, formHost, kCardPadding, 0, kCardPadding, 0));

    // Order Details.
    const QColor purple = themeColor(Theme::purple());
    auto* details = new QWidget;
    auto* detailsColumn = new QVBoxLayout(details);
    detailsColumn->setContentsMargins(0, 0, 0, 0);
    detailsColumn->setSpacing(0);
    // Order ID and Email get paste buttons; all five detail fields are marked required and are
    // checked in refresh.
    m_orderID = new AddField(QStringLiteral("number"), purple, QStringLiteral("Order ID"), true, true, details);
    m_userName = new AddField(QStringLiteral("person"), purple, QStringLiteral("Customer Name"), true, false, details);
    m_email = new AddField(QStringLiteral("envelope"), purple, QStringLiteral("Email Address"), true, true, details);
    m_price = new AddField(QStringLiteral("sterlingsign.circle"), purple, QStringLiteral("Price (e.g. 29.99)"), true, false, details);
    m_shipping = new AddField(QStringLiteral("shippingbox"), purple, QStringLiteral("Shipping Charge (e.g. 5.99)"), true, false, details);
    const QList<AddField*> detailFields{m_orderID, m_userName, m_email, m_price, m_shipping};
    for (AddField* f : detailFields) {
        // Dividers go between fields only, not above the first one.
        if (f != m_orderID)
            detailsColumn->addWidget(new AddDivider(details));
        detailsColumn->addWidget(f);
    }
    auto* detailsCard = new AddCard(QStringLiteral("Order Details"), QStringLiteral("shippingbox"), purple, details);
    form->addWidget(padded(detailsCard, formHost, kCardPadding, 0, kCardPadding, 0));

    // Shipping Info.
    const QColor pink = themeColor(Theme::pink());
    auto* shipping = new QWidget;
    auto* shippingColumn = new QVBoxLayout(shipping);
    shippingColumn->setContentsMargins(0, 0, 0, 0);
    shippingColumn->setSpacing(0);
    // Courier and tracking are optional; together they decide whether the tracking note shows.
    m_courier = new AddField(QStringLiteral("truck.box"), pink, QStringLiteral("Courier Name (e.g. FedEx, DHL)"), false, true, shipping);
    m_tracking = new AddField(QStringLiteral("barcode.viewfinder"), pink, QStringLiteral("Tracking Number"), false, true, shipping);
    shippingColumn->addWidget(m_courier);
    shippingColumn->addWidget(new AddDivider(shipping));
    shippingColumn->addWidget(m_tracking);
    shippingColumn->addWidget(new AddDivider(shipping));
    auto* deliveryControls = new QWidget;
    auto* deliveryRow = new QHBoxLayout(deliveryControls);
    deliveryRow->setContentsMargins(0, 0, 0, 0);
    deliveryRow->addWidget(makeLabel(QStringLiteral("Est. Delivery"), ui::Fonts::font(13, QFont::Medium),
                                     themeColor(Theme::textSecondary()), deliveryControls));
    deliveryRow->addStretch(1);
    m_delivery = new QDateEdit(deliveryControls);
    m_delivery->setCalendarPopup(true);
    m_delivery->setDisplayFormat(QStringLiteral("MMM d, yyyy"));
    m_delivery->setFont(ui::Fonts::font(13));
    m_delivery->setMinimumDate(QDate(100, 1, 1));
    const QDateTime now = QDateTime::currentDateTime();
    // A week from now by default; if the calendar cannot add the days, the default is now.
    const QDateTime inAWeek = Calendar::current().adding(Calendar::Unit::day, 7, now).value_or(now);
    m_delivery->setDateTime(inAWeek);
    deliveryRow->addWidget(m_delivery);
    shippingColumn->addWidget(makeFieldRow(new ui::SymbolLabel(u"calendar", 13, violet()), deliveryControls, shipping));
    m_note = new ui::TintedBox(ui::withOpacity(pink, 0.08), Qt::transparent, 0, shipping);
    auto* noteRow = new QHBoxLayout(m_note);
    noteRow->setContentsMargins(16, 8, 16, 8);
    noteRow->setSpacing(8);
    noteRow->addWidget(new ui::SymbolLabel(u"info.circle.fill", 11, pink, m_note));
    noteRow->addWidget(makeLabel(QStringLiteral("Status will be set to \"Tracking ID Added\" automatically."),
                                 ui::Fonts::font(11), pink, m_note), 1);
    // Hidden at first; the Presence animates it in and out from refresh.
    m_note->hide();
    shippingColumn->addWidget(m_note);
    // The note comes in from the top edge while fading in, and leaves the same way.
    m_notePresence = new ui::Presence(m_note, {true, 1.0, 0.2, ui::easeInOut()});
    auto* shippingCard = new AddCard(QStringLiteral("Shipping Info"), QStringLiteral("truck.box"), pink, shipping);
    form->addWidget(padded(shippingCard, formHost, kCardPadding, 0, kCardPadding, 0));

    // Notes.
    auto* notesBody = new QWidget;
    auto* notesRow = new QHBoxLayout(notesBody);
    notesRow->setContentsMargins(16, 10, 16, 10);
    notesRow->setSpacing(16);
    auto* notesSymbol = new ui::SymbolLabel(u"text.alignleft", 13, themeColor(Theme::textTertiary()), notesBody);
    notesSymbol->setFixedWidth(20);
    notesSymbol->setContentsMargins(0, 2, 0, 0);
    notesRow->addWidget(notesSymbol, 0, Qt::AlignTop);
    m_notes = new GrowingNotes(QStringLiteral("Add any notes… (optional)"), 3, 6, notesBody);
    notesRow->addWidget(m_notes, 1);
    auto* notesCard = new AddCard(QStringLiteral("Notes"), QStringLiteral("note.text"), themeColor(Theme::textTertiary()), notesBody);
    form->addWidget(padded(notesCard, formHost, kCardPadding, 0, kCardPadding, 0));

    // Validation banner.
    m_banner = new RoundedBanner;
    auto* bannerColumn = new QVBoxLayout(m_banner);
    bannerColumn->setContentsMargins(16, 10, 16, 10);
    bannerColumn->setSpacing(4);
    auto* bannerHeader = new QHBoxLayout;
    bannerHeader->setSpacing(8);
    bannerHeader->addWidget(new ui::SymbolLabel(u"exclamationmark.circle.fill", 13, themeColor(Theme::red()), m_banner));
    bannerHeader->addWidget(makeLabel(QStringLiteral("Please fix the following before saving:"),
                                      ui::Fonts::font(12, QFont::DemiBold), themeColor(Theme::red()), m_banner), 1);
    bannerColumn->addLayout(bannerHeader);
    m_bannerLines = new QVBoxLayout;
    m_bannerLines->setSpacing(4);
    bannerColumn->addLayout(m_bannerLines);
    form->addWidget(padded(m_banner, formHost, 16, 0, 16, 0));
    // Hiding and showing act on the padded host, so the banner's margins go away with it and leave
    // no gap in the form.
    m_banner->parentWidget()->hide();
    m_bannerPresence = new ui::Presence(m_banner->parentWidget(), {true, 1.0, 0.2, ui::easeInOut()});

    // This save's error (it may quote the service: it breaks inside a word rather than widen the sheet).
    m_saveErrorLabel = new ui::WrappedText(QString(), ui::Fonts::font(12), themeColor(Theme::red()), 0,
                                           Qt::AlignLeft | Qt::AlignVCenter, formHost);
    m_saveErrorLabel->setSelectable(true);
    form->addWidget(padded(m_saveErrorLabel, formHost, 16, 0, 16, 0));
    // Hidden until a save fails with a message from the view model.
    m_saveErrorLabel->parentWidget()->hide();

    // Starts in its invalid look; the refresh at the end of the constructor sets the real one.
    m_save = new PodButton(QStringLiteral("checkmark.circle.fill"), QStringLiteral("Save Order"), saveStyle(false));
    form->addWidget(padded(m_save, formHost, 16, 0, 16, 0));
    PodButton::Style closeStyle;
    closeStyle.fillFrom = themeColor(Theme::surface());
    closeStyle.stroke = themeColor(Theme::hairline());
    closeStyle.foreground = themeColor(Theme::textSecondary());
    closeStyle.verticalPadding = 12;
    closeStyle.iconSize = 14;
    closeStyle.textSize = 14;
    m_close = new PodButton(QStringLiteral("xmark.circle.fill"), QStringLiteral("Close"), closeStyle);
    // The 48-point bottom margin leaves room below the last button when scrolled to the end.
    form->addWidget(padded(m_close, formHost, 16, 0, 16, 48));
    form->addStretch(1);

    // The eight hosts in reveal order: title, five cards, save and close, matching the eight delay
    // and offset entries in showEvent.
    m_revealed << m_imageCard->parentWidget() << typeCard->parentWidget() << detailsCard->parentWidget()
               << shippingCard->parentWidget() << notesCard->parentWidget() << m_save->parentWidget()
               << m_close->parentWidget();

    connect(m_save, &QAbstractButton::clicked, this, &PrintOnDemandAddOrderView::saveOrder);
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    // Every text edit rechecks the whole form; the notes are not connected, so typing in them does
    // not refresh.
    for (AddField* f : {m_orderID, m_userName, m_email, m_price, m_shipping, m_courier, m_tracking})
        connect(f->field(), &QLineEdit::textChanged, this, &PrintOnDemandAddOrderView::refresh);
    connect(m_itemTypes, &ItemTypePickerSection::selectionChanged, this, &PrintOnDemandAddOrderView::refresh);
    connect(m_itemTypes, &ItemTypePickerSection::customTextChanged, this, &PrintOnDemandAddOrderView::refresh);
    // A load started elsewhere in the view model also shows the save button as busy.
    connect(&m_vm, &PrintondemandViewModel::isLoadingChanged, this, &PrintOnDemandAddOrderView::updateSaveButton);
    // Applies the starting state once, before the sheet is shown.
    refresh();
    // The sheet opens ready for typing, in its first field.
    m_orderID->field()->setFocus(Qt::OtherFocusReason);
}

PrintOnDemandAddOrderView::~PrintOnDemandAddOrderView() = default;

QFileDialog* PrintOnDemandAddOrderView::fileDialog() const { return m_fileDialog.data(); }

// The image card's body: the image area with a remove button floating on it, and the choose button
// below.
QWidget* PrintOnDemandAddOrderView::buildImagePicker() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    auto* area = new ImageArea(body);
    area->setImage(QImage());
    m_imagePreview = area;
    // A child of the area, not of a layout; refresh moves it to the area's top-right corner.
    m_remove = new ui::SymbolButton(QStringLiteral("xmark.circle.fill"), 22, Qt::white, QSize(30, 30), area);
    m_remove->setAccessibleName(QStringLiteral("Remove image"));
    m_remove->hide();
    connect(m_remove, &QAbstractButton::clicked, this, &PrintOnDemandAddOrderView::removeImage);
    column->addWidget(area);
    m_choose = new PodButton(QStringLiteral("photo.on.rectangle.angled"), QStringLiteral("Choose Image"), chooseStyle(false), body);
    column->addWidget(m_choose);
    connect(m_choose, &QAbstractButton::clicked, this, &PrintOnDemandAddOrderView::chooseImage);
    // Right-clicking the area offers Paste Image, which runs the same clipboard path as Ctrl+V.
    area->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* pasteAction = new QAction(QStringLiteral("Paste Image"), area);
    connect(pasteAction, &QAction::triggered, this, [this] { pasteImage(); });
    area->addAction(pasteAction);
    area->setToolTip(QStringLiteral("Choose an image, drop an image file here, or paste one (Ctrl+V)"));
    return body;
}

// A snapshot of the form as typed, untrimmed; trimming happens in runSave.
AddOrderValues PrintOnDemandAddOrderView::values() const {
    AddOrderValues v;
    v.orderID = m_orderID->text();
    v.userName = m_userName->text();
    v.email = m_email->text();
    v.price = m_price->text();
    v.shippingCharge = m_shipping->text();
    v.trackingNumber = m_tracking->text();
    v.courierName = m_courier->text();
    v.notes = m_notes->toPlainText();
    v.itemType = m_itemTypes->selected();
    v.customItemType = m_itemTypes->customText();
    // Whether an image is attached depends on the upload bytes, not on the preview picture.
    v.hasImage = m_imageData.has_value();
    return v;
}

// Empty while the banner is hidden, even if bullets from an earlier attempt remain inside it.
QStringList PrintOnDemandAddOrderView::bannerLines() const {
    QStringList lines;
    if (!m_bannerPresence->isShown())
        return lines;
    for (ErrorBullet* bullet : m_banner->findChildren<ErrorBullet*>())
        lines << bullet->text();
    return lines;
}

// Rebuilds every derived look from one snapshot of the values, so it is safe to call after any
// change and in any order.
void PrintOnDemandAddOrderView::refresh() {
    const AddOrderValues v = values();
    // Before the first save attempt every error flag below is false, so a blank form shows no red.
    const bool show = m_showValidationError;
    m_orderID->setShowError(show && v.orderIDError());
    m_userName->setShowError(show && v.userNameError());
    m_email->setShowError(show && v.emailError());
    m_price->setShowError(show && v.priceError());
    m_shipping->setShowError(show && v.shippingError());
    m_itemTypes->setShowCustomError(show && v.customTypeError());
    // The image is required: after a failed save without one, the card's colour, required badge,
    // placeholder and choose button all turn red together.
    const bool imageError = show && !v.hasImage;
    m_imageCard->setColor(imageError ? themeColor(Theme::red()) : violet());
    m_imageCard->setShowRequiredBadge(imageError);
    auto* area = static_cast<ImageArea*>(m_imagePreview);
    area->setError(imageError);
    area->setImage(m_image);
    m_remove->setVisible(!m_image.isNull());
    // Keeps the remove button 8 pixels inside the area's top-right corner; it uses the area's
    // current width.
    m_remove->move(area->width() - m_remove->width() - 8, 8);
    m_choose->setStyle(chooseStyle(imageError));
    m_choose->setIcon(m_image.isNull() ? QStringLiteral("photo.on.rectangle.angled") : QStringLiteral("arrow.triangle.2.circlepath"));
    m_choose->setLabel(m_image.isNull() ? QStringLiteral("Choose Image") : QStringLiteral("Replace Image"));
    // The note about the status change shows only while there is tracking information.
    m_notePresence->setShown(hasTracking(v.trackingNumber, v.courierName));

    // The banner's lines follow the values once Save was pressed; a banner on its way out keeps the
    // lines it had.
    const bool bannerShown = show && !v.isValid();
    if (bannerShown) {
        // The old bullets are deleted with their layout items before the current errors are added,
        // so no line appears twice.
        while (QLayoutItem* item = m_bannerLines->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (const QString& line : v.errors())
            m_bannerLines->addWidget(new ErrorBullet(line, m_banner));
    }
    // When the form turns valid the banner animates out without its lines being cleared, so it
    // does not go blank while fading.
    m_bannerPresence->setShown(bannerShown);
    // An empty save error hides its label's host.
    m_saveErrorLabel->setText(m_saveError);
    m_saveErrorLabel->parentWidget()->setVisible(!m_saveError.isEmpty());
    updateSaveButton();
}

void PrintOnDemandAddOrderView::updateSaveButton() {
    // Busy while this sheet's save runs, or while the view model reports loading.
    const bool busy = m_busy || m_vm.isLoading();
    m_save->setStyle(saveStyle(values().isValid()));
    m_save->setBusy(busy);
    // The label and spinner follow the busy state; the style follows validity alone.
    m_save->setLabel(busy ? QStringLiteral("Saving…") : QStringLiteral("Save Order"));
}

void PrintOnDemandAddOrderView::saveOrder() {
    // A second click while a save is running is ignored.
    if (m_busy)
        return;
    const AddOrderValues v = values();
    if (!v.isValid()) {
        // From here on, refresh shows field errors and the banner, and keeps them up to date while
        // the user fixes them.
        m_showValidationError = true;
        refresh();
        return;
    }
    m_busy = true;
    m_saveError.clear();
    // Clears the view model's messages from earlier operations, so a failure read after
    // createOrder belongs to this save.
    m_vm.setErrorMessage(std::nullopt);
    m_vm.setSuccessMessage(std::nullopt);
    // Shows the busy button and hides any earlier save error before the request starts.
    refresh();
    QDateTime delivery = m_delivery->dateTime();
    // The coroutine is started and not awaited here; it takes copies of the values, image and
    // date, so later edits do not change what is sent.
    runSave(v, m_imageData, delivery);
}

QCoro::Task<> PrintOnDemandAddOrderView::runSave(AddOrderValues v, std::optional<QByteArray> image,
                                                 QDateTime estimatedDelivery) {
    // Both pointers are checked after each wait, because the sheet or the view model may be
    // destroyed while a request runs.
    QPointer<PrintOnDemandAddOrderView> self(this);
    QPointer<PrintondemandViewModel> vm(&m_vm);
    const QString orderID = wire::trimBlanks(v.orderID);
    const QString userName = wire::trimBlanks(v.userName);
    const QString email = wire::trimBlanks(v.email);
    const QString itemType = resolvedItemType(v.itemType, v.customItemType);
    const bool created = co_await vm->createOrder(orderID, userName, email, itemType, v.notes, wire::trimBlanks(v.price),
                                                  wire::trimBlanks(v.shippingCharge), wire::trimBlanks(v.trackingNumber),
                                                  wire::trimBlanks(v.courierName), image);
    // Without the view model there is nothing to read or update, so the coroutine ends.
    if (!vm)
        co_return;
    if (!created) {
        if (!self)
            co_return;
        // A failed create leaves the sheet open, editable and out of the busy state, with the view
        // model's message under the form.
        m_busy = false;
        m_saveError = vm->errorMessage().value_or(QString());
        refresh();
        co_return;
    }
    // The create body has no delivery date: it follows with the details update. Its failure shows
    // in the list's banner; the order stays created.
    const std::optional<QString> reloadError = vm->errorMessage();
    const std::optional<QString> createdMessage = vm->successMessage();
    PrintondemandOrder order;
    order.orderID = orderID;
    // Looks for the created order in the view model's list by ID; if it is missing, the update
    // gets a record that holds only the ID.
    for (const PrintondemandOrder& o : vm->orders())
        if (o.orderID == orderID) {
            order = o;
            break;
        }
    co_await vm->updateOrderDetails(order, userName, email, itemType, v.notes, v.price, v.shippingCharge, estimatedDelivery);
    // If the update succeeded and creating left no error, the creation success message is put
    // back; if creating left an error that the update did not replace, that error is put back.
    if (vm && !vm->errorMessage() && !reloadError)
        vm->setSuccessMessage(createdMessage);
    else if (vm && reloadError && !vm->errorMessage())
        vm->setErrorMessage(reloadError);
    if (!self)
        co_return;
    m_busy = false;
    m_savedOrderID = orderID;
    // The sheet closes once the order is created, whatever the details update did; m_savedOrderID
    // holds the new order's ID.
    accept();
}

void PrintOnDemandAddOrderView::chooseImage() {
    // Only one file dialog at a time: a second click raises the open one.
    if (m_fileDialog) {
        m_fileDialog->raise();
        return;
    }
    QPointer<PrintOnDemandAddOrderView> self(this);
    // The callback may run after the sheet is gone, so it checks self before importing.
    m_fileDialog = ui::choosePicture(this, QStringLiteral("Choose Image"), [self](const QString& path) {
        if (self)
            self->importImageFile(path);
    });
}

bool PrintOnDemandAddOrderView::importImageFile(const QString& path) {
    const ui::ImageBounds bounds = ui::ImageBounds::from(ServiceConfig::shared());
    // A file outside the service's bounds is refused with a message and nothing changes.
    if (const auto refusal = ui::checkImageFile(path, bounds)) {
        ui::showImageRefusal(this, *refusal);
        return false;
    }
    // True means loading was started; the image is only stored when imageTaker gets a loaded
    // outcome.
    ui::loadImageFile(path, bounds, ui::UploadBytes::png, this, imageTaker());
    return true;
}

bool PrintOnDemandAddOrderView::importImageData(const QByteArray& bytes) {
    QBuffer probe;
    probe.setData(bytes);
    probe.open(QIODevice::ReadOnly);
    // Reads only the start of the data to see whether Qt knows the format; unknown data is refused
    // without a message.
    if (!QImageReader(&probe).canRead())  // the first bytes only
        return false;
    ui::loadImageBytes(bytes, ui::ImageBounds::from(ServiceConfig::shared()), ui::UploadBytes::png, this, imageTaker());
    return true;
}

// The shared end of every image path (file, dropped file, pasted data): a refusal shows its
// message, a loaded image replaces the bytes and the preview together, and refresh updates the
// card.
ui::ImageDone PrintOnDemandAddOrderView::imageTaker() {
    QPointer<PrintOnDemandAddOrderView> self(this);
    return [self](ui::ImageOutcome outcome) {
        if (!self)
            return;
        auto* loaded = std::get_if<ui::LoadedImage>(&outcome);
        if (!loaded) {
            ui::showImageRefusal(self, std::get<ui::ImageRefusal>(outcome));
            return;
        }
        self->m_imageData = std::move(loaded->bytes);
        self->m_image = std::move(loaded->picture);
        self->refresh();
    };
}

bool PrintOnDemandAddOrderView::pasteImage() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return false;
    // Image data on the clipboard comes first; file URLs are tried only if that is not accepted.
    if (ui::loadPastedImage(data, ui::ImageBounds::from(ServiceConfig::shared()), this, imageTaker()))
        return true;
    for (const QUrl& url : data->urls())
        if (isImageFile(url) && importImageFile(url.toLocalFile()))
            return true;
    return false;
}

// Clears both the preview and the upload bytes, so hasImage turns false and the card goes back to
// its placeholder.
void PrintOnDemandAddOrderView::removeImage() {
    m_image = QImage();
    m_imageData.reset();
    refresh();
}

void PrintOnDemandAddOrderView::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    // A drag is accepted if it carries image data or at least one local file with an image suffix.
    bool accept = data->hasImage();
    for (const QUrl& url : data->urls())
        accept = accept || isImageFile(url);
    if (accept)
        event->acceptProposedAction();
}

void PrintOnDemandAddOrderView::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    bool done = false;
    // Only the first image file that starts loading is used; later ones in the same drop are
    // ignored.
    for (const QUrl& url : data->urls())
        if (!done && isImageFile(url))
            done = importImageFile(url.toLocalFile());
    if (!done)
        done = ui::loadPastedImage(data, ui::ImageBounds::from(ServiceConfig::shared()), this, imageTaker());
    if (done)
        event->acceptProposedAction();
}

void PrintOnDemandAddOrderView::keyPressEvent(QKeyEvent* event) {
    // Ctrl+V outside the text fields pastes an image.
    if (event->matches(QKeySequence::Paste) && pasteImage())
        return;
    // The form has no keyboard shortcut: Escape does not throw away what was typed and picked
    // (the close button does, when asked to).
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event stops QDialog from rejecting the sheet on Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PrintOnDemandAddOrderView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The reveal runs on the first show only, not when the sheet is shown again.
    if (m_appeared)
        return;
    m_appeared = true;
    auto* reveal = new ui::Reveal(this);
    const double delays[] = {0.01, 0.03, 0.08, 0.11, 0.14, 0.2, 0.05, 0.05};
    const double offsets[] = {10, 14, 14, 14, 14, 14, 0, 0};
    // Each host starts at 0.05 s plus its delay (the title at 0.06 s, the image card at 0.08 s),
    // moving up from 10 or 14 points; the two buttons only fade, with no offset.
    for (int i = 0; i < m_revealed.size() && i < 8; ++i)
        reveal->add(m_revealed[i], {0.05 + delays[i], offsets[i], 1.0});
    reveal->start(ui::Spring{0.55, 0.8});
    // Runs refresh again on the next turn of the event loop, once the layout has given the widgets
    // their shown sizes, so the remove button is placed against the area's real width.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void PrintOnDemandAddOrderView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The theme background with a purple glow of radius 300 centred at the middle of the top edge.
    p.fillRect(rect(), themeColor(Theme::background()));
    QRadialGradient glow(QPointF(width() / 2.0, 0), 300);
    glow.setColorAt(0, ui::withOpacity(themeColor(Theme::purple()), 0.1));
    glow.setColorAt(1, Qt::transparent);
    p.fillRect(rect(), glow);
}

}  // namespace quillmoor::printondemand

#include "moc_PrintOnDemandAddOrderView.cpp"
