#pragma once
// Images shown by address (avatars, product photos, artwork). Only http and https addresses are
// fetched (plain http only from loopback hosts), without the proxy key or any other service header,
// through the shared network manager. Decoded images are kept in one shared memory cache, and
// concurrent requests for the same address share one download.
//
// Bounds (BoundedImages.h): a download stops at the size cap (declared or received) and at the
// overall deadline, and the picture is decoded on the pictures' lane within the pixel bounds, at the
// program's own priority (someone waits for it), never on the worker that decodes the lists. Anything beyond them fails like a broken
// download.
//
// A few pictures load at a time (six, as many as the network manager opens connections to a host);
// the others wait their turn, the address asked for last first (the rows a list shows now). An
// address whose askers have all gone by its turn is not fetched, a download whose askers have gone is
// ended at its next piece, and one that ends with nobody waiting is not decoded.
//
// Redirects are taken here, not by Qt (which joined what it read of a redirect's own body to the
// picture now and then): the download ends at a redirect's headers and goes on to its target when
// that passes the same address rule, at most Http::kOwnRedirects times, and never to an address it
// has been sent to before.

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "ui/BoundedImages.h"

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace quillmoor::Http {
class RedirectTrail;
}

namespace quillmoor::ui {

class RemoteImageLoader : public QObject {
    Q_OBJECT
public:
    static RemoteImageLoader& shared();
    explicit RemoteImageLoader(QNetworkAccessManager* manager = nullptr, QObject* parent = nullptr);
    ~RemoteImageLoader() override;

    using Callback = std::function<void(const QImage& image)>;
    // Calls `done` on the main thread with the image, or a null image when the address is not
    // fetchable, the download fails or the data is no image. Nothing is called once `context` is gone.
    // A cached image is delivered before load() returns.
    void load(const QUrl& url, QObject* context, Callback done);

    std::optional<QImage> cached(const QUrl& url) const;
    // The bounds of the downloads started from now on; by default those of ServiceConfig::shared().
    void setBounds(const ImageBounds& bounds, int deadlineMs);
    void clearCache();
    // Downloads started so far (each address at most once while it is cached or in flight).
    int downloadCount() const { return m_downloads; }
    // Addresses asked for and not yet answered: downloading, decoding or waiting their turn.
    int pendingCount() const { return int(m_pending.size()); }
    // Of those, the addresses downloading or decoding now.
    int loadingCount() const { return m_loading; }

private:
    struct Waiter {
        QPointer<QObject> context;
        Callback done;
    };
    // True while someone asking for `key` is still there.
    bool isWanted(const QString& key) const;
    void startWaiting();
    // `trail`: the addresses this download has been sent to; none for its first.
    void start(const QUrl& url, const QString& key, std::shared_ptr<Http::RedirectTrail> trail = nullptr);
    void finish(const QString& key, const QImage& image);

    QNetworkAccessManager* m_manager;
    std::optional<std::pair<ImageBounds, int>> m_bounds;
    QCache<QString, QImage> m_cache;
    QHash<QString, QList<Waiter>> m_pending;
    QList<QUrl> m_waiting;  // addresses waiting their turn, the last asked for last
    QList<QPointer<QNetworkReply>> m_replies;
    int m_loading = 0;
    int m_downloads = 0;
};

// A widget showing one remote image (fill or fit), clipped to rounded corners, with a placeholder
// symbol while it loads or when it fails.
class RemoteImageView : public QWidget {
    Q_OBJECT
public:
    enum class State { Empty, Loading, Loaded, Failed };
    enum class ContentMode { Fill, Fit };

    explicit RemoteImageView(QWidget* parent = nullptr);

    void setUrl(const QUrl& url);
    QUrl url() const { return m_url; }
    State state() const { return m_state; }
    QImage image() const { return m_image; }
    void setContentMode(ContentMode mode);
    void setCornerRadius(double radius);
    void setCircular(bool circular);
    void setPlaceholderSymbol(const QString& name);
    void setLoader(RemoteImageLoader* loader) { m_loader = loader; }

Q_SIGNALS:
    void stateChanged(State state);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setState(State state);

    RemoteImageLoader* m_loader = nullptr;
    QUrl m_url;
    QImage m_image;
    State m_state = State::Empty;
    ContentMode m_mode = ContentMode::Fill;
    double m_cornerRadius = 0.0;
    bool m_circular = false;
    QString m_placeholder = QStringLiteral("photo");
    int m_generation = 0;
};

}  // namespace quillmoor::ui
