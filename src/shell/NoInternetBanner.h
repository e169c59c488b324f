#pragma once
// The red "No internet connection" bar laid over the top of the window while the network is down.

#include <QWidget>

namespace quillmoor {

class NoInternetBanner final : public QWidget {
    Q_OBJECT
public:
    explicit NoInternetBanner(QWidget* parent = nullptr);

    static QString text();  // "No internet connection"
    // Opacity applied when painting (the banner fades while it slides).
    void setOpacity(double opacity);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_opacity = 1.0;
};

}  // namespace quillmoor
