#include "printondemand/PrintondemandOrderListView.h"

#include "ui/Labels.h"
#include "printondemand/PodOrderList.h"
#include "printondemand/ErrorBanner.h"
#include "printondemand/PodButton.h"
#include "printondemand/PodStyle.h"
#include "printondemand/PrintOnDemandAddOrderView.h"
#include "printondemand/PrintondemandOrderDetailView.h"
#include "records/Theme.h"
#include "ui/Animations.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/FilterChip.h"
#include "ui/Fonts.h"
#include "ui/Hairline.h"
#include "ui/Reveal.h"
#include "ui/Spinner.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/TextButton.h"
#include "ui/TintedBox.h"
#include "viewmodels/PrintondemandViewModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quillmoor::printondemand {

namespace {


// The rounded field box behind the search row.
class SearchBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath path = ui::roundedRectPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16);
        p.fillPath(path, themeColor(Theme::surface()));
        p.setPen(QPen(themeColor(Theme::hairline()), 1));
        p.drawPath(path);
    }
};

}  // namespace

PrintondemandOrderListView::PrintondemandOrderListView(PrintondemandAPIService* service, QWidget* parent)
    : QWidget(parent), m_vm(new PrintondemandViewModel(service, this)) {
    // No hard minimum: the cards scroll, so at the window's smallest size the whole list stays reachable and
    // the users sidebar keeps its width.
    setAutoFillBackground(false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(buildSearch());
    column->addWidget(buildChips());
    column->addWidget(new ui::Hairline(this));

    m_bannerHost = new QWidget(this);
    auto* bannerLayout = new QVBoxLayout(m_bannerHost);
    bannerLayout->setContentsMargins(16, 8, 16, 0);
    m_banner = new ErrorBanner(m_bannerHost);
    bannerLayout->addWidget(m_banner);
    connect(m_banner, &ErrorBanner::dismissed, this, [this] {
        m_vm->setErrorMessage(std::nullopt);
        m_vm->setSuccessMessage(std::nullopt);
    });
    m_bannerHost->hide();
    column->addWidget(m_bannerHost);

    m_strip = ui::makeRefreshingStrip(ui::withOpacity(themeColor(Theme::pink()), 0.06), themeColor(Theme::pink()), 14, this);
    m_strip->hide();
    column->addWidget(m_strip);

    column->addWidget(buildContent(), 1);

    connect(m_vm, &PrintondemandViewModel::ordersChanged, this, &PrintondemandOrderListView::ordersChanged);
    connect(m_vm, &PrintondemandViewModel::isLoadingChanged, this, [this] {
        if (!m_vm->isLoading())
            setRefreshingLook(false), m_refresh.end();
        updateChrome();
    });
    connect(m_vm, &PrintondemandViewModel::errorMessageChanged, this, &PrintondemandOrderListView::updateChrome);
    ordersChanged();
}

PrintondemandOrderListView::~PrintondemandOrderListView() = default;

PrintondemandOrderDetailView* PrintondemandOrderListView::detailSheet() const { return m_detail.data(); }
PrintOnDemandAddOrderView* PrintondemandOrderListView::addOrderSheet() const { return m_add.data(); }

QWidget* PrintondemandOrderListView::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 8);
    row->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(makeLabel(QStringLiteral("Print Orders"), ui::Fonts::font(22, QFont::Bold),
                                themeColor(Theme::textPrimary()), header));
    m_count = makeLabel(countText(), ui::Fonts::font(12), themeColor(Theme::textTertiary()), header);
    titles->addWidget(m_count);
    row->addLayout(titles);
    row->addStretch(1);

    m_refreshButton = new ui::SymbolButton(QStringLiteral("arrow.clockwise"), 13, themeColor(Theme::textSecondary()),
                                              QSize(34, 34), header);
    m_refreshButton->setAccessibleName(QStringLiteral("Refresh"));
    m_refreshButton->setBackground(themeColor(Theme::surface()), 17, themeColor(Theme::hairline()));
    row->addWidget(m_refreshButton);
    connect(m_refreshButton, &QAbstractButton::clicked, this, [this] { refresh(); });
    m_spin = new QTimer(this);
    m_spin->setInterval(16);
    connect(m_spin, &QTimer::timeout, this,
            [this] { m_refreshButton->setRotation(std::fmod(m_refreshButton->rotation() + 360.0 * 0.016 / 0.6, 360.0)); });

    PodButton::Style addStyle;
    addStyle.fillFrom = themeColor(Theme::pink());
    addStyle.fillTo = ui::withOpacity(themeColor(Theme::pink()), 0.7);
    addStyle.verticalPadding = 8;
    addStyle.iconSize = 12;
    addStyle.textSize = 13;
    addStyle.shadow = ui::withOpacity(themeColor(Theme::pink()), 0.3);
    m_addButton = new PodButton(QStringLiteral("plus"), QStringLiteral("Add Order"), addStyle, header);
    m_addButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_addButton);
    connect(m_addButton, &QAbstractButton::clicked, this, &PrintondemandOrderListView::openAddOrder);
    m_revealed.append(header);
    return header;
}

QWidget* PrintondemandOrderListView::buildSearch() {
    auto* host = new QWidget(this);
    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(16, 0, 16, 8);
    auto* box = new SearchBox(host);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(8);
    row->addWidget(new ui::SymbolLabel(u"magnifyingglass", 13, themeColor(Theme::textTertiary()), box));
    m_search = new QLineEdit(box);
    styleField(m_search, QStringLiteral("Search by Order ID, Name, Email, Courier…"));
    QPalette pal = m_search->palette();
    pal.setColor(QPalette::Highlight, ui::withOpacity(themeColor(Theme::pink()), 0.45));
    m_search->setPalette(pal);
    m_search->setClearButtonEnabled(false);
    row->addWidget(m_search, 1);
    m_clearSearch = new ui::SymbolButton(QStringLiteral("xmark.circle.fill"), 13, themeColor(Theme::textTertiary()),
                                            QSize(18, 18), box);
    m_clearSearch->setAccessibleName(QStringLiteral("Clear search"));
    m_clearSearch->hide();
    row->addWidget(m_clearSearch);
    outer->addWidget(box);
    connect(m_search, &QLineEdit::textChanged, this, &PrintondemandOrderListView::setSearchText);
    connect(m_clearSearch, &QAbstractButton::clicked, this, [this] { setSearchText(QString()); });
    m_revealed.append(host);
    return host;
}

QWidget* PrintondemandOrderListView::buildChips() {
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* strip = new ui::TintedBox(themeColor(Theme::surface()), Qt::transparent, 0, scroll);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    auto* all = new ui::FilterChip(QStringLiteral("All"), std::nullopt, themeColor(Theme::purple()), true,
                                       [this] { selectAllChip(); }, strip);
    row->addWidget(all);
    m_chips.append(all);
    for (PrintondemandOrderStatus status : allCases<PrintondemandOrderStatus>()) {
        const StatusStyle style = statusStyle(status);
        auto* chip = new ui::FilterChip(style.title, style.icon, themeColor(style.color), false,
                                            [this, status] { toggleStatusChip(status); }, strip);
        row->addWidget(chip);
        m_chips.append(chip);
    }
    row->addStretch(1);
    scroll->setWidget(strip);
    scroll->setFixedHeight(strip->sizeHint().height());
    m_revealed.append(scroll);
    return scroll;
}

QWidget* PrintondemandOrderListView::buildContent() {
    m_content = new QStackedWidget(this);

    m_loading = new QWidget(m_content);
    auto* loadingLayout = new QVBoxLayout(m_loading);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(new ui::Spinner(m_loading, 24, themeColor(Theme::pink())), 0, Qt::AlignCenter);
    loadingLayout->addStretch(1);
    m_content->addWidget(m_loading);

    m_empty = new QWidget(m_content);
    auto* emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->setSpacing(16);
    emptyLayout->addStretch(1);
    m_emptySymbol = new QLabel(m_empty);
    m_emptySymbol->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(m_emptySymbol, 0, Qt::AlignCenter);
    m_emptyTitle = makeLabel(QString(), ui::Fonts::font(17, QFont::DemiBold), themeColor(Theme::textSecondary()), m_empty);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(m_emptyTitle);
    m_emptyMessage = makeLabel(QString(), ui::Fonts::font(13), themeColor(Theme::textTertiary()), m_empty);
    m_emptyMessage->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(m_emptyMessage);
    m_clearFilters = podTextButton(QStringLiteral("Clear filters"), themeColor(Theme::pink()), 12, m_empty);
    emptyLayout->addWidget(m_clearFilters, 0, Qt::AlignCenter);
    connect(m_clearFilters, &QAbstractButton::clicked, this, &PrintondemandOrderListView::clearFilters);
    emptyLayout->addStretch(1);
    m_content->addWidget(m_empty);

    m_model = new PodOrderListModel(this);
    m_list = new PodOrderListWidget(m_model, m_content);
    m_content->addWidget(m_list);
    connect(m_list, &PodOrderListWidget::orderClicked, this, &PrintondemandOrderListView::openOrder);
    connect(m_list, &PodOrderListWidget::advanceRequested, this, &PrintondemandOrderListView::advance);
    return m_content;
}

QString PrintondemandOrderListView::countText() const { return printondemand::countText(m_vm->orders().size()); }

void PrintondemandOrderListView::ordersChanged() {
    m_filter.setOrders(m_vm->orders());
    m_model->reset(&m_vm->orders(), m_filter.displayed());
    m_count->setText(countText());
    updateChrome();
}

void PrintondemandOrderListView::refilter() {
    m_model->reset(&m_vm->orders(), m_filter.displayed());
    m_search->blockSignals(true);
    if (m_search->text() != m_filter.searchText())
        m_search->setText(m_filter.searchText());
    m_search->blockSignals(false);
    m_clearSearch->setVisible(!m_filter.searchText().isEmpty());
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

void PrintondemandOrderListView::updateChrome() {
    const bool loading = m_vm->isLoading();
    const bool hasOrders = !m_vm->orders().isEmpty();
    m_state = printondemand::contentState(loading, hasOrders, !m_filter.displayed().empty());
    switch (m_state) {
    case ContentState::loading:
        m_content->setCurrentWidget(m_loading);
        break;
    case ContentState::empty: {
        const bool filtered = m_filter.filtersActive();
        m_emptySymbolName = filtered ? QStringLiteral("magnifyingglass") : QStringLiteral("shippingbox");
        m_emptySymbol->setPixmap(ui::Symbols::pixmap(m_emptySymbolName, 42,
                                                     ui::withOpacity(themeColor(Theme::textTertiary()), 0.4),
                                                     devicePixelRatioF()));
        m_emptyTitle->setText(filtered ? QStringLiteral("No results") : QStringLiteral("No Orders"));
        m_emptyMessage->setText(filtered ? QStringLiteral("No orders match your search.")
                                         : QStringLiteral("Tap Add Order to get started."));
        m_clearFilters->setVisible(filtered);
        m_content->setCurrentWidget(m_empty);
        break;
    }
    case ContentState::list:
        m_content->setCurrentWidget(m_list);
        break;
    }
    m_list->setDimmed(loading);
    m_strip->setVisible(loading && hasOrders);
    const auto& error = m_vm->errorMessage();
    m_bannerHost->setVisible(error.has_value());
    if (error)
        m_banner->setText(*error);
}

QString PrintondemandOrderListView::emptyTitle() const { return m_emptyTitle->text(); }
QString PrintondemandOrderListView::emptyMessage() const { return m_emptyMessage->text(); }
QString PrintondemandOrderListView::emptySymbol() const { return m_emptySymbolName; }

void PrintondemandOrderListView::setRefreshingLook(bool refreshing) {
    m_refreshButton->setColor(refreshing ? themeColor(Theme::pink()) : themeColor(Theme::textSecondary()));
    m_refreshButton->setBackground(themeColor(Theme::surface()), 17,
                                   refreshing ? ui::withOpacity(themeColor(Theme::pink()), 0.4)
                                              : themeColor(Theme::hairline()));
    if (refreshing && ui::Animations::enabled()) {
        m_spin->start();
    } else {
        m_spin->stop();
        m_refreshButton->setRotation(0);
    }
}

QCoro::Task<> PrintondemandOrderListView::refresh() {
    if (!m_refresh.begin())
        co_return;
    QPointer<PrintondemandOrderListView> self(this);
    setRefreshingLook(true);
    co_await m_vm->syncOrders();
    if (!self)
        co_return;
    m_refresh.end();
    setRefreshingLook(false);
}

void PrintondemandOrderListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_appeared) {
        m_appeared = true;
        auto* reveal = new ui::Reveal(this);
        reveal->add(m_revealed.value(0), {0.02, -8.0, 1.0});
        reveal->add(m_revealed.value(1), {0.06, 0.0, 1.0});
        reveal->add(m_revealed.value(2), {0.09, 0.0, 1.0});
        reveal->start(ui::Spring{0.5, 0.8});
        m_list->startEntrance();
    }
    m_vm->syncOrders();
}

void PrintondemandOrderListView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), themeColor(Theme::background()));
    QRadialGradient glow(QPointF(width() / 2.0, 0), 350);
    glow.setColorAt(0, ui::withOpacity(themeColor(Theme::pink()), 0.07));
    glow.setColorAt(1, Qt::transparent);
    p.fillRect(rect(), glow);
}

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

void PrintondemandOrderListView::openAddOrder() {
    if (m_add)
        return;
    m_add = new PrintOnDemandAddOrderView(*m_vm, this);
    m_add->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_add, &QDialog::finished, this, [self = QPointer(this)] {
        if (self)
            self->m_vm->syncOrders();
    });
    m_add->open();
}

void PrintondemandOrderListView::advance(int row) {
    const PrintondemandOrder* order = m_model->order(row);
    if (order)
        m_vm->advanceStatus(*order);
}

}  // namespace quillmoor::printondemand
