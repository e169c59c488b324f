#pragma once
// Avatar pictures of the users list (and the thumbnails of the items list), by address: each address
// is downloaded through the remote image loader (http and https only, no service headers) and kept
// as a small pixmap. A failed address shows the row's placeholder and is not asked again until a
// pause has passed; a row painted after that pause tries it once more.
//
// The pixmaps kept are bounded by their bytes (8 MB by default, some two hundred avatars: many
// screens of rows); beyond, the picture shown least recently goes, and is asked for again when its
// row is painted again. A list scrolled through 10,000 users with pictures of their own kept every
// one of them before.

#include <QCache>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QUrl>

#include <chrono>
#include <optional>

namespace quillmoor::ui {
class RemoteImageLoader;
}

namespace quillmoor::ui {

class AvatarCache final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultMaxBytes = 8 << 20;

    explicit AvatarCache(RemoteImageLoader* loader = nullptr, QObject* parent = nullptr);

    // The picture when it has arrived (or the loader has it at hand); otherwise a null pixmap, and the
    // download starts. pictureReady is sent only for a picture that arrives after this call returned.
    // Each call counts as the picture being shown.
    QPixmap picture(const QUrl& url);
    bool hasFailed(const QUrl& url) const { return m_failed.contains(url); }
    // How long a failed address rests before it is tried again (30 s by default).
    void setRetryPause(std::chrono::milliseconds pause) { m_retryPause = pause; }

    // The most the kept pictures take; pictures beyond it go, the least recently shown first.
    void setMaxBytes(qint64 bytes);
    qint64 maxBytes() const { return m_pictures.maxCost(); }
    // What the kept pictures take now, and whether one is kept (without counting as shown).
    qint64 keptBytes() const { return m_pictures.totalCost(); }
    bool keeps(const QUrl& url) const { return m_pictures.contains(url); }

Q_SIGNALS:
    void pictureReady(const QUrl& url);

private:
    void keep(const QUrl& url, const QPixmap& pixmap);
    void noteFailure(const QUrl& url);

    RemoteImageLoader* m_loader;
    QCache<QUrl, QPixmap> m_pictures;  // cost: bytes
    QSet<QUrl> m_pending;
    QHash<QUrl, std::chrono::steady_clock::time_point> m_failed;  // address → when it failed
    std::chrono::milliseconds m_retryPause{30000};
    std::optional<QUrl> m_asking;  // inside picture(), while the loader is asked for this address
    QPixmap m_answer;              // the picture the loader had at hand for it
};

}  // namespace quillmoor::ui
