#pragma once
// "FINISHED ARTWORK": the finished picture and the "Download Original File" link.

#include "orders/DetailCardFrame.h"
#include "orders/RemotePicture.h"
#include "records/Order.h"

#include <QUrl>

#include <optional>

class QAbstractButton;

namespace quillmoor::ui {
class RemoteImageLoader;
class Spinner;
}  // namespace quillmoor::ui

namespace quillmoor::orders {

class ArtworkCard final : public DetailCardFrame {
    Q_OBJECT
public:
    ArtworkCard(ui::RemoteImageLoader* loader, QWidget* parent = nullptr);
    void setItem(const OrderItemPtr& item);
    RemotePicture::Phase phase() const { return m_picture->phase(); }
    // The artwork's opacity while it fades in (ease in, 0.3 s; 1 at rest).
    double pictureOpacity() const { return m_picture->opacity(); }
    QAbstractButton* downloadLink() const { return m_download; }

protected:
    int heightFor(int width) const override;
    void paintContent(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double pictureHeight(int width) const;
    void placeLink();

    RemotePicture* m_picture;
    ui::Spinner* m_spinner;
    QAbstractButton* m_download;
    std::optional<QUrl> m_fileUrl;
};

}  // namespace quillmoor::orders
