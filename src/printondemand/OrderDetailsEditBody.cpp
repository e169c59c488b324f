/*
 * Builds both pages of an EditableCardBody for one order. The display page is eight DetailRows,
 * filled from m_order by fillRows. The edit page is a form whose fields hold the draft: setDraft
 * writes a DetailsDraft into the fields and draft() reads one back. Text changes in price and
 * shipping, and every setLoading call, run updateValidity, which recolours the icons, shows or
 * hides the problem marks, and sets the save button's style, enabled state, spinner and label. The
 * date edit stores the full date-time passed to setDraft as a dynamic property, so draft() can
 * keep its time of day.
 */
#include "printondemand/OrderDetailsEditBody.h"

#include "printondemand/DetailRow.h"
#include "printondemand/ItemTypePickerSection.h"
#include "printondemand/GrowingNotes.h"
#include "printondemand/PodStyle.h"
#include "printondemand/PrintondemandLogic.h"
#include "records/Theme.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quillmoor::printondemand {

namespace {

const QString kEmDash = QStringLiteral("\u2014");

// Empty values show an em dash, so a display row never looks blank.
QString orDash(const QString& text) { return text.isEmpty() ? kEmDash : text; }

void styleDateEdit(QDateEdit* edit) {
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("MMM d, yyyy"));
    edit->setFont(ui::Fonts::font(13));
    // Limits the picker to four-digit years.
    edit->setMinimumDate(QDate(100, 1, 1));
    edit->setMaximumDate(QDate(9999, 12, 31));
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Highlight, ui::withOpacity(themeColor(Theme::purple()), 0.5));
    edit->setPalette(pal);
}

// The date picker keeps the time of day of the value it was given.
QDateTime withDate(const QDateTime& base, const QDate& date) {
    // The base is converted to local time first, so the picked date replaces the local day.
    // Example: base 14:30 on 3 March, picked 10 March, result 14:30 on 10 March. With no valid
    // base, the current time of day is used.
    QDateTime result = base.isValid() ? base.toLocalTime() : QDateTime::currentDateTime();
    result.setDate(date);
    return result;
}

}  // namespace

OrderDetailsEditBody::OrderDetailsEditBody(const PrintondemandOrder& order, QWidget* parent)
    : EditableCardBody(parent), m_order(order) {
    const QColor purple = themeColor(Theme::purple());
    const QColor pink = themeColor(Theme::pink());
    const QColor violet = themeColor(Color::fromHex(u"#A78BFA"));
    const QColor green = themeColor(Color::fromHex(u"#34D399"));
    const QColor tertiary = themeColor(Theme::textTertiary());

    // Display mode.
    QWidget* display = displayPage();
    QVBoxLayout* displayColumn = displayLayout();
    // fillRows reaches these rows by index 0–7, so their order here must match the order used
    // there.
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
        // A divider goes only between rows, never before the first one.
        if (!m_rows.isEmpty())
            displayColumn->addWidget(new DetailDivider(display));
        // Each value starts empty and is set by fillRows at the end of the constructor.
        auto* row = new DetailRow(QString::fromUtf16(r.icon), r.color, QString::fromLatin1(r.label), QString(), display);
        displayColumn->addWidget(row);
        m_rows.append(row);
    }

    // Edit mode.
    QWidget* edit = editPage();
    QVBoxLayout* editColumn = editLayout();
    m_userName = addTextRow(u"person", purple, QStringLiteral("Customer Name"));
    m_email = addTextRow(u"envelope", purple, QStringLiteral("Email Address"));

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
    // The picker's chips use 15-point symbols.
    m_itemTypes = new ItemTypePickerSection(15, typeSection);
    typeColumn->addWidget(m_itemTypes);
    editColumn->addWidget(typeSection);
    editColumn->addWidget(new DetailDivider(edit));

    m_price = new QLineEdit;
    styleField(m_price, QStringLiteral("Price (e.g. 29.99)"));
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

    m_notes = new GrowingNotes(QStringLiteral("Notes (optional)"), 2, 5);
    auto* notesSymbol = new ui::SymbolLabel(u"note.text", 13, tertiary);
    auto* notesRow = makeFieldRow(notesSymbol, m_notes, edit);
    // The notes symbol is pinned to the top, 2 points down, so it stays level with the first line
    // of text as the notes grow taller.
    notesRow->layout()->setAlignment(notesSymbol, Qt::AlignTop);
    notesSymbol->setContentsMargins(0, 2, 0, 0);
    editColumn->addWidget(notesRow);
    editColumn->addWidget(new DetailDivider(edit));

    m_save = addSaveButton(QStringLiteral("Save Details"), purple);

    // This guard is needed because the button stays enabled while a save is running. Without it, a
    // click during loading would request a second save.
    connect(m_save, &QAbstractButton::clicked, this, [this] {
        if (saveEnabled())
            Q_EMIT saveRequested();
    });
    // Only price and shipping affect validity, so only their edits re-run the check.
    connect(m_price, &QLineEdit::textChanged, this, &OrderDetailsEditBody::updateValidity);
    connect(m_shipping, &QLineEdit::textChanged, this, &OrderDetailsEditBody::updateValidity);
    fillRows();
    updateValidity();
}

QWidget* OrderDetailsEditBody::priceProblemMark() const { return m_priceMark; }
QWidget* OrderDetailsEditBody::shippingProblemMark() const { return m_shippingMark; }

void OrderDetailsEditBody::setOrder(const PrintondemandOrder& order) {
    // Only the display rows are refreshed. The edit fields change only through setDraft.
    m_order = order;
    fillRows();
}

void OrderDetailsEditBody::fillRows() {
    // Order ID and customer name are shown as they are. Every other row falls back to a dash when
    // empty.
    m_rows[0]->setValue(m_order.orderID);
    m_rows[1]->setValue(m_order.userName);
    m_rows[2]->setValue(orDash(m_order.email));
    // The row's icon follows the item type, not only its text.
    m_rows[3]->setIcon(itemTypeIcon(m_order.itemType));
    m_rows[3]->setValue(orDash(m_order.itemType));
    m_rows[4]->setValue(orDash(m_order.price));
    m_rows[5]->setValue(orDash(m_order.shippingCharge));
    m_rows[6]->setValue(orDash(m_order.notes));
    m_rows[7]->setValue(abbreviatedDate(m_order.estimatedDelivery));
}

void OrderDetailsEditBody::setLoading(bool loading) {
    // Calling updateValidity here switches the button's spinner and its "Saving…" label.
    m_loading = loading;
    updateValidity();
}

bool OrderDetailsEditBody::isPriceValid() const { return isAmount(m_price->text()); }
bool OrderDetailsEditBody::isShippingValid() const { return isAmount(m_shipping->text()); }
bool OrderDetailsEditBody::saveEnabled() const { return !m_loading && isPriceValid() && isShippingValid(); }

void OrderDetailsEditBody::updateValidity() {
    const QColor red = themeColor(Theme::red());
    const bool priceOK = isPriceValid();
    const bool shippingOK = isShippingValid();
    m_priceIcon->setColor(priceOK ? themeColor(Theme::purple()) : red);
    m_shippingIcon->setColor(shippingOK ? themeColor(Theme::pink()) : red);
    // An empty field turns its icon red but shows no mark; the mark appears only when there is
    // wrong text.
    m_priceMark->setVisible(!priceOK && !m_price->text().isEmpty());
    m_shippingMark->setVisible(!shippingOK && !m_shipping->text().isEmpty());
    // While either value is wrong, the fill fades to purple at 35 % opacity.
    m_save->setStyle(saveStyle(priceOK && shippingOK ? themeColor(Theme::purple())
                                                     : ui::withOpacity(themeColor(Theme::purple()), 0.35)));
    // Disabled while the values are wrong; while saving, busy (it keeps the keyboard's focus).
    m_save->setEnabled(isPriceValid() && isShippingValid());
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
    // The property holds the date-time given by setDraft. Before any setDraft it is invalid, and
    // withDate falls back to the current time.
    d.estimatedDelivery = withDate(m_delivery->property("baseDateTime").toDateTime(), m_delivery->date());
    return d;
}

void OrderDetailsEditBody::setDraft(const DetailsDraft& d) {
    m_userName->setText(d.userName);
    m_email->setText(d.email);
    // Selects without animation, so the picker jumps straight to the draft's state.
    m_itemTypes->setSelected(d.itemType);
    m_itemTypes->setCustomText(d.customItemType);
    m_notes->setPlainText(d.notes);
    m_price->setText(d.price);
    m_shipping->setText(d.shippingCharge);
    const QDateTime local = d.estimatedDelivery.isValid() ? d.estimatedDelivery.toLocalTime() : QDateTime::currentDateTime();
    // The date-time is stored before setDate so that draft() can later restore the time of day.
    m_delivery->setProperty("baseDateTime", local);
    m_delivery->setDate(local.date());
    // Run explicitly for the case where none of the texts changed, since then no textChanged
    // signal fired.
    updateValidity();
}

}  // namespace quillmoor::printondemand

#include "moc_OrderDetailsEditBody.cpp"
