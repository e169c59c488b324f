/*
 * Declares the tracking card body, which keeps a copy of the order for its read-only rows, two
 * line edits for the drafts, and the save button. The accessors expose each widget so the owner
 * can read drafts, drive the loading state and react to saveRequested.
 */
#pragma once
// The body of the tracking card: the courier and tracking rows, or their two fields.

#include "printondemand/EditableCardBody.h"
#include "records/PrintondemandOrder.h"

namespace quillmoor::printondemand {

class DetailRow;

class TrackingEditBody final : public EditableCardBody {
    Q_OBJECT
public:
    explicit TrackingEditBody(const PrintondemandOrder& order, QWidget* parent = nullptr);

    void setOrder(const PrintondemandOrder& order);
    void setLoading(bool loading);
    QString draftTracking() const;
    QString draftCourier() const;
    void setDrafts(const QString& tracking, const QString& courier);

    PodButton* saveButton() const { return m_save; }
    DetailRow* courierRow() const { return m_courierRow; }
    DetailRow* trackingRow() const { return m_trackingRow; }
    QLineEdit* courierField() const { return m_courier; }
    QLineEdit* trackingField() const { return m_tracking; }

private:
    PrintondemandOrder m_order;
    DetailRow* m_courierRow;
    DetailRow* m_trackingRow;
    QLineEdit* m_courier;
    QLineEdit* m_tracking;
    PodButton* m_save;
};

}  // namespace quillmoor::printondemand
