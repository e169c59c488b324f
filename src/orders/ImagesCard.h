#pragma once
// "IMAGE ATTACHMENTS": the count chip and the five image cells of the chosen item, or the empty state.

#include "orders/DetailCardFrame.h"
#include "records/Order.h"
#include "records/OrderEnums.h"

#include <QList>

class QScrollArea;

namespace quillmoor::ui {
class RemoteImageLoader;
}  // namespace quillmoor::ui

namespace quillmoor::orders {

class ImageThumbnailCell;

class ImagesCard final : public DetailCardFrame {
    Q_OBJECT
public:
    ImagesCard(ui::RemoteImageLoader* loader, QWidget* parent = nullptr);
    void setItem(const OrderItemPtr& item);
    int count() const { return m_count; }
    QList<ImageThumbnailCell*> cells() const { return m_cells; }

Q_SIGNALS:
    void thumbnailClicked(OrderImageKey key);

protected:
    void paintContent(QPainter& painter) override;

private:
    int m_count = 0;
    QWidget* m_empty;
    QScrollArea* m_scroll;
    QList<ImageThumbnailCell*> m_cells;
};

}  // namespace quillmoor::orders
