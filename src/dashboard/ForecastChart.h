#pragma once
// The monthly revenue history with its projected months as a line-and-area chart, seven points to a
// page, with page arrows and a page menu, a vertical scale that ignores a single runaway month (a
// peak badge and a flame mark name it), and on every projected month a faint band and, where there is
// room, its amount.
// Data: setData(QList<MonthlyRevenue>) — the view model's revenueForecast (actual months, then the
// projected ones). The chart opens on the last page; the marks rise when first shown, when the
// revenues change and after every page change (the pages slide).

#include "dashboard/RisingChart.h"
#include "records/AnalyticsRecords.h"
#include "viewmodels/charts/DashboardChartRules.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QMenu;
class QPainter;

namespace quillmoor::ui {
class AnimatedValue;
}

namespace quillmoor::dashboard {

class ForecastChart final : public RisingChart {
    Q_OBJECT
public:
    static constexpr int kPageSize = 7;

    explicit ForecastChart(QWidget* parent = nullptr);

    void setData(const QList<MonthlyRevenue>& data);
    const QList<MonthlyRevenue>& data() const { return m_data; }

    int currentPage() const { return m_currentPage; }
    int pageCount() const;
    int lastPageIndex() const;
    bool slideLeading() const { return m_slideLeading; }
    const charts::ForecastScale& scale() const { return m_scale; }

    // The page buttons and the menu (all do nothing when the move is not possible).
    void showPreviousPage();
    void showNextPage();
    void showPage(int page);

    // Texts and places, for tests.
    QString pageMenuLabel() const;
    QStringList pageMenuTitles() const;
    bool showsPager() const { return pageCount() >= 2; }
    bool showsPeakBadge() const;
    QString peakBadgeText() const;
    QRectF previousButtonRect() const;
    QRectF nextButtonRect() const;
    QRectF pageMenuRect() const;
    // True when the card is too narrow for the legend and the pager side by side: the pager then
    // stands on a row of its own under the legend.
    bool pagerOnOwnRow() const;

    QSize sizeHint() const override { return {520, 240}; }
    QSize minimumSizeHint() const override { return {240, 200}; }

Q_SIGNALS:
    void currentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    double riseLength() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void changePage(int page, bool slideLeading);
    void openMenu();
    double headerHeight() const;
    double legendWidth() const;
    double pageMenuWidth() const;
    double pagerTop() const;
    double badgeHeight() const;
    QRectF chartArea() const;
    void paintHeader(QPainter& painter);
    void paintBadge(QPainter& painter, const QRectF& rect, double opacity);
    void paintPage(QPainter& painter, const QRectF& area, int page, double rise);

    QList<MonthlyRevenue> m_data;
    charts::ForecastScale m_scale;
    int m_currentPage = 0;
    int m_oldPage = -1;
    double m_oldRise = 0.0;
    bool m_slideLeading = true;
    bool m_hasData = false;
    ui::AnimatedValue* m_slide;  // 0 … 1 while pages change
    QPointer<QMenu> m_menu;
};

}  // namespace quillmoor::dashboard
