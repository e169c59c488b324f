#pragma once
// The sheet of one print-on-demand order: error banner, status timeline, the product image, order
// details (display and edit), tracking (display and edit), status picker and shipping history
// cards, the advance area, the created and updated times and "Close". It shows the element of the
// view model's orders with its order number, so every answer the view model applies shows here at
// once; each change goes through the view model. A change of the order's status, from the picker or
// from a reply, is sent with setStatus, except a move to "Tracking ID Added" without complete
// tracking data, which is undone. The background's glow takes the status colour, easing to a new
// one over 0.4 s.

#include "records/PrintondemandOrder.h"

#include <QDialog>

#include <optional>

class QScrollArea;

namespace quillmoor::ui {
class AnimatedValue;
class MetaChip;
}  // namespace quillmoor::ui

namespace quillmoor {

class PrintondemandViewModel;

namespace ui {
class RemoteImageLoader;
}

namespace printondemand {

class AnimatedTimeline;
class DetailCard;
class ErrorBanner;
class OrderDetailsEditBody;
class PodButton;
class ProductImageBody;
class ShippingHistoryLog;
class StatusPickerCard;
class TrackingEditBody;

class PrintondemandOrderDetailView final : public QDialog {
    Q_OBJECT
public:
    PrintondemandOrderDetailView(PrintondemandViewModel& vm, QString orderID, QWidget* parent = nullptr,
                                 ui::RemoteImageLoader* images = nullptr);
    ~PrintondemandOrderDetailView() override;

    // The shown element of the view model's orders (none once a reload dropped it).
    std::optional<PrintondemandOrder> order() const;
    QString orderID() const { return m_orderID; }

    void beginDetailsEdit();
    void cancelDetailsEdit();
    void saveDetails();
    void beginTrackingEdit();
    void cancelTrackingEdit();
    void saveTracking();
    void advanceToNextStatus();
    // The picker chose a status: written into the order (then statusChanged runs). A status that
    // arrives with a read (a reload) is shown, never sent back.
    void pickStatus(PrintondemandOrderStatus status);

    // Parts, for tests and screenshots.
    ErrorBanner* errorBanner() const { return m_banner; }
    AnimatedTimeline* timeline() const { return m_timeline; }
    ProductImageBody* imageBody() const { return m_image; }
    OrderDetailsEditBody* detailsBody() const { return m_details; }
    TrackingEditBody* trackingBody() const { return m_tracking; }
    StatusPickerCard* statusPicker() const { return m_picker; }
    ShippingHistoryLog* history() const { return m_history; }
    QWidget* trackingHint() const { return m_hint; }
    // The row of the hint or the advance button (hidden when the order has no next status).
    QWidget* advanceArea() const { return m_advanceHost; }
    // The glow's colour now (at full strength; it is painted at 13 %).
    QColor glowColor() const;
    PodButton* advanceButton() const { return m_advance; }
    ui::MetaChip* createdChip() const { return m_created; }
    ui::MetaChip* updatedChip() const { return m_updated; }
    PodButton* closeButton() const { return m_close; }
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::optional<qsizetype> orderIndex() const;
    void refresh();
    // The bound order's status changed from `oldStatus` to `newStatus` through the program's own doing:
    // "Tracking ID Added" without tracking data is written back to `oldStatus` (which then goes out),
    // anything else is sent.
    void statusChanged(PrintondemandOrderStatus oldStatus, PrintondemandOrderStatus newStatus);
    void writeStatus(PrintondemandOrderStatus status);
    void updateBusy();
    void layoutColumn();

    PrintondemandViewModel& m_vm;
    QString m_orderID;
    std::optional<PrintondemandOrderStatus> m_lastStatus;
    bool m_appeared = false;
    QColor m_orderColor;
    QColor m_glowFrom;
    ui::AnimatedValue* m_glowChange = nullptr;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_column = nullptr;
    QWidget* m_columnHost = nullptr;
    QWidget* m_bannerHost = nullptr;
    ErrorBanner* m_banner = nullptr;
    AnimatedTimeline* m_timeline = nullptr;
    ProductImageBody* m_image = nullptr;
    OrderDetailsEditBody* m_details = nullptr;
    TrackingEditBody* m_tracking = nullptr;
    StatusPickerCard* m_picker = nullptr;
    DetailCard* m_statusCard = nullptr;
    ShippingHistoryLog* m_history = nullptr;
    QWidget* m_advanceHost = nullptr;
    QWidget* m_hint = nullptr;
    PodButton* m_advance = nullptr;
    ui::MetaChip* m_created = nullptr;
    ui::MetaChip* m_updated = nullptr;
    PodButton* m_close = nullptr;
    QList<QWidget*> m_sections;
};

}  // namespace printondemand
}  // namespace quillmoor
