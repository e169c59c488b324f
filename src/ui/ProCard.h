#pragma once
// A rounded card: an icon tile and an upper-case title, a hairline, then its content. Hovering
// deepens its shadow.

#include <QWidget>

namespace quillmoor::ui {

class AnimatedValue;
class DropShadow;

class ProCard final : public QWidget {
    Q_OBJECT
public:
    ProCard(const QString& title, const QString& icon, QWidget* content, QWidget* parent = nullptr);
    QString title() const { return m_title; }
    QWidget* content() const { return m_content; }
    bool isHovering() const { return m_hovering; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    QString m_title;
    QWidget* m_content;
    bool m_hovering = false;
    AnimatedValue* m_hover;  // 0 … 1, eased over 0.2 s
    DropShadow* m_shadow = nullptr;
};

}  // namespace quillmoor::ui
