#pragma once
// The cards and tiles of the order detail screen. Each draws what it is given and reports clicks;
// the screen (OrderDetailView) holds every piece of state and decides what a click changes.
//
//   DetailCardFrame   the framed card: surface, 1-point ring, a shadow that lifts while hovered
//   HeroCard          status disc, order number, customer and e-mail, Items / Total / Created
//   ProgressCard      one segment per item in its status colour, status chips, "d/t done"
//   ItemStripHeader   "ORDER ITEMS" and the count capsule
//   ItemSelectorCard  one item of the strip: letter disc, ITM-n, pet name, price, status badge
//   ItemDetailCard    header with item number and price, status and artist rows, nine detail rows
//   ImageThumbnailCell one image slot: 90-point preview (loading, picture, failed, none) and caption
//   ImagesCard        "IMAGE ATTACHMENTS" with its count chip and the five cells, or the empty state
//   ArtworkCard       "FINISHED ARTWORK" with the picture and the "Download Original File" link
//   SummaryCard       "ORDER SUMMARY" rows
//   StatusErrorBanner the failed status call's message with a close button
//   CancelOrderButton "Cancel Entire Order"
//   BusyOverlay       the dimming with "Updating…" that takes every click while a call runs

#include "orders/OrderStyle.h"
#include "records/Order.h"
#include "ui/Blur.h"

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QScrollArea;

namespace quillmoor::ui {
class SymbolButton;
class AnimatedValue;
class RemoteImageLoader;
class Spinner;
class DropShadow;
}  // namespace quillmoor::ui

namespace quillmoor::orders {

// Opens an address outside the program (the default browser). Tests replace it.
void openExternalUrl(const QUrl& url);
void setExternalUrlOpener(std::function<void(const QUrl&)> opener);

// A link row painted by its owner: the button only takes the clicks (pointing hand over it).
class LinkArea final : public QAbstractButton {
    Q_OBJECT
public:
    LinkArea(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A remote picture in three phases, loaded through the shared loader.
class RemotePicture : public QObject {
    Q_OBJECT
public:
    enum class Phase { none, loading, loaded, failed };
    explicit RemotePicture(ui::RemoteImageLoader* loader, QObject* parent = nullptr);
    // Loads `url` (none: no picture). The same address again keeps the current phase.
    void setUrl(const std::optional<QUrl>& url);
    Phase phase() const { return m_phase; }
    const QImage& image() const { return m_image; }
    std::optional<QUrl> url() const { return m_url; }

Q_SIGNALS:
    void changed();

private:
    ui::RemoteImageLoader* m_loader;
    std::optional<QUrl> m_url;
    Phase m_phase = Phase::none;
    QImage m_image;
    int m_generation = 0;
};

class DetailCardFrame : public QWidget {
    Q_OBJECT
public:
    DetailCardFrame(CardFrameLook look, double hoverSeconds, QWidget* parent = nullptr);
    void setBorder(const QColor& border);
    const CardFrameLook& look() const { return m_look; }
    bool isHovered() const { return m_hovered; }
    // The eased hover amount (0 at rest, 1 lifted) that the shadow and the scale follow.
    double hoverAmount() const;
    // Called with the new hover flag on every enter and leave.
    void setHoverSetter(std::function<void(bool)> setter) { m_hoverSetter = std::move(setter); }
    // Takes the height its content needs at the current width.
    void syncHeight();
    // Progress of the cross-fade that follows a change of the statuses shown (1 at rest).
    double statusEase() const;

protected:
    // Cards that show statuses cross-fade to a new look over 0.2 s when `statusKey` changes between
    // two paints (colours, counts and badges ease instead of switching).
    void setEasesStatusChanges(bool eases) { m_easesStatus = eases; }
    virtual QList<int> statusKey() const { return {}; }
    // The next change is no status change (another item is shown): it does not cross-fade.
    void forgetShownStatus() { m_hasPainted = false; }
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Painted cards: the height for a width (0: the layout decides) and the content.
    virtual int heightFor(int width) const;
    virtual void paintContent(QPainter& painter);

private:
    void setHovered(bool hovered);
    ui::ShadowSpec shadowSpec() const;

    CardFrameLook m_look;
    double m_hoverSeconds;
    bool m_hovered = false;
    ui::AnimatedValue* m_hover;
    bool m_easesStatus = false;
    bool m_hasPainted = false;
    QList<int> m_paintedKey;
    QPixmap m_lastPicture;
    QPixmap m_fadeFrom;
    QColor m_paintedBorder;
    QColor m_borderFrom;
    ui::AnimatedValue* m_statusFade;
    std::function<void(bool)> m_hoverSetter;
    ui::DropShadow* m_shadow = nullptr;
};

class HeroCard final : public DetailCardFrame {
    Q_OBJECT
public:
    HeroCard(OrderPtr order, QWidget* parent = nullptr);
    // The three figures: items, total, created.
    QStringList figures() const;

protected:
    int heightFor(int width) const override;
    void paintContent(QPainter& painter) override;

private:
    OrderPtr m_order;
};

class ProgressCard final : public DetailCardFrame {
    Q_OBJECT
public:
    ProgressCard(OrderPtr order, QWidget* parent = nullptr);
    void setSelectedIndex(qsizetype index);
    // The chips ("1 Pending", …) and the done text, as shown.
    QStringList chipTexts() const;
    QString doneText() const;
    QRectF segmentRect(qsizetype index) const;

Q_SIGNALS:
    void segmentClicked(qsizetype index);

protected:
    int heightFor(int width) const override;
    void paintContent(QPainter& painter) override;
    QList<int> statusKey() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    OrderPtr m_order;
    qsizetype m_selected = 0;
};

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

class ItemSelectorCard final : public QAbstractButton {
    Q_OBJECT
public:
    ItemSelectorCard(OrderItemPtr item, qsizetype index, QWidget* parent = nullptr);
    const OrderItemPtr& item() const { return m_item; }
    qsizetype index() const { return m_index; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setSingle(bool single);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OrderItemPtr m_item;
    qsizetype m_index;
    bool m_selected = false;
    bool m_single = false;
    ui::AnimatedValue* m_selection;
    // The badge eases (colour and width) from the status shown before over 0.2 s.
    ItemStatus m_shownStatus;
    ItemStatus m_fromStatus;
    ui::AnimatedValue* m_statusEase;
};

class ItemDetailCard final : public DetailCardFrame {
    Q_OBJECT
public:
    explicit ItemDetailCard(QWidget* parent = nullptr);
    void setItem(OrderItemPtr item);
    // The labels and values of the rows as shown, top to bottom ("Item Status" gives the badge's text).
    QList<std::pair<QString, QString>> rows() const;

protected:
    int heightFor(int width) const override;
    void paintContent(QPainter& painter) override;
    QList<int> statusKey() const override;

private:
    struct Row {
        QString symbol;
        QColor color;
        QString label;
        QString value;
        bool badge = false;
    };
    QList<Row> buildRows() const;
    OrderItemPtr m_item;
};

class ImageThumbnailCell final : public QAbstractButton {
    Q_OBJECT
public:
    ImageThumbnailCell(OrderImageKey key, ui::RemoteImageLoader* loader, QWidget* parent = nullptr);
    void setItem(const OrderItemPtr& item);
    OrderImageKey key() const { return m_key; }
    bool hasAddress() const { return m_picture->url().has_value(); }
    RemotePicture::Phase phase() const { return m_picture->phase(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OrderImageKey m_key;
    RemotePicture* m_picture;
    ui::Spinner* m_spinner;
};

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

class ArtworkCard final : public DetailCardFrame {
    Q_OBJECT
public:
    ArtworkCard(ui::RemoteImageLoader* loader, QWidget* parent = nullptr);
    void setItem(const OrderItemPtr& item);
    RemotePicture::Phase phase() const { return m_picture->phase(); }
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

class SummaryCard final : public DetailCardFrame {
    Q_OBJECT
public:
    SummaryCard(OrderPtr order, QWidget* parent = nullptr);
    QList<std::pair<QString, QString>> rows() const;

protected:
    int heightFor(int width) const override;
    void paintContent(QPainter& painter) override;

private:
    struct Row {
        QString symbol;
        QColor color;
        QString label;
        QString value;
    };
    QList<Row> buildRows() const;
    OrderPtr m_order;
};

class StatusErrorBanner final : public QWidget {
    Q_OBJECT
public:
    explicit StatusErrorBanner(QWidget* parent = nullptr);
    void setMessage(const QString& message);
    QString message() const;
    QAbstractButton* closeButton() const;

Q_SIGNALS:
    void closeClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_text;
    ui::SymbolButton* m_close;
};

class CancelOrderButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit CancelOrderButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class BusyOverlay final : public QWidget {
    Q_OBJECT
public:
    explicit BusyOverlay(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRectF cardRect() const;
    ui::Spinner* m_spinner;
};

}  // namespace quillmoor::orders
