#pragma once
// Staggered entrances. Each element starts hidden (opacity 0, moved down by a few points and/or
// shrunk) and springs into place after its own delay. The hidden look is a RevealEffect on the widget
// (opacity, vertical offset and scale, painted from the widget's own rendering); the effect is removed
// when the entrance ends, so a revealed widget costs nothing afterwards. While animations are off,
// `start` shows everything in place at once.
//
// Effects never nest (Qt draws an effect inside another wrongly): an element that holds other
// elements of the same entrance and paints nothing of its own (a plain QWidget container that does
// not scale) carries no effect; its fade and offset are given to the elements inside it instead,
// which is the same picture.

#include "ui/Spring.h"

#include <QGraphicsEffect>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace quillmoor::ui {

class RevealEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit RevealEffect(QObject* parent = nullptr);

    double opacity() const { return m_opacity; }
    double offsetY() const { return m_offsetY; }
    double scale() const { return m_scale; }
    double offsetX() const { return m_offsetX; }
    void setState(double opacity, double offsetY, double scale, double offsetX = 0.0);

    QRectF boundingRectFor(const QRectF& sourceRect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    double m_opacity = 1.0;
    double m_offsetY = 0.0;
    double m_scale = 1.0;
    double m_offsetX = 0.0;
};

// A container whose look is only its children's. Only a plain QWidget counts: its C++ type exactly
// QWidget (told by RTTI, never by the meta-object, which a subclass without Q_OBJECT shares with
// QWidget), with no background filled (auto-fill, styled background or style sheet). Any subclass
// counts as painting, whatever it draws, so a class of its own that paints can never be taken for an
// empty box; a box that only holds and insets others is made as a plain QWidget. Nor can the kit
// see paint that an event filter puts on a plain QWidget: such a box holds no widget that casts a
// shadow or enters, unless it is a scroll area's content (where a shadow stops anyway).
bool paintsNothing(const QWidget* widget);

struct RevealStep {
    double delay = 0.0;      // seconds after start()
    double offsetY = 0.0;    // points below its place while hidden
    double fromScale = 1.0;  // scale while hidden
    double offsetX = 0.0;    // points to the right of its place while hidden
};

class Reveal : public QObject {
    Q_OBJECT
public:
    explicit Reveal(QObject* parent = nullptr);

    // Hides `widget` now (when animations are on) and schedules its entrance.
    void add(QWidget* widget, RevealStep step);
    // Starts every entrance with `spring`.
    void start(Spring spring = {0.6, 0.8});
    // Puts every element in place at once.
    void finish();

private:
    struct Item {
        QPointer<QWidget> widget;
        QPointer<RevealEffect> effect;
        RevealStep step;
        double progress = 0.0;
        bool settled = false;
        std::shared_ptr<Item> container;         // the plain container it moves with, if any
        QList<std::weak_ptr<Item>> inside;       // the elements that move with it (a container)
    };
    using ItemPtr = std::shared_ptr<Item>;
    static void apply(const Item& item);
    static void applyWithInside(const Item& item);
    static void settle(const ItemPtr& item);
    void findContainers();
    QList<ItemPtr> m_items;
};

}  // namespace quillmoor::ui
