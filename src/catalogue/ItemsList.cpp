/*
 * Joins the painted list to ItemListModel and to an AvatarCache that supplies the thumbnails. For
 * each row, paintRow builds an ItemRowLook from the hover amount, the cache's state for the row's
 * image URL and the shared frame clock. It asks for further frames while a spinner turns or a
 * fade-in runs. When a picture arrives, its time is stored in m_thumbArrivals, which
 * thumbnailOpacity reads and removes once the fade is over. A click on a row emits a copy of that
 * row's item.
 */
#include "catalogue/ItemsList.h"

#include "catalogue/CatalogueLogic.h"
#include "catalogue/ItemRowPainter.h"
#include "ui/Animations.h"
#include "ui/AvatarCache.h"
#include "ui/FrameClock.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillmoor::catalogue {

namespace {

constexpr double kThumbFadeSeconds = 0.25;

qint64 nowMs() { return ui::FrameClock::shared().nowMs(); }

ui::PaintedList::Options listOptions() {
    ui::PaintedList::Options options;
    options.trailingSpace = kListBottomPadding;
    return options;
}

}  // namespace

ItemsList::ItemsList(ItemListModel* model, ui::RemoteImageLoader* images, QWidget* parent)
    : ui::PaintedList(model, listOptions(), parent), m_model(model), m_thumbs(new ui::AvatarCache(images, this)) {
    connect(m_thumbs, &ui::AvatarCache::pictureReady, this, [this](const QUrl& url) {
        // A picture that arrives fades in over its placeholder.
        if (ui::Animations::durationMs(kThumbFadeSeconds) > 0)
            m_thumbArrivals.insert(url, nowMs());
        rowLooksChanged();
        viewport()->update();
    });
    connect(this, &ui::PaintedList::rowClicked, this, [this](int row) {
        if (const QuillmoorItem* item = m_model->item(row)) {
            // item points into the model's own list, which setRows replaces; emitting a copy keeps
            // the reference valid even if a handler resets the model.
            const QuillmoorItem copy = *item;
            Q_EMIT itemClicked(copy);
        }
    });
}

ItemsList::~ItemsList() = default;

// Every row is 82 points (a 74-point card plus 8 spacing); cardMargins takes 4 points off the top
// and 4 off the bottom, so the gaps between cards are even.
int ItemsList::rowHeight(int) const { return int(kRowCardHeight + kRowSpacing); }

QMargins ItemsList::cardMargins(int) const {
    return {int(kRowInsetH), int(kRowSpacing / 2), int(kRowInsetH), int(kRowSpacing / 2)};
}

double ItemsList::thumbnailOpacity(const QUrl& url) {
    const auto arrival = m_thumbArrivals.constFind(url);
    if (arrival == m_thumbArrivals.cend())
        return 1.0;
    // If the duration is 250 ms, then 100 ms after arrival the progress is 0.4 before easing. From
    // 250 ms on, the entry is erased and the opacity stays at 1.
    const double progress = double(nowMs() - *arrival) / ui::Animations::durationMs(kThumbFadeSeconds);
    if (progress >= 1.0) {
        m_thumbArrivals.erase(arrival);
        return 1.0;
    }
    // Asks for another frame so the fade keeps moving without any other repaint.
    keepAnimating();
    return ui::easeIn().valueForProgress(std::max(0.0, progress));
}

void ItemsList::paintRow(QPainter& painter, const QRect& itemRect, int row) {
    const QuillmoorItem* item = m_model->item(row);
    if (!item)
        return;
    ItemRowLook look;
    look.hover = hoverAmount(row);
    if (const auto url = webAddress(item->imgURL)) {
        look.thumbnail = m_thumbs->picture(*url);
        // A row shows the loading spinner only while it has no picture and the URL has not failed;
        // a failed URL shows the plain placeholder.
        look.thumbnailLoading = look.thumbnail.isNull() && !m_thumbs->hasFailed(*url);
        if (!look.thumbnail.isNull())
            look.thumbnailOpacity = thumbnailOpacity(*url);
        if (look.thumbnailLoading) {
            // The small spinner turns while the picture loads.
            keepAnimating();
            // The phase is the fractional part of the shared clock's now(), so the spinners of all
            // loading rows turn in step.
            look.spinnerPhase = std::fmod(ui::FrameClock::shared().now(), 1.0);
        }
    }
    paintItemRow(painter, QRectF(itemRect.marginsRemoved(cardMargins(row))), *item, look);
}

}  // namespace quillmoor::catalogue

#include "moc_ItemsList.cpp"
