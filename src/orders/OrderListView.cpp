/*
 * Runs the orders list screen on the ListScreen scaffold. The constructor builds the search field,
 * the status chips and the three content pages, then wires the view model's signals. Every change
 * goes through either ordersChanged (new rows from the view model) or filtersChanged (same rows,
 * new search text or status filter). Both reset the model, then update the chrome (count, chip
 * selection, loading, error) and then the body (which page shows, the no-match text). Orders are
 * fetched only on first appearance and on refresh. A clicked row opens one OrderDetailSheet at a
 * time, and the screen listens to that order until the sheet closes.
 */
#include "orders/OrderListView.h"

#include "orders/OrderDetailView.h"
#include "orders/OrderList.h"
#include "orders/OrderListModel.h"
#include "orders/OrderStyle.h"
#include "ui/FilterChip.h"
#include "ui/KeyboardFocus.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/TextButton.h"
#include "viewmodels/OrderDetailLogic.h"
#include "viewmodels/OrderViewModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace quillmoor::orders {

namespace {

ui::ListScreen::Look screenLook() {
    ui::ListScreen::Look look;
    look.title = QStringLiteral("Orders");
    look.accent = purple();
    look.glowRadius = 360;
    look.stripSpinner = 15;
    return look;
}

}  // namespace

OrderListView::OrderListView(OrderViewModel& vm, ui::RemoteImageLoader* images, QWidget* parent)
    : ui::ListScreen(screenLook(), parent), m_vm(vm), m_images(images) {
    setMinimumWidth(460);
    refreshButton()->setAccessibleName(QStringLiteral("Refresh orders"));
    refreshButton()->setToolTip(QStringLiteral("Refresh"));
    connect(this, &ui::ListScreen::refreshClicked, this, &OrderListView::refreshOrders);
    m_search = addSearch({QStringLiteral("Search by order ID or customer…"), QStringLiteral("Search orders"), purple()});
    // setSearchText reports whether the text really changed, so typing that leaves the filter as
    // it was causes no model reset.
    connect(m_search, &ui::SearchField::textChanged, this, [this](const QString& text) {
        if (m_logic.setSearchText(text))
            filtersChanged();
    });
    // The chips and pages must exist before the first updateChrome and updateBody below, which
    // read m_chips, m_noMatchText and m_list.
    buildChips();
    buildPages();

    connect(&m_vm, &OrderViewModel::ordersChanged, this, &OrderListView::ordersChanged);
    // A change of loading or error state leaves the rows as they are, so only chrome and body are
    // updated and the model is not reset.
    connect(&m_vm, &OrderViewModel::viewStateChanged, this, [this] {
        updateChrome();
        updateBody();
    });
    // A status call changes an order in place (and may complete it afterwards): filter again once
    // the call's effects have landed.
    connect(&m_vm, &OrderViewModel::isUpdatingStatusChanged, this,
            [this] { QTimer::singleShot(0, this, [this] { filtersChanged(); }); });
    // The rows the view model already holds show at once; the first fetch waits for
    // appearing(true).
    m_logic.setRows(m_vm.rows());
    m_model->reload();
    updateChrome();
    updateBody();
}

OrderListView::~OrderListView() {
    if (m_sheet)
        m_sheet->deleteLater();
}

void OrderListView::buildChips() {
    // The horizontal insets and the spacing subtract the chip's own margin, so a chip's visible
    // edge sits 16 points in from the band edge and neighbouring chips show an 8-point gap.
    ui::ChipsBand* band = addChips({QMargins(0, 0, 0, 8),
                                    QMargins(16 - ui::FilterChip::kMarginX, 2, 16 - ui::FilterChip::kMarginX, 2),
                                    8 - 2 * ui::FilterChip::kMarginX});
    auto addChip = [&](std::optional<OrderStatus> status, const QString& title, const QString& icon, const QColor& color) {
        auto* chip = new ui::FilterChip(title, icon, color, !status);
        // A nullopt status makes the "All" chip, which clears the status filter; any other chip
        // toggles its status. Either way the view refilters only when the logic reports a change.
        chip->setAction([this, status] {
            if (status ? m_logic.toggleStatusFilter(*status) : m_logic.showAllStatuses())
                filtersChanged();
        });
        band->add(chip);
        m_chips.append(chip);
    };
    // "All" takes index 0 and each status takes index i + 1 in allCases order; updateChrome
    // depends on this mapping.
    addChip(std::nullopt, QStringLiteral("All"), QStringLiteral("square.stack"), purple());
    for (OrderStatus status : allCases<OrderStatus>())
        addChip(status, orderdetail::orderStatusLabel(status), orderdetail::orderStatusSymbol(status),
                orderStatusColor(status));
}

void OrderListView::buildPages() {
    auto* subtitle = makeLabel(QStringLiteral("Orders will appear here once customers place them."), typeface(12),
                               textTertiary());
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    subtitle->setContentsMargins(48, 0, 48, 0);
    QWidget* empty = makeStatePage(
        16, {new ui::SymbolLabel(u"tray", 40, textTertiary(0.4)),
             makeLabel(QStringLiteral("No orders yet"), typeface(15, QFont::DemiBold), textSecondary()), subtitle});

    // Starts with the text for an empty search; updateBody replaces it with the text for the
    // current search.
    m_noMatchText = makeLabel(OrderListLogic::noMatchText(QString()), typeface(14), textTertiary());
    m_noMatchText->setAlignment(Qt::AlignCenter);
    m_clearFilters = new ui::TextButton(QStringLiteral("Clear filters"), typeface(12, QFont::DemiBold), purple(), false);
    connect(m_clearFilters, &QAbstractButton::clicked, this, [this] {
        // The button goes with the no-match page: its focus goes to the search field.
        if (m_clearFilters->hasFocus())
            ui::handFocusTo(m_search->lineEdit());
        m_logic.clearFilters();
        {
            // Blocking the field's textChanged keeps setSearchText and a second filtersChanged
            // from running, since the logic is already cleared.
            const QSignalBlocker block(m_search);
            m_search->setText(QString());
        }
        filtersChanged();
    });
    QWidget* noMatch =
        makeStatePage(8, {new ui::SymbolLabel(u"magnifyingglass", 32, textTertiary()), m_noMatchText, m_clearFilters});

    m_model = new OrderListModel(m_logic, this);
    m_list = new OrderList(m_model, this);
    connect(m_list, &OrderList::rowClicked, this, [this](int row) {
        // order(row) creates the row's order if needed; a null result opens nothing.
        if (const OrderPtr order = m_model->order(row))
            openOrder(order);
    });
    setContentPages(empty, noMatch, m_list);
}

QAbstractButton* OrderListView::clearSearchButton() const { return m_search->clearButton(); }
QAbstractButton* OrderListView::clearFiltersButton() const { return m_clearFilters; }
QString OrderListView::noMatchText() const { return m_noMatchText->text(); }
OrderDetailSheet* OrderListView::detailSheet() const { return m_sheet; }

void OrderListView::appearing(bool first) {
    // The orders load when the screen first comes on screen, whatever a load already running.
    if (!first)
        return;
    setRefreshing(true);
    m_vm.fetchOrders();
}

void OrderListView::refreshOrders() {
    // beginRefresh refuses while this screen's own reload runs, so repeated clicks start at most
    // one fetch.
    if (beginRefresh())
        m_vm.fetchOrders();
}

void OrderListView::ordersChanged() {
    m_logic.setRows(m_vm.rows());
    m_model->reload();
    updateChrome();
    updateBody();
}

void OrderListView::filtersChanged() {
    m_logic.refilter();
    m_model->reload();
    updateChrome();
    updateBody();
}

void OrderListView::updateChrome() {
    // The count is the view model's total, so searching or filtering never changes it.
    setCountText(OrderListLogic::countText(m_vm.orderCount()));
    const auto selected = m_logic.selectedStatus();
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setSelected(i == 0 ? !selected.has_value()
                                       : selected.has_value() && *selected == allCases<OrderStatus>().at(i - 1));
    const ViewState state = m_vm.viewState();
    // The second argument counts all of the logic's orders, not the filtered rows.
    setLoading(state.isLoading(), m_logic.orderCount() > 0);
    showError(state.isError() ? std::optional<QString>(state.errorMessage()) : std::nullopt);
}

void OrderListView::updateBody() {
    const ViewState state = m_vm.viewState();
    // The area is kept for shownArea(); listContent picks the page from loading, whether any
    // orders exist and whether any pass the filters.
    m_area = m_logic.mainArea(state);
    setContent(ui::listContent(state.isLoading(), m_logic.orderCount() > 0, m_logic.filteredCount() > 0));
    m_noMatchText->setText(OrderListLogic::noMatchText(m_logic.searchText()));
    m_list->viewport()->update();
}

void OrderListView::openOrder(const OrderPtr& order) {
    // A null order is ignored, and so is a click while a sheet is already open.
    if (!order || m_sheet)
        return;
    m_selectedOrder = order;
    m_sheet = new OrderDetailSheet(order, m_vm, m_images, this);
    connect(m_sheet, &QDialog::finished, this, &OrderListView::sheetClosed);
    // What the sheet changes in the order shows in its card at once.
    connect(order.get(), &Order::statusChanged, this, &OrderListView::filtersChanged);
    // A new total does not change which rows pass the filters, so a repaint is enough.
    connect(order.get(), &Order::totalPriceChanged, this, [this] { m_list->viewport()->update(); });
    m_sheet->open();
}

void OrderListView::sheetClosed() {
    // Removes every connection from this order to the screen, which are the two made in openOrder;
    // it must run before the pointer is reset.
    if (m_selectedOrder)
        disconnect(m_selectedOrder.get(), nullptr, this, nullptr);
    m_selectedOrder.reset();
    // m_sheet is a QPointer and is null if the sheet was already destroyed.
    if (m_sheet)
        m_sheet->deleteLater();
    m_sheet = nullptr;
    // Filtering again after closing makes the list show what the sheet changed, such as a new
    // status.
    filtersChanged();
}

}  // namespace quillmoor::orders

#include "moc_OrderListView.cpp"
