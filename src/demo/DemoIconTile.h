#pragma once
// A symbol centred in a fixed square on a rounded tint.

#include <QColor>
#include <QWidget>

namespace quillmoor::demo {

class DemoIconTile final : public QWidget {
    Q_OBJECT
public:
    DemoIconTile(const QString& icon, double pointSize, QColor color, int side, double radius, QColor tint,
                 QWidget* parent = nullptr);
    QString icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    double m_pointSize;
    QColor m_color;
    double m_radius;
    QColor m_tint;
};

}  // namespace quillmoor::demo
