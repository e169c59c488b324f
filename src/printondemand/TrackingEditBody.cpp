/*
 * Fills an EditableCardBody with a display page of two read-only rows (courier, tracking number)
 * and an edit page of two text fields and a save button. setOrder refreshes only the display rows;
 * the fields hold drafts that only the user or setDrafts change.
 */
#include "printondemand/TrackingEditBody.h"

#include "printondemand/DetailRow.h"
#include "printondemand/PodStyle.h"
#include "records/Theme.h"
#include "ui/Colors.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace quillmoor::printondemand {

TrackingEditBody::TrackingEditBody(const PrintondemandOrder& order, QWidget* parent)
    : EditableCardBody(parent), m_order(order) {
    const QColor pink = themeColor(Theme::pink());
    QWidget* display = displayPage();
    QVBoxLayout* displayColumn = displayLayout();
    m_courierRow = new DetailRow(QStringLiteral("building.2"), pink, QStringLiteral("Courier"), QString(), display);
    displayColumn->addWidget(m_courierRow);
    displayColumn->addWidget(new DetailDivider(display));
    m_trackingRow = new DetailRow(QStringLiteral("barcode.viewfinder"), pink, QStringLiteral("Tracking #"), QString(), display);
    displayColumn->addWidget(m_trackingRow);

    m_courier = addTextRow(u"building.2", pink, QStringLiteral("Courier Name (e.g. FedEx, DHL)"));
    m_tracking = addTextRow(u"barcode.viewfinder", pink, QStringLiteral("Tracking Number"));
    m_save = addSaveButton(QStringLiteral("Save Tracking"), pink);
    // The body does not read the drafts on save. It forwards the click as saveRequested, and the
    // owner reads draftTracking() and draftCourier().
    connect(m_save, &QAbstractButton::clicked, this, &TrackingEditBody::saveRequested);
    // This must come last because setOrder writes into m_courierRow and m_trackingRow, which exist
    // only from here on.
    setOrder(order);
}

void TrackingEditBody::setOrder(const PrintondemandOrder& order) {
    m_order = order;
    // An empty courier or tracking number shows as "Not set" rather than a blank value.
    m_courierRow->setValue(order.courierName.isEmpty() ? QStringLiteral("Not set") : order.courierName);
    m_trackingRow->setValue(order.trackingNumber.isEmpty() ? QStringLiteral("Not set") : order.trackingNumber);
}

// Marks the save button busy and swaps its label to "Saving…", then back to "Save Tracking".
void TrackingEditBody::setLoading(bool loading) {
    m_save->setBusy(loading);
    m_save->setLabel(loading ? QStringLiteral("Saving…") : QStringLiteral("Save Tracking"));
}

QString TrackingEditBody::draftTracking() const { return m_tracking->text(); }
QString TrackingEditBody::draftCourier() const { return m_courier->text(); }

void TrackingEditBody::setDrafts(const QString& tracking, const QString& courier) {
    m_tracking->setText(tracking);
    m_courier->setText(courier);
}

}  // namespace quillmoor::printondemand

#include "moc_TrackingEditBody.cpp"
