/*
 * Builds the modal sheet for one print-on-demand order, looking the order up by ID in the view
 * model's list each time instead of holding its own copy. The constructor lays the sections out in
 * a scrolling column and wires the edit bodies, the status picker, the advance button and the view
 * model's signals. refresh then pushes the current order into every section, and updateBusy
 * follows the loading flag. Every edit and status change goes out through the view model, and
 * refresh compares each status it sees with the last one to decide whether to send it. When the
 * order is absent at construction no content widgets exist, so refresh, updateBusy, keyPressEvent
 * and showEvent check for that first.
 */
#include "printondemand/PrintondemandOrderDetailView.h"

#include "printondemand/AnimatedTimeline.h"
#include "printondemand/DetailCard.h"
#include "printondemand/ErrorBanner.h"
#include "printondemand/OrderDetailsEditBody.h"
#include "printondemand/PodButton.h"
#include "printondemand/PodStyle.h"
#include "printondemand/PrintondemandLogic.h"
#include "printondemand/ProductImageBody.h"
#include "printondemand/ShippingHistoryLog.h"
#include "printondemand/StatusPickerCard.h"
#include "printondemand/TrackingEditBody.h"
#include "records/Theme.h"
#include "records/WireText.h"
#include "ui/AnimatedValue.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/MetaChip.h"
#include "ui/Palette.h"
#include "ui/Reveal.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/SheetFit.h"
#include "viewmodels/PrintondemandViewModel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadialGradient>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quillmoor::printondemand {

namespace {

// Inset of every section from the sheet's sides; cards subtract their own hover room from it so
// their edges line up with the plain rows.
constexpr int kOuterPadding = 20;

// Pink-tinted warning row that the advance area shows in place of the advance button when the
// order still needs courier and tracking data.
class HintRow final : public QWidget {
public:
    explicit HintRow(QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 13, 16, 13);
        row->setSpacing(8);
        row->addWidget(new ui::SymbolLabel(u"exclamationmark.triangle.fill", 13, themeColor(Theme::pink()), this));
        auto* text = new QLabel(QStringLiteral("Add courier & tracking number before advancing"), this);
        text->setFont(ui::Fonts::font(13, QFont::Medium));
        QPalette pal = text->palette();
        pal.setColor(QPalette::WindowText, themeColor(Theme::textSecondary()));
        text->setPalette(pal);
        text->setWordWrap(true);
        row->addWidget(text, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor pink = themeColor(Theme::pink());
        // The half-pixel inset keeps the one-pixel stroke on whole pixels instead of smearing it
        // across two; the fill is the theme pink at 8 % and the outline at 25 %.
        const QPainterPath path = ui::roundedRectPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16);
        p.fillPath(path, ui::withOpacity(pink, 0.08));
        p.setPen(QPen(ui::withOpacity(pink, 0.25), 1));
        p.drawPath(path);
    }
};

// Advance-button look for a target status colour: a gradient from the full colour to 70 % opacity,
// with a shadow at 30 %. refresh rebuilds it each time, from the colour of the status the order
// would move to.
PodButton::Style advanceStyle(const QColor& color) {
    PodButton::Style s;
    s.fillFrom = color;
    s.fillTo = ui::withOpacity(color, 0.7);
    s.shadow = ui::withOpacity(color, 0.3);
    s.iconSize = 13;
    s.textSize = 14;
    return s;
}

}  // namespace

// Looks the order up once to seed the colour and the status memory, builds the frame, and builds
// the content only when the order is present. The final refresh fills every widget from the live
// order.
PrintondemandOrderDetailView::PrintondemandOrderDetailView(PrintondemandViewModel& vm, QString orderID,
                                                           QWidget* parent, ui::RemoteImageLoader* images)
    : QDialog(parent), m_vm(vm), m_orderID(std::move(orderID)) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(wire::isolated(m_orderID));
    setMinimumSize(620, 760);
    ui::fitToScreen(this, QSize(680, 820));

    // A default order only supplies the colour when the ID is not found; m_lastStatus starts at
    // the real status, so the first refresh sees no change and sends nothing.
    const std::optional<PrintondemandOrder> current = order();
    const PrintondemandOrder shown = current.value_or(PrintondemandOrder{});
    m_lastStatus = current ? std::optional(current->status) : std::nullopt;
    m_orderColor = themeColor(statusStyle(shown.status).color);
    // m_glowFrom equals m_orderColor and the animated value sits at its end, so glowColor() gives
    // the status colour until the first colour change.
    m_glowFrom = m_orderColor;
    m_glowChange = new ui::AnimatedValue(1.0, this);
    connect(m_glowChange, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));

    m_scroll = buildSheetFrame(this, kOuterPadding, 26, 10);
    // Opens with no control focused (the sheet itself holds the focus): Space and Return press nothing
    // unseen, and Tab starts at the close button, with its ring.
    setFocus(Qt::OtherFocusReason);

    // The host row lets the column cap its own width at 760 while the scroll area sizes the host
    // to the viewport.
    m_columnHost = new QWidget;
    auto* hostRow = new QHBoxLayout(m_columnHost);
    hostRow->setContentsMargins(0, 0, 0, 0);
    m_column = new QWidget(m_columnHost);
    m_column->setMaximumWidth(760);
    hostRow->addWidget(m_column);
    m_scroll->setWidget(m_columnHost);
    m_columnHost->setAutoFillBackground(false);  // setWidget turns it on

    if (!current)
        return;  // the order left the list: no content (Escape or the toolbar closes the sheet)

    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(16);

    // refresh shows and hides the banner's padded host rather than the banner, so the padding goes
    // away with it.
    m_banner = new ErrorBanner;
    m_bannerHost = padded(m_banner, m_column, kOuterPadding, 16, kOuterPadding, 0);
    // Dismissing clears both messages in the view model; the banner then hides through
    // errorMessageChanged, which runs refresh.
    connect(m_banner, &ErrorBanner::dismissed, this, [this] {
        m_vm.setErrorMessage(std::nullopt);
        m_vm.setSuccessMessage(std::nullopt);
    });
    column->addWidget(m_bannerHost);

    m_timeline = new AnimatedTimeline(shown.status, allCases<PrintondemandOrderStatus>());
    QWidget* timelineHost = padded(m_timeline, m_column, kOuterPadding, 16, kOuterPadding, 0);
    column->addWidget(timelineHost);

    // Wraps each card in a padded host in the column. Callers keep the card, and m_sections takes
    // its parentWidget(), so whole rows, padding included, are revealed and hidden.
    auto addCard = [&](const QString& title, const char16_t* icon, const QColor& color, QWidget* content) {
        auto* card = new DetailCard(title, QString::fromUtf16(icon), color, content);
        // The card keeps its own hover room inside the outer padding.
        const int side = kOuterPadding - ui::SectionCard::kHoverRoom;
        column->addWidget(padded(card, m_column, side, 0, side, 0));
        return card;
    };
    m_image = new ProductImageBody(shown.productImageURL, images);
    DetailCard* imageCard = addCard(QStringLiteral("Product Image"), u"photo", themeColor(Color::fromHex(u"#A78BFA")), m_image);
    // Each body starts from the order as it was at construction; refresh replaces it through
    // setOrder on every change.
    m_details = new OrderDetailsEditBody(shown);
    DetailCard* detailsCard = addCard(QStringLiteral("Order Details"), u"shippingbox", themeColor(Theme::purple()), m_details);
    m_tracking = new TrackingEditBody(shown);
    DetailCard* trackingCard = addCard(QStringLiteral("Tracking Info"), u"truck.box", themeColor(Theme::pink()), m_tracking);
    m_picker = new StatusPickerCard;
    m_statusCard = addCard(QStringLiteral("Status"), u"shippingbox.circle", m_orderColor,
                           padded(m_picker, nullptr, 16, 0, 16, 8));

    // The advance area holds both the hint and the button; refresh shows one of them at most and
    // hides the host when neither applies.
    auto* advanceHost = new QWidget(m_column);
    m_advanceHost = advanceHost;
    auto* advanceLayout = new QVBoxLayout(advanceHost);
    advanceLayout->setContentsMargins(kOuterPadding, 0, kOuterPadding, 0);
    m_hint = new HintRow(advanceHost);
    advanceLayout->addWidget(m_hint);
    m_advance = new PodButton(QString(), QString(), advanceStyle(m_orderColor), advanceHost);
    advanceLayout->addWidget(m_advance);
    column->addWidget(advanceHost);

    m_history = new ShippingHistoryLog(shown, allCases<PrintondemandOrderStatus>());
    DetailCard* historyCard = addCard(QStringLiteral("Shipping History"), u"clock.arrow.circlepath",
                                      themeColor(Theme::textTertiary()), padded(m_history, nullptr, 16, 0, 16, 8));

    auto* dates = new QWidget(m_column);
    auto* datesRow = new QHBoxLayout(dates);
    datesRow->setContentsMargins(kOuterPadding, 0, kOuterPadding, 0);
    m_created = new ui::MetaChip(QStringLiteral("clock"), QStringLiteral("Created"), abbreviatedDateTime(shown.createdAt), dates);
    m_updated = new ui::MetaChip(QStringLiteral("arrow.clockwise"), QStringLiteral("Updated"), abbreviatedDateTime(shown.updatedAt), dates);
    datesRow->addWidget(m_created);
    datesRow->addStretch(1);
    datesRow->addWidget(m_updated);
    column->addWidget(dates);

    PodButton::Style closeStyle;
    closeStyle.fillFrom = themeColor(Theme::surface());
    closeStyle.stroke = themeColor(Theme::hairline());
    closeStyle.foreground = themeColor(Theme::textSecondary());
    closeStyle.verticalPadding = 12;
    closeStyle.iconSize = 14;
    closeStyle.textSize = 14;
    // The close button carries the column's 48-pixel bottom margin, so the sheet's last row has
    // room below it.
    m_close = new PodButton(QStringLiteral("xmark.circle.fill"), QStringLiteral("Close"), closeStyle);
    column->addWidget(padded(m_close, m_column, kOuterPadding, 0, kOuterPadding, 48));
    // Close rejects the dialog, the same path Escape takes, which keyPressEvent holds back while
    // an edit is open.
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    column->addStretch(1);

    // Nine sections in display order. showEvent indexes its nine-entry delay and offset tables by
    // this list, and refresh hides all of them when the order leaves the list.
    m_sections = {timelineHost,       imageCard->parentWidget(), detailsCard->parentWidget(), trackingCard->parentWidget(),
                  m_statusCard->parentWidget(), advanceHost, historyCard->parentWidget(), dates, m_close->parentWidget()};

    connect(m_details, &OrderDetailsEditBody::editRequested, this, &PrintondemandOrderDetailView::beginDetailsEdit);
    connect(m_details, &OrderDetailsEditBody::cancelRequested, this, &PrintondemandOrderDetailView::cancelDetailsEdit);
    connect(m_details, &OrderDetailsEditBody::saveRequested, this, &PrintondemandOrderDetailView::saveDetails);
    connect(m_tracking, &TrackingEditBody::editRequested, this, &PrintondemandOrderDetailView::beginTrackingEdit);
    connect(m_tracking, &TrackingEditBody::cancelRequested, this, &PrintondemandOrderDetailView::cancelTrackingEdit);
    connect(m_tracking, &TrackingEditBody::saveRequested, this, &PrintondemandOrderDetailView::saveTracking);
    connect(m_picker, &StatusPickerCard::statusPicked, this, &PrintondemandOrderDetailView::pickStatus);
    connect(m_advance, &QAbstractButton::clicked, this, &PrintondemandOrderDetailView::advanceToNextStatus);
    // List and error changes both run the full refresh; a loading change only touches the busy
    // state.
    connect(&m_vm, &PrintondemandViewModel::ordersChanged, this, &PrintondemandOrderDetailView::refresh);
    connect(&m_vm, &PrintondemandViewModel::isLoadingChanged, this, &PrintondemandOrderDetailView::updateBusy);
    connect(&m_vm, &PrintondemandViewModel::errorMessageChanged, this, &PrintondemandOrderDetailView::refresh);
    refresh();
}

PrintondemandOrderDetailView::~PrintondemandOrderDetailView() = default;

// Linear search by order ID on every call, so the index matches the list as it is now, even after
// a reload reordered it.
std::optional<qsizetype> PrintondemandOrderDetailView::orderIndex() const {
    const auto& orders = m_vm.orders();
    for (qsizetype i = 0; i < orders.size(); ++i)
        if (orders[i].orderID == m_orderID)
            return i;
    return std::nullopt;
}

// Returns the element by value, so callers hold a snapshot that later list changes do not alter.
std::optional<PrintondemandOrder> PrintondemandOrderDetailView::order() const {
    const auto index = orderIndex();
    if (!index)
        return std::nullopt;
    return m_vm.orders()[*index];
}

// Runs on every list or error change. It syncs the banner, shows or hides all sections by whether
// the order still exists, pushes the order into each section, and applies the status rule last.
void PrintondemandOrderDetailView::refresh() {
    if (!m_banner)
        return;
    const auto& error = m_vm.errorMessage();
    m_bannerHost->setVisible(error.has_value());
    if (error)
        m_banner->setText(*error);
    const std::optional<PrintondemandOrder> current = order();
    // An order that a reload dropped leaves the sheet without content (Escape or the toolbar's
    // close button still close it); it comes back should the order return.
    for (QWidget* section : std::as_const(m_sections))
        section->setVisible(current.has_value());
    if (!current)
        return;
    const PrintondemandOrder& o = *current;
    // An advance by keyboard can take the button away (the order needs tracking first, or it is
    // delivered): the focus then goes to the status the order has now, not on down the sheet.
    const bool advanceHadFocus = m_advance->hasFocus();
    const QColor color = themeColor(statusStyle(o.status).color);
    // Only a colour change restarts the glow. It eases from whatever colour is showing now toward
    // the new one, so a second change arriving mid-transition starts from the blend on screen
    // instead of jumping.
    if (color != m_orderColor) {
        m_glowFrom = glowColor();
        m_glowChange->setValue(0.0);
        m_glowChange->animateTo(1.0, 0.4);
    }
    m_orderColor = color;
    m_timeline->setCurrentStatus(o.status);
    m_image->setImageURL(o.productImageURL);
    m_details->setOrder(o);
    m_tracking->setOrder(o);
    m_picker->setOrderStatus(o.status);
    // The picker disables the tracking status until hasTracking accepts the order's tracking
    // number and courier, the same test statusChanged applies.
    m_picker->setDisableTrackingStatus(!hasTracking(o.trackingNumber, o.courierName));
    m_statusCard->setColor(m_orderColor);
    m_history->setOrder(o);
    m_created->setValue(abbreviatedDateTime(o.createdAt));
    m_updated->setValue(abbreviatedDateTime(o.updatedAt));
    const AdvanceArea area = printondemand::advanceArea(o);
    // A delivered order has no advance area at all (no empty row between the cards).
    m_advanceHost->setVisible(area != AdvanceArea::none);
    // Hint and button are exclusive: each is visible only for its own area value.
    m_hint->setVisible(area == AdvanceArea::trackingHint);
    m_advance->setVisible(area == AdvanceArea::button);
    // isVisible is read after the hide, so focus moves only when this refresh removed the button
    // that held it; the picker row of the current status then takes it.
    if (advanceHadFocus && !m_advance->isVisible()) {
        for (StatusOptionRow* row : m_picker->rows()) {
            if (row->status() == o.status)
                row->setFocus(Qt::TabFocusReason);
        }
    }
    // The button takes the colour and icon of the status it would move to, not of the current one.
    if (const auto next = nextStatus(o.status)) {
        const StatusStyle style = statusStyle(*next);
        m_advance->setStyle(advanceStyle(themeColor(style.color)));
        m_advance->setIcon(style.icon);
    }
    updateBusy();
    update();

    // Every change of the order's status that the program made here (a pick, an advance's or a
    // tracking save's answer) runs the status rule; a status that arrives with a read (the list as
    // the service holds it, another user's change) is shown and never sent back.
    const PrintondemandOrderStatus now = o.status;
    // std::exchange records the new status before statusChanged runs. Example: m_lastStatus holds
    // A and a pick writes B, so this call sends B and stores it; a later refresh that still sees B
    // finds before equal to now and sends nothing.
    const std::optional<PrintondemandOrderStatus> before = std::exchange(m_lastStatus, now);
    if (before && *before != now && !m_vm.isApplyingRead())
        statusChanged(*before, now);
}

// Without content m_details is null, so Escape always reaches QDialog and closes the sheet.
void PrintondemandOrderDetailView::keyPressEvent(QKeyEvent* event) {
    // Escape closes the sheet, but never over an open edit: that would throw the draft away.
    if (event->key() == Qt::Key_Escape && (m_details && (m_details->isEditing() || m_tracking->isEditing()))) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PrintondemandOrderDetailView::updateBusy() {
    if (!m_advance)
        return;
    // While loading, the advance button spins with "Updating…" and both edit bodies go into their
    // loading state. Afterwards the label comes from the current status, or is empty once the
    // order has gone.
    const bool busy = m_vm.isLoading();
    const auto current = order();
    m_advance->setBusy(busy);
    m_advance->setLabel(busy ? QStringLiteral("Updating…") : current ? advanceTitle(current->status) : QString());
    m_details->setLoading(busy);
    m_tracking->setLoading(busy);
}

// Changes only the local list element through setOrderAt; refresh sends it later, when it notices
// the new status. Does nothing when the order has left the list.
void PrintondemandOrderDetailView::writeStatus(PrintondemandOrderStatus status) {
    const auto index = orderIndex();
    if (!index)
        return;
    PrintondemandOrder changed = m_vm.orders()[*index];
    changed.status = status;
    m_vm.setOrderAt(*index, changed);
}

void PrintondemandOrderDetailView::pickStatus(PrintondemandOrderStatus status) { writeStatus(status); }

// Reads the order again so the tracking check uses its current number and courier.
void PrintondemandOrderDetailView::statusChanged(PrintondemandOrderStatus oldStatus, PrintondemandOrderStatus newStatus) {
    const auto current = order();
    if (!current)
        return;
    if (newStatus == PrintondemandOrderStatus::trackingIDAdded &&
        !hasTracking(current->trackingNumber, current->courierName)) {
        // Refused: the previous status comes back, and the rule runs again to send it.
        writeStatus(oldStatus);
        return;
    }
    // Any other change, including a move to the tracking status with data present, goes out
    // through setStatus.
    m_vm.setStatus(*current, newStatus);
}

void PrintondemandOrderDetailView::beginDetailsEdit() {
    const auto current = order();
    if (!current)
        return;
    // The draft is rebuilt from the live order each time editing starts. The stored item type is
    // split into a preset choice and free text for the editor.
    DetailsDraft draft;
    draft.userName = current->userName;
    draft.email = current->email;
    const ItemTypeChoice choice = itemTypeChoice(current->itemType);
    draft.itemType = choice.type;
    draft.customItemType = choice.customText;
    draft.notes = current->notes;
    draft.price = current->price;
    draft.shippingCharge = current->shippingCharge;
    draft.estimatedDelivery = current->estimatedDelivery;
    m_details->setDraft(draft);
    m_details->setEditing(true);
}

void PrintondemandOrderDetailView::cancelDetailsEdit() { m_details->setEditing(false); }

void PrintondemandOrderDetailView::saveDetails() {
    const DetailsDraft draft = m_details->draft();
    // resolvedItemType joins the choice and the custom text back into a single item-type string
    // for the update.
    const QString itemType = resolvedItemType(draft.itemType, draft.customItemType);
    // Editing ends before the send, so the body is back in display mode while the view model
    // works; if the order has vanished meanwhile, the draft is dropped.
    m_details->setEditing(false);
    if (const auto current = order())
        m_vm.updateOrderDetails(*current, draft.userName, draft.email, itemType, draft.notes, draft.price,
                                draft.shippingCharge, draft.estimatedDelivery);
}

void PrintondemandOrderDetailView::beginTrackingEdit() {
    const auto current = order();
    if (!current)
        return;
    // The tracking drafts also start from the live order each time, not from an earlier cancelled
    // edit.
    m_tracking->setDrafts(current->trackingNumber, current->courierName);
    m_tracking->setEditing(true);
}

void PrintondemandOrderDetailView::cancelTrackingEdit() { m_tracking->setEditing(false); }

void PrintondemandOrderDetailView::saveTracking() {
    const QString tracking = m_tracking->draftTracking();
    const QString courier = m_tracking->draftCourier();
    // As with details, editing ends first, and the draft is dropped when the order is gone.
    m_tracking->setEditing(false);
    if (const auto current = order())
        m_vm.updateTracking(*current, tracking, courier);
}

void PrintondemandOrderDetailView::advanceToNextStatus() {
    // A click or key press that arrives while a request is running is ignored.
    if (m_vm.isLoading())
        return;
    if (const auto current = order())
        m_vm.advanceStatus(*current);
}

// Plays the entrance animation on the first show only, and never for a sheet without content.
// Section i starts after 0.15 + delays[i] seconds, e.g. the timeline at 0.17 s and the close row
// at 0.45 s, with offsets[i] as its offset. Only the timeline's offset is negative.
void PrintondemandOrderDetailView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_appeared || m_sections.isEmpty())
        return;
    m_appeared = true;
    auto* reveal = new ui::Reveal(this);
    const double delays[] = {0.02, 0.06, 0.10, 0.14, 0.18, 0.22, 0.24, 0.27, 0.30};
    const double offsets[] = {-10, 14, 14, 14, 14, 14, 14, 10, 10};
    for (int i = 0; i < m_sections.size(); ++i)
        reveal->add(m_sections[i], {0.15 + delays[i], offsets[i], 1.0});
    reveal->start(ui::Spring{0.5, 0.8});
}

void PrintondemandOrderDetailView::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutColumn();
}

void PrintondemandOrderDetailView::layoutColumn() {}

QColor PrintondemandOrderDetailView::glowColor() const {
    return ui::mixColor(m_glowFrom, m_orderColor, std::clamp(m_glowChange->value(), 0.0, 1.0));
}

// Background plus a radial glow centred on the middle of the top edge with a 420-pixel radius,
// fading from the glow colour at 13 % to transparent. The constructor connects m_glowChange's
// valueChanged to update, so each animation step repaints it.
void PrintondemandOrderDetailView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), themeColor(Theme::background()));
    QRadialGradient glow(QPointF(width() / 2.0, 0), 420);
    glow.setColorAt(0, ui::withOpacity(glowColor(), 0.13));
    glow.setColorAt(1, Qt::transparent);
    p.fillRect(rect(), glow);
}

}  // namespace quillmoor::printondemand

#include "moc_PrintondemandOrderDetailView.cpp"
