#pragma once
// One image slot of an item: the 90-point preview (loading, picture fading in over 0.25 s, failed,
// none) and its caption; the focus ring around the preview while it has the focus from the keyboard.

#include "orders/RemotePicture.h"
#include "records/Order.h"
#include "records/OrderEnums.h"

#include <QAbstractButton>

namespace quillmoor::ui {
class FocusRing;
class RemoteImageLoader;
class Spinner;
}  // namespace quillmoor::ui

namespace quillmoor::orders {

class ImageThumbnailCell final : public QAbstractButton {
    Q_OBJECT
public:
    ImageThumbnailCell(OrderImageKey key, ui::RemoteImageLoader* loader, QWidget* parent = nullptr);
    void setItem(const OrderItemPtr& item);
    OrderImageKey key() const { return m_key; }
    bool hasAddress() const { return m_picture->url().has_value(); }
    RemotePicture::Phase phase() const { return m_picture->phase(); }
    // The picture's opacity while it fades in (1 at rest).
    double pictureOpacity() const { return m_picture->opacity(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OrderImageKey m_key;
    RemotePicture* m_picture;
    ui::Spinner* m_spinner;
    ui::FocusRing* m_focusRing;
};

}  // namespace quillmoor::orders
