#include "dashboard/GlassKPICard.h"

#include "ui/AnimatedValue.h"

#include <QPainter>

namespace quillmoor::dashboard {

GlassKPICard::GlassKPICard(QWidget* parent)
    : QWidget(parent),
      m_appear(new ui::AnimatedValue(0.0, this)),
      m_hover(new ui::AnimatedValue(0.0, this)),
      m_roll(new ui::AnimatedValue(1.0, this)) {}

GlassKPICard::GlassKPICard(const GlassKPIData& data, QWidget* parent) : GlassKPICard(parent) { setData(data); }

GlassKPICard::~GlassKPICard() = default;

void GlassKPICard::setData(const GlassKPIData& data) {
    m_data = data;
    update();
}

void GlassKPICard::setRawValue(double value) {
    m_data.rawValue = value;
    update();
}

QString GlassKPICard::figureText() const { return {}; }

void GlassKPICard::paintEvent(QPaintEvent*) {}
void GlassKPICard::showEvent(QShowEvent* event) { QWidget::showEvent(event); }
void GlassKPICard::enterEvent(QEnterEvent* event) { QWidget::enterEvent(event); }
void GlassKPICard::leaveEvent(QEvent* event) { QWidget::leaveEvent(event); }
void GlassKPICard::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }
void GlassKPICard::changeEvent(QEvent* event) { QWidget::changeEvent(event); }
void GlassKPICard::placeChildren() {}
void GlassKPICard::syncShadow() {}

}  // namespace quillmoor::dashboard
