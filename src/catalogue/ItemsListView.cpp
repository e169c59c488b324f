/*
 * Builds the catalogue screen on the ListScreen scaffold and wires it to ItemViewModel signals.
 * Items flow from the view model into m_searchIndex, whose filtered indexes refilter passes to
 * ItemListModel; updateState then works out the count text, the content page, the loading state
 * and the error from the view model. Each showing creates a visit object that owns that showing's
 * load; deleting it when the screen is hidden by the application, or destroyed, ends that load.
 * The add and detail sheets are held by QPointer, so at most one of each kind is open at a time.
 */
#include "catalogue/ItemsListView.h"

#include "catalogue/BannerRow.h"
#include "catalogue/CatalogueStyle.h"
#include "catalogue/ItemsList.h"
#include "ui/Labels.h"
#include "ui/PaintedButton.h"
#include "ui/Palette.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "viewmodels/ItemViewModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QHideEvent>
#include <QPainter>

namespace quillmoor::catalogue {

using namespace ui::palette;

namespace {

ui::ListScreen::Look screenLook() {
    ui::ListScreen::Look look;
    look.title = QStringLiteral("Items");
    look.accent = mint();
    look.glowRadius = 350;
    look.headerButtons = Qt::AlignVCenter;
    return look;
}

}  // namespace

ItemsListView::ItemsListView(ItemViewModel& vm, ui::RemoteImageLoader* images, QWidget* parent)
    : ui::ListScreen(screenLook(), parent), m_vm(vm), m_images(images) {
    setMinimumWidth(460);
    ui::PaintedButton::Look look;
    look.symbol = QStringLiteral("plus");
    look.symbolSize = 12;
    look.text = QStringLiteral("Add Item");
    look.font = typeface(13, QFont::DemiBold);
    look.fill = mint();
    look.fillEnd = mint(0.7);
    look.radius = 16;
    look.padding = QMargins(16, 8, 16, 8);
    m_addItem = new ui::PaintedButton(look, this);
    addHeaderButton(m_addItem);
    m_addItem->setShadow(mint(0.3), 8, QPointF(0, 3));
    connect(m_addItem, &QAbstractButton::clicked, this, &ItemsListView::showAddItem);
    // A refresh from the button is not tied to a visit, so hiding the screen does not end it.
    connect(this, &ui::ListScreen::refreshClicked, this, [this] { refreshItems(); });

    m_search = addSearch({QStringLiteral("Search items…"), QString(), mint()});
    connect(m_search, &ui::SearchField::textChanged, this, &ItemsListView::refilter);

    m_errorBanner = new BannerRow(red(), QStringLiteral("exclamationmark.circle.fill"), this);
    setErrorBanner(m_errorBanner, [this](const QString& text) { m_errorBanner->setText(text); });
    // Closing the banner clears both the error and the success message in the view model.
    connect(m_errorBanner, &BannerRow::dismissed, this, [this] {
        m_vm.setErrorMessage(std::nullopt);
        m_vm.setSuccessMessage(std::nullopt);
    });
    // buildPages must run before the view-model connections and the first refilter, because both
    // use m_model and m_noMatchLabel.
    buildPages();

    connect(&m_vm, &ItemViewModel::itemsChanged, this, &ItemsListView::itemsChanged);
    connect(&m_vm, &ItemViewModel::isLoadingChanged, this, &ItemsListView::updateState);
    connect(&m_vm, &ItemViewModel::errorMessageChanged, this, &ItemsListView::updateState);

    // Fills the list from the items the view model already holds, before any load has finished.
    m_searchIndex.setItems(m_vm.items());
    refilter();
}

// The view model may be gone already (the window that keeps it is being destroyed): only the visit is
// touched here. Should the aborted load end at once, this screen is still whole while it hears of it.
ItemsListView::~ItemsListView() { endVisit(); }

void ItemsListView::buildPages() {
    QWidget* empty =
        makeStatePage(16, {new ui::SymbolLabel(u"bag", 40, mint(0.5)),
                           makeLabel(QStringLiteral("No Items Yet"), typeface(16, QFont::DemiBold), textSecondary()),
                           makeLabel(QStringLiteral("Tap Add Item to get started."), typeface(13), textTertiary())});
    m_noMatchLabel = makeLabel(QString(), typeface(14), textTertiary());
    QWidget* noMatch = makeStatePage(8, {new ui::SymbolLabel(u"magnifyingglass", 32, textTertiary()), m_noMatchLabel});
    m_model = new ItemListModel(this);
    m_list = new ItemsList(m_model, m_images, this);
    connect(m_list, &ItemsList::itemClicked, this, &ItemsListView::showDetail);
    setContentPages(empty, noMatch, m_list);
}

QString ItemsListView::searchText() const { return m_search->text(); }
void ItemsListView::setSearchText(const QString& text) { m_search->setText(text); }
QAbstractButton* ItemsListView::clearSearchButton() const { return m_search->clearButton(); }
QAbstractButton* ItemsListView::addItemButton() const { return m_addItem; }
QString ItemsListView::noMatchText() const { return m_noMatchLabel->text(); }

void ItemsListView::itemsChanged() {
    // Rebuilds the search index before filtering, so the new items are matched against the current
    // search text.
    m_searchIndex.setItems(m_vm.items());
    refilter();
}

void ItemsListView::refilter() {
    // The model gets the full item list and the filtered indexes together, in one reset.
    m_model->setRows(m_vm.items(), m_searchIndex.filter(m_search->text()));
    m_noMatchLabel->setText(list::noMatchText(m_search->text()));
    updateState();
}

void ItemsListView::updateState() {
    const qsizetype count = m_vm.items().size();
    setCountText(list::countText(count));
    // Passing both the total count and the number of shown rows lets the content state tell an
    // empty catalogue apart from a search that matches nothing.
    setContent(list::contentState(m_vm.isLoading(), count, m_model->rowCount()));
    setLoading(m_vm.isLoading(), count > 0);
    showError(m_vm.errorMessage());
}

QCoro::Task<> ItemsListView::refreshItems() {
    return runLoad([this] { return m_vm.syncItems(); }, true);
}

void ItemsListView::appearing(bool) {
    // Each showing loads, whatever a refresh is doing.
    endVisit();
    m_visit = new QObject(this);
    // The lambda captures this visit's pointer rather than m_visit, so the load stays tied to the
    // visit that started it even after m_visit moves on to a later one.
    QObject* visit = m_visit;
    runLoad([this, visit] { return m_vm.syncItems(visit); }, false);
}

void ItemsListView::hideEvent(QHideEvent* event) {
    ui::ListScreen::hideEvent(event);
    // A minimised window is no departure.
    if (!event->spontaneous())
        endVisit();
}

// If the visit is already gone, the QPointer gives null and deleting it does nothing, so endVisit
// can be called any number of times.
void ItemsListView::endVisit() { delete m_visit.data(); }

void ItemsListView::paintBackdrop(QPainter& painter) { paintScreenBackground(painter, rect(), 0.08, 350.0); }

void ItemsListView::showAddItem() {
    // The QPointer turns null once the sheet is destroyed, so a second click while a sheet is open
    // is ignored, and a later one opens a new sheet.
    if (m_addSheet)
        return;
    auto* sheet = new ItemAddView(m_vm, this);
    m_addSheet = sheet;
    sheet->open();
}

void ItemsListView::showDetail(const QuillmoorItem& item) {
    if (m_detailSheet)
        return;
    // The sheet receives the item copied when the row was clicked, not a pointer into the model,
    // so a model reset while it is open leaves its item intact.
    auto* sheet = new ItemDetailView(item, m_vm, this);
    m_detailSheet = sheet;
    sheet->open();
}

}  // namespace quillmoor::catalogue

#include "moc_ItemsListView.cpp"
