/*
 * Builds the print-order list screen. It owns its view model and fills the shared list-screen
 * frame with a search field, an "All" chip plus one chip per status, an error banner and the order
 * list, and it opens the detail and add-order sheets. Two update paths meet in updateChrome: a
 * change of the loaded orders feeds the filter and resets the list model, while a search or chip
 * change only re-filters the rows already loaded. The filter object holds the search text and the
 * chip selection, and refilter writes both back into the widgets.
 */
#include "printondemand/PrintondemandOrderListView.h"

#include "ui/KeyboardFocus.h"

#include "printondemand/PodOrderList.h"
#include "printondemand/ErrorBanner.h"
#include "printondemand/PodButton.h"
#include "printondemand/PodStyle.h"
#include "printondemand/PrintOnDemandAddOrderView.h"
#include "printondemand/PrintondemandOrderDetailView.h"
#include "records/Theme.h"
#include "ui/BackButton.h"
#include "ui/FilterChip.h"
#include "ui/Hairline.h"
#include "ui/KeyboardFocus.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/TextButton.h"
#include "viewmodels/PrintondemandViewModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace quillmoor::printondemand {

namespace {

// Frame look: pink accent and glow, no gap under the chip strip, and the error banner placed above
// the strip.
ui::ListScreen::Look screenLook() {
    ui::ListScreen::Look look;
    look.title = QStringLiteral("Print Orders");
    look.accent = ui::pink();
    look.glowOpacity = 0.07;
    look.glowRadius = 350;
    look.stripGap = 0;
    look.bannerAboveStrip = true;
    look.bannerMargins = QMargins(16, 8, 16, 0);
    return look;
}

}  // namespace

// The view model is parented to this screen, so it is destroyed with it. The ordersChanged call at
// the end fills the list and the chrome from whatever orders the model already holds.
PrintondemandOrderListView::PrintondemandOrderListView(PrintondemandAPIService* service, QWidget* parent)
    : ui::ListScreen(screenLook(), parent), m_vm(new PrintondemandViewModel(service, this)) {
    m_backButton = new ui::BackButton;
    addToolbarButton(m_backButton);
    // No hard minimum: the cards scroll, so at the window's smallest size the whole list stays reachable and
    // the users sidebar keeps its width.
    PodButton::Style addStyle;
    addStyle.fillFrom = ui::pink();
    addStyle.fillTo = ui::pink(0.7);
    addStyle.verticalPadding = 8;
    addStyle.iconSize = 12;
    addStyle.textSize = 13;
    addStyle.shadow = ui::pink(0.3);
    addStyle.shadowRadius = 8;
    addStyle.shadowY = 3;
    m_addButton = new PodButton(QStringLiteral("plus"), QStringLiteral("Add Order"), addStyle, this);
    m_addButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    addHeaderButton(m_addButton);
    connect(m_addButton, &QAbstractButton::clicked, this, &PrintondemandOrderListView::openAddOrder);
    connect(this, &ui::ListScreen::refreshClicked, this, [this] { refresh(); });

    ui::SearchField::Look search{QStringLiteral("Search by Order ID, Name, Email, Courier…"), QString(), ui::pink()};
    search.flat = false;
    m_search = addSearch(search);
    // Typing updates the filter and re-filters; refilter then writes the same text back with the
    // field's signals blocked.
    connect(m_search, &ui::SearchField::textChanged, this, &PrintondemandOrderListView::setSearchText);
    buildChips();
    addUnderChips(new ui::Hairline(this));

    // This banner's dismiss button and "Clear filters" keep the arrow.
    m_banner = new ErrorBanner(false, this);
    // The banner goes to the frame together with a setter for its text, so the frame decides when
    // it shows and what it says.
    setErrorBanner(m_banner, [this](const QString& text) { m_banner->setText(text); });
    connect(m_banner, &ErrorBanner::dismissed, this, [this] {
        m_vm->setErrorMessage(std::nullopt);
        m_vm->setSuccessMessage(std::nullopt);
    });
    buildContent();

    connect(m_vm, &PrintondemandViewModel::ordersChanged, this, &PrintondemandOrderListView::ordersChanged);
    connect(m_vm, &PrintondemandViewModel::isLoadingChanged, this, &PrintondemandOrderListView::updateChrome);
    connect(m_vm, &PrintondemandViewModel::errorMessageChanged, this, &PrintondemandOrderListView::updateChrome);
    ordersChanged();
}

void PrintondemandOrderListView::setDismissAction(std::function<void()> dismiss) {
    m_backButton->setDismissAction(std::move(dismiss));
}

PrintondemandOrderListView::~PrintondemandOrderListView() = default;

PrintondemandOrderDetailView* PrintondemandOrderListView::detailSheet() const { return m_detail.data(); }
PrintOnDemandAddOrderView* PrintondemandOrderListView::addOrderSheet() const { return m_add.data(); }
ui::SymbolButton* PrintondemandOrderListView::clearSearchButton() const { return m_search->clearButton(); }
QAbstractButton* PrintondemandOrderListView::backButton() const { return m_backButton; }

// Chip 0 is "All" and starts selected, followed by one chip per status in allCases order. refilter
// relies on that order and maps chip i to status i - 1.
void PrintondemandOrderListView::buildChips() {
    ui::ChipsBand* band = addChips({QMargins(), QMargins(16, 8, 16, 8), 8, ui::surface()});
    auto* all = new ui::FilterChip(QStringLiteral("All"), std::nullopt, ui::purple(), true, [this] { selectAllChip(); });
    band->add(all);
    m_chips.append(all);
    for (PrintondemandOrderStatus status : allCases<PrintondemandOrderStatus>()) {
        const StatusStyle style = statusStyle(status);
        auto* chip = new ui::FilterChip(style.title, style.icon, themeColor(style.color), false,
                                        [this, status] { toggleStatusChip(status); });
        band->add(chip);
        m_chips.append(chip);
    }
}

void PrintondemandOrderListView::buildContent() {
    m_emptySymbol = new QLabel;
    m_emptySymbol->setAlignment(Qt::AlignCenter);
    m_emptyTitle = makeLabel(QString(), ui::typeface(17, QFont::DemiBold), ui::textSecondary());
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyMessage = makeLabel(QString(), ui::typeface(13), ui::textTertiary());
    m_emptyMessage->setAlignment(Qt::AlignCenter);
    m_clearFilters = podTextButton(QStringLiteral("Clear filters"), ui::pink(), 12, nullptr, false);
    connect(m_clearFilters, &QAbstractButton::clicked, this, [this] {
        // The button goes with the empty page: its focus goes to the search field.
        if (m_clearFilters->hasFocus())
            ui::handFocusTo(m_search->lineEdit());
        clearFilters();
    });
    // One page for both: its texts say whether filters are on, not why nothing shows.
    QWidget* empty = makeStatePage(16, {m_emptySymbol, m_emptyTitle, m_emptyMessage, m_clearFilters});

    // The list reports clicks and advance requests as row numbers, which openOrder and advance
    // turn back into orders through the model.
    m_model = new PodOrderListModel(this);
    m_list = new PodOrderListWidget(m_model, this);
    connect(m_list, &PodOrderListWidget::orderClicked, this, &PrintondemandOrderListView::openOrder);
    connect(m_list, &PodOrderListWidget::advanceRequested, this, &PrintondemandOrderListView::advance);
    setContentPages(empty, empty, m_list);
}

// The count covers all loaded orders, not the rows shown: with 12 orders and a search matching 3,
// it still counts 12.
void PrintondemandOrderListView::ordersChanged() {
    m_filter.setOrders(m_vm->orders());
    // The model gets the address of the view model's list plus the rows that pass the filter.
    m_model->reset(&m_vm->orders(), m_filter.displayed());
    setCountText(printondemand::countText(m_vm->orders().size()));
    updateChrome();
}

void PrintondemandOrderListView::refilter() {
    m_model->refilter(m_filter.displayed());
    {
        // Blocking the field's signals keeps setText from emitting textChanged, which would run
        // setSearchText and refilter again.
        const QSignalBlocker block(m_search);
        m_search->setText(m_filter.searchText());
    }
    // Example: with the third status in allCases selected, only chip 3 is marked; with no status
    // selected, only "All" is.
    for (int i = 0; i < m_chips.size(); ++i) {
        const bool selected = i == 0 ? !m_filter.selectedStatus().has_value()
                                     : m_filter.selectedStatus() == allCases<PrintondemandOrderStatus>()[i - 1];
        m_chips[i]->setSelected(selected);
    }
    updateChrome();
}

void PrintondemandOrderListView::setSearchText(const QString& text) {
    m_filter.setSearchText(text);
    refilter();
}

void PrintondemandOrderListView::toggleStatusChip(PrintondemandOrderStatus status) {
    m_filter.toggleStatus(status);
    refilter();
}

void PrintondemandOrderListView::selectAllChip() {
    m_filter.setSelectedStatus(std::nullopt);
    refilter();
}

void PrintondemandOrderListView::clearFilters() {
    m_filter.clearFilters();
    refilter();
}

// Recomputes the page and the empty-state texts from three facts: whether loading is running,
// whether any orders exist, and whether any pass the filter. The empty page switches between a
// no-results and a no-orders version depending on whether filters are active, and "Clear filters"
// shows only while they are.
void PrintondemandOrderListView::updateChrome() {
    const bool loading = m_vm->isLoading();
    const bool hasOrders = !m_vm->orders().isEmpty();
    const bool displayed = !m_filter.displayed().empty();
    m_state = printondemand::contentState(loading, hasOrders, displayed);
    const bool filtered = m_filter.filtersActive();
    m_emptySymbolName = filtered ? QStringLiteral("magnifyingglass") : QStringLiteral("shippingbox");
    // The symbol is drawn at the screen's device pixel ratio so it stays sharp on high-density
    // displays.
    m_emptySymbol->setPixmap(ui::Symbols::pixmap(m_emptySymbolName, 42, ui::textTertiary(0.4), devicePixelRatioF()));
    m_emptyTitle->setText(filtered ? QStringLiteral("No results") : QStringLiteral("No Orders"));
    m_emptyMessage->setText(filtered ? QStringLiteral("No orders match your search.")
                                     : QStringLiteral("Tap Add Order to get started."));
    m_clearFilters->setVisible(filtered);
    setContent(ui::listContent(loading, hasOrders, displayed));
    setLoading(loading, hasOrders);
    showError(m_vm->errorMessage());
}

QString PrintondemandOrderListView::emptyTitle() const { return m_emptyTitle->text(); }
QString PrintondemandOrderListView::emptyMessage() const { return m_emptyMessage->text(); }

QCoro::Task<> PrintondemandOrderListView::refresh() {
    return runLoad([this] { return m_vm->syncOrders(); }, true);
}

void PrintondemandOrderListView::appearing(bool) {
    // Each appearance reloads; only the refresh button shows a refresh running.
    m_vm->syncOrders();
}

// Rows that no longer map to an order are ignored. Only one detail sheet is open at a time: an
// earlier one is closed first. Each sheet deletes itself on close and is given the order ID rather
// than the row, so it follows the order through reloads and re-filtering.
void PrintondemandOrderListView::openOrder(int row) {
    const PrintondemandOrder* order = m_model->order(row);
    if (!order)
        return;
    if (m_detail)
        m_detail->close();
    m_detail = new PrintondemandOrderDetailView(*m_vm, order->orderID, this);
    m_detail->setAttribute(Qt::WA_DeleteOnClose);
    m_detail->open();
}

// A second click while the add sheet is open does nothing. m_savedOrderID is cleared first, so a
// sheet closed without saving never focuses an earlier order's row.
void PrintondemandOrderListView::openAddOrder() {
    if (m_add)
        return;
    m_add = new PrintOnDemandAddOrderView(*m_vm, this);
    m_add->setAttribute(Qt::WA_DeleteOnClose);
    m_savedOrderID.clear();
    // The finish handler guards the screen with a QPointer and reads the saved ID only while the
    // sheet object still exists. It then reloads, so a new order appears in the list.
    connect(m_add, &QDialog::finished, this, [self = QPointer(this), sheet = m_add] {
        if (!self)
            return;
        if (sheet)
            self->m_savedOrderID = sheet->savedOrderID();
        self->m_vm->syncOrders();
    });
    // Closed by key: a saved order's row takes the focus (it stays current through the reload that
    // follows); closed without a save, or with the order not in the rows shown, the Add Order button.
    ui::returnFocusOnKeyboardClose(m_add, [self = QPointer(this)]() -> QWidget* {
        if (!self)
            return nullptr;
        if (!self->m_savedOrderID.isEmpty() && self->m_list->isVisible() &&
            self->m_list->setCurrentKey(self->m_savedOrderID))
            return self->m_list;
        return self->m_addButton;
    });
    m_add->open();
}

// An advance request for a row that no longer maps to an order is ignored.
void PrintondemandOrderListView::advance(int row) {
    const PrintondemandOrder* order = m_model->order(row);
    if (order)
        m_vm->advanceStatus(*order);
}

}  // namespace quillmoor::printondemand

#include "moc_PrintondemandOrderListView.cpp"
