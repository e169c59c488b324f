/*
 * Builds the bodies of the order detail sheet: the product image with its load phases, and two
 * cards (order details and tracking). Each card stacks a display page over an edit page and
 * switches between them in setEditing. The cards only emit edit, cancel and save requests and read
 * or write drafts. The owner decides when to enter editing, fill drafts, set loading and push a
 * new order. File-local helpers build the shared pages, rows, dividers, header button and field
 * styling.
 */
#include "printondemand/DetailBodies.h"

#include "printondemand/PodWidgets.h"
#include "printondemand/PrintondemandLogic.h"
#include "records/Theme.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/Fonts.h"
#include "ui/RemoteImage.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quillmoor::printondemand {

namespace {

const QString kEmDash = QStringLiteral("\u2014");

// An empty value is shown as an em dash, so a display row never looks blank.
QString orDash(const QString& text) { return text.isEmpty() ? kEmDash : text; }

// The display and edit pages of a card: only the page shown takes room.
class ModeStack final : public QWidget {
public:
    // All pages sit in one zero-margin column; a layout gives hidden widgets no space, so only the
    // visible page takes room.
    explicit ModeStack(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
    }
    void addPage(QWidget* page) {
        m_layout->addWidget(page);
        m_pages.append(page);
    }
    void setCurrentIndex(int index) {
        // Shows only the page at index; an index outside the list hides every page.
        for (int i = 0; i < m_pages.size(); ++i)
            m_pages[i]->setVisible(i == index);
    }

private:
    QVBoxLayout* m_layout;
    QList<QWidget*> m_pages;
};

// The stack must be a ModeStack built in this file; the static_cast does no check.
void showPage(QWidget* stack, int page) { static_cast<ModeStack*>(stack)->setCurrentIndex(page); }

// A new page of the stack with its column.
QVBoxLayout* addPage(QWidget* stack, QWidget** page) {
    *page = new QWidget(stack);
    auto* column = new QVBoxLayout(*page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Pages are numbered in the order they are added: the display page comes first as 0 and the
    // edit page second as 1, which is what setEditing's showPage calls rely on.
    static_cast<ModeStack*>(stack)->addPage(*page);
    return column;
}

// A field row (symbol, single-line field) and the divider after it.
QLineEdit* addTextRow(QVBoxLayout* column, QWidget* page, QStringView icon, const QColor& color, const QString& placeholder) {
    // Created without a parent; makeFieldRow reparents it into the row.
    auto* field = new QLineEdit;
    styleField(field, placeholder);
    column->addWidget(makeFieldRow(new ui::SymbolLabel(icon, 13, color), field, page));
    column->addWidget(new DetailDivider(page));
    return field;
}

QWidget* headerRow(TextButton* button, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 0);
    // The stretch pushes the button to the right edge. The bottom margin is 0, so the first row
    // sits directly under it.
    layout->addStretch(1);
    layout->addWidget(button);
    return row;
}

void styleDateEdit(QDateEdit* edit) {
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("MMM d, yyyy"));
    edit->setFont(ui::Fonts::font(13));
    // Limits the picker to years 100 through 9999.
    edit->setMinimumDate(QDate(100, 1, 1));
    edit->setMaximumDate(QDate(9999, 12, 31));
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Highlight, ui::withOpacity(themeColor(Theme::purple()), 0.5));
    edit->setPalette(pal);
}

void styleNotes(QPlainTextEdit* notes, const QString& placeholder, int minLines, int maxLines) {
    notes->setPlaceholderText(placeholder);
    notes->setFrameShape(QFrame::NoFrame);
    notes->setFont(ui::Fonts::font(13));
    notes->setTabChangesFocus(true);
    QPalette pal = notes->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, themeColor(Theme::textPrimary()));
    pal.setColor(QPalette::PlaceholderText, themeColor(Theme::textTertiary()));
    pal.setColor(QPalette::Highlight, ui::withOpacity(themeColor(Theme::purple()), 0.45));
    notes->setPalette(pal);
    const int line = QFontMetrics(notes->font()).lineSpacing();
    // Height is bounded by lines of the current font plus 8. With a 16-pixel line spacing, 2 to 5
    // lines gives 40 to 88 pixels; beyond the maximum the text scrolls.
    notes->setMinimumHeight(minLines * line + 8);
    notes->setMaximumHeight(maxLines * line + 8);
    notes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// The save button's look; only the fill differs between callers, which is how updateValidity dims
// it.
PodButton::Style saveStyle(const QColor& fill) {
    PodButton::Style s;
    s.fillFrom = fill;
    s.cornerRadius = 10;
    s.verticalPadding = 10;
    s.iconSize = 13;
    s.textSize = 13;
    return s;
}

// The date picker keeps the time of day of the value it was given.
QDateTime withDate(const QDateTime& base, const QDate& date) {
    // An invalid base falls back to now. The base is converted to local time so that only its
    // local date is replaced and its local time of day stays. For example, a base at 14:30 and any
    // picked day give that day at 14:30.
    QDateTime result = base.isValid() ? base.toLocalTime() : QDateTime::currentDateTime();
    result.setDate(date);
    return result;
}

}  // namespace

// Puts the symbol, the control and the optional trailing widget into one row, reparenting each.
// The symbol is fixed at 20 wide so controls line up across rows, and the control takes all
// stretch.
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

// ---- ProductImageBody

ProductImageBody::ProductImageBody(std::optional<QString> imageURL, ui::RemoteImageLoader* loader, QWidget* parent)
    : QWidget(parent), m_imageURL(std::move(imageURL)), m_loader(loader ? loader : &ui::RemoteImageLoader::shared()) {
    // The spinner is shown only while loading (see setPhase). With no loader given, the shared
    // loader is used, and loading starts from the constructor.
    m_spinner = new ui::Spinner(this, 18, themeColor(Theme::textTertiary()));
    m_spinner->hide();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_displayURL = makeDisplayURL(m_imageURL);
    load();
}

void ProductImageBody::setImageURL(const std::optional<QString>& imageURL) {
    // The same URL again is ignored, so an image that is already shown is not reloaded.
    if (imageURL == m_imageURL)
        return;
    m_imageURL = imageURL;
    m_displayURL = makeDisplayURL(imageURL);
    // A new URL starts counting retries from 0 again.
    m_loadAttempt = 0;
    load();
}

void ProductImageBody::retry() {
    // Retrying is only possible from the failed phase; clicks in other phases do nothing.
    if (m_phase != Phase::failed)
        return;
    ++m_loadAttempt;
    load();
}

void ProductImageBody::setPhase(Phase phase) {
    m_phase = phase;
    m_spinner->setVisible(phase == Phase::loading);
    setCursor(phase == Phase::failed ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // updateGeometry is needed because heightForWidth depends on the phase and the loaded image.
    // Without it, the layout would keep the placeholder height after an image arrives.
    updateGeometry();
    update();
    Q_EMIT phaseChanged(phase);
}

void ProductImageBody::load() {
    // Each load takes a new generation number and the callback compares against it. A late result
    // for an earlier URL or attempt is dropped instead of replacing the newer one. The old image
    // is cleared before the new request.
    const int generation = ++m_generation;
    m_image = QImage();
    // No display URL means no request is made, and the placeholder shows "No image available".
    if (!m_displayURL) {
        setPhase(Phase::noImage);
        return;
    }
    setPhase(Phase::loading);
    m_loader->load(*m_displayURL, this, [this, generation](const QImage& image) {
        if (generation != m_generation)
            return;
        m_image = image;
        // A null image counts as a failed load, which enables tap-to-retry.
        setPhase(image.isNull() ? Phase::failed : Phase::loaded);
    });
}

QRectF ProductImageBody::contentRect() const { return QRectF(rect()).adjusted(16, 16, -16, -16); }

int ProductImageBody::heightForWidth(int width) const {
    // The 32 is the 16 inset on each side. For a 400 width and a 1000×500 image: w = 368, h = 184,
    // giving 216. A 500×1000 image would need 736 and is capped at 420, giving 452. Without a
    // loaded image the height is always 192. Note that max(1, …) keeps a zero-width image from
    // dividing by zero.
    if (m_phase == Phase::loaded && !m_image.isNull()) {
        const double w = width - 32;
        const double h = std::clamp(w * m_image.height() / std::max(1, m_image.width()), 160.0, 420.0);
        return int(h) + 32;
    }
    return 160 + 32;
}

// Reports the height this body would take at a 400 width.
QSize ProductImageBody::sizeHint() const { return {400, heightForWidth(400)}; }

void ProductImageBody::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRectF c = contentRect();
    // Re-centres the spinner in the content area on every resize, because it is a child widget and
    // not painted.
    m_spinner->move(int(c.center().x() - m_spinner->width() / 2.0), int(c.center().y() - m_spinner->height() / 2.0));
}

void ProductImageBody::mouseReleaseEvent(QMouseEvent* event) {
    // Retries on a left-button release inside the body, only when failed. The base handler still
    // runs after.
    if (event->button() == Qt::LeftButton && m_phase == Phase::failed && rect().contains(event->position().toPoint()))
        retry();
    QWidget::mouseReleaseEvent(event);
}

void ProductImageBody::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF c = contentRect();
    if (m_phase == Phase::loaded) {
        // Scaled to fit the content area with its aspect ratio kept, centred, and clipped to
        // 10-radius corners.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(c.size(), Qt::KeepAspectRatio);
        const QRectF target(c.center().x() - fitted.width() / 2, c.center().y() - fitted.height() / 2, fitted.width(),
                            fitted.height());
        p.setClipPath(ui::roundedRectPath(target, 10));
        p.drawImage(target, m_image);
        return;
    }
    // The placeholder tile: 140 high, centred in the body.
    const QRectF tile(c.left(), c.center().y() - 70, c.width(), 140);
    p.fillPath(ui::roundedRectPath(tile, 10), ui::withOpacity(themeColor(Theme::background()), 0.5));
    // While loading, only the tile is painted, and the spinner child sits on top of it.
    if (m_phase == Phase::loading)
        return;
    const bool retry = m_phase == Phase::failed;
    const QColor tertiary = themeColor(Theme::textTertiary());
    const double side = ui::Symbols::glyphPixelSize(28);
    const QFont font = ui::Fonts::font(12);
    const double textHeight = QFontMetrics(font).height();
    // The 28 symbol, an 8 gap and one text line form one block centred vertically on the tile.
    const double top = tile.center().y() - (side + 8 + textHeight) / 2;
    ui::Symbols::paint(p, QRectF(tile.left(), top, tile.width(), side),
                       retry ? u"arrow.clockwise.circle" : u"photo.badge.exclamationmark", tertiary, 28);
    p.setFont(font);
    p.setPen(tertiary);
    p.drawText(QRectF(tile.left(), top + side + 8, tile.width(), textHeight), Qt::AlignCenter,
               retry ? QStringLiteral("Tap to retry") : QStringLiteral("No image available"));
}

// ---- OrderDetailsEditBody

OrderDetailsEditBody::OrderDetailsEditBody(const PrintondemandOrder& order, QWidget* parent)
    : QWidget(parent), m_order(order) {
    const QColor purple = themeColor(Theme::purple());
    const QColor pink = themeColor(Theme::pink());
    const QColor violet = themeColor(Color::fromHex(u"#A78BFA"));
    const QColor green = themeColor(Color::fromHex(u"#34D399"));
    const QColor tertiary = themeColor(Theme::textTertiary());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header button only asks: when editing it emits cancel, otherwise it emits edit. The mode
    // changes only when the owner calls setEditing.
    m_headerButton = new TextButton(QStringLiteral("Edit"), purple, 12, this);
    column->addWidget(headerRow(m_headerButton, this));
    connect(m_headerButton, &QAbstractButton::clicked, this, [this] {
        if (m_editing)
            Q_EMIT cancelRequested();
        else
            Q_EMIT editRequested();
    });

    m_modes = new ModeStack(this);
    // Display mode.
    QWidget* display = nullptr;
    QVBoxLayout* displayColumn = addPage(m_modes, &display);
    // The order of these entries fixes m_rows' indices, which fillRows addresses from 0 (Order ID)
    // to 7 (Est. Delivery).
    const struct {
        const char16_t* icon;
        QColor color;
        const char* label;
    } rows[] = {
        {u"number", purple, "Order ID"},          {u"person", purple, "Customer"},
        {u"envelope", purple, "Email"},           {u"tag", green, "Item Type"},
        {u"sterlingsign.circle", purple, "Price"}, {u"shippingbox", pink, "Shipping"},
        {u"note.text", tertiary, "Notes"},        {u"calendar", violet, "Est. Delivery"},
    };
    for (const auto& r : rows) {
        // Dividers go only between rows, never before the first or after the last.
        if (!m_rows.isEmpty())
            displayColumn->addWidget(new DetailDivider(display));
        auto* row = new DetailRow(QString::fromUtf16(r.icon), r.color, QString::fromLatin1(r.label), QString(), display);
        displayColumn->addWidget(row);
        m_rows.append(row);
    }

    // Edit mode.
    QWidget* edit = nullptr;
    QVBoxLayout* editColumn = addPage(m_modes, &edit);
    m_userName = addTextRow(editColumn, edit, u"person", purple, QStringLiteral("Customer Name"));
    m_email = addTextRow(editColumn, edit, u"envelope", purple, QStringLiteral("Email Address"));

    auto* typeSection = new QWidget(edit);
    auto* typeColumn = new QVBoxLayout(typeSection);
    typeColumn->setContentsMargins(0, 0, 0, 8);
    typeColumn->setSpacing(8);
    auto* typeHeader = new QWidget(typeSection);
    auto* typeHeaderRow = new QHBoxLayout(typeHeader);
    typeHeaderRow->setContentsMargins(16, 8, 16, 0);
    typeHeaderRow->setSpacing(8);
    auto* tagSymbol = new ui::SymbolLabel(u"tag", 12, green, typeHeader);
    tagSymbol->setFixedWidth(20);
    typeHeaderRow->addWidget(tagSymbol);
    auto* typeCaption = new QLabel(QStringLiteral("ITEM TYPE"), typeHeader);
    QFont captionFont = ui::Fonts::font(12, QFont::Bold);
    captionFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    typeCaption->setFont(captionFont);
    QPalette cp = typeCaption->palette();
    cp.setColor(QPalette::WindowText, themeColor(Theme::textSecondary()));
    typeCaption->setPalette(cp);
    typeHeaderRow->addWidget(typeCaption);
    typeHeaderRow->addStretch(1);
    typeColumn->addWidget(typeHeader);
    m_itemTypes = new ItemTypePickerSection(15, typeSection);
    typeColumn->addWidget(m_itemTypes);
    editColumn->addWidget(typeSection);
    editColumn->addWidget(new DetailDivider(edit));

    m_price = new QLineEdit;
    styleField(m_price, QStringLiteral("Price (e.g. 29.99)"));
    // The icon and the red mark are kept as members so updateValidity can recolour the icon and
    // show the mark.
    m_priceIcon = new ui::SymbolLabel(u"sterlingsign.circle", 13, purple);
    m_priceMark = new ui::SymbolLabel(u"exclamationmark.circle.fill", 12, themeColor(Theme::red()));
    editColumn->addWidget(makeFieldRow(m_priceIcon, m_price, edit, m_priceMark));
    editColumn->addWidget(new DetailDivider(edit));
    m_shipping = new QLineEdit;
    styleField(m_shipping, QStringLiteral("Shipping Charge (e.g. 5.99)"));
    m_shippingIcon = new ui::SymbolLabel(u"shippingbox", 13, pink);
    m_shippingMark = new ui::SymbolLabel(u"exclamationmark.circle.fill", 12, themeColor(Theme::red()));
    editColumn->addWidget(makeFieldRow(m_shippingIcon, m_shipping, edit, m_shippingMark));
    editColumn->addWidget(new DetailDivider(edit));

    // No parent yet; makeFieldRow reparents it into the delivery row.
    auto* deliveryControls = new QWidget;
    auto* deliveryRow = new QHBoxLayout(deliveryControls);
    deliveryRow->setContentsMargins(0, 0, 0, 0);
    auto* deliveryCaption = new QLabel(QStringLiteral("Est. Delivery"), deliveryControls);
    deliveryCaption->setFont(ui::Fonts::font(13, QFont::Medium));
    QPalette dp = deliveryCaption->palette();
    dp.setColor(QPalette::WindowText, themeColor(Theme::textSecondary()));
    deliveryCaption->setPalette(dp);
    deliveryRow->addWidget(deliveryCaption);
    deliveryRow->addStretch(1);
    m_delivery = new QDateEdit(deliveryControls);
    styleDateEdit(m_delivery);
    deliveryRow->addWidget(m_delivery);
    editColumn->addWidget(makeFieldRow(new ui::SymbolLabel(u"calendar", 13, violet), deliveryControls, edit));
    editColumn->addWidget(new DetailDivider(edit));

    m_notes = new QPlainTextEdit;
    styleNotes(m_notes, QStringLiteral("Notes (optional)"), 2, 5);
    auto* notesSymbol = new ui::SymbolLabel(u"note.text", 13, tertiary);
    auto* notesRow = makeFieldRow(notesSymbol, m_notes, edit);
    // Multi-line notes grow downward, so the symbol stays at the top of the row, nudged 2 down to
    // line up with the first line.
    notesRow->layout()->setAlignment(notesSymbol, Qt::AlignTop);
    notesSymbol->setContentsMargins(0, 2, 0, 0);
    editColumn->addWidget(notesRow);
    editColumn->addWidget(new DetailDivider(edit));

    m_save = new PodButton(QStringLiteral("checkmark.circle.fill"), QStringLiteral("Save Details"), saveStyle(purple), edit);
    auto* saveHost = new QWidget(edit);
    auto* saveLayout = new QVBoxLayout(saveHost);
    saveLayout->setContentsMargins(16, 16, 16, 16);
    saveLayout->addWidget(m_save);
    editColumn->addWidget(saveHost);
    column->addWidget(m_modes);
    // Every card starts on the display page.
    showPage(m_modes, 0);

    connect(m_save, &QAbstractButton::clicked, this, [this] {
        // saveEnabled is checked again at click time, in addition to the button's own enabled
        // state.
        if (saveEnabled())
            Q_EMIT saveRequested();
    });
    // Validity is recomputed on every keystroke in either amount field.
    connect(m_price, &QLineEdit::textChanged, this, &OrderDetailsEditBody::updateValidity);
    connect(m_shipping, &QLineEdit::textChanged, this, &OrderDetailsEditBody::updateValidity);
    // Display rows are filled from the order. The edit fields stay empty until setDraft, so
    // updateValidity here shows the look for empty amounts.
    fillRows();
    updateValidity();
}

QWidget* OrderDetailsEditBody::priceProblemMark() const { return m_priceMark; }
QWidget* OrderDetailsEditBody::shippingProblemMark() const { return m_shippingMark; }

// Only the display rows are refreshed; the edit fields keep their text until the next setDraft.
void OrderDetailsEditBody::setOrder(const PrintondemandOrder& order) {
    m_order = order;
    fillRows();
}

void OrderDetailsEditBody::fillRows() {
    // Order ID and customer are shown as they are, while the other text rows fall back to a dash.
    // The item type row also swaps its icon to match the type.
    m_rows[0]->setValue(m_order.orderID);
    m_rows[1]->setValue(m_order.userName);
    m_rows[2]->setValue(orDash(m_order.email));
    m_rows[3]->setIcon(itemTypeIcon(m_order.itemType));
    m_rows[3]->setValue(orDash(m_order.itemType));
    m_rows[4]->setValue(orDash(m_order.price));
    m_rows[5]->setValue(orDash(m_order.shippingCharge));
    m_rows[6]->setValue(orDash(m_order.notes));
    m_rows[7]->setValue(abbreviatedDate(m_order.estimatedDelivery));
}

void OrderDetailsEditBody::setEditing(bool editing) {
    m_editing = editing;
    m_headerButton->setText(editing ? QStringLiteral("Cancel") : QStringLiteral("Edit"));
    // "Cancel" and "Edit" differ in width, so the fixed size is recomputed after every text
    // change.
    m_headerButton->setFixedSize(m_headerButton->sizeHint());
    showPage(m_modes, editing ? 1 : 0);
}

void OrderDetailsEditBody::setLoading(bool loading) {
    // Loading disables save and switches its label through updateValidity.
    m_loading = loading;
    updateValidity();
}

bool OrderDetailsEditBody::isPriceValid() const { return isAmount(m_price->text()); }
bool OrderDetailsEditBody::isShippingValid() const { return isAmount(m_shipping->text()); }
// Save needs no request in flight and both amounts accepted by isAmount.
bool OrderDetailsEditBody::saveEnabled() const { return !m_loading && isPriceValid() && isShippingValid(); }

void OrderDetailsEditBody::updateValidity() {
    const QColor red = themeColor(Theme::red());
    const bool priceOK = isPriceValid();
    const bool shippingOK = isShippingValid();
    m_priceIcon->setColor(priceOK ? themeColor(Theme::purple()) : red);
    m_shippingIcon->setColor(shippingOK ? themeColor(Theme::pink()) : red);
    // The red mark appears only for invalid text that is not empty. "abc" shows it, while an empty
    // field shows none.
    m_priceMark->setVisible(!priceOK && !m_price->text().isEmpty());
    m_shippingMark->setVisible(!shippingOK && !m_shipping->text().isEmpty());
    // An invalid amount dims the fill to 35 % purple. Loading alone keeps the full fill and only
    // disables the button and shows it busy.
    m_save->setStyle(saveStyle(priceOK && shippingOK ? themeColor(Theme::purple())
                                                     : ui::withOpacity(themeColor(Theme::purple()), 0.35)));
    m_save->setEnabled(saveEnabled());
    m_save->setBusy(m_loading);
    m_save->setLabel(m_loading ? QStringLiteral("Saving…") : QStringLiteral("Save Details"));
}

DetailsDraft OrderDetailsEditBody::draft() const {
    DetailsDraft d;
    d.userName = m_userName->text();
    d.email = m_email->text();
    d.itemType = m_itemTypes->selected();
    d.customItemType = m_itemTypes->customText();
    d.notes = m_notes->toPlainText();
    d.price = m_price->text();
    d.shippingCharge = m_shipping->text();
    // The date is rebuilt on the local time of day that setDraft stored in the "baseDateTime"
    // property. Before any setDraft that property is invalid, and withDate falls back to the
    // current time.
    d.estimatedDelivery = withDate(m_delivery->property("baseDateTime").toDateTime(), m_delivery->date());
    return d;
}

void OrderDetailsEditBody::setDraft(const DetailsDraft& d) {
    m_userName->setText(d.userName);
    m_email->setText(d.email);
    m_itemTypes->setSelected(d.itemType);
    m_itemTypes->setCustomText(d.customItemType);
    m_notes->setPlainText(d.notes);
    m_price->setText(d.price);
    m_shipping->setText(d.shippingCharge);
    // An invalid delivery time starts the picker from now. The local value is kept on the picker
    // so draft() can restore its time of day.
    const QDateTime local = d.estimatedDelivery.isValid() ? d.estimatedDelivery.toLocalTime() : QDateTime::currentDateTime();
    m_delivery->setProperty("baseDateTime", local);
    m_delivery->setDate(local.date());
    // Called last, after both amount fields hold their new text.
    updateValidity();
}

// ---- TrackingEditBody

TrackingEditBody::TrackingEditBody(const PrintondemandOrder& order, QWidget* parent) : QWidget(parent), m_order(order) {
    // The same two-page card as the details body, with courier and tracking only. It has no amount
    // checks: save emits straight away.
    const QColor pink = themeColor(Theme::pink());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_headerButton = new TextButton(QStringLiteral("Edit"), themeColor(Theme::purple()), 12, this);
    column->addWidget(headerRow(m_headerButton, this));
    // As in the details card, the header button only emits; setEditing switches the page.
    connect(m_headerButton, &QAbstractButton::clicked, this, [this] {
        if (m_editing)
            Q_EMIT cancelRequested();
        else
            Q_EMIT editRequested();
    });
    m_modes = new ModeStack(this);
    QWidget* display = nullptr;
    QVBoxLayout* displayColumn = addPage(m_modes, &display);
    m_courierRow = new DetailRow(QStringLiteral("building.2"), pink, QStringLiteral("Courier"), QString(), display);
    displayColumn->addWidget(m_courierRow);
    displayColumn->addWidget(new DetailDivider(display));
    m_trackingRow = new DetailRow(QStringLiteral("barcode.viewfinder"), pink, QStringLiteral("Tracking #"), QString(), display);
    displayColumn->addWidget(m_trackingRow);

    QWidget* edit = nullptr;
    QVBoxLayout* editColumn = addPage(m_modes, &edit);
    m_courier = addTextRow(editColumn, edit, u"building.2", pink, QStringLiteral("Courier Name (e.g. FedEx, DHL)"));
    m_tracking = addTextRow(editColumn, edit, u"barcode.viewfinder", pink, QStringLiteral("Tracking Number"));
    m_save = new PodButton(QStringLiteral("checkmark.circle.fill"), QStringLiteral("Save Tracking"), saveStyle(pink), edit);
    auto* saveHost = new QWidget(edit);
    auto* saveLayout = new QVBoxLayout(saveHost);
    saveLayout->setContentsMargins(16, 16, 16, 16);
    saveLayout->addWidget(m_save);
    editColumn->addWidget(saveHost);
    column->addWidget(m_modes);
    showPage(m_modes, 0);
    // The click is forwarded as saveRequested with no validity check.
    connect(m_save, &QAbstractButton::clicked, this, &TrackingEditBody::saveRequested);
    // Fills the display rows through setOrder, the same path later order updates take.
    setOrder(order);
}

void TrackingEditBody::setOrder(const PrintondemandOrder& order) {
    m_order = order;
    // Empty courier or tracking values show "Not set" instead of a dash.
    m_courierRow->setValue(order.courierName.isEmpty() ? QStringLiteral("Not set") : order.courierName);
    m_trackingRow->setValue(order.trackingNumber.isEmpty() ? QStringLiteral("Not set") : order.trackingNumber);
}

// Same header and page switch as the details card: Cancel on page 1 while editing, Edit on page 0
// otherwise.
void TrackingEditBody::setEditing(bool editing) {
    m_editing = editing;
    m_headerButton->setText(editing ? QStringLiteral("Cancel") : QStringLiteral("Edit"));
    m_headerButton->setFixedSize(m_headerButton->sizeHint());
    showPage(m_modes, editing ? 1 : 0);
}

void TrackingEditBody::setLoading(bool loading) {
    // Loading only disables the save button, shows it busy and relabels it; the fields stay
    // editable.
    m_save->setEnabled(!loading);
    m_save->setBusy(loading);
    m_save->setLabel(loading ? QStringLiteral("Saving…") : QStringLiteral("Save Tracking"));
}

// The drafts are the raw field text, untrimmed and unchecked.
QString TrackingEditBody::draftTracking() const { return m_tracking->text(); }
QString TrackingEditBody::draftCourier() const { return m_courier->text(); }

// Writes both fields; the display rows change only through setOrder.
void TrackingEditBody::setDrafts(const QString& tracking, const QString& courier) {
    m_tracking->setText(tracking);
    m_courier->setText(courier);
}

}  // namespace quillmoor::printondemand
