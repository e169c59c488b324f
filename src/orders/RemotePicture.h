#pragma once
// A remote picture in three phases (none, loading, loaded, failed), loaded through the shared loader.
// A picture that arrives from the network fades in (ease in, over the time the owner gives); one that
// is at hand at once (the loader's memory) shows without a fade, unless the owner fades every picture
// it is given (setFadesEveryPicture).

#include <QImage>
#include <QObject>
#include <QUrl>

#include <optional>

namespace quillmoor::ui {
class AnimatedValue;
class RemoteImageLoader;
}  // namespace quillmoor::ui

namespace quillmoor::orders {

class RemotePicture : public QObject {
    Q_OBJECT
public:
    enum class Phase { none, loading, loaded, failed };
    RemotePicture(ui::RemoteImageLoader* loader, double fadeSeconds, QObject* parent = nullptr);
    // Loads `url` (none: no picture). The same address again keeps the current phase.
    void setUrl(const std::optional<QUrl>& url);
    // Every loaded picture fades in, also one that is at hand at once.
    void setFadesEveryPicture(bool fades) { m_fadesEveryPicture = fades; }
    Phase phase() const { return m_phase; }
    const QImage& image() const { return m_image; }
    std::optional<QUrl> url() const { return m_url; }
    // The loaded picture's opacity now (1 once it has faded in).
    double opacity() const;

Q_SIGNALS:
    void changed();
    // The fade moved: repaint.
    void opacityChanged();

private:
    ui::RemoteImageLoader* m_loader;
    double m_fadeSeconds;
    ui::AnimatedValue* m_fade;
    std::optional<QUrl> m_url;
    Phase m_phase = Phase::none;
    QImage m_image;
    int m_generation = 0;
    bool m_loading = false;
    bool m_fadesEveryPicture = false;
};

}  // namespace quillmoor::orders
