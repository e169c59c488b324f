#pragma once
// "ORDER ITEMS" with its symbol tile and the count capsule, over the strip of item cards; it spans
// the strip and keeps 20 points on either side, as the strip's cards do.

#include <QRectF>
#include <QWidget>

namespace quillmoor::orders {

class ItemStripHeader final : public QWidget {
    Q_OBJECT
public:
    explicit ItemStripHeader(QWidget* parent = nullptr);
    void setCountText(const QString& text);
    QString countText() const { return m_count; }
    // The symbol tile, 20 points in from the strip's leading edge like the first card below it.
    static QRectF tileRect();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_count;
};

}  // namespace quillmoor::orders
