#pragma once
// A card that lifts under the pointer: its painted surface eases to a slightly larger scale about its
// centre while its shadow deepens (colour, blur and drop), both over the look's ease. The shadow is a
// DropShadow sibling that follows the card, attached as soon as the card has a parent (given to the
// constructor or set later). Subclasses paint the surface (surfaceRect()) and content.

#include "ui/LiftLook.h"

#include <QWidget>

namespace quillmoor::ui {

class AnimatedValue;
class DropShadow;

class LiftedCard : public QWidget {
    Q_OBJECT
public:
    explicit LiftedCard(const LiftLook& look, QWidget* parent = nullptr);

    const LiftLook& look() const { return m_look; }
    void setBorder(const QColor& border);
    bool isHovering() const { return m_hovering; }
    // The eased hover amount (0 at rest, 1 lifted) that the shadow and the scale follow.
    double hoverAmount() const;
    // The painted card's scale about its centre (1 at rest).
    double cardScale() const;
    // The painted card: the widget less its room, grown by the hover scale.
    QRectF surfaceRect() const;

Q_SIGNALS:
    // The pointer entered (true) or left (false) the card.
    void hoveringChanged(bool hovering);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);
    void attachShadow();

    LiftLook m_look;
    bool m_hovering = false;
    AnimatedValue* m_hover;
    DropShadow* m_shadow = nullptr;
};

}  // namespace quillmoor::ui
