#pragma once
// Avatar pictures of the users list, by address: each address is downloaded once through the
// remote image loader (http and https only, no service headers) and kept as a small pixmap.
// A failed address shows the row's placeholder and is not asked again until a pause has passed; a row
// painted after that pause tries it once more.

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QUrl>

#include <chrono>

namespace quillmoor::ui {
class RemoteImageLoader;
}

namespace quillmoor::ui {

class AvatarCache final : public QObject {
    Q_OBJECT
public:
    explicit AvatarCache(RemoteImageLoader* loader = nullptr, QObject* parent = nullptr);

    // The picture when it has arrived (or the loader has it at hand); otherwise a null pixmap, and the
    // download starts. pictureReady is sent only for a picture that arrives after this call returned.
    QPixmap picture(const QUrl& url);
    bool hasFailed(const QUrl& url) const { return m_failed.contains(url); }
    // How long a failed address rests before it is tried again (30 s by default).
    void setRetryPause(std::chrono::milliseconds pause) { m_retryPause = pause; }

Q_SIGNALS:
    void pictureReady(const QUrl& url);

private:
    RemoteImageLoader* m_loader;
    QHash<QUrl, QPixmap> m_pictures;
    QSet<QUrl> m_pending;
    QHash<QUrl, std::chrono::steady_clock::time_point> m_failed;  // address → when it failed
    std::chrono::milliseconds m_retryPause{30000};
    bool m_asking = false;  // inside picture(), while the loader is asked
};

}  // namespace quillmoor::ui
