#pragma once
// Avatar pictures of the users list, by address: each address is downloaded once through the
// remote image loader (http and https only, no service headers) and kept as a small pixmap.
// Failed addresses are remembered and not asked again; the row shows its placeholder.

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QUrl>

namespace quillmoor::ui {
class RemoteImageLoader;
}

namespace quillmoor::users {

class AvatarCache final : public QObject {
    Q_OBJECT
public:
    explicit AvatarCache(ui::RemoteImageLoader* loader = nullptr, QObject* parent = nullptr);

    // The picture when it has arrived; otherwise a null pixmap, and the download starts.
    QPixmap picture(const QUrl& url);
    bool hasFailed(const QUrl& url) const { return m_failed.contains(url); }

Q_SIGNALS:
    void pictureReady(const QUrl& url);

private:
    ui::RemoteImageLoader* m_loader;
    QHash<QUrl, QPixmap> m_pictures;
    QSet<QUrl> m_pending;
    QSet<QUrl> m_failed;
};

}  // namespace quillmoor::users
