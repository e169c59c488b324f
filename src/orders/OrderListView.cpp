#include "orders/OrderListView.h"

#include "orders/OrderDetailView.h"
#include "orders/OrderList.h"
#include "orders/OrderListModel.h"
#include "orders/OrderMotion.h"
#include "orders/OrderStyle.h"
#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/FilterChip.h"
#include "ui/RefreshSpin.h"
#include "ui/Reveal.h"
#include "ui/Spinner.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/TextButton.h"
#include "ui/TintedBox.h"
#include "viewmodels/OrderDetailLogic.h"
#include "viewmodels/OrderViewModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace quillmoor::orders {

namespace {

const ui::Spring kEntrance{0.5, 0.8};
constexpr double kRefreshTurnSeconds = 0.6;

struct ChipSpec {
    std::optional<OrderStatus> status;
    QString title;
    QString icon;
    QColor color;
};

QList<ChipSpec> chipSpecs() {
    QList<ChipSpec> specs{{std::nullopt, QStringLiteral("All"), QStringLiteral("square.stack"), purple()}};
    for (OrderStatus status : allCases<OrderStatus>())
        specs.append({status, orderdetail::orderStatusLabel(status), orderdetail::orderStatusSymbol(status),
                      orderStatusColor(status)});
    return specs;
}

QWidget* centredColumn(QWidget* parent, int spacing, const QList<QWidget*>& parts) {
    auto* area = new QWidget(parent);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    auto* inner = new QVBoxLayout;
    inner->setSpacing(spacing);
    for (QWidget* part : parts) {
        // A wrapping label takes the full width (and centres its lines); the rest sit centred.
        auto* label = qobject_cast<QLabel*>(part);
        if (label && label->wordWrap())
            inner->addWidget(part);
        else
            inner->addWidget(part, 0, Qt::AlignHCenter);
    }
    column->addLayout(inner);
    column->addStretch(1);
    return area;
}

}  // namespace

OrderListView::OrderListView(OrderViewModel& vm, ui::RemoteImageLoader* images, QWidget* parent)
    : QWidget(parent), m_vm(vm), m_images(images), m_reveal(new ui::Reveal(this)) {
    setMinimumWidth(460);
    setAttribute(Qt::WA_StyledBackground, false);
    m_refreshAngle = new ui::AnimatedValue(0.0, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = buildHeader();
    column->addWidget(m_header);
    m_searchRow = buildSearch();
    column->addWidget(m_searchRow);
    column->addWidget(buildChips());
    column->addWidget(buildBanners());
    column->addWidget(buildMainArea(), 1);

    m_reveal->add(m_header, {0.02, -8.0, 1.0});
    m_reveal->add(m_searchRow, {0.06, 0.0, 1.0});
    m_reveal->add(m_chipScroll->parentWidget(), {0.09, 0.0, 1.0});

    connect(&m_vm, &OrderViewModel::ordersChanged, this, &OrderListView::ordersChanged);
    connect(&m_vm, &OrderViewModel::viewStateChanged, this, &OrderListView::viewStateChanged);
    // A status call changes an order in place (and may complete it afterwards): filter again once
    // the call's effects have landed.
    connect(&m_vm, &OrderViewModel::isUpdatingStatusChanged, this,
            [this] { QTimer::singleShot(0, this, [this] { filtersChanged(); }); });
    m_wasLoading = m_vm.viewState().isLoading();
    m_logic.setRows(m_vm.rows());
    m_model->reload();
    updateChrome();
    updateBody();
}

OrderListView::~OrderListView() {
    if (m_sheet)
        m_sheet->deleteLater();
}

QWidget* OrderListView::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 8);
    row->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(makeLabel(QStringLiteral("Orders"), typeface(22, QFont::Bold), textPrimary(), header));
    m_count = makeLabel(OrderListLogic::countText(0), typeface(12), textTertiary(), header);
    titles->addWidget(m_count);
    row->addLayout(titles);
    row->addStretch(1);
    m_refresh = new ui::SymbolButton(QStringLiteral("arrow.clockwise"), 13, textSecondary(), QSize(34, 34), header);
    m_refresh->setBackground(surface(), 17, hairline());
    m_refresh->setAccessibleName(QStringLiteral("Refresh orders"));
    m_refresh->setToolTip(QStringLiteral("Refresh"));
    connect(m_refresh, &QAbstractButton::clicked, this, &OrderListView::refreshOrders);
    connect(m_refreshAngle, &ui::AnimatedValue::valueChanged, m_refresh, &ui::SymbolButton::setRotation);
    row->addWidget(m_refresh);
    return header;
}

QWidget* OrderListView::buildSearch() {
    auto* outer = new QWidget(this);
    auto* outerRow = new QHBoxLayout(outer);
    outerRow->setContentsMargins(16, 0, 16, 8);
    auto* box = new ui::TintedBox(surface(), hairline(), 16, outer);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(8);
    row->addWidget(new ui::SymbolLabel(u"magnifyingglass", 13, textTertiary(), box));
    m_search = new QLineEdit(box);
    m_search->setFrame(false);
    m_search->setPlaceholderText(QStringLiteral("Search by order ID or customer…"));
    m_search->setFont(typeface(13));
    m_search->setAccessibleName(QStringLiteral("Search orders"));
    QPalette sp = m_search->palette();
    sp.setColor(QPalette::Base, Qt::transparent);
    sp.setColor(QPalette::Text, textPrimary());
    sp.setColor(QPalette::PlaceholderText, textTertiary());
    sp.setColor(QPalette::Highlight, purple(0.45));
    sp.setColor(QPalette::HighlightedText, textPrimary());
    m_search->setPalette(sp);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    row->addWidget(m_search, 1);
    m_clearSearch = new ui::SymbolButton(QStringLiteral("xmark.circle.fill"), 13, textTertiary(), QSize(18, 18), box);
    m_clearSearch->setAccessibleName(QStringLiteral("Clear search"));
    m_clearSearch->hide();
    row->addWidget(m_clearSearch);
    outerRow->addWidget(box);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_logic.setSearchText(text))
            filtersChanged();
    });
    connect(m_clearSearch, &QAbstractButton::clicked, this, [this] { m_search->clear(); });
    return outer;
}

QWidget* OrderListView::buildChips() {
    auto* outer = new QWidget(this);
    auto* outerRow = new QHBoxLayout(outer);
    outerRow->setContentsMargins(0, 0, 0, 8);
    m_chipScroll = new QScrollArea(outer);
    m_chipScroll->setFrameShape(QFrame::NoFrame);
    m_chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipScroll->setWidgetResizable(false);
    m_chipScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_chipScroll->viewport()->setAutoFillBackground(false);
    auto* chips = new QWidget;
    chips->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(chips);
    row->setContentsMargins(16 - ui::FilterChip::kMarginX, 2, 16 - ui::FilterChip::kMarginX, 2);
    row->setSpacing(8 - 2 * ui::FilterChip::kMarginX);
    for (const ChipSpec& spec : chipSpecs()) {
        const std::optional<OrderStatus> status = spec.status;
        auto* chip = new ui::FilterChip(spec.title, spec.icon, spec.color, !status, {}, chips);
        chip->setAction([this, status] {
            const bool changed = status ? m_logic.toggleStatusFilter(*status) : m_logic.showAllStatuses();
            if (changed)
                filtersChanged();
        });
        row->addWidget(chip);
        m_chips.append(chip);
    }
    m_chipScroll->setWidget(chips);
    chips->setAutoFillBackground(false);  // setWidget turns it on
    chips->adjustSize();
    m_chipScroll->setFixedHeight(chips->sizeHint().height());
    outerRow->addWidget(m_chipScroll);
    return outer;
}

QWidget* OrderListView::buildBanners() {
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_reloadBanner = ui::makeRefreshingStrip(purple(0.06), purple(), 15, holder);
    auto* reloadOuter = new QWidget(holder);
    auto* reloadOuterLayout = new QVBoxLayout(reloadOuter);
    reloadOuterLayout->setContentsMargins(0, 0, 0, 4);
    reloadOuterLayout->addWidget(m_reloadBanner);
    column->addWidget(reloadOuter);
    m_reloadBanner = reloadOuter;

    auto* errorOuter = new QWidget(holder);
    auto* errorOuterLayout = new QVBoxLayout(errorOuter);
    errorOuterLayout->setContentsMargins(16, 0, 16, 8);
    auto* error = new ui::TintedBox(red(0.1), red(0.3), 10, errorOuter);
    auto* errorRow = new QHBoxLayout(error);
    errorRow->setContentsMargins(16, 8, 16, 8);
    errorRow->setSpacing(8);
    errorRow->addWidget(new ui::SymbolLabel(u"exclamationmark.circle.fill", 13, red(), error), 0, Qt::AlignTop);
    m_errorText = makeLabel(QString(), typeface(12), red(), error);
    m_errorText->setWordWrap(true);
    errorRow->addWidget(m_errorText, 1);
    errorOuterLayout->addWidget(error);
    column->addWidget(errorOuter);
    m_errorBanner = errorOuter;
    return holder;
}

QWidget* OrderListView::buildMainArea() {
    auto* area = new QWidget(this);
    auto* stack = new QVBoxLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* spinner = new ui::Spinner(nullptr, 24, purple());
    m_firstLoad = centredColumn(area, 0, {spinner});
    stack->addWidget(m_firstLoad);

    auto* tray = new ui::SymbolLabel(u"tray", 40, textTertiary(0.4));
    auto* title = makeLabel(QStringLiteral("No orders yet"), typeface(15, QFont::DemiBold), textSecondary());
    auto* subtitle = makeLabel(QStringLiteral("Orders will appear here once customers place them."), typeface(12),
                               textTertiary());
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    subtitle->setContentsMargins(48, 0, 48, 0);
    m_empty = centredColumn(area, 16, {tray, title, subtitle});
    stack->addWidget(m_empty);

    auto* glass = new ui::SymbolLabel(u"magnifyingglass", 32, textTertiary());
    m_noMatchText = makeLabel(OrderListLogic::noMatchText(QString()), typeface(14), textTertiary());
    m_noMatchText->setAlignment(Qt::AlignCenter);
    m_clearFilters = new ui::TextButton(QStringLiteral("Clear filters"), typeface(12, QFont::DemiBold), purple(), false);
    connect(m_clearFilters, &QAbstractButton::clicked, this, [this] {
        m_logic.clearFilters();
        const QSignalBlocker block(m_search);
        m_search->clear();
        filtersChanged();
    });
    m_noMatch = centredColumn(area, 8, {glass, m_noMatchText, m_clearFilters});
    stack->addWidget(m_noMatch);

    m_model = new OrderListModel(m_logic, this);
    m_list = new OrderList(m_model, area);
    connect(m_list, &OrderList::rowClicked, this, [this](int row) {
        if (const OrderPtr order = m_model->order(row))
            openOrder(order);
    });
    stack->addWidget(m_list, 1);
    return area;
}

QAbstractButton* OrderListView::clearSearchButton() const { return m_clearSearch; }
QAbstractButton* OrderListView::refreshButton() const { return m_refresh; }
QAbstractButton* OrderListView::clearFiltersButton() const { return m_clearFilters; }
QString OrderListView::countText() const { return m_count->text(); }
QString OrderListView::errorText() const { return m_errorText->text(); }
QString OrderListView::noMatchText() const { return m_noMatchText->text(); }
OrderDetailSheet* OrderListView::detailSheet() const { return m_sheet; }

void OrderListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_appeared && !event->spontaneous())
        QTimer::singleShot(0, this, &OrderListView::appear);
}

void OrderListView::appear() {
    if (m_appeared)
        return;
    m_appeared = true;
    m_reveal->start(kEntrance);
    m_list->startEntrance();
    // The orders load each time the screen comes on screen, whatever a load already running.
    setRefreshing(true);
    m_vm.fetchOrders();
}

void OrderListView::refreshOrders() {
    if (m_isRefreshing)
        return;
    setRefreshing(true);
    m_vm.fetchOrders();
}

void OrderListView::setRefreshing(bool refreshing) {
    if (refreshing == m_isRefreshing)
        return;
    m_isRefreshing = refreshing;
    m_refresh->setColor(refreshing ? purple() : textSecondary());
    m_refresh->setBackground(surface(), 17, refreshing ? purple(0.4) : hairline());
    // One turn every 0.6 s while the load runs.
    ui::setRefreshSpinning(m_refreshAngle, m_spinTicker, refreshing, kRefreshTurnSeconds);
}

void OrderListView::ordersChanged() {
    m_logic.setRows(m_vm.rows());
    m_model->reload();
    updateChrome();
    updateBody();
}

void OrderListView::viewStateChanged() {
    const bool loading = m_vm.viewState().isLoading();
    if (m_wasLoading && !loading)
        setRefreshing(false);
    m_wasLoading = loading;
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
    m_count->setText(OrderListLogic::countText(m_vm.orderCount()));
    m_clearSearch->setVisible(!m_logic.searchText().isEmpty());
    const auto selected = m_logic.selectedStatus();
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setSelected(i == 0 ? !selected.has_value()
                                       : selected.has_value() && *selected == allCases<OrderStatus>().at(i - 1));
    const ViewState state = m_vm.viewState();
    // The banners come in from the top edge.
    const bool reload = m_logic.showsReloadBanner(state);
    const bool reloadWasShown = m_reloadBanner->isVisibleTo(this);
    m_reloadBanner->setVisible(reload);
    if (reload && !reloadWasShown && m_appeared)
        enterOnce(m_reloadBanner, -8);
    const bool errorWasShown = m_errorBanner->isVisibleTo(this);
    m_errorBanner->setVisible(state.isError());
    if (state.isError() && !errorWasShown && m_appeared)
        enterOnce(m_errorBanner, -8);
    m_errorText->setText(state.errorMessage());
}

void OrderListView::updateBody() {
    const ViewState state = m_vm.viewState();
    m_area = m_logic.mainArea(state);
    m_firstLoad->setVisible(m_area == OrderListLogic::MainArea::FirstLoad);
    m_empty->setVisible(m_area == OrderListLogic::MainArea::Empty);
    m_noMatch->setVisible(m_area == OrderListLogic::MainArea::NoMatch);
    m_list->setVisible(m_area == OrderListLogic::MainArea::List);
    m_noMatchText->setText(OrderListLogic::noMatchText(m_logic.searchText()));
    m_list->setDimmed(OrderListLogic::dimsList(state));
    m_list->viewport()->update();
}

void OrderListView::openOrder(const OrderPtr& order) {
    if (!order || m_sheet)
        return;
    m_selectedOrder = order;
    m_sheet = new OrderDetailSheet(order, m_vm, m_images, this);
    connect(m_sheet, &QDialog::finished, this, &OrderListView::sheetClosed);
    // What the sheet changes in the order shows in its card at once.
    connect(order.get(), &Order::statusChanged, this, &OrderListView::filtersChanged);
    connect(order.get(), &Order::totalPriceChanged, this, [this] { m_list->viewport()->update(); });
    m_sheet->open();
}

void OrderListView::sheetClosed() {
    if (m_selectedOrder)
        disconnect(m_selectedOrder.get(), nullptr, this, nullptr);
    m_selectedOrder.reset();
    if (m_sheet)
        m_sheet->deleteLater();
    m_sheet = nullptr;
    filtersChanged();
}

void OrderListView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background());
    QRadialGradient glow(QPointF(width() / 2.0, 0), 360);
    glow.setColorAt(0, purple(0.08));
    glow.setColorAt(1, purple(0.0));
    p.fillRect(rect(), glow);
}

}  // namespace quillmoor::orders
