#pragma once
// The sign-in screen's motion: the backdrop and the emblem move on every frame tick of the kit's clock
// (a little over thirty a second) while the screen can be seen, and not at all while its window is
// minimised, hidden or fully covered: the ticks stop then, and start again when the window shows.
//
// A frame changes the backdrop everywhere, so it repaints the whole window; through Qt's widgets that
// repaints every widget of the form over it as well (texts laid out again, glass, shadows and edges
// blended again). While the form stays as it is, a frame is instead composed straight into the
// window's backing store and flushed: the backdrop sampled row by row, and into each row as it is
// written (while it is in the cache) the emblem's pictures and a picture of the rest of the screen,
// rendered once (the form): the same pixels for a fraction of the work. At two device pixels a point
// and more the backdrop is sampled once a point, the emblem's turned layers and halo blended once a
// point over it, and where the form is of one colour over a whole
// point (the card's glass) it is blended once a point too, before the point is repeated over its
// pixels; each row after a point's first is the row above, composed again only where the form or the
// emblem differs from it, and every row is written to the window once, past the caches. Widgets that
// lie over the screen in its window (the offline banner) are rendered into the form picture too, above
// the form. Any paint of the screen's own or of a widget over it (a caret blinking, a hover, text
// typed, a layout change, the banner sliding) marks that picture stale, and it is rendered again for
// the next frame. Frames go through Qt's painting as before while a graphics
// effect is on the screen, above it or on a widget over it (the window fading in, a line fading in, a
// cross-fade), and where the window has no backing store of its own; at scales that are not a whole
// number, and while the emblem springs in or ripples, the emblem and the form are painted over the
// backdrop with a painter.

#include "ui/RowBlend.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVector>

#include <vector>

class QWidget;
class QWindow;

namespace quillmoor {

class AnimatedLogoWithGradient;
class SignInBackdrop;

class SignInMotion final : public QObject {
    Q_OBJECT
public:
    // Moves `backdrop` (filling `view`) and `logo` (inside `view`) for as long as `view` lives.
    SignInMotion(QWidget* view, SignInBackdrop* backdrop, AnimatedLogoWithGradient* logo);

    // Whether frame ticks are being taken (false while the screen cannot be seen).
    bool isRunning() const { return m_subscription != nullptr; }
    // Frames so far composed straight into the backing store, and frames painted through Qt's widgets.
    int directFrames() const { return m_directFrames; }
    // Of those, frames composed row by row by hand (the backdrop sampled, the emblem and the form
    // blended into each row as it is written), not with a painter.
    int composedFrames() const { return m_composedFrames; }
    // Whether frames may be composed row by row by hand (on by default); off, the emblem and the form
    // are painted over the backdrop with a painter, from the same pictures. For comparing the two.
    void setComposingByHand(bool on) { m_byHand = on; }
    // Paints the frame of the current time straight into the window again; false where it cannot.
    bool paintAgain() { return paintDirect(); }
    int widgetFrames() const { return m_widgetFrames; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void frame(double seconds);
    void resume();
    void pause();
    void watch(QObject* object);
    void watchWindow();
    // Composes the frame into the backing store and flushes it; false where it cannot (see above).
    bool paintDirect();
    // Where `widget` (the view, a widget in it or one over it) lies in the view's coordinates.
    QPoint inView(const QWidget* widget) const;
    // The visible widgets of the window that lie over the screen (the offline banner), in stacking order.
    QList<QWidget*> widgetsOver() const;
    // Takes the widgets over the screen into the form picture, watched like the screen's own.
    void takeWidgetsOver();
    bool anyGraphicsEffect();
    bool findGraphicsEffect() const;
    // Renders what is stale of the form picture, and measures it for composing at `repeat` device
    // pixels a point (0: not composed by hand).
    void renderForm(int repeat);
    // The runs of whole points of one colour, and the stretches blended pixel by pixel, of the rows
    // of the form picture from `first` to `last`, for `repeat` device pixels a point.
    void measurePoints(int first, int last, int repeat);
    // Where `row` differs from `above` (each `width` pixels), in whole points of `repeat` pixels.
    static void measureChanges(const quint32* row, const quint32* above, int width, int repeat,
                               std::vector<std::pair<int, int>>& changes);
    // Composes the frame into `device` (the view's size in device pixels, opaque) at `repeat` device
    // pixels a point; false (nothing written) where the emblem is not settled.
    bool compose(QImage& device, int repeat);

    QPointer<QWidget> m_view;
    QPointer<SignInBackdrop> m_backdrop;
    QPointer<AnimatedLogoWithGradient> m_logo;
    QPointer<QWindow> m_window;
    QObject* m_subscription = nullptr;
    // The rest of the screen, rendered over transparent, and the bands of it that hold any paint.
    QImage m_form;
    QList<QPointer<QWidget>> m_over;  // the widgets over the screen that the picture holds
    QVector<QRect> m_formBands;  // one for each kBandRows rows, empty where the band holds no paint
    std::vector<ui::RowRuns> m_formRuns;  // each row's runs
    // A stretch of a row of points: `n` points from `x`, all of `colour` over each of their pixels.
    struct PointRun {
        int x = 0;
        int n = 0;
        quint32 colour = 0;
    };
    int m_pointRepeat = 0;  // the device pixels a point the following were measured for
    std::vector<std::vector<PointRun>> m_pointRuns;  // each row's runs of whole points of one colour
    std::vector<std::vector<std::pair<int, int>>> m_pointDetail;  // each row's rest: device columns [from, to)
    // Each row but a point's first: where it differs from the row above, in device columns [from, to)
    // of whole points. Elsewhere the frame's row is the row above.
    std::vector<std::vector<std::pair<int, int>>> m_rowChanges;
    QImage m_composed;  // the frame, where the window's picture cannot be written into
    std::vector<quint32> m_row;   // a row of the frame as it is composed (at 2× and more)
    std::vector<quint32> m_line;  // a row of points with the form's runs of one colour blended in
    bool m_formStale = true;     // the whole picture (its size, its widgets)
    QRect m_staleArea;           // a part of it, in the view's coordinates
    bool m_rendering = false;
    bool m_effects = false;       // a graphics effect on the screen or above it …
    bool m_effectsKnown = false;  // … as found since the screen last painted
    int m_directFrames = 0;
    int m_composedFrames = 0;
    bool m_byHand = true;
    int m_widgetFrames = 0;
};

}  // namespace quillmoor
