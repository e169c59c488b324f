#pragma once
// The bodies of the order detail sheet's cards: the product image (loaded from its address with the
// run's cache-busting stamp, click to retry after a failure), the order details (display rows, or
// the edit form with the item-type grid and the amount rule), and the tracking data (display rows,
// or the two fields). The edit bodies keep the drafts in their fields; the sheet fills them when
// editing starts and reads them when saving.

#include "records/PrintondemandItemType.h"
#include "records/PrintondemandOrder.h"

#include <QDateTime>
#include <QUrl>
#include <QWidget>

#include <optional>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace quillmoor::ui {
class RemoteImageLoader;
class Spinner;
class SymbolLabel;
}  // namespace quillmoor::ui

namespace quillmoor::printondemand {

class DetailRow;
class ItemTypePickerSection;
class PodButton;
class TextButton;

class ProductImageBody final : public QWidget {
    Q_OBJECT
public:
    enum class Phase { noImage, loading, loaded, failed };

    explicit ProductImageBody(std::optional<QString> imageURL, ui::RemoteImageLoader* loader = nullptr,
                              QWidget* parent = nullptr);
    // A new address from the caller: rebuilt, attempts back to 0 (same text: nothing happens).
    void setImageURL(const std::optional<QString>& imageURL);
    const std::optional<QUrl>& displayURL() const { return m_displayURL; }
    int loadAttempt() const { return m_loadAttempt; }
    Phase phase() const { return m_phase; }
    // The failed state's click.
    void retry();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void phaseChanged(Phase phase);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void setPhase(Phase phase);
    QRectF contentRect() const;

    std::optional<QString> m_imageURL;
    std::optional<QUrl> m_displayURL;
    int m_loadAttempt = 0;
    Phase m_phase = Phase::noImage;
    QImage m_image;
    int m_generation = 0;
    ui::RemoteImageLoader* m_loader;
    ui::Spinner* m_spinner;
};

struct DetailsDraft {
    QString userName;
    QString email;
    PrintondemandItemType itemType = PrintondemandItemType::canvas;
    QString customItemType;
    QString notes;
    QString price;
    QString shippingCharge;
    QDateTime estimatedDelivery;
};

class OrderDetailsEditBody final : public QWidget {
    Q_OBJECT
public:
    explicit OrderDetailsEditBody(const PrintondemandOrder& order, QWidget* parent = nullptr);

    void setOrder(const PrintondemandOrder& order);
    void setEditing(bool editing);
    bool isEditing() const { return m_editing; }
    void setLoading(bool loading);
    DetailsDraft draft() const;
    void setDraft(const DetailsDraft& draft);
    bool isPriceValid() const;
    bool isShippingValid() const;
    bool saveEnabled() const;

    // Parts, for tests.
    TextButton* headerButton() const { return m_headerButton; }
    PodButton* saveButton() const { return m_save; }
    QList<DetailRow*> rows() const { return m_rows; }
    QLineEdit* userNameField() const { return m_userName; }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* priceField() const { return m_price; }
    QLineEdit* shippingField() const { return m_shipping; }
    QPlainTextEdit* notesField() const { return m_notes; }
    QDateEdit* deliveryField() const { return m_delivery; }
    ItemTypePickerSection* itemTypes() const { return m_itemTypes; }
    QWidget* priceProblemMark() const;
    QWidget* shippingProblemMark() const;

Q_SIGNALS:
    void editRequested();
    void cancelRequested();
    void saveRequested();

private:
    void updateValidity();
    void fillRows();

    PrintondemandOrder m_order;
    bool m_editing = false;
    bool m_loading = false;
    TextButton* m_headerButton;
    QWidget* m_modes;
    QList<DetailRow*> m_rows;
    QLineEdit* m_userName;
    QLineEdit* m_email;
    ItemTypePickerSection* m_itemTypes;
    QLineEdit* m_price;
    QLineEdit* m_shipping;
    ui::SymbolLabel* m_priceIcon;
    ui::SymbolLabel* m_shippingIcon;
    ui::SymbolLabel* m_priceMark;
    ui::SymbolLabel* m_shippingMark;
    QDateEdit* m_delivery;
    QPlainTextEdit* m_notes;
    PodButton* m_save;
};

class TrackingEditBody final : public QWidget {
    Q_OBJECT
public:
    explicit TrackingEditBody(const PrintondemandOrder& order, QWidget* parent = nullptr);

    void setOrder(const PrintondemandOrder& order);
    void setEditing(bool editing);
    bool isEditing() const { return m_editing; }
    void setLoading(bool loading);
    QString draftTracking() const;
    QString draftCourier() const;
    void setDrafts(const QString& tracking, const QString& courier);

    TextButton* headerButton() const { return m_headerButton; }
    PodButton* saveButton() const { return m_save; }
    DetailRow* courierRow() const { return m_courierRow; }
    DetailRow* trackingRow() const { return m_trackingRow; }
    QLineEdit* courierField() const { return m_courier; }
    QLineEdit* trackingField() const { return m_tracking; }

Q_SIGNALS:
    void editRequested();
    void cancelRequested();
    void saveRequested();

private:
    PrintondemandOrder m_order;
    bool m_editing = false;
    TextButton* m_headerButton;
    QWidget* m_modes;
    DetailRow* m_courierRow;
    DetailRow* m_trackingRow;
    QLineEdit* m_courier;
    QLineEdit* m_tracking;
    PodButton* m_save;
};

// Shared by the forms: a field row of a symbol (20 points wide) and a control, 16 apart, inset 16
// left and right and 10 top and bottom.
QWidget* makeFieldRow(ui::SymbolLabel* symbol, QWidget* control, QWidget* parent, QWidget* trailing = nullptr);

}  // namespace quillmoor::printondemand
