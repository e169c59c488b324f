#pragma once
// The scrolling list of catalogue items: a flat model over the items the search lets through, a
// QListView with uniform rows and a painted delegate (thumbnail, name, customer price with the
// struck list price, "File available", the discount badge and the chevron), hover lift, the
// staggered entrance of the rows shown when the screen first appears, and the dimming while the
// catalogue reloads. Rows are painted, never widgets, so 10,000 items scroll smoothly.

#include "records/QuillmoorItem.h"
#include "ui/RowHoverAmounts.h"

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QPixmap>
#include <QPointer>

namespace quillmoor::ui {
class AvatarCache;
class AnimatedValue;
class RemoteImageLoader;
}  // namespace quillmoor::ui

namespace quillmoor::catalogue {

class ItemListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ItemListModel(QObject* parent = nullptr);

    // The items and the indexes of those shown, in order (one reset).
    void setRows(const QList<QuillmoorItem>& items, QList<int> rows);
    const QuillmoorItem* item(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<QuillmoorItem> m_items;
    QList<int> m_rows;
};

// Sizes of a row: the card is 74 points high (a 54-point thumbnail and 10 points around it); rows
// are 8 points apart and inset 16 points at the sides; 48 points of space follow the last row.
inline constexpr double kRowCardHeight = 74.0;
inline constexpr double kRowSpacing = 8.0;
inline constexpr double kRowInsetH = 16.0;
inline constexpr int kListBottomPadding = 48;

struct ItemRowLook {
    double hover = 0.0;  // 0…1
    QPixmap thumbnail;   // null: the placeholder
    bool thumbnailLoading = false;
    double thumbnailOpacity = 1.0;  // below 1 while a just-arrived picture fades in over the placeholder
    double spinnerPhase = 0.0;  // 0…1, one turn
};
// Paints one item card in `card` (its shadow reaches a little beyond).
void paintItemRow(QPainter& painter, const QRectF& card, const QuillmoorItem& item, const ItemRowLook& look);
// The neutral thumbnail tile: background colour and the "photo" symbol.
void paintThumbPlaceholder(QPainter& painter, const QRectF& rect);

class ItemsList final : public QListView {
    Q_OBJECT
public:
    explicit ItemsList(ItemListModel* model, ui::RemoteImageLoader* images = nullptr, QWidget* parent = nullptr);
    ~ItemsList() override;

    ItemListModel* listModel() const { return m_model; }
    // Starts the entrance of the rows now shown (row i waits 0.08 + 0.04 i seconds).
    void startEntrance();
    void setDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }
    int hoveredRow() const { return m_hover.hoveredRow(); }
    // The rectangle of a row's card in viewport coordinates.
    QRect cardRect(int row) const;

Q_SIGNALS:
    void itemClicked(const quillmoor::QuillmoorItem& item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    class Delegate;
    friend class Delegate;

    void setHoveredRow(int row);
    double hoverAmount(int row) const;
    std::pair<double, double> entrance(int row) const;
    double thumbnailOpacity(const QUrl& url);
    void ensureTicking();
    void modelWasReset();

    ItemListModel* m_model;
    ui::AvatarCache* m_thumbs;
    bool m_dimmed = false;
    int m_pressedRow = -1;
    ui::RowHoverAmounts m_hover;
    bool m_entranceRunning = false;
    qint64 m_entranceStartMs = 0;
    bool m_thumbsLoading = false;
    // When each thumbnail arrived (milliseconds), while its fade-in runs.
    QHash<QUrl, qint64> m_thumbArrivals;
    QPointer<QObject> m_ticker;
};

}  // namespace quillmoor::catalogue
