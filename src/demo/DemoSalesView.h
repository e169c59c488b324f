#pragma once
// The demo's Sales tab over fixed figures: a greeting header with a "Live" badge, four headline
// cards, the six-month revenue column chart, and the ranked top customers and artist performance,
// each row with a bar proportional to its value. The elements arrive from the top down.

#include "viewmodels/DemoData.h"

#include <QColor>
#include <QList>
#include <QWidget>

namespace quillmoor::demo {

class DemoBarChart;
class DemoDetailCard;
class DemoKPICard;

// One ranked row: rank badge, name, a bar 70 wide scaled to the list's largest value, and the amount.
class DemoRankedRow final : public QWidget {
    Q_OBJECT
public:
    DemoRankedRow(int rank, DemoNamedValue entry, double maximum, QColor color, QWidget* parent = nullptr);
    const DemoNamedValue& entry() const { return m_entry; }
    double barWidth() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_rank;
    DemoNamedValue m_entry;
    double m_maximum;
    QColor m_color;
};

class DemoSalesView final : public QWidget {
    Q_OBJECT
public:
    explicit DemoSalesView(QWidget* parent = nullptr);
    const QList<DemoKPICard*>& kpiCards() const { return m_kpis; }
    DemoBarChart* chart() const { return m_chart; }
    const QList<DemoDetailCard*>& cards() const { return m_cards; }
    QList<DemoRankedRow*> rankedRows(int card) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeRanked(const QList<DemoNamedValue>& list, const QColor& color);

    QWidget* m_header = nullptr;
    QList<DemoKPICard*> m_kpis;
    DemoBarChart* m_chart = nullptr;
    QList<DemoDetailCard*> m_cards;
    bool m_appeared = false;
};

}  // namespace quillmoor::demo
