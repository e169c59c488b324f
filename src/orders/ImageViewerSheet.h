#pragma once
// One photo of a portrait item, large on black: zoom by pinch (where the platform delivers it), by
// the wheel (each step multiplies like a short pinch) and by double click (above 1 back to 1,
// otherwise 2), a title bar with the slot name, the item number, a download link and a close
// button, and one chip per slot with an address. The slot shown is the presenter's (read and
// written through the binding); switching slots brings the zoom back to 1. No zoom is clamped.

#include "records/OrderItem.h"

#include <QDialog>
#include <QList>

#include <functional>

class QAbstractButton;
class QLabel;
class QHBoxLayout;

namespace quillmoor::ui {
class RemoteImageLoader;
class SpringAnimation;
class WrappedText;
}  // namespace quillmoor::ui

namespace quillmoor::orders {

class RemotePicture;

class ImageViewerSheet final : public QDialog {
    Q_OBJECT
public:
    struct Binding {
        std::function<OrderImageKey()> get;
        std::function<void(OrderImageKey)> set;
    };
    ImageViewerSheet(OrderItemPtr item, Binding imageKey, ui::RemoteImageLoader* loader, QWidget* parent);

    OrderImageKey imageKey() const { return m_binding.get(); }
    double scale() const { return m_scale; }
    double lastScale() const { return m_lastScale; }
    // Zoom input, as the gestures deliver it.
    void pinchChanged(double magnification);
    void pinchEnded();
    void doubleClicked();
    void selectSlot(OrderImageKey key);

    // Parts, for tests and screenshots.
    QList<QAbstractButton*> chips() const { return m_chips; }
    QAbstractButton* closeButton() const { return m_close; }
    QAbstractButton* downloadButton() const { return m_download; }
    QString titleText() const;
    QString itemText() const;
    QWidget* imageLayer() const;
    RemotePicture* picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class ImageLayer;
    friend class ImageLayer;

    void refresh();
    void rebuildChips();
    void setScale(double scale);
    void animateScaleTo(double target);
    void layoutChrome();

    OrderItemPtr m_item;
    Binding m_binding;
    RemotePicture* m_picture;
    double m_scale = 1.0;
    double m_lastScale = 1.0;
    std::optional<OrderImageKey> m_shownKey;
    ui::SpringAnimation* m_zoom;
    ImageLayer* m_layer;
    QWidget* m_titleBar;
    QLabel* m_title;
    ui::WrappedText* m_itemID;
    QAbstractButton* m_download;
    QAbstractButton* m_close;
    QWidget* m_chipBar;
    QHBoxLayout* m_chipRow;
    QList<QAbstractButton*> m_chips;
};

}  // namespace quillmoor::orders
