#include "ui/AvatarCache.h"

#include "ui/RemoteImage.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quillmoor::ui {

namespace {
// Pictures are kept at this many pixels per side (the comfortable avatar at twice the density).
constexpr int kStoredSide = 96;
}  // namespace

AvatarCache::AvatarCache(RemoteImageLoader* loader, QObject* parent)
    : QObject(parent), m_loader(loader ? loader : &RemoteImageLoader::shared()) {}

QPixmap AvatarCache::picture(const QUrl& url) {
    if (const auto it = m_pictures.constFind(url); it != m_pictures.constEnd())
        return it.value();
    if (m_pending.contains(url))
        return {};
    if (const auto failed = m_failed.constFind(url); failed != m_failed.constEnd()) {
        if (std::chrono::steady_clock::now() - failed.value() < m_retryPause)
            return {};
        m_failed.erase(failed);
    }
    m_pending.insert(url);
    m_asking = true;
    QPointer<AvatarCache> self(this);
    m_loader->load(url, this, [self, url](const QImage& image) {
        if (!self)
            return;
        self->m_pending.remove(url);
        if (image.isNull()) {
            self->m_failed.insert(url, std::chrono::steady_clock::now());
            return;
        }
        // Scaled so that the shorter side covers the stored square (aspect fill when drawn).
        const QSize size = image.size();
        const double scale = double(kStoredSide) / std::max(1, std::min(size.width(), size.height()));
        const QImage scaled =
            scale < 1.0 ? image.scaled(std::max(1, int(std::lround(size.width() * scale))),
                                       std::max(1, int(std::lround(size.height() * scale))), Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation)
                        : image;
        self->m_pictures.insert(url, QPixmap::fromImage(scaled));
        // A picture the loader had at hand is the answer to this very call, which often comes from a
        // row being painted: only a picture that arrives later is announced.
        if (!self->m_asking)
            Q_EMIT self->pictureReady(url);
    });
    m_asking = false;
    return m_pictures.value(url);
}

}  // namespace quillmoor::ui
