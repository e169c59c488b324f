/*
 * Shows one order in a scrolling, centred column of cards under a toolbar, with the order number
 * and a status badge. The cards are a hero, progress, a strip of item selector cards, the selected
 * item's detail, its action buttons, images and artwork, a summary, an error banner and an
 * order-cancel button. Change signals from the order, its items and the view model all go to
 * scheduleRefresh, which merges them into one queued refresh that re-syncs every card from m_order
 * and m_state. Item actions call the view model directly or open a confirmation box, the
 * assign-artist sheet or the image viewer, each held in a guarded pointer so that a second one of
 * the same kind is never opened, and their results are written back into m_state. Much of refresh
 * keeps the keyboard focus at the action bar's place while its buttons are rebuilt.
 * OrderDetailSheet wraps the view in a window-modal dialog sized to its parent window and the
 * screen.
 */
#include "orders/OrderDetailView.h"

#include "orders/ArtworkCard.h"
#include "orders/AssignArtistSheet.h"
#include "orders/BusyOverlay.h"
#include "orders/CancelOrderButton.h"
#include "orders/HeroCard.h"
#include "orders/ImageThumbnailCell.h"
#include "orders/ImageViewerSheet.h"
#include "orders/ImagesCard.h"
#include "orders/ItemActionButton.h"
#include "orders/ItemDetailCard.h"
#include "orders/ItemSelectorCard.h"
#include "orders/ItemStripHeader.h"
#include "orders/OrderMotion.h"
#include "orders/OrderStatusBadge.h"
#include "orders/OrderStyle.h"
#include "orders/ProgressCard.h"
#include "orders/StatusErrorBanner.h"
#include "orders/SummaryCard.h"
#include "records/OrderItem.h"
#include "records/WireText.h"
#include "ui/AnimatedValue.h"
#include "ui/DialogButtons.h"
#include "ui/FocusRing.h"
#include "ui/KeyboardFocus.h"
#include "ui/Reveal.h"
#include "ui/SymbolButton.h"
#include "ui/SheetFit.h"
#include "ui/WrappedText.h"
#include "viewmodels/OrderDetailLogic.h"
#include "viewmodels/OrderViewModel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quillmoor::orders {

namespace od = orderdetail;

namespace {

// Upper bound on the card column's width: in a wider window the zero-factor stretches on either
// side of the column in the centring row take up the rest.
constexpr int kMaxColumnWidth = 760;

// The card column: every card keeps the outer padding on either side, except the item strip, which
// spans the column (its header and its cards keep the padding inside it, so the cards scroll to the
// column's edges).
class ColumnLayout final : public QVBoxLayout {
public:
    explicit ColumnLayout(QWidget* column) : QVBoxLayout(column) {}
    // Held as a QPointer, so once the widget is deleted it reads as null rather than dangling.
    void setFullWidth(QWidget* widget) { m_fullWidth = widget; }
    // The base layout first places every item inside the contents margins; the full-width widget
    // is then widened back to the whole rect, keeping the top and height it was given. For
    // example, with a 700-wide rect and padding p, the strip placed at 700 - 2p wide is reset to
    // 700, starting at rect.left().
    void setGeometry(const QRect& rect) override {
        QVBoxLayout::setGeometry(rect);
        // A hidden widget gets no useful place from the base layout, so it is left alone.
        if (m_fullWidth && !m_fullWidth->isHidden()) {
            const QRect placed = m_fullWidth->geometry();
            m_fullWidth->setGeometry(rect.left(), placed.top(), rect.width(), placed.height());
        }
    }

private:
    QPointer<QWidget> m_fullWidth;
};

// Tint for each action's button; the return after the switch covers a value outside the four
// enumerators and falls back to the setActive colour.
QColor actionColor(od::ItemAction action) {
    switch (action) {
    case od::ItemAction::setActive: return purple();
    case od::ItemAction::setOngoing: return pink();
    case od::ItemAction::markComplete: return green();
    case od::ItemAction::cancelItem: return red();
    }
    return purple();
}

// A confirmation with the design's own buttons: the destructive one first.
QMessageBox* confirmation(QWidget* parent, const QString& title, const QString& message, const QString& destructive,
                          const QString& keep, QAbstractButton** destructiveButton) {
    // The destructive button goes back through the out-parameter so the caller can connect its
    // click; the keep button's click is reached through escapeButton().
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(message);
    // The title names the order or item by the service's identifier: never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setIcon(QMessageBox::NoIcon);
    *destructiveButton = box->addButton(destructive, QMessageBox::DestructiveRole);
    ui::styleDestructiveButton(*destructiveButton);
    QPushButton* keepButton = box->addButton(keep, QMessageBox::RejectRole);
    // Return and Escape both land on the keep button, so no key press takes the destructive path
    // by default.
    box->setDefaultButton(keepButton);
    box->setEscapeButton(keepButton);
    // Callers show it with open(), not exec(): it blocks only its own window, and results arrive
    // through signals.
    box->setWindowModality(Qt::WindowModal);
    // Deleted once closed, so the caller's guarded pointer reads null again and the same
    // confirmation can be opened anew.
    box->setAttribute(Qt::WA_DeleteOnClose);
    ui::fitMessageBoxToTexts(box);
    return box;
}

}  // namespace

// The glow starts settled on the current status (value 1.0, previous equal to current), so the
// first paint draws a single glow. The constructor builds the toolbar and the scrolling column,
// then observes the order and refreshes at once, so the cards are filled before the first show.
OrderDetailView::OrderDetailView(OrderPtr order, OrderViewModel& vm, ui::RemoteImageLoader* images, QWidget* parent)
    : QWidget(parent), m_order(std::move(order)), m_vm(vm), m_glowStatus(m_order->status()),
      m_previousGlow(m_glowStatus), m_glowChange(new ui::AnimatedValue(1.0, this)), m_loader(images),
      m_reveal(new ui::Reveal(this)) {
    // Each animation step repaints the whole view, because paintEvent reads this value for the
    // glow's cross-fade.
    connect(m_glowChange, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    // No width of its own: the sheet holds its minimum and lowers it where the screen is narrower
    // (ui::fitToScreen); the page scrolls, and sideways too where the cards cannot narrow further.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildToolbar());

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    ui::scrollSidewaysWhereNarrow(m_scroll);
    m_scroll->setStyleSheet(QStringLiteral(
        "QScrollArea { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px 1px 2px 0; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,46); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    ui::scrollToFocus(m_scroll);
    // The page widget centres the column: the column takes the stretch, up to kMaxColumnWidth.
    auto* outer = new QWidget;
    outer->setAutoFillBackground(false);
    auto* centring = new QHBoxLayout(outer);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addStretch(0);
    m_column = buildColumn();
    m_column->setMaximumWidth(kMaxColumnWidth);
    centring->addWidget(m_column, 1);
    centring->addStretch(0);
    m_scroll->setWidget(outer);
    outer->setAutoFillBackground(false);  // setWidget turns it on; the glow shows through
    layout->addWidget(m_scroll, 1);

    // Placed over the scroll area's geometry in refresh and resizeEvent. Its focus fallback asks
    // for the same control that refresh would focus after an action.
    m_overlay = new BusyOverlay(m_scroll, this);
    m_overlay->setFocusFallback([this] { return actionFocusTarget(); });
    m_overlay->hide();

    // Busy and error changes take the same queued path as order changes, so a burst of them costs
    // one refresh.
    connect(&m_vm, &OrderViewModel::isUpdatingStatusChanged, this, &OrderDetailView::scheduleRefresh);
    connect(&m_vm, &OrderViewModel::statusUpdateErrorChanged, this, &OrderDetailView::scheduleRefresh);
    // Connects first and then fills: the itemsChanged emitted inside observeOrder also queues a
    // refresh, which finds the view already current.
    observeOrder();
    refresh();
}

// Each sheet or box still alive is deleted later. The image viewer is parented to window(), not to
// this view, so nothing else would remove it with the view.
OrderDetailView::~OrderDetailView() {
    for (QObject* sheet : {static_cast<QObject*>(m_assignSheet.data()), static_cast<QObject*>(m_viewer.data()),
                           static_cast<QObject*>(m_cancelOrderBox.data()), static_cast<QObject*>(m_cancelItemBox.data())})
        if (sheet)
            sheet->deleteLater();
}

// The pointers are guarded, so each accessor returns null once its dialog has been deleted.
QMessageBox* OrderDetailView::cancelOrderDialog() const { return m_cancelOrderBox; }
QMessageBox* OrderDetailView::cancelItemDialog() const { return m_cancelItemBox; }
AssignArtistSheet* OrderDetailView::assignSheet() const { return m_assignSheet; }
ImageViewerSheet* OrderDetailView::imageViewer() const { return m_viewer; }

QWidget* OrderDetailView::buildToolbar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 8);
    row->setSpacing(8);
    auto* close = new ui::SymbolButton(QStringLiteral("xmark"), 11, textSecondary(), QSize(28, 28), bar);
    close->setBackground(surface(), 14, hairline());
    close->setAccessibleName(QStringLiteral("Close"));
    m_close = close;
    // The close button only emits dismissRequested; OrderDetailSheet accepts itself on it.
    connect(m_close, &QAbstractButton::clicked, this, &OrderDetailView::dismissRequested);
    row->addWidget(m_close);
    row->addStretch(1);
    // The order number as served, on one line: elided where it is longer than the bar has room for.
    row->addWidget(new ui::WrappedText(m_order->orderID(), typeface(13, QFont::Bold), textPrimary(), 1,
                                       Qt::AlignCenter, bar));
    row->addStretch(1);
    // Starts at the status at build time; refresh resets it from the order each time.
    m_badge = new OrderStatusBadge(m_order->status(), bar);
    row->addWidget(m_badge);
    return bar;
}

QWidget* OrderDetailView::buildColumn() {
    auto* column = new QWidget;
    column->setAutoFillBackground(false);
    auto* layout = new ColumnLayout(column);
    // The same padding is used inside the strip's card row, so the first card lines up with the
    // cards above while the row itself spans the column.
    const int pad = int(OrderDetailState::outerPadding);
    layout->setContentsMargins(pad, 16, pad, 0);
    layout->setSpacing(16);

    m_hero = new HeroCard(m_order, column);
    connect(m_hero, &ui::LiftedCard::hoveringChanged, this, [this](bool on) { m_state.hoverHero = on; });
    layout->addWidget(m_hero);

    m_progress = new ProgressCard(m_order, column);
    connect(m_progress, &ui::LiftedCard::hoveringChanged, this, [this](bool on) { m_state.hoverProgress = on; });
    // A progress segment selects its item but keeps the chosen image key (false); strip cards pass
    // true and forget it.
    connect(m_progress, &ProgressCard::segmentClicked, this, [this](qsizetype i) { selectItem(int(i), false); });
    layout->addWidget(m_progress);

    m_strip = new QWidget(column);
    auto* strip = new QVBoxLayout(m_strip);
    strip->setContentsMargins(0, 4, 0, 0);
    strip->setSpacing(4);
    // The strip is the one item that ColumnLayout stretches to the column's full width.
    layout->setFullWidth(m_strip);
    m_stripHeader = new ItemStripHeader(m_strip);
    m_stripHeader->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(m_stripHeader);
    m_stripScroll = new QScrollArea(m_strip);
    m_stripScroll->setFrameShape(QFrame::NoFrame);
    // Both bars are off, and rebuildStrip fixes the height to one row of cards, so the strip never
    // scrolls vertically.
    m_stripScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stripScroll->setWidgetResizable(true);
    m_stripScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_stripScroll->viewport()->setAutoFillBackground(false);
    ui::scrollToFocus(m_stripScroll, 8);
    m_stripCards = new QWidget;
    m_stripCards->setAutoFillBackground(false);
    auto* cards = new QHBoxLayout(m_stripCards);
    cards->setContentsMargins(pad, 4, pad, 4);
    cards->setSpacing(8);
    m_stripScroll->setWidget(m_stripCards);
    // Turned off again after setWidget, as with the page widget, so the glow shows through.
    m_stripCards->setAutoFillBackground(false);
    strip->addWidget(m_stripScroll);
    layout->addWidget(m_strip);

    m_itemDetail = new ItemDetailCard(column);
    connect(m_itemDetail, &ui::LiftedCard::hoveringChanged, this, [this](bool on) { m_state.hoverDetail = on; });
    layout->addWidget(m_itemDetail);

    // Its buttons are made and deleted in rebuildActionBar, but the bar itself stays, so it can
    // hold the focus while they are replaced.
    m_actionBar = new QWidget(column);
    auto* bar = new QVBoxLayout(m_actionBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(8);
    layout->addWidget(m_actionBar);

    m_images = new ImagesCard(m_loader, column);
    connect(m_images, &ui::LiftedCard::hoveringChanged, this, [this](bool on) { m_state.hoverImages = on; });
    connect(m_images, &ImagesCard::thumbnailClicked, this, &OrderDetailView::openImage);
    layout->addWidget(m_images);

    m_artwork = new ArtworkCard(m_loader, column);
    connect(m_artwork, &ui::LiftedCard::hoveringChanged, this, [this](bool on) { m_state.hoverArtwork = on; });
    layout->addWidget(m_artwork);

    m_summary = new SummaryCard(m_order, column);
    connect(m_summary, &ui::LiftedCard::hoveringChanged, this, [this](bool on) { m_state.hoverSummary = on; });
    layout->addWidget(m_summary);

    m_errorBanner = new StatusErrorBanner(column);
    // Dismissing clears the view model's error; the banner itself is hidden by the next refresh
    // that finds no error.
    connect(m_errorBanner, &StatusErrorBanner::dismissed, this, [this] { m_vm.setStatusUpdateError(std::nullopt); });
    layout->addWidget(m_errorBanner);

    m_cancelHolder = new QWidget(column);
    auto* cancel = new QVBoxLayout(m_cancelHolder);
    cancel->setContentsMargins(0, 0, 0, 48);
    m_cancelOrder = new CancelOrderButton(m_cancelHolder);
    connect(m_cancelOrder, &QAbstractButton::clicked, this, &OrderDetailView::askCancelOrder);
    cancel->addWidget(m_cancelOrder);
    layout->addWidget(m_cancelHolder);
    layout->addStretch(1);

    // Each card is registered with the reveal in top-to-bottom order; appear() starts them all
    // once the view has been shown.
    m_reveal->add(m_hero, {0.02, -10.0, 1.0});
    m_reveal->add(m_progress, {0.06, 14.0, 1.0});
    m_reveal->add(m_strip, {0.10, 14.0, 1.0});
    m_reveal->add(m_itemDetail, {0.14, 14.0, 1.0});
    m_reveal->add(m_actionBar, {0.18, 14.0, 1.0});
    m_reveal->add(m_images, {0.21, 14.0, 1.0});
    m_reveal->add(m_artwork, {0.24, 14.0, 1.0});
    m_reveal->add(m_summary, {0.27, 14.0, 1.0});
    m_reveal->add(m_cancelHolder, {0.31, 14.0, 1.0});
    return column;
}

void OrderDetailView::observeOrder() {
    Order* o = m_order.get();
    // The order's own change signals each queue a refresh.
    for (auto signal : {&Order::statusChanged, &Order::itemsChanged, &Order::totalPriceChanged, &Order::orderIDChanged,
                        &Order::customerNameChanged, &Order::customerEmailChanged, &Order::adminNotesChanged,
                        &Order::createdAtChanged})
        connect(o, signal, this, &OrderDetailView::scheduleRefresh);
    // On each change to the item list, every per-item connection is dropped and made again for the
    // current items. Removed items stop refreshing the view, and kept items are never connected
    // twice.
    connect(o, &Order::itemsChanged, this, [this] {
        for (const auto& c : std::as_const(m_itemConnections))
            disconnect(c);
        m_itemConnections.clear();
        for (const OrderItemPtr& item : m_order->items()) {
            for (auto signal : {&OrderItem::statusChanged, &OrderItem::itemIDChanged, &OrderItem::petNameChanged,
                                &OrderItem::numberOfPetsChanged, &OrderItem::artStyleChanged,
                                &OrderItem::backgroundStyleChanged, &OrderItem::artistNotesChanged,
                                &OrderItem::backgroundNotesChanged, &OrderItem::priceChanged,
                                &OrderItem::copyrightFeesChanged, &OrderItem::artistIDChanged,
                                &OrderItem::petimg1Changed, &OrderItem::petimg2Changed, &OrderItem::petimg3Changed,
                                &OrderItem::petimg4Changed, &OrderItem::custombackgroundimgChanged,
                                &OrderItem::artworkImgURLChanged, &OrderItem::artworkFileURLChanged})
                m_itemConnections.append(connect(item.get(), signal, this, &OrderDetailView::scheduleRefresh));
        }
    });
    // Runs the lambda above once for the items present now, and queues a refresh through the
    // earlier connection. Any other receiver of the order's itemsChanged gets it too.
    Q_EMIT o->itemsChanged();
}

// refresh treats a null result as no selected item and hides the item cards.
OrderItemPtr OrderDetailView::selectedItem() const { return od::itemAt(*m_order, m_state.selectedItemIndex); }

QList<ItemActionButton*> OrderDetailView::actionButtons() const {
    // Direct children only: the bar's buttons are its children, and those already deleted no
    // longer appear.
    return m_actionBar->findChildren<ItemActionButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// Any number of signals in one turn of the event loop give one refresh. The flag is cleared before
// refresh runs, so a signal raised during refresh queues another.
void OrderDetailView::scheduleRefresh() {
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        refresh();
    });
}

void OrderDetailView::refresh() {
    // A status change rebuilds or hides the action bar under the keyboard's focus: note which action
    // had it, so that its replacement takes it back below.
    const bool actionHadFocus = actionBarHasFocus();
    // Records which place in the bar had the focus; actionFocusTarget later picks the button that
    // stands at that place.
    if (actionHadFocus) {
        const qsizetype place =
            actionButtons().indexOf(qobject_cast<ItemActionButton*>(QApplication::focusWidget()));
        if (place >= 0)
            m_focusedPlace = int(place);
    }
    const OrderStatus status = m_order->status();
    m_badge->setStatus(status);
    // Starts a cross-fade of the background glow: the old status is kept in m_previousGlow and the
    // value runs from 0 to 1. At 0.25, paintEvent draws the old glow at 0.75 strength and the new
    // one at 0.25.
    if (status != m_glowStatus) {
        m_previousGlow = m_glowStatus;
        m_glowStatus = status;
        m_glowChange->setValue(0.0);
        m_glowChange->animateTo(1.0, 0.4);
    }
    // These three cards show order-level data, so they are resized and repainted on every refresh.
    for (DetailCardFrame* card : std::initializer_list<DetailCardFrame*>{m_hero, m_progress, m_summary}) {
        card->syncHeight();
        card->update();
    }
    m_progress->setSelectedIndex(m_state.selectedItemIndex);
    rebuildStrip();
    m_stripHeader->setCountText(od::itemCountText(m_order->items().size(), m_state.selectedItemIndex));

    const OrderItemPtr item = selectedItem();
    m_itemDetail->setVisible(item != nullptr);
    m_images->setVisible(item != nullptr);
    // Terminal items get no action bar; the artwork card shows only where od::showsArtworkCard
    // allows.
    m_actionBar->setVisible(item && !isTerminal(item->status()));
    m_artwork->setVisible(item && od::showsArtworkCard(*item));
    if (item) {
        m_itemDetail->setItem(item);
        m_images->setItem(item);
        // The artwork card is handed the item only while it is visible.
        if (m_artwork->isVisibleTo(m_column))
            m_artwork->setItem(item);
    }
    // Runs after the visibility above is set. It rebuilds only when the selected item or its
    // status changed, so most refreshes leave the buttons and their focus alone.
    rebuildActionBar();

    const auto error = m_vm.statusUpdateError();
    // Read before the banner is shown, so the entry animation and the scroll happen once when an
    // error first appears, not on every refresh while it lasts.
    const bool bannerWasShown = m_errorBanner->isVisibleTo(m_column);
    m_errorBanner->setVisible(error.has_value());
    if (error && !bannerWasShown) {
        if (m_state.appeared)
            enterOnce(m_errorBanner, -10);
        // The banner sits under the summary, often below the fold: bring it into view so the
        // failure is seen where the click was made.
        QTimer::singleShot(0, this, &OrderDetailView::scrollToErrorBanner);
    }
    if (error)
        m_errorBanner->setMessage(*error);
    m_cancelHolder->setVisible(od::offersOrderCancel(status));
    // Rebuilt after the strip and the bar, whose cards and buttons may be new widgets.
    chainTabOrder();
    const QWidget* focusNow = QApplication::focusWidget();
    // The focus was in the bar but is no longer on any current button, because the buttons were
    // replaced or the bar was hidden, so it moves to the control that now stands in for the
    // pressed one.
    if (actionHadFocus && !actionButtons().contains(qobject_cast<ItemActionButton*>(const_cast<QWidget*>(focusNow)))) {
        if (QWidget* target = actionFocusTarget()) {
            target->setFocus(Qt::TabFocusReason);
            // The cards above it take their new heights on the next turn (a new row, an artist):
            // keep the control in view once they have.
            QTimer::singleShot(0, target, [this, target] {
                // Flushes pending layout requests so the cards' new geometry is in place before
                // scrolling to the target.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                if (target->hasFocus())
                    m_scroll->ensureWidgetVisible(target, 16, 16);
            });
        }
    }
    m_overlay->setVisible(m_vm.isUpdatingStatus());
    // Set when a keyboard-started cancel or assign has gone to the view model. Once it is no
    // longer busy, the focus returns to the bar's place, with its ring.
    if (m_actionFocusAfterCall && !m_vm.isUpdatingStatus()) {
        m_actionFocusAfterCall = false;
        if (QWidget* target = actionFocusTarget())
            ui::FocusRing::giveKeyboardFocus(target);
    }
    // Placed again here, as the scroll area may have moved since the last resize.
    if (m_overlay->isVisible()) {
        m_overlay->setGeometry(m_scroll->geometry());
        m_overlay->raise();
    }
    // The assign sheet reads its state through this view, so it is refreshed with it.
    if (m_assignSheet)
        m_assignSheet->refresh();
    m_column->updateGeometry();
    update();
}

void OrderDetailView::scrollToErrorBanner() {
    // The error may have been cleared before this queued call ran.
    if (!m_errorBanner->isVisibleTo(m_column))
        return;
    // Lay the column out first: the banner has only just taken its place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_scroll->ensureWidgetVisible(m_errorBanner, 0, 20);
}

// The selector cards are rebuilt only when the item list differs element by element from the one
// they were built for; otherwise only their selection and single flags change.
void OrderDetailView::rebuildStrip() {
    const QList<OrderItemPtr> items = m_order->items();
    if (items != m_stripItems) {
        m_stripItems = items;
        // Deleting the cards also takes them out of the row; the loop then deletes whatever
        // remains, such as the trailing stretch.
        qDeleteAll(m_selectorCards);
        m_selectorCards.clear();
        auto* row = static_cast<QHBoxLayout*>(m_stripCards->layout());
        while (QLayoutItem* rest = row->takeAt(0))
            delete rest;
        for (qsizetype i = 0; i < items.size(); ++i) {
            auto* card = new ItemSelectorCard(items.at(i), i, m_stripCards);
            // The index is fixed when the card is built; the cards are rebuilt whenever the list
            // changes, so it keeps matching the item's position.
            connect(card, &QAbstractButton::clicked, this, [this, i] { selectItem(int(i), true); });
            row->addWidget(card);
            m_selectorCards.append(card);
        }
        // With exactly one card no stretch follows it, and the card is marked single below.
        if (items.size() != 1)
            row->addStretch(1);
    }
    for (ItemSelectorCard* card : std::as_const(m_selectorCards)) {
        card->setSingle(m_selectorCards.size() == 1);
        card->setSelected(card->index() == m_state.selectedItemIndex);
        card->update();
    }
    // One card's height plus the row's top and bottom margins (4 + 4): a 60-high card gives a
    // 68-high strip. With no cards it is 0, and the strip is hidden.
    const int height = m_selectorCards.isEmpty() ? 0 : m_selectorCards.first()->sizeHint().height() + 8;
    m_stripScroll->setFixedHeight(height);
    m_stripScroll->setVisible(!m_selectorCards.isEmpty());
}

// Keyed on the selected item and its status: with the same pair the existing buttons stay, and so
// does any focus on them.
void OrderDetailView::rebuildActionBar() {
    const OrderItemPtr item = selectedItem();
    const std::optional<ItemStatus> status = item ? std::optional<ItemStatus>(item->status()) : std::nullopt;
    if (item == m_actionBarItem && status == m_actionBarStatus)
        return;
    m_actionBarItem = item;
    m_actionBarStatus = status;
    // The bar holds the focus while its buttons are replaced (a deleted focus would move on to the
    // next control first).
    if (actionBarHasFocus())
        m_actionBar->setFocus(Qt::OtherFocusReason);
    // Runs even when no item is selected, so the bar is left empty.
    qDeleteAll(actionButtons());
    if (!item)
        return;
    // The status is set whenever an item is, since the early return above covers the null case.
    for (od::ItemAction action : od::actionsFor(*status)) {
        auto* button = new ItemActionButton(od::actionSymbol(action), od::actionLabel(action), actionColor(action),
                                            od::isDestructive(action), m_actionBar);
        // Stored so that runItemAction can find the pressed button's place in the bar.
        button->setProperty("itemAction", int(action));
        // Each button acts on the item its bar was built for.
        connect(button, &QAbstractButton::clicked, this, [this, action, item] { runItemAction(int(action), item); });
        m_actionBar->layout()->addWidget(button);
        // Shown now, not on the next turn of the loop: the focus may have to move to it at once.
        button->show();
    }
}

// True when the focus is on the bar itself or on any widget inside it.
bool OrderDetailView::actionBarHasFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == m_actionBar || m_actionBar->isAncestorOf(focus));
}

// Picks, in order, the action button at the recorded place, then the selected item's strip card,
// then the close button.
QWidget* OrderDetailView::actionFocusTarget() const {
    const QList<ItemActionButton*> buttons = actionButtons();
    if (m_actionBar->isVisibleTo(this) && !buttons.isEmpty()) {
        // The button that now stands where the pressed one stood (the bar of the item's new status),
        // never one that was pressed earlier.
        return buttons.at(std::clamp(m_focusedPlace, 0, int(buttons.size()) - 1));
    }
    // The item reached its end (no bar): its card in the strip.
    for (ItemSelectorCard* card : m_selectorCards) {
        if (card->index() == m_state.selectedItemIndex)
            return card;
    }
    return m_close;
}

// Reading order: the toolbar, the item cards, the item's actions, its pictures and artwork link,
// then "Cancel Entire Order". The cards and the actions are made anew as the order changes, so they
// would otherwise come last.
void OrderDetailView::chainTabOrder() {
    // The close button leads the chain.
    QList<QWidget*> chain{m_close};
    for (ItemSelectorCard* card : std::as_const(m_selectorCards))
        chain.append(card);
    for (ItemActionButton* button : actionButtons())
        chain.append(button);
    for (ImageThumbnailCell* cell : m_images->cells())
        chain.append(cell);
    chain.append(m_artwork->downloadLink());
    // The banner sits between the summary and "Cancel Entire Order".
    chain.append(m_errorBanner->closeButton());
    chain.append(m_cancelOrder);
    ui::chainTabOrder(chain);
}

// Refreshes first, so the item cards' visibility is settled before any of them slide in; the slide
// runs only when the index actually changed and the view has appeared.
void OrderDetailView::selectItem(int index, bool forgetImage) {
    const bool changed = index != m_state.selectedItemIndex;
    m_state.selectedItemIndex = index;
    // With the key forgotten, imageKey() falls back to the first pet image.
    if (forgetImage)
        m_state.selectedImageKey.reset();
    refresh();
    if (changed && m_state.appeared) {
        // The cards of the newly selected item slide in from the trailing edge, fading in.
        for (QWidget* card : {static_cast<QWidget*>(m_itemDetail), m_actionBar, static_cast<QWidget*>(m_images),
                              static_cast<QWidget*>(m_artwork)}) {
            if (card->isVisibleTo(m_column))
                slideInFromTrailing(card, m_column->width());
        }
    }
}

// Records the pressed button's place by matching its stored action, so the focus can come back to
// that place after the call. setActive and cancelItem first record the item and open a sheet or a
// confirmation; the other two call the view model at once. A value outside the enumeration does
// nothing.
void OrderDetailView::runItemAction(int action, const OrderItemPtr& item) {
    // Where the pressed button stands in the bar: after the call, the focus goes to the button that
    // stands there then.
    const QList<ItemActionButton*> buttons = actionButtons();
    for (qsizetype place = 0; place < buttons.size(); ++place)
        if (buttons[place]->property("itemAction").toInt() == action)
            m_focusedPlace = int(place);
    switch (od::ItemAction(action)) {
    case od::ItemAction::setActive:
        m_state.actioningItem = item;
        m_state.showItemActiveSheet = true;
        presentAssignSheet(true);
        return;
    case od::ItemAction::setOngoing: m_vm.setItemOngoing(m_order, item); return;
    case od::ItemAction::markComplete: m_vm.setItemComplete(m_order, item, {}); return;
    case od::ItemAction::cancelItem:
        m_state.actioningItem = item;
        m_state.showCancelItemConfirm = true;
        presentCancelItem();
        return;
    }
}

// Does nothing while the box is open. The destructive click asks the view model to cancel the
// whole order; finished clears the flag whether the order was cancelled or kept.
void OrderDetailView::askCancelOrder() {
    if (m_cancelOrderBox)
        return;
    m_state.showCancelConfirm = true;
    QAbstractButton* cancel = nullptr;
    const QString orderID = ui::quotedInTitle(m_order->orderID(), od::cancelOrderTitle(QString()));
    m_cancelOrderBox = confirmation(this, od::cancelOrderTitle(orderID),
                                    QStringLiteral("This will cancel all items and trigger a full Stripe refund."),
                                    QStringLiteral("Cancel Order"), QStringLiteral("Keep Order"), &cancel);
    connect(cancel, &QAbstractButton::clicked, this, [this] { m_vm.cancelOrder(m_order); });
    connect(m_cancelOrderBox, &QDialog::finished, this, [this] { m_state.showCancelConfirm = false; });
    m_cancelOrderBox->open();
}

// The item to cancel is the one runItemAction recorded, and it is read again at the click, so
// nothing is cancelled if it has been reset in the meantime.
void OrderDetailView::presentCancelItem() {
    if (m_cancelItemBox)
        return;
    const OrderItemPtr item = m_state.actioningItem;
    QAbstractButton* cancel = nullptr;
    const std::optional<QString> itemID =
        item ? std::optional(ui::quotedInTitle(item->itemID(), od::cancelItemTitle(QString()))) : std::nullopt;
    m_cancelItemBox = confirmation(this, od::cancelItemTitle(itemID),
                                   QStringLiteral("This item will be marked cancelled. Remaining items continue."),
                                   QStringLiteral("Cancel Item"), QStringLiteral("Keep Item"), &cancel);
    QAbstractButton* keep = m_cancelItemBox->escapeButton();
    // Read now, while the focus is still in the bar; once the box is open, the focus is no longer
    // there.
    const bool byKeyboard = actionBarHasFocus();
    connect(cancel, &QAbstractButton::clicked, this, [this, byKeyboard] {
        if (const OrderItemPtr recorded = m_state.actioningItem)
            m_vm.cancelItem(m_order, recorded);
        m_state.actioningItem.reset();
        m_actionFocusAfterCall = byKeyboard;
    });
    // Keeping the item drops the recorded item, so a later confirmation cannot act on it.
    connect(keep, &QAbstractButton::clicked, this, [this] { m_state.actioningItem.reset(); });
    connect(m_cancelItemBox, &QDialog::finished, this, [this] { m_state.showCancelItemConfirm = false; });
    m_cancelItemBox->open();
}

// Does nothing while a sheet is open. The sheet works through this view's state, via
// setArtistIDInput, assignArtist and cancelAssign.
void OrderDetailView::presentAssignSheet(bool itemMode) {
    if (m_assignSheet)
        return;
    m_assignSheet = new AssignArtistSheet(*this, itemMode, this);
    const bool byKeyboard = actionBarHasFocus();
    connect(m_assignSheet, &QDialog::finished, this, [this, itemMode, byKeyboard](int result) {
        // An accepted sheet opened from the keyboard sends the focus back to the action bar once
        // the view model is done.
        if (result == QDialog::Accepted && byKeyboard) {
            m_actionFocusAfterCall = true;
            scheduleRefresh();
        }
        // Escape (or the window's close) cancels as "Cancel" does: the next opening starts empty.
        if (result == QDialog::Rejected) {
            m_state.artistIDInput.clear();
            m_state.actioningItem.reset();
        }
        if (itemMode)
            m_state.showItemActiveSheet = false;
        else
            m_state.showActiveSheet = false;
        // Deleted after finishing, so the guarded pointer reads null and the next call builds a
        // fresh sheet.
        if (m_assignSheet)
            m_assignSheet->deleteLater();
    });
    m_assignSheet->open();
}

// Every keystroke is stored in the view's state; the open sheet is refreshed to show it.
void OrderDetailView::setArtistIDInput(const QString& text) {
    m_state.artistIDInput = text;
    if (m_assignSheet)
        m_assignSheet->refresh();
}

// od::assignOutcome decides from the mode, whether an item is recorded and the typed text; an
// ignored outcome changes nothing and leaves the sheet open.
void OrderDetailView::assignArtist(bool itemMode) {
    const od::AssignOutcome outcome = od::assignOutcome(itemMode, m_state.actioningItem != nullptr, m_state.artistIDInput);
    if (outcome == od::AssignOutcome::ignore)
        return;
    // An ID that does not parse becomes 0.
    const qint64 artist = od::parseArtistID(m_state.artistIDInput).value_or(0);
    switch (outcome) {
    case od::AssignOutcome::assignItem:
        m_vm.setItemActive(m_order, m_state.actioningItem, artist);
        m_state.actioningItem.reset();
        m_state.showItemActiveSheet = false;
        break;
    case od::AssignOutcome::assignOrder:
        m_vm.setActive(m_order, artist);
        m_state.showActiveSheet = false;
        break;
    // Closes the item sheet without calling the view model.
    case od::AssignOutcome::closeOnly: m_state.showItemActiveSheet = false; break;
    case od::AssignOutcome::ignore: break;
    }
    // The input is cleared and the sheet accepted, so its finished handler sees Accepted and
    // leaves the cleared state as it is.
    m_state.artistIDInput.clear();
    if (m_assignSheet)
        m_assignSheet->accept();
}

// Clears the same state as the Rejected branch in presentAssignSheet; reject() then runs that
// branch, which clears it again.
void OrderDetailView::cancelAssign(bool itemMode) {
    m_state.artistIDInput.clear();
    m_state.actioningItem.reset();
    if (itemMode)
        m_state.showItemActiveSheet = false;
    else
        m_state.showActiveSheet = false;
    if (m_assignSheet)
        m_assignSheet->reject();
}

// Records the key, then opens the viewer for the selected item, unless a viewer is already open.
void OrderDetailView::openImage(OrderImageKey key) {
    m_state.selectedImageKey = key;
    m_state.showImageViewer = true;
    presentImageViewer();
}

OrderImageKey OrderDetailView::imageKey() const {
    // With no key chosen, the first pet image is the one shown.
    return m_state.selectedImageKey.value_or(OrderImageKey::petImg1);
}

void OrderDetailView::setImageKey(OrderImageKey key) { m_state.selectedImageKey = key; }

// The viewer reads and writes the chosen image through the view's state. If that key has been
// reset, the reader falls back to the key the viewer was built with.
void OrderDetailView::presentImageViewer() {
    const OrderItemPtr item = selectedItem();
    if (m_viewer || !m_state.selectedImageKey || !item) {
        // Nothing to show: the sheet stays closed.
        m_state.showImageViewer = m_viewer != nullptr;
        return;
    }
    const OrderImageKey built = *m_state.selectedImageKey;
    ImageViewerSheet::Binding binding{[this, built] { return m_state.selectedImageKey.value_or(built); },
                                      [this](OrderImageKey key) { m_state.selectedImageKey = key; }};
    // Parented to the window, not to this view; the destructor deletes it explicitly.
    m_viewer = new ImageViewerSheet(item, std::move(binding), m_loader, window());
    connect(m_viewer, &QDialog::finished, this, [this] {
        m_state.showImageViewer = false;
        if (m_viewer)
            m_viewer->deleteLater();
    });
    m_viewer->open();
}

void OrderDetailView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show made by the application, not one sent by the window system, queues the
    // reveal, so it runs after the first layout.
    if (!m_state.appeared && !event->spontaneous())
        QTimer::singleShot(0, this, &OrderDetailView::appear);
}

void OrderDetailView::appear() {
    if (m_state.appeared)
        return;
    m_state.appeared = true;
    // The guard above keeps the reveal from starting twice when queued calls pile up.
    m_reveal->start({0.5, 0.8});
}

void OrderDetailView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The overlay follows the scroll area on every resize.
    m_overlay->setGeometry(m_scroll->geometry());
}

// Fills the background, then draws up to two radial glows centred at the top middle with a 360
// radius, fading from 0.1 × opacity to nothing. When settled (t = 1) the previous glow's opacity
// is 0 and it is skipped.
void OrderDetailView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background());
    const double t = std::clamp(m_glowChange->value(), 0.0, 1.0);
    for (const auto& [status, opacity] : {std::pair{m_previousGlow, 1.0 - t}, std::pair{m_glowStatus, t}}) {
        if (opacity <= 0.0)
            continue;
        QRadialGradient glow(QPointF(width() / 2.0, 0), 360);
        glow.setColorAt(0, orderStatusColor(status, 0.1 * opacity));
        glow.setColorAt(1, orderStatusColor(status, 0.0));
        p.fillRect(rect(), glow);
    }
}

// OrderDetailSheet -------------------------------------------------------------------------------

OrderDetailSheet::OrderDetailSheet(OrderPtr order, OrderViewModel& vm, ui::RemoteImageLoader* images, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(wire::isolated(order->orderID()));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The view is built inside the dialog; its close button accepts the dialog.
    m_view = new OrderDetailView(std::move(order), vm, images, this);
    layout->addWidget(m_view);
    connect(m_view, &OrderDetailView::dismissRequested, this, &QDialog::accept);
    // Preferred 760 × 860, no larger than the parent window less 40 each way, and never under the
    // 560 × 700 minimum. A 1000 × 800 parent gives 960 × 760 as the bound, so the size is 760 ×
    // 760.
    setMinimumSize(560, 700);
    QSize size(760, 860);
    if (parent && parent->window())
        size = size.boundedTo(parent->window()->size() - QSize(40, 40)).expandedTo(QSize(560, 700));
    ui::fitToScreen(this, size);
    // Opens with no control focused (the sheet itself holds the focus): Space and Return press nothing
    // unseen, and Tab starts at the close button, with its ring.
    setFocus(Qt::OtherFocusReason);
}

}  // namespace quillmoor::orders

#include "moc_OrderDetailView.cpp"
