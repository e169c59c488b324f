#pragma once
// The sign-in screen's motion: the backdrop and the emblem move on every frame tick of the kit's clock
// (a little over thirty a second) while the screen can be seen, and not at all while its window is
// minimised, hidden or fully covered: the ticks stop then, and start again when the window shows.
//
// A frame changes the backdrop everywhere, so it repaints the whole window; through Qt's widgets that
// repaints every widget of the form over it as well (texts laid out again, glass, shadows and edges
// blended again). While the form stays as it is, a frame is instead composed straight into the
// window's backing store from three pictures (the backdrop's frame, the emblem, and the rest of the
// screen rendered once into a picture of its own) and flushed: the same pixels for a fraction of the
// work. Widgets that lie over the screen in its window (the offline banner) are rendered into that
// picture too, above the form. Any paint of the screen's own or of a widget over it (a caret blinking,
// a hover, text typed, a layout change, the banner sliding) marks that picture stale, and it is
// rendered again for the next frame. Frames go through Qt's painting as before while a graphics
// effect is on the screen, above it or on a widget over it (the window fading in, a line fading in, a
// cross-fade), and where the window has no backing store of its own.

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

    // A run of a row of the form picture: `n` pixels from `x`, all of `colour`, or (`pixels`) as the
    // picture holds them.
    struct FormRun {
        int x = 0;
        int n = 0;
        quint32 colour = 0;
        bool pixels = false;
    };

    // Whether frame ticks are being taken (false while the screen cannot be seen).
    bool isRunning() const { return m_subscription != nullptr; }
    // Frames so far composed straight into the backing store, and frames painted through Qt's widgets.
    int directFrames() const { return m_directFrames; }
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
    void renderForm();

    QPointer<QWidget> m_view;
    QPointer<SignInBackdrop> m_backdrop;
    QPointer<AnimatedLogoWithGradient> m_logo;
    QPointer<QWindow> m_window;
    QObject* m_subscription = nullptr;
    // The rest of the screen, rendered over transparent, and the bands of it that hold any paint.
    QImage m_form;
    QList<QPointer<QWidget>> m_over;  // the widgets over the screen that the picture holds
    QVector<QRect> m_formBands;  // one for each kBandRows rows, empty where the band holds no paint
    std::vector<std::vector<FormRun>> m_formRuns;  // each row's runs (see measureRuns)
    bool m_formStale = true;     // the whole picture (its size, its widgets)
    QRect m_staleArea;           // a part of it, in the view's coordinates
    bool m_rendering = false;
    bool m_effects = false;       // a graphics effect on the screen or above it …
    bool m_effectsKnown = false;  // … as found since the screen last painted
    int m_directFrames = 0;
    int m_widgetFrames = 0;
};

}  // namespace quillmoor
