#include "dashboard/ForecastCard.h"

#include "ui/AnimatedValue.h"
#include "viewmodels/SalesDashboardViewModel.h"

#include <QMouseEvent>
#include <QPainter>

namespace quillmoor::dashboard {

GranularityPicker::GranularityPicker(QWidget* parent) : QWidget(parent), m_pill(new ui::AnimatedValue(2.0, this)) {}

void GranularityPicker::setSelected(ForecastGranularity granularity) {
    m_selected = granularity;
    update();
}

QList<QRectF> GranularityPicker::segmentRects() const { return {}; }
QRectF GranularityPicker::segmentRect(ForecastGranularity) const { return {}; }
QSize GranularityPicker::sizeHint() const { return {300, 36}; }
void GranularityPicker::paintEvent(QPaintEvent*) {}
void GranularityPicker::mousePressEvent(QMouseEvent* event) { event->accept(); }
void GranularityPicker::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

ForecastCard::ForecastCard(SalesDashboardViewModel* vm, QWidget* parent) : QWidget(parent), m_vm(vm) {}

void ForecastCard::setViewModel(SalesDashboardViewModel* vm) { m_vm = vm; }
SalesDashboardViewModel* ForecastCard::viewModel() const { return m_vm.data(); }
QString ForecastCard::subtitle() const { return {}; }
void ForecastCard::refresh() {}
void ForecastCard::rebuildChart() {}

}  // namespace quillmoor::dashboard
