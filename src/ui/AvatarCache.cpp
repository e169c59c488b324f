#include "ui/AvatarCache.h"

#include "ui/RemoteImage.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillmoor::ui {

namespace {
// Pictures are kept at this many pixels per side (the comfortable avatar at twice the density).
constexpr int kStoredSide = 96;
// Failed addresses remembered before those whose pause has passed are let go.
constexpr qsizetype kFailuresKept = 1024;
}  // namespace

AvatarCache::AvatarCache(RemoteImageLoader* loader, QObject* parent)
    : QObject(parent), m_loader(loader ? loader : &RemoteImageLoader::shared()) {
    m_pictures.setMaxCost(kDefaultMaxBytes);
}

void AvatarCache::setMaxBytes(qint64 bytes) { m_pictures.setMaxCost(qsizetype(std::max<qint64>(bytes, 0))); }

void AvatarCache::keep(const QUrl& url, const QPixmap& pixmap) {
    const qint64 bytes = qint64(pixmap.width()) * pixmap.height() * std::max(1, pixmap.depth()) / 8;
    // A picture larger than the whole bound is not kept (QCache refuses it): it is shown from the
    // loader's own cache, or fetched again.
    m_pictures.insert(url, new QPixmap(pixmap), qsizetype(std::max<qint64>(bytes, 1)));
}

void AvatarCache::noteFailure(const QUrl& url) {
    const auto now = std::chrono::steady_clock::now();
    if (m_failed.size() >= kFailuresKept)
        m_failed.removeIf([&](const auto& failure) { return now - failure.value() >= m_retryPause; });
    m_failed.insert(url, now);
}

QPixmap AvatarCache::picture(const QUrl& url) {
    if (const QPixmap* kept = m_pictures.object(url))
        return *kept;
    if (m_pending.contains(url))
        return {};
    if (const auto failed = m_failed.constFind(url); failed != m_failed.constEnd()) {
        if (std::chrono::steady_clock::now() - failed.value() < m_retryPause)
            return {};
        m_failed.erase(failed);
    }
    m_pending.insert(url);
    m_asking = url;
    QPointer<AvatarCache> self(this);
    m_loader->load(url, this, [self, url](const QImage& image) {
        if (!self)
            return;
        self->m_pending.remove(url);
        if (image.isNull()) {
            self->noteFailure(url);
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
        const QPixmap pixmap = QPixmap::fromImage(scaled);
        self->keep(url, pixmap);
        // A picture the loader had at hand is the answer to this very call, which often comes from a
        // row being painted: only a picture that arrives later is announced.
        if (self->m_asking == url)
            self->m_answer = pixmap;
        else
            Q_EMIT self->pictureReady(url);
    });
    m_asking.reset();
    return std::exchange(m_answer, QPixmap());
}

}  // namespace quillmoor::ui

#include "moc_AvatarCache.cpp"
