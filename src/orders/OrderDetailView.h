#pragma once
// The screen of one customer portrait order, shown in a sheet over the order list: toolbar (close,
// order number, status badge), the status glow, and one scrolling column of cards at most 760
// points wide: hero, progress, item strip, then for the selected item its details, action bar,
// image attachments and finished artwork, then the order summary, the status-error banner and
// "Cancel Entire Order". While a status call runs, "Updating…" lies over the column and takes
// every click.
//
// The screen's whole state is OrderDetailState; every piece reads and writes it. Every change of an
// order or an item goes through the OrderViewModel; the screen follows the order and its items
// through their change signals (a roll-back shows at once) and the view model's
// isUpdatingStatus and statusUpdateError.

#include "records/Order.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QMessageBox;
class QScrollArea;
class QVBoxLayout;

namespace quillmoor {

class OrderViewModel;

namespace ui {
class AnimatedValue;
class RemoteImageLoader;
class Reveal;
}  // namespace ui

namespace orders {

class ArtworkCard;
class AssignArtistSheet;
class BusyOverlay;
class CancelOrderButton;
class HeroCard;
class ImageViewerSheet;
class ImagesCard;
class ItemActionButton;
class ItemDetailCard;
class ItemSelectorCard;
class ItemStripHeader;
class OrderStatusBadge;
class ProgressCard;
class StatusErrorBanner;
class SummaryCard;

struct OrderDetailState {
    int selectedItemIndex = 0;
    bool showCancelConfirm = false;
    bool showCancelItemConfirm = false;
    bool showActiveSheet = false;
    bool showItemActiveSheet = false;
    QString artistIDInput;
    bool appeared = false;
    std::optional<OrderImageKey> selectedImageKey;
    bool showImageViewer = false;
    OrderItemPtr actioningItem;
    bool hoverHero = false;
    bool hoverProgress = false;
    bool hoverDetail = false;
    bool hoverImages = false;
    bool hoverArtwork = false;
    bool hoverSummary = false;
    static constexpr double outerPadding = 20;
};

class OrderDetailView final : public QWidget {
    Q_OBJECT
public:
    OrderDetailView(OrderPtr order, OrderViewModel& vm, ui::RemoteImageLoader* images = nullptr,
                    QWidget* parent = nullptr);
    ~OrderDetailView() override;

    const OrderPtr& order() const { return m_order; }
    OrderViewModel& viewModel() const { return m_vm; }
    const OrderDetailState& state() const { return m_state; }
    // The item at selectedItemIndex, or none when the index is out of range.
    OrderItemPtr selectedItem() const;

    // Actions of the controls.
    void selectItem(int index, bool forgetImage);
    void runItemAction(int action, const OrderItemPtr& item);  // an orderdetail::ItemAction
    void askCancelOrder();
    void openImage(OrderImageKey key);
    // The assign-artist sheet's buttons (itemMode: the sheet acts on actioningItem).
    void setArtistIDInput(const QString& text);
    void assignArtist(bool itemMode);
    void cancelAssign(bool itemMode);
    // The image viewer's binding.
    OrderImageKey imageKey() const;
    void setImageKey(OrderImageKey key);

    // Parts, for tests and screenshots.
    QAbstractButton* closeButton() const { return m_close; }
    OrderStatusBadge* statusBadge() const { return m_badge; }
    HeroCard* heroCard() const { return m_hero; }
    ProgressCard* progressCard() const { return m_progress; }
    ItemStripHeader* stripHeader() const { return m_stripHeader; }
    QList<ItemSelectorCard*> selectorCards() const { return m_selectorCards; }
    ItemDetailCard* itemDetailCard() const { return m_itemDetail; }
    QWidget* actionBar() const { return m_actionBar; }
    QList<ItemActionButton*> actionButtons() const;
    ImagesCard* imagesCard() const { return m_images; }
    ArtworkCard* artworkCard() const { return m_artwork; }
    SummaryCard* summaryCard() const { return m_summary; }
    StatusErrorBanner* errorBanner() const { return m_errorBanner; }
    CancelOrderButton* cancelOrderButton() const { return m_cancelOrder; }
    BusyOverlay* busyOverlay() const { return m_overlay; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QMessageBox* cancelOrderDialog() const;
    QMessageBox* cancelItemDialog() const;
    AssignArtistSheet* assignSheet() const;
    ImageViewerSheet* imageViewer() const;

Q_SIGNALS:
    void dismissRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildToolbar();
    QWidget* buildColumn();
    void observeOrder();
    void scheduleRefresh();
    void refresh();
    void rebuildStrip();
    void rebuildActionBar();
    bool actionBarHasFocus() const;
    QWidget* actionFocusTarget() const;
    void chainTabOrder();
    void scrollToErrorBanner();
    void presentCancelItem();
    void presentAssignSheet(bool itemMode);
    void presentImageViewer();
    void appear();

    OrderPtr m_order;
    OrderViewModel& m_vm;
    // The glow cross-fades from the previous status colour over 0.4 s.
    OrderStatus m_glowStatus;
    OrderStatus m_previousGlow;
    ui::AnimatedValue* m_glowChange = nullptr;
    ui::RemoteImageLoader* m_loader;
    OrderDetailState m_state;
    bool m_refreshQueued = false;
    QList<OrderItemPtr> m_stripItems;
    std::optional<ItemStatus> m_actionBarStatus;
    OrderItemPtr m_actionBarItem;
    // Where in the bar the button stood that was last pressed, or that had the keyboard focus when the
    // bar changed under it: the button that stands there in the new bar (or the item's card, when the
    // item has no actions left) takes the focus back.
    int m_focusedPlace = 0;
    // A sheet or confirmation opened from the keyboard started a call: when it is done, the focus
    // goes to the item's actions (the button that opened it is gone by then).
    bool m_actionFocusAfterCall = false;
    QList<QMetaObject::Connection> m_itemConnections;

    QAbstractButton* m_close = nullptr;
    OrderStatusBadge* m_badge = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_column = nullptr;
    HeroCard* m_hero = nullptr;
    ProgressCard* m_progress = nullptr;
    QWidget* m_strip = nullptr;
    ItemStripHeader* m_stripHeader = nullptr;
    QWidget* m_stripCards = nullptr;
    QScrollArea* m_stripScroll = nullptr;
    QList<ItemSelectorCard*> m_selectorCards;
    ItemDetailCard* m_itemDetail = nullptr;
    QWidget* m_actionBar = nullptr;
    ImagesCard* m_images = nullptr;
    ArtworkCard* m_artwork = nullptr;
    SummaryCard* m_summary = nullptr;
    QWidget* m_errorHolder = nullptr;
    StatusErrorBanner* m_errorBanner = nullptr;
    QWidget* m_cancelHolder = nullptr;
    CancelOrderButton* m_cancelOrder = nullptr;
    BusyOverlay* m_overlay = nullptr;
    ui::Reveal* m_reveal = nullptr;
    QPointer<QMessageBox> m_cancelOrderBox;
    QPointer<QMessageBox> m_cancelItemBox;
    QPointer<AssignArtistSheet> m_assignSheet;
    QPointer<ImageViewerSheet> m_viewer;
};

// The window-modal sheet over the order list that holds one OrderDetailView.
class OrderDetailSheet final : public QDialog {
    Q_OBJECT
public:
    OrderDetailSheet(OrderPtr order, OrderViewModel& vm, ui::RemoteImageLoader* images, QWidget* parent);
    OrderDetailView* detailView() const { return m_view; }

private:
    OrderDetailView* m_view;
};

}  // namespace orders

}  // namespace quillmoor
