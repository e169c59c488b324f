/*
 * Shows one slot picture of an item full size on black, with gradient bars laid over it for the
 * title and for the slot chips. The dialog holds the zoom state: m_scale is the scale shown, and
 * m_lastScale is the base that the next pinch multiplies. ImageLayer turns touch pinch, native
 * zoom, wheel and double click input into calls on pinchChanged, pinchEnded and doubleClicked.
 * refresh reads the slot from the binding, points the RemotePicture at that slot's address, and
 * updates the title, the download button and the chips. It runs again whenever one of the item's
 * image fields changes.
 */
#include "orders/ImageViewerSheet.h"

#include "orders/OrderStyle.h"
#include "orders/RemotePicture.h"
#include "ui/Animations.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/FocusRing.h"
#include "ui/Links.h"
#include "ui/Spinner.h"
#include "ui/Spring.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/SheetFit.h"
#include "ui/WrappedText.h"
#include "viewmodels/OrderDetailLogic.h"

#include <QGestureEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quillmoor::orders {

namespace od = orderdetail;

namespace {

// Spring shared by every zoom animation; animateScaleTo sets it on the animation again before each
// run.
const ui::Spring kZoomSpring{0.5, 1.0};

// A gradient strip behind the title bar (dark at the top) or the chips (dark at the bottom).
class GradientBar final : public QWidget {
public:
    GradientBar(bool darkTop, double opacity, QWidget* parent) : QWidget(parent), m_darkTop(darkTop), m_opacity(opacity) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The gradient runs from the top edge to the bottom edge; darkTop picks which end gets the
        // dark stop, so the title bar (opacity 0.65) is darkest at y = 0 and the chip bar (0.55)
        // at its bottom.
        QLinearGradient g(0, 0, 0, height());
        const QColor dark = QColor::fromRgbF(0, 0, 0, float(m_opacity));
        const QColor clear = QColor::fromRgbF(0, 0, 0, 0);
        g.setColorAt(0, m_darkTop ? dark : clear);
        g.setColorAt(1, m_darkTop ? clear : dark);
        p.fillRect(rect(), g);
    }

private:
    bool m_darkTop;
    double m_opacity;
};

// A slot chip: black on white while current, white on a faint white otherwise.
class SlotChip final : public QAbstractButton {
public:
    // The slot name is both the chip's text and its accessible name; the fixed size policy makes
    // the row use sizeHint as it is.
    SlotChip(OrderImageKey key, QWidget* parent) : QAbstractButton(parent), m_key(key), m_focusRing(new ui::FocusRing(this)) {
        setText(od::slotName(key));
        setAccessibleName(text());
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        ui::setPointingHandCursor(this);
    }
    OrderImageKey key() const { return m_key; }
    // Only repaints; rebuildChips calls this for every chip after each refresh, so exactly the
    // shown slot's chip is marked.
    void setCurrent(bool current) {
        m_current = current;
        update();
    }
    QSize sizeHint() const override {
        // Measured with the same font that paintEvent uses, so the hint matches the painted
        // capsule; rounded up so the capsule is not clipped.
        const QSizeF s = textCapsuleSize(text(), typeface(10, QFont::DemiBold), 8, 4);
        return {int(std::ceil(s.width())), int(std::ceil(s.height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintTextCapsule(p, rect(), text(), typeface(10, QFont::DemiBold), m_current ? Qt::black : Qt::white,
                         m_current ? QColor(Qt::white) : ui::white(0.15));
        // Radius of half the height, so the ring follows the capsule's round ends.
        m_focusRing->paint(p, rect(), height() / 2.0);
    }

private:
    OrderImageKey m_key;
    bool m_current = false;
    ui::FocusRing* m_focusRing;
};

}  // namespace

// The picture, fitted and scaled about its centre, with the zoom gestures.
class ImageViewerSheet::ImageLayer final : public QWidget {
public:
    // The layer is sized to the whole dialog by layoutChrome; it reads the picture and m_scale
    // straight from the sheet through the friend declaration.
    explicit ImageLayer(ImageViewerSheet* sheet)
        : QWidget(sheet), m_sheet(sheet), m_spinner(new ui::Spinner(this, 24, Qt::white)) {
        // Touch events plus the pinch grab make touch pinches arrive here as QEvent::Gesture.
        setAttribute(Qt::WA_AcceptTouchEvents);
        grabGesture(Qt::PinchGesture);
        m_spinner->hide();
    }
    // Called on every picture change, on resize and from refresh; the spinner is 24 wide, so
    // moving it by 12 from the centre centres it.
    void sync() {
        m_spinner->setVisible(m_sheet->m_picture->phase() == RemotePicture::Phase::loading);
        m_spinner->move(width() / 2 - 12, height() / 2 - 12);
        update();
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Gesture) {
            auto* gestures = static_cast<QGestureEvent*>(e);
            // A touch pinch reports totalScaleFactor, the product since the gesture began; the
            // scale follows it only while loaded, but a finished or cancelled gesture always
            // commits the current scale as the base.
            if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
                if (m_sheet->m_picture->phase() == RemotePicture::Phase::loaded)
                    m_sheet->pinchChanged(pinch->totalScaleFactor());
                if (pinch->state() == Qt::GestureFinished || pinch->state() == Qt::GestureCanceled)
                    m_sheet->pinchEnded();
                gestures->accept(pinch);
                return true;
            }
        }
        if (e->type() == QEvent::NativeGesture) {
            auto* g = static_cast<QNativeGestureEvent*>(e);
            if (g->gestureType() == Qt::ZoomNativeGesture) {
                // Native zoom events carry increments, so they are multiplied into m_pinch to give
                // a total since the gesture began, as a touch pinch does: values 0.1 and then 0.1
                // give 1.1 and then 1.21.
                m_pinch *= 1.0 + g->value();
                m_sheet->pinchChanged(m_pinch);
                return true;
            }
            if (g->gestureType() == Qt::EndNativeGesture) {
                // Reset before committing, so the next native gesture starts again from 1.
                m_pinch = 1.0;
                m_sheet->pinchEnded();
                return true;
            }
        }
        return QWidget::event(e);
    }
    void resizeEvent(QResizeEvent*) override { sync(); }
    void wheelEvent(QWheelEvent* e) override {
        if (m_sheet->m_picture->phase() != RemotePicture::Phase::loaded)
            return;
        // angleDelta counts eighths of a degree, and 120 is one standard wheel notch; a
        // high-resolution wheel can give fractions of a step.
        const double steps = e->angleDelta().y() / 120.0;
        if (steps == 0.0)
            return;
        // One wheel step is a short pinch of 10 %.
        m_sheet->pinchChanged(std::pow(1.1, steps));
        // Ending at once makes each notch commit: two notches up give 1.1² = 1.21 times the
        // previous scale, and one notch down gives 1 / 1.1 ≈ 0.909.
        m_sheet->pinchEnded();
        e->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // Only a double click on the drawn picture zooms; outside it, or before loading finishes,
        // nothing happens.
        if (m_sheet->m_picture->phase() == RemotePicture::Phase::loaded && imageRect().contains(e->position()))
            m_sheet->doubleClicked();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const RemotePicture& picture = *m_sheet->m_picture;
        // Loaded pictures are drawn with the fade opacity; failed ones get a warning glyph and a
        // caption centred as one block. While loading nothing is painted here, because the spinner
        // child shows instead.
        if (picture.phase() == RemotePicture::Phase::loaded) {
            p.setOpacity(picture.opacity());
            p.drawImage(imageRect(), picture.image());
        } else if (picture.phase() == RemotePicture::Phase::failed) {
            const double g = ui::Symbols::glyphPixelSize(40);
            const QFont f = typeface(13);
            // Height of the block: glyph, then an 8 gap, then one text line; top centres that
            // block vertically.
            const double h = g + 8 + lineHeight(f);
            const double top = height() / 2.0 - h / 2;
            ui::Symbols::paint(p, QRectF(0, top, width(), g), u"photo.badge.exclamationmark", warningAmber(), 40);
            paintLine(p, QRectF(0, top + g + 8, width(), lineHeight(f)), QStringLiteral("Could not load image"), f,
                      Qt::white, Qt::AlignCenter);
        }
    }

private:
    // The picture is fitted into the layer keeping its aspect ratio, multiplied by the scale and
    // centred. For example, 1000×500 in an 800×600 layer fits as 800×400; at scale 2 it becomes
    // 1600×800 at (-400, -100). A null image gives an empty rect, so nothing is drawn and no
    // double click hits.
    QRectF imageRect() const {
        const QImage& image = m_sheet->m_picture->image();
        if (image.isNull())
            return {};
        const QSizeF fitted = QSizeF(image.size()).scaled(size(), Qt::KeepAspectRatio) * m_sheet->m_scale;
        return {width() / 2.0 - fitted.width() / 2, height() / 2.0 - fitted.height() / 2, fitted.width(), fitted.height()};
    }

    ImageViewerSheet* m_sheet;
    ui::Spinner* m_spinner;
    // Running product of the native zoom increments since the last EndNativeGesture.
    double m_pinch = 1.0;
};

ImageViewerSheet::ImageViewerSheet(OrderItemPtr item, Binding imageKey, ui::RemoteImageLoader* loader, QWidget* parent)
    : QDialog(parent), m_item(std::move(item)), m_binding(std::move(imageKey)),
      m_picture(new RemotePicture(loader, 0.3, this)), m_zoom(new ui::SpringAnimation(kZoomSpring, this)) {
    // The pictures are usually at hand already (the thumbnails loaded them): each one still fades in
    // as it is shown, also on a switch of slot.
    m_picture->setFadesEveryPicture(true);
    setWindowTitle(QStringLiteral("Image"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(420, 360);
    // The dialog is 40 smaller than the parent in each direction, but at least 520×460: a 1000×700
    // parent gives 960×660. With no parent the size is 720×640.
    ui::fitToScreen(this, parent ? QSize(std::max(520, parent->width() - 40), std::max(460, parent->height() - 40))
                                 : QSize(720, 640));

    // Created before the bars so it lies below them; layoutChrome also raises both bars.
    m_layer = new ImageLayer(this);

    m_titleBar = new GradientBar(true, 0.65, this);
    auto* bar = new QHBoxLayout(m_titleBar);
    bar->setContentsMargins(16, 8, 16, 8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = makeLabel(QString(), typeface(15, QFont::Bold), Qt::white, m_titleBar);
    // The item's number comes from the service: on one line, elided, so the buttons beside it stay
    // in the bar however long it is.
    m_itemID = new ui::WrappedText(m_item->itemID(), monoFont(11, QFont::Normal), ui::white(0.55), 1,
                                   Qt::AlignLeft | Qt::AlignVCenter, m_titleBar);
    titles->addWidget(m_title);
    titles->addWidget(m_itemID);
    bar->addLayout(titles);
    bar->addStretch(1);
    auto* download = new ui::SymbolButton(QStringLiteral("arrow.down.circle"), 16, Qt::white, QSize(30, 30), m_titleBar);
    download->setBackground(ui::white(0.15), 15, ui::white(0.25));
    download->setAccessibleName(QStringLiteral("Download"));
    download->unsetCursor();  // a link, not one of the hovered controls
    m_download = download;
    auto* close = new ui::SymbolButton(QStringLiteral("xmark"), 11, Qt::white, QSize(30, 30), m_titleBar);
    close->setBackground(ui::white(0.15), 15, ui::white(0.25));
    close->setAccessibleName(QStringLiteral("Close"));
    m_close = close;
    bar->addWidget(m_download);
    bar->addSpacing(8);
    bar->addWidget(m_close);

    m_chipBar = new GradientBar(false, 0.55, this);
    m_chipRow = new QHBoxLayout(m_chipBar);
    m_chipRow->setContentsMargins(16, 0, 16, 16);
    m_chipRow->setSpacing(4);

    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    // The address is looked up at click time for the slot shown then, so the button follows slot
    // switches; with no address it does nothing.
    connect(m_download, &QAbstractButton::clicked, this, [this] {
        if (const auto url = od::slotUrl(*m_item, this->imageKey()))
            ui::openLink(this, *url);
    });
    // A change of picture or phase syncs the spinner and repaints; a fade step only repaints.
    connect(m_picture, &RemotePicture::changed, this, [this] { m_layer->sync(); });
    connect(m_picture, &RemotePicture::opacityChanged, m_layer, qOverload<>(&QWidget::update));
    // Each frame of the spring feeds setScale; m_lastScale already holds the target, set in
    // animateScaleTo.
    connect(m_zoom, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setScale(v.toDouble()); });
    // Any change to one of the five image fields re-runs refresh, which can swap the address and
    // rebuild the chips.
    for (auto signal : {&OrderItem::petimg1Changed, &OrderItem::petimg2Changed, &OrderItem::petimg3Changed,
                        &OrderItem::petimg4Changed, &OrderItem::custombackgroundimgChanged})
        connect(m_item.get(), signal, this, [this] { refresh(); });
    // First refresh: m_shownKey is still empty, so the zoom is not reset.
    refresh();
}

QWidget* ImageViewerSheet::imageLayer() const { return m_layer; }
QString ImageViewerSheet::titleText() const { return m_title->text(); }
QString ImageViewerSheet::itemText() const { return m_itemID->text(); }

void ImageViewerSheet::refresh() {
    const OrderImageKey key = imageKey();
    // The zoom resets only when a slot was shown before and the slot is now a different one; an
    // image change within the same slot keeps the zoom.
    if (m_shownKey && *m_shownKey != key) {
        // Another slot: back to zoom 1.
        animateScaleTo(1.0);
    }
    m_shownKey = key;
    const auto url = od::slotUrl(*m_item, key);
    m_picture->setUrl(url);
    // With no address the layer and the download button hide, leaving only the black background,
    // the title bar and the chips.
    m_layer->setVisible(url.has_value());
    m_title->setText(od::slotName(key));
    m_itemID->setText(m_item->itemID());
    m_download->setVisible(url.has_value());
    rebuildChips();
    m_layer->sync();
}

void ImageViewerSheet::rebuildChips() {
    // Chips are rebuilt only when the ordered list of slots with an image differs from the chips'
    // keys, so unchanged chips survive a refresh.
    QList<OrderImageKey> keys = od::slotsWithImage(*m_item);
    bool same = keys.size() == m_chips.size();
    for (qsizetype i = 0; same && i < keys.size(); ++i)
        same = static_cast<SlotChip*>(m_chips[i])->key() == keys[i];
    if (!same) {
        qDeleteAll(m_chips);
        m_chips.clear();
        // Clears whatever layout items are left, including the trailing stretch added by the
        // previous build.
        while (QLayoutItem* stretch = m_chipRow->takeAt(0))
            delete stretch;
        for (OrderImageKey key : keys) {
            auto* chip = new SlotChip(key, m_chipBar);
            connect(chip, &QAbstractButton::clicked, this, [this, key] { selectSlot(key); });
            m_chipRow->addWidget(chip);
            m_chips.append(chip);
        }
        // The stretch after the chips keeps them packed at the left.
        m_chipRow->addStretch(1);
    }
    // Runs whether or not the chips were rebuilt, so the current mark follows the binding.
    for (QAbstractButton* chip : std::as_const(m_chips))
        static_cast<SlotChip*>(chip)->setCurrent(static_cast<SlotChip*>(chip)->key() == imageKey());
    layoutChrome();
}

void ImageViewerSheet::selectSlot(OrderImageKey key) {
    // Choosing the slot already shown does nothing; otherwise the key goes to the presenter
    // through the binding, and refresh then resets the zoom.
    if (key == imageKey())
        return;
    m_binding.set(key);
    refresh();
}

void ImageViewerSheet::setScale(double scale) {
    m_scale = scale;
    m_layer->update();
}

// The running spring is stopped, and the target becomes the pinch base at once, so a pinch during
// the animation multiplies from the target. With animations off, or a target within 1e-9 of the
// current scale, the scale jumps there; it also jumps if the spring does not start running.
void ImageViewerSheet::animateScaleTo(double target) {
    m_zoom->stop();
    m_lastScale = target;
    if (!ui::Animations::enabled() || std::abs(target - m_scale) < 1e-9) {
        setScale(target);
        return;
    }
    m_zoom->setSpring(kZoomSpring);
    m_zoom->setStartValue(m_scale);
    m_zoom->setEndValue(target);
    m_zoom->start();
    if (m_zoom->state() != QAbstractAnimation::Running)
        setScale(target);
}

// The magnification is the total since the gesture began, so it multiplies the base and not the
// previous scale: base 2 with a total of 1.5 gives 3, whatever the earlier events gave. No limit
// is applied.
void ImageViewerSheet::pinchChanged(double magnification) {
    m_zoom->stop();
    setScale(m_lastScale * magnification);
}

// Commits the scale now shown as the base for the next gesture.
void ImageViewerSheet::pinchEnded() { m_lastScale = m_scale; }

// The target comes from od::doubleClickZoom applied to the current scale and is reached with the
// spring.
void ImageViewerSheet::doubleClicked() { animateScaleTo(od::doubleClickZoom(m_scale)); }

// The layer covers the whole dialog; the title bar sits at the top and the chip bar at the bottom,
// each at its hint height. Raising both keeps them painted over the layer.
void ImageViewerSheet::layoutChrome() {
    m_layer->setGeometry(rect());
    m_titleBar->setGeometry(0, 0, width(), m_titleBar->sizeHint().height());
    const int chipHeight = m_chipBar->sizeHint().height();
    m_chipBar->setGeometry(0, height() - chipHeight, width(), chipHeight);
    m_titleBar->raise();
    m_chipBar->raise();
}

void ImageViewerSheet::resizeEvent(QResizeEvent* event) {
    // The base class handles the resize first; the layer's own resizeEvent then recentres the
    // spinner once layoutChrome resizes it.
    QDialog::resizeEvent(event);
    layoutChrome();
}

void ImageViewerSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Black shows around the fitted picture and fills the dialog when no slot has an address.
    p.fillRect(rect(), Qt::black);
}

}  // namespace quillmoor::orders

#include "moc_ImageViewerSheet.cpp"
