#pragma once
// The scrolling list of catalogue items: the painted list over ItemListModel with uniform rows,
// each painted by ItemRowPainter with its thumbnail (loaded once, fading in over the placeholder
// when it arrives), the rows coming in one after another when the screen first appears, and 48
// points of room below the last row. Rows are painted, never widgets, so 10,000 items scroll
// smoothly.

#include "catalogue/ItemListModel.h"
#include "ui/PaintedList.h"

#include <QHash>
#include <QUrl>

namespace quillmoor::ui {
class AvatarCache;
class RemoteImageLoader;
}  // namespace quillmoor::ui

namespace quillmoor::catalogue {

class ItemsList final : public ui::PaintedList {
    Q_OBJECT
public:
    explicit ItemsList(ItemListModel* model, ui::RemoteImageLoader* images = nullptr, QWidget* parent = nullptr);
    ~ItemsList() override;

    ItemListModel* listModel() const { return m_model; }

Q_SIGNALS:
    void itemClicked(const quillmoor::QuillmoorItem& item);

protected:
    int rowHeight(int row) const override;
    QMargins cardMargins(int row) const override;
    void paintRow(QPainter& painter, const QRect& itemRect, int row) override;

private:
    double thumbnailOpacity(const QUrl& url);

    ItemListModel* m_model;
    ui::AvatarCache* m_thumbs;
    // When each thumbnail arrived (milliseconds), while its fade-in runs.
    QHash<QUrl, qint64> m_thumbArrivals;
};

}  // namespace quillmoor::catalogue
