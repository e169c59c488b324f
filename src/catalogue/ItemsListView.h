#pragma once
// The catalogue screen of the main window: the header (title, product count, refresh, "Add Item"),
// the search field, the "Refreshing…" strip, the error banner and one content state (loading,
// empty catalogue, no match, the list). Loads the catalogue each time it is shown. A row opens the
// item's detail sheet; "Add Item" opens the new item sheet. Both sheets share the screen's view
// model, which the main window keeps.

#include "catalogue/CatalogueLogic.h"
#include "catalogue/ItemAddView.h"
#include "catalogue/ItemDetailView.h"
#include "records/QuillmoorItem.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace quillmoor {

class ItemViewModel;

namespace ui {
class PaintedButton;
class SymbolButton;
class AnimatedValue;
class RemoteImageLoader;
class Presence;
class Reveal;
}  // namespace ui

namespace catalogue {

class BannerRow;
class ItemListModel;
class ItemsList;

class ItemsListView final : public QWidget {
    Q_OBJECT
public:
    explicit ItemsListView(ItemViewModel& vm, ui::RemoteImageLoader* images = nullptr, QWidget* parent = nullptr);
    ~ItemsListView() override;

    ItemViewModel& viewModel() const { return m_vm; }
    bool isRefreshing() const { return m_isRefreshing; }
    bool hasAppeared() const { return m_appeared; }
    list::ContentState contentState() const { return m_state; }
    QString searchText() const;
    void setSearchText(const QString& text);

    // One load unless a refresh of this screen runs.
    QCoro::Task<> refreshItems();
    void showAddItem();
    void showDetail(const QuillmoorItem& item);

    // Parts, for tests and screenshots.
    QString countText() const;
    QLineEdit* searchField() const { return m_search; }
    QAbstractButton* clearSearchButton() const;
    QAbstractButton* refreshButton() const;
    QAbstractButton* addItemButton() const;
    BannerRow* errorBanner() const { return m_errorBanner; }
    QWidget* refreshingStrip() const { return m_strip; }
    QString noMatchText() const;
    ItemsList* itemsList() const { return m_list; }
    ItemListModel* model() const { return m_model; }
    ItemAddView* addSheet() const { return m_addSheet; }
    ItemDetailView* detailSheet() const { return m_detailSheet; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildSearch();
    void itemsChanged();
    void refilter();
    void updateState();
    void setRefreshing(bool refreshing);
    QCoro::Task<> appearanceLoad();

    ItemViewModel& m_vm;
    ui::RemoteImageLoader* m_images;
    ItemSearch m_searchIndex;
    list::ContentState m_state = list::ContentState::loading;
    bool m_isRefreshing = false;
    bool m_appeared = false;

    QWidget* m_header = nullptr;
    QLabel* m_count = nullptr;
    ui::SymbolButton* m_refresh = nullptr;
    ui::AnimatedValue* m_refreshAngle = nullptr;
    ui::PaintedButton* m_addItem = nullptr;
    QWidget* m_searchRow = nullptr;
    QLineEdit* m_search = nullptr;
    ui::SymbolButton* m_clearSearch = nullptr;
    QWidget* m_strip = nullptr;
    QWidget* m_bannerRow = nullptr;
    ui::Presence* m_stripPresence = nullptr;
    ui::Presence* m_bannerPresence = nullptr;
    BannerRow* m_errorBanner = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_noMatch = nullptr;
    QLabel* m_noMatchLabel = nullptr;
    ItemListModel* m_model = nullptr;
    ItemsList* m_list = nullptr;
    ui::Reveal* m_reveal = nullptr;
    QPointer<QObject> m_spinTicker;
    QPointer<ItemAddView> m_addSheet;
    QPointer<ItemDetailView> m_detailSheet;
};

}  // namespace catalogue
}  // namespace quillmoor
