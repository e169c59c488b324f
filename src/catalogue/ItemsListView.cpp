#include "catalogue/ItemsListView.h"

#include "catalogue/BannerRow.h"
#include "catalogue/CatalogueStyle.h"
#include "catalogue/ItemAddView.h"
#include "catalogue/ItemDetailView.h"
#include "catalogue/ItemsList.h"
#include "ui/Labels.h"
#include "ui/PaintedButton.h"
#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Palette.h"
#include "ui/Presence.h"
#include "ui/RefreshSpin.h"
#include "ui/Reveal.h"
#include "ui/Spinner.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/TintedBox.h"
#include "viewmodels/ItemViewModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadialGradient>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace quillmoor::catalogue {

using namespace ui::palette;

namespace {

const ui::Spring kEntrance{0.5, 0.8};
constexpr double kRefreshTurnSeconds = 0.6;

// A column centred in the content area.
QWidget* centred(QWidget* parent, const QList<QWidget*>& parts, int spacing) {
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setSpacing(spacing);
    column->addStretch(1);
    for (QWidget* part : parts) {
        part->setParent(page);
        column->addWidget(part, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return page;
}

}  // namespace

ItemsListView::ItemsListView(ItemViewModel& vm, ui::RemoteImageLoader* images, QWidget* parent)
    : QWidget(parent), m_vm(vm), m_images(images), m_reveal(new ui::Reveal(this)) {
    setMinimumWidth(460);
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(buildSearch());

    // Refreshing strip.
    m_strip = ui::makeRefreshingStrip(mint(0.06), mint(), 14, this);
    auto* stripOuter = new QWidget(this);
    auto* stripOuterRow = new QVBoxLayout(stripOuter);
    stripOuterRow->setContentsMargins(0, 0, 0, 4);
    stripOuterRow->addWidget(m_strip);
    m_strip = stripOuter;
    m_strip->hide();
    column->addWidget(m_strip);

    // Error banner.
    m_bannerRow = new QWidget(this);
    auto* bannerRow = new QHBoxLayout(m_bannerRow);
    bannerRow->setContentsMargins(16, 0, 16, 8);
    m_errorBanner = new BannerRow(red(), QStringLiteral("exclamationmark.circle.fill"), m_bannerRow);
    bannerRow->addWidget(m_errorBanner);
    m_bannerRow->hide();
    column->addWidget(m_bannerRow);
    // The strip and the banner come in from the top edge while fading in, and leave the same way.
    m_stripPresence = new ui::Presence(m_strip, {true, 1.0, 0.2, ui::easeInOut()});
    m_bannerPresence = new ui::Presence(m_bannerRow, {true, 1.0, 0.2, ui::easeInOut()});
    connect(m_errorBanner, &BannerRow::dismissed, this, [this] {
        m_vm.setErrorMessage(std::nullopt);
        m_vm.setSuccessMessage(std::nullopt);
    });

    // Content states.
    m_content = new QWidget(this);
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    m_loading = centred(m_content, {new ui::Spinner(nullptr, 24, mint())}, 0);
    auto* bag = new ui::SymbolLabel(u"bag", 40, mint(0.5));
    m_empty = centred(m_content,
                      {bag, makeLabel(QStringLiteral("No Items Yet"), typeface(16, QFont::DemiBold), textSecondary(), nullptr),
                       makeLabel(QStringLiteral("Tap Add Item to get started."), typeface(13), textTertiary(), nullptr)},
                      16);
    m_noMatchLabel = makeLabel(QString(), typeface(14), textTertiary(), nullptr);
    m_noMatch = centred(m_content, {new ui::SymbolLabel(u"magnifyingglass", 32, textTertiary()), m_noMatchLabel}, 8);
    m_model = new ItemListModel(this);
    m_list = new ItemsList(m_model, images, m_content);
    for (QWidget* page : {m_loading, m_empty, m_noMatch, static_cast<QWidget*>(m_list)}) {
        content->addWidget(page, 1);
        page->hide();
    }
    column->addWidget(m_content, 1);
    connect(m_list, &ItemsList::itemClicked, this, &ItemsListView::showDetail);

    connect(&m_vm, &ItemViewModel::itemsChanged, this, &ItemsListView::itemsChanged);
    connect(&m_vm, &ItemViewModel::isLoadingChanged, this, [this] {
        // Any load that ends stops the refresh spin.
        if (!m_vm.isLoading())
            setRefreshing(false);
        updateState();
    });
    connect(&m_vm, &ItemViewModel::errorMessageChanged, this, &ItemsListView::updateState);

    m_searchIndex.setItems(m_vm.items());
    refilter();
}

ItemsListView::~ItemsListView() = default;

QWidget* ItemsListView::buildHeader() {
    m_header = new QWidget(this);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(16, 16, 16, 8);
    row->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(makeLabel(QStringLiteral("Items"), typeface(22, QFont::Bold), textPrimary(), m_header));
    m_count = makeLabel(QString(), typeface(12), textTertiary(), m_header);
    titles->addWidget(m_count);
    row->addLayout(titles);
    row->addStretch(1);

    m_refresh = new ui::SymbolButton(QStringLiteral("arrow.clockwise"), 13, textSecondary(), QSize(34, 34), m_header);
    m_refresh->setBackground(surface(), 17.0, hairline());
    m_refresh->setAccessibleName(QStringLiteral("Refresh"));
    row->addWidget(m_refresh, 0, Qt::AlignVCenter);
    connect(m_refresh, &QAbstractButton::clicked, this, [this] { refreshItems(); });
    m_refreshAngle = new ui::AnimatedValue(0.0, this);
    connect(m_refreshAngle, &ui::AnimatedValue::valueChanged, m_refresh, &ui::SymbolButton::setRotation);

    ui::PaintedButton::Look look;
    look.symbol = QStringLiteral("plus");
    look.symbolSize = 12;
    look.text = QStringLiteral("Add Item");
    look.font = typeface(13, QFont::DemiBold);
    look.fill = mint();
    look.fillEnd = mint(0.7);
    look.radius = 16;
    look.padding = QMargins(16, 8, 16, 8);
    m_addItem = new ui::PaintedButton(look, m_header);
    row->addWidget(m_addItem, 0, Qt::AlignVCenter);
    m_addItem->setShadow(mint(0.3), 8, QPointF(0, 3));
    connect(m_addItem, &QAbstractButton::clicked, this, &ItemsListView::showAddItem);
    m_reveal->add(m_header, {0.02, -8.0, 1.0});
    return m_header;
}

QWidget* ItemsListView::buildSearch() {
    m_searchRow = new QWidget(this);
    auto* outer = new QHBoxLayout(m_searchRow);
    outer->setContentsMargins(16, 0, 16, 8);
    auto* box = new ui::TintedBox(surface(), hairline(), 16.0, m_searchRow);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(8);
    row->addWidget(new ui::SymbolLabel(u"magnifyingglass", 13, textTertiary(), box));
    m_search = new QLineEdit(box);
    m_search->setFrame(false);
    m_search->setPlaceholderText(QStringLiteral("Search items…"));
    m_search->setFont(typeface(13));
    QPalette pal = m_search->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, textPrimary());
    pal.setColor(QPalette::PlaceholderText, textTertiary());
    pal.setColor(QPalette::Highlight, mint(0.45));
    pal.setColor(QPalette::HighlightedText, textPrimary());
    m_search->setPalette(pal);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    row->addWidget(m_search, 1);
    m_clearSearch = new ui::SymbolButton(QStringLiteral("xmark.circle.fill"), 13, textTertiary(), QSize(18, 18), box);
    m_clearSearch->setAccessibleName(QStringLiteral("Clear search"));
    m_clearSearch->hide();
    row->addWidget(m_clearSearch);
    outer->addWidget(box);
    connect(m_search, &QLineEdit::textChanged, this, &ItemsListView::refilter);
    connect(m_clearSearch, &QAbstractButton::clicked, this, [this] { m_search->clear(); });
    m_reveal->add(m_searchRow, {0.06, 0.0, 1.0});
    return m_searchRow;
}

QString ItemsListView::searchText() const { return m_search->text(); }
void ItemsListView::setSearchText(const QString& text) { m_search->setText(text); }
QString ItemsListView::countText() const { return m_count->text(); }
QAbstractButton* ItemsListView::clearSearchButton() const { return m_clearSearch; }
QAbstractButton* ItemsListView::refreshButton() const { return m_refresh; }
QAbstractButton* ItemsListView::addItemButton() const { return m_addItem; }
QString ItemsListView::noMatchText() const { return m_noMatchLabel->text(); }

void ItemsListView::itemsChanged() {
    m_searchIndex.setItems(m_vm.items());
    refilter();
}

void ItemsListView::refilter() {
    m_clearSearch->setVisible(!m_search->text().isEmpty());
    m_model->setRows(m_vm.items(), m_searchIndex.filter(m_search->text()));
    m_noMatchLabel->setText(list::noMatchText(m_search->text()));
    updateState();
}

void ItemsListView::updateState() {
    const qsizetype count = m_vm.items().size();
    m_count->setText(list::countText(count));
    m_state = list::contentState(m_vm.isLoading(), count, m_model->rowCount());
    m_loading->setVisible(m_state == list::ContentState::loading);
    m_empty->setVisible(m_state == list::ContentState::empty);
    m_noMatch->setVisible(m_state == list::ContentState::noMatch);
    m_list->setVisible(m_state == list::ContentState::list);
    m_list->setDimmed(m_vm.isLoading());
    m_stripPresence->setShown(list::showsRefreshingStrip(m_vm.isLoading(), count));
    if (m_vm.errorMessage())
        m_errorBanner->setText(*m_vm.errorMessage());
    m_bannerPresence->setShown(m_vm.errorMessage().has_value());
}

void ItemsListView::setRefreshing(bool refreshing) {
    if (refreshing == m_isRefreshing)
        return;
    m_isRefreshing = refreshing;
    m_refresh->setColor(refreshing ? mint() : textSecondary());
    m_refresh->setBackground(surface(), 17.0, refreshing ? mint(0.4) : hairline());
    // One turn every 0.6 s while the load runs.
    ui::setRefreshSpinning(m_refreshAngle, m_spinTicker, refreshing, kRefreshTurnSeconds);
}

QCoro::Task<> ItemsListView::refreshItems() {
    if (m_isRefreshing)
        co_return;
    QPointer<ItemsListView> self(this);
    setRefreshing(true);
    QCoro::Task<> loading = m_vm.syncItems();
    co_await loading;
    if (!self)
        co_return;
    setRefreshing(false);
}

QCoro::Task<> ItemsListView::appearanceLoad() {
    // Each showing loads, whatever a refresh is doing.
    QPointer<ItemsListView> self(this);
    setRefreshing(true);
    QCoro::Task<> loading = m_vm.syncItems();
    co_await loading;
    if (!self)
        co_return;
    setRefreshing(false);
}

void ItemsListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (!m_appeared) {
        m_appeared = true;
        QTimer::singleShot(0, this, [this] {
            m_reveal->start(kEntrance);
            m_list->startEntrance();
        });
    }
    appearanceLoad();
}

void ItemsListView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintScreenBackground(p, rect(), 0.08, 350.0);
}

void ItemsListView::showAddItem() {
    if (m_addSheet)
        return;
    auto* sheet = new ItemAddView(m_vm, this);
    m_addSheet = sheet;
    sheet->open();
}

void ItemsListView::showDetail(const QuillmoorItem& item) {
    if (m_detailSheet)
        return;
    auto* sheet = new ItemDetailView(item, m_vm, this);
    m_detailSheet = sheet;
    sheet->open();
}

}  // namespace quillmoor::catalogue
