#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <optional>

class QAbstractButton;

namespace quillmoor::ui {
class AnimatedValue;
class Spinner;
}  // namespace quillmoor::ui

namespace quillmoor::catalogue {

// A remote image by address, scaled to fit the width, with rounded corners. Without a fetchable
// address (absent, empty, not http or https) it shows the placeholder "No image available"; while
// loading the placeholder with a spinner; after a failure "Failed to load image" with Retry.
class ItemImageBody final : public QWidget {
    Q_OBJECT
public:
    enum class State { placeholder, loading, loaded, failed };
    explicit ItemImageBody(QWidget* parent = nullptr);

    void setAddress(const std::optional<QString>& address);
    State state() const { return m_state; }
    QAbstractButton* retryButton() const { return m_retry; }
    void retry();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void stateChanged(State state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void setState(State state);

    std::optional<QUrl> m_url;
    QImage m_image;
    State m_state = State::placeholder;
    int m_generation = 0;
    // 0 → 1 while a loaded picture fades in and grows from 0.97 over the placeholder.
    ui::AnimatedValue* m_arrival;
    ui::Spinner* m_spinner;
    QAbstractButton* m_retry;
};

}  // namespace quillmoor::catalogue
