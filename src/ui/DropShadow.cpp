#include "ui/DropShadow.h"

#include "ui/Reveal.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace quillmoor::ui {

DropShadow* DropShadow::attach(QWidget* target, const ShadowSpec& spec, double cornerRadius, Silhouette kind) {
    if (!target || !target->parentWidget())
        return nullptr;
    return new DropShadow(target, spec, cornerRadius, kind);
}

DropShadow::DropShadow(QWidget* target, const ShadowSpec& spec, double cornerRadius, Silhouette kind)
    : QWidget(target->parentWidget()), m_target(target), m_spec(spec), m_cornerRadius(cornerRadius), m_kind(kind) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
}

void DropShadow::setSpec(const ShadowSpec& spec) {
    m_spec = spec;
    follow();
    update();
}

void DropShadow::setCornerRadius(double radius) {
    m_cornerRadius = radius;
    update();
}

void DropShadow::setInset(double inset) {
    m_inset = inset;
    update();
}

double DropShadow::extent() const {
    return blurMargin(m_spec.radius) + std::max(std::abs(m_spec.offset.x()), std::abs(m_spec.offset.y())) + 24.0;
}

void DropShadow::follow() {
    if (!m_target)
        return;
    const int e = int(std::ceil(extent()));
    setGeometry(m_target->geometry().adjusted(-e, -e, e, e));
    setVisible(m_target->isVisibleTo(parentWidget()));
    stackUnder(m_target);
    update();
}

bool DropShadow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        case QEvent::UpdateRequest:
        case QEvent::Paint:
            if (qobject_cast<RevealEffect*>(m_target->graphicsEffect()))
                update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DropShadow::paintEvent(QPaintEvent*) {
    if (!m_target)
        return;
    QPainter p(this);
    const int e = int(std::ceil(extent()));
    QRectF shape = QRectF(e, e, m_target->width(), m_target->height()).adjusted(m_inset, m_inset, -m_inset, -m_inset);
    if (auto* reveal = qobject_cast<RevealEffect*>(m_target->graphicsEffect())) {
        p.setOpacity(reveal->opacity());
        const QPointF c = shape.center();
        p.translate(reveal->offsetX(), reveal->offsetY());
        p.translate(c);
        p.scale(reveal->scale(), reveal->scale());
        p.translate(-c);
    }
    paintShadow(p, shape, m_cornerRadius, m_spec, m_kind);
}

}  // namespace quillmoor::ui
