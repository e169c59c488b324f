#pragma once
// Walking a screen's Tab chain as a keyboard user does. Each stop is checked: it shows (on screen,
// not scrolled out of view), it is a control (not a bare scroll area or container, which would hold
// the focus and draw nothing) and it shows where the focus is (the kit's focus ring, or the caret of
// a text input). What the ring surrounds is checked too: the stop is painted, and its ring must be
// drawn, around something of a size, in view, clear of the label it surrounds; a list's ring must be
// on a row that can be acted on (not a header or a spacer). A stop's name says what its ring
// surrounds inside it (a list's row, a legend's entry). Stops are compared in reading order by where
// they lie in their scrolled content, so scrolling during the walk does not disturb the comparison.

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

namespace quillmoor::test {

struct FocusStop {
    QPointer<QWidget> widget;
    QString name;        // class and accessible name or text (and the part inside, if any), for messages
    QRect document;      // the widget's rectangle in its window with every scrolling undone
    QString fault;       // why the stop is no proper one; empty when it is
    QString part;        // what the ring surrounds inside the widget (a list's row), if it has parts
    QRect ring;          // where the ring was drawn, in window coordinates (empty: no ring, a text input)
};

struct FocusWalk {
    QList<FocusStop> stops;
    QString fault;  // the chain did not come back to its first stop, or the focus got lost

    // Every stop's fault and the chain's, one per line (empty: none).
    QString faults() const;
    // The stops' names, in order.
    QStringList names() const;
    // Stops whose widget is a `T`.
    template <typename T> QList<T*> of() const {
        QList<T*> found;
        for (const FocusStop& stop : stops)
            if (auto* w = qobject_cast<T*>(stop.widget.data()))
                found.append(w);
        return found;
    }
    // The first stop whose widget lies inside `area` (or is it), or -1.
    qsizetype indexIn(const QWidget* area) const;
};

// Gives `start` the focus as Tab would, then presses Tab (sent to whatever has the focus) until the
// focus is back on `start`, at most `limit` times. A window as `start`: the walk begins where Tab
// goes from nothing focused (a sheet just opened). The window must be active.
FocusWalk walkTabChain(QWidget* start, int limit = 120);

// Gives `widget` the focus as Tab does (taken away first, should it have it already: a window gives
// its first control the focus when it opens, which is no keyboard's doing).
void giveTabFocus(QWidget* widget);

// What is wrong with `widget` as a focus stop now; empty when nothing is. Paints the widget to see
// its ring.
QString stopFault(QWidget* widget);

// Where `widget` draws its focus ring now (painted afresh), in window coordinates, and the part it
// surrounds; an empty rectangle when it draws none.
struct DrawnRing {
    QRect rect;
    QRectF content;  // what the ring must leave clear, in window coordinates (invalid: nothing said)
    QString part;
    QPointer<QWidget> on;  // the widget it is painted on (the stop itself, or a box around a field)
};
DrawnRing drawnRing(QWidget* widget);

// A readable name of a widget: class and accessible name, text or object name.
QString describe(const QWidget* widget);

// Whether `stops` run in reading order (top to bottom, left to right within a row); empty when they
// do, else the first pair that does not.
QString readingOrderFault(const QList<FocusStop>& stops);

}  // namespace quillmoor::test
