#pragma once
// A headline figure of the demo's Sales tab: emoji, trend badge (green up or red down), the figure
// and its caption on a card tinted with its colour (gradient, outline and coloured shadow).
// The figure and the trend are shown as given.

#include <QColor>
#include <QWidget>

namespace quillmoor::ui {
class DropShadow;
}

namespace quillmoor::demo {

class DemoBadge;

class DemoKPICard final : public QWidget {
    Q_OBJECT
public:
    DemoKPICard(const QString& emoji, const QString& title, const QString& value, const QString& trend, bool trendUp,
                QColor color, double delay, QWidget* parent = nullptr);
    QString title() const { return m_title; }
    QString value() const { return m_value; }
    double delay() const { return m_delay; }
    DemoBadge* trendBadge() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void attachShadow();

    QString m_title;
    QString m_value;
    QColor m_color;
    double m_delay;
    DemoBadge* m_badge;
    ui::DropShadow* m_shadow = nullptr;
};

}  // namespace quillmoor::demo
