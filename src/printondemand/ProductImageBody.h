#pragma once
// The product image of the order detail sheet: loaded from its address with the run's cache-busting
// stamp; a click retries after a failure.

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace quillmoor::ui {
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
    // The failed state's click.
    void retry();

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
    void setPhase(Phase phase);
    QRectF contentRect() const;

    std::optional<QString> m_imageURL;
    std::optional<QUrl> m_displayURL;
    int m_loadAttempt = 0;
    Phase m_phase = Phase::noImage;
    QImage m_image;
    int m_generation = 0;
    ui::RemoteImageLoader* m_loader;
    ui::Spinner* m_spinner;
};

}  // namespace quillmoor::printondemand
