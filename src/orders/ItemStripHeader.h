#pragma once
// "ORDER ITEMS" with its symbol tile and the count capsule, over the strip of item cards.

#include <QWidget>

namespace quillmoor::orders {

class ItemStripHeader final : public QWidget {
    Q_OBJECT
public:
    explicit ItemStripHeader(QWidget* parent = nullptr);
    void setCountText(const QString& text);
    QString countText() const { return m_count; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_count;
};

}  // namespace quillmoor::orders
