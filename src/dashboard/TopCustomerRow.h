#pragma once
// One row of the "Top Customers" card: the rank badge ("#1"; in the customer's colour for the first
// three), the avatar disc with the initials, name and order count, the lifetime revenue ("$12.5k")
// and under them a thin bar of the customer's revenue against the best customer's. The row fades in
// sliding from 16 points to the left (rank × 0.07 s after it is first shown) and its bar grows from
// nothing (rank × 0.08 s). Bar fraction: revenue / maxRevenue clamped to [0, 1], 0 when maxRevenue
// is not above 0. A new amount for a row on screen rolls its changed digits into place.

#include "dashboard/RankedRow.h"
#include "records/AnalyticsRecords.h"

namespace quillmoor::dashboard {

class RollingText;

class TopCustomerRow final : public RankedRow {
    Q_OBJECT
public:
    static constexpr double kBarIndent = 90.0;  // 24 + 14 + 38 + 14: where the name column begins

    TopCustomerRow(TopCustomer customer, int rank, double maxRevenue, QWidget* parent = nullptr);

    const TopCustomer& customer() const { return m_customer; }
    void setCustomer(TopCustomer customer, double maxRevenue);
    QString rankText() const;
    QColor rankColor() const;
    QString amountText() const;
    // The amount's roll after a change: 0 as it starts … 1 at rest.
    double amountRoll() const;
    QString ordersText() const;
    // The bar fill's fraction of the track once the entrance has run.
    double barFraction() const;

    QSize sizeHint() const override { return {360, 71}; }
    QSize minimumSizeHint() const override { return {240, 71}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TopCustomer m_customer;
    RollingText* m_amount;
};

}  // namespace quillmoor::dashboard
