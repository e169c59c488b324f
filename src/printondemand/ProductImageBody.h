#pragma once
// The product image of the order detail sheet: loaded from its address with the run's cache-busting
// stamp; a click retries after a failure. The loaded picture takes the whole width, as high as its
// aspect makes it (at least 160). A change of phase cross-fades over 0.25 s (ease in-out);
// the loaded picture also grows from 97 % as it comes in. A picture at hand at once just shows.

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace quillmoor::ui {
class AnimatedValue;
class RemoteImageLoader;
class Spinner;
}  // namespace quillmoor::ui

namespace quillmoor::printondemand {

class ProductImageBody final : public QWidget {
    Q_OBJECT
public:
    enum class Phase { noImage, loading, loaded, failed };

    explicit ProductImageBody(std::optional<QString> imageURL, ui::RemoteImageLoader* loader = nullptr,
                              QWidget* parent = nullptr);
    // A new address from the caller: rebuilt, attempts back to 0 (same text: nothing happens).
    void setImageURL(const std::optional<QString>& imageURL);
    const std::optional<QUrl>& displayURL() const { return m_displayURL; }
    int loadAttempt() const { return m_loadAttempt; }
    Phase phase() const { return m_phase; }
    // Progress of the cross-fade into the current phase (1 at rest).
    double phaseChange() const;
    // The failed state's click.
    void retry();
    // Where the loaded picture is drawn at rest: the whole width with its aspect kept (empty while
    // no picture is loaded).
    QRectF pictureRect() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void phaseChanged(Phase phase);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void setPhase(Phase phase, bool animated = false);
    QRectF contentRect() const;
    QRectF fittedRect(const QImage& image) const;
    void paintPhase(QPainter& painter, Phase phase, const QImage& image, double opacity, double scale) const;

    std::optional<QString> m_imageURL;
    std::optional<QUrl> m_displayURL;
    int m_loadAttempt = 0;
    Phase m_phase = Phase::noImage;
    QImage m_image;
    Phase m_previousPhase = Phase::noImage;
    QImage m_previousImage;
    ui::AnimatedValue* m_change;
    bool m_loading = false;
    bool m_started = false;
    int m_generation = 0;
    ui::RemoteImageLoader* m_loader;
    ui::Spinner* m_spinner;
};

}  // namespace quillmoor::printondemand
