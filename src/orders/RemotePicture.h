#pragma once
// A remote picture in three phases (none, loading, loaded, failed), loaded through the shared loader.

#include <QImage>
#include <QObject>
#include <QUrl>

#include <optional>

namespace quillmoor::ui {
class RemoteImageLoader;
}  // namespace quillmoor::ui

namespace quillmoor::orders {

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

}  // namespace quillmoor::orders
