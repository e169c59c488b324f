#pragma once
// The catalogue screen of the main window, on the list-screen scaffold: "Items" with the product
// count, refresh and "Add Item", the search field, the "Refreshing…" strip, the error banner (with
// its close button) and one content state (loading, empty catalogue, no match, the list). Loads the
// catalogue each time it is shown. A row opens the item's detail sheet; "Add Item" opens the new
// item sheet. Both sheets share the screen's view model, which the main window keeps.
//
// The load of each showing belongs to that visit: when the screen leaves the display (hidden, or
// destroyed when the window shows another tool) its request is aborted, without a message, and the
// next showing loads anew. A refresh asked for with the button runs to its end.

#include "catalogue/CatalogueLogic.h"
#include "catalogue/ItemAddView.h"
#include "catalogue/ItemDetailView.h"
#include "records/QuillmoorItem.h"
#include "ui/ListScreen.h"

#include <QPointer>

class QAbstractButton;
class QLabel;

namespace quillmoor {

class ItemViewModel;

namespace ui {
class PaintedButton;
class RemoteImageLoader;
}  // namespace ui

namespace catalogue {

class BannerRow;
class ItemListModel;
class ItemsList;

class ItemsListView final : public ui::ListScreen {
    Q_OBJECT
public:
    explicit ItemsListView(ItemViewModel& vm, ui::RemoteImageLoader* images = nullptr, QWidget* parent = nullptr);
    ~ItemsListView() override;

    ItemViewModel& viewModel() const { return m_vm; }
    list::ContentState contentState() const { return content(); }
    QString searchText() const;
    void setSearchText(const QString& text);

    // One load unless a refresh of this screen runs.
    QCoro::Task<> refreshItems();
    void showAddItem();
    void showDetail(const QuillmoorItem& item);

    // Parts, for tests and screenshots.
    QAbstractButton* clearSearchButton() const;
    QAbstractButton* addItemButton() const;
    BannerRow* errorBanner() const { return m_errorBanner; }
    QString noMatchText() const;
    ItemsList* itemsList() const { return m_list; }
    ItemListModel* model() const { return m_model; }
    ItemAddView* addSheet() const { return m_addSheet; }
    ItemDetailView* detailSheet() const { return m_detailSheet; }

protected:
    void appearing(bool first) override;
    void hideEvent(QHideEvent* event) override;
    void paintBackdrop(QPainter& painter) override;

private:
    void buildPages();
    void itemsChanged();
    void refilter();
    void updateState();
    // Ends the current visit: its load, if still waiting for the service, is aborted.
    void endVisit();

    ItemViewModel& m_vm;
    ui::RemoteImageLoader* m_images;
    ItemSearch m_searchIndex;

    ui::PaintedButton* m_addItem = nullptr;
    ui::SearchField* m_search = nullptr;
    BannerRow* m_errorBanner = nullptr;
    QLabel* m_noMatchLabel = nullptr;
    ItemListModel* m_model = nullptr;
    ItemsList* m_list = nullptr;
    QPointer<ItemAddView> m_addSheet;
    QPointer<ItemDetailView> m_detailSheet;
    // The current visit, owner of its load's request.
    QPointer<QObject> m_visit;
};

}  // namespace catalogue
}  // namespace quillmoor
