#pragma once
// The body of the order details card: the display rows, or the edit form with the item-type grid and
// the amount rule. The drafts live in the form's fields; the sheet fills them when editing starts and
// reads them when saving.

#include "printondemand/EditableCardBody.h"
#include "records/PrintondemandItemType.h"
#include "records/PrintondemandOrder.h"

#include <QDateTime>
#include <QList>

class QDateEdit;
class QPlainTextEdit;

namespace quillmoor::ui {
class SymbolLabel;
}

namespace quillmoor::printondemand {

class DetailRow;
class ItemTypePickerSection;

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

class OrderDetailsEditBody final : public EditableCardBody {
    Q_OBJECT
public:
    explicit OrderDetailsEditBody(const PrintondemandOrder& order, QWidget* parent = nullptr);

    void setOrder(const PrintondemandOrder& order);
    void setLoading(bool loading);
    DetailsDraft draft() const;
    void setDraft(const DetailsDraft& draft);
    bool isPriceValid() const;
    bool isShippingValid() const;
    bool saveEnabled() const;

    // Parts, for tests.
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

private:
    void updateValidity();
    void fillRows();

    PrintondemandOrder m_order;
    bool m_loading = false;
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

}  // namespace quillmoor::printondemand
