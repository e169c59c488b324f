#pragma once
// The base of the long lists of the screens (users, orders, print orders, catalogue): a QListView
// whose rows the subclass paints (never a widget per row), with what every such list does alike:
// - hover: the row under the pointer eases its hover amount to 1 (the row it left back to 0), and
//   the pointer shows the pointing hand over it;
// - press and click: a press on a row and its release on the same row emit rowClicked; while the
//   button is held the row's press amount springs (0.25 s, 0.7) towards 1, and back after;
// - entrance: startEntrance() brings the rows on screen in one after another, each after its own
//   delay springing (0.5 s, 0.8) up from 12 points below while fading in, at the display's frame
//   rate. A row is painted once into a picture that is then moved and faded, so no row is laid
//   out again on every frame; a row whose look moves by itself (keepAnimating) is painted afresh;
// - dimming: black at 15 % over the rows while a load runs, fading in and out over 0.2 s; the rows
//   stay scrollable and clickable under it;
// - room after the last row, so it can scroll clear of the window's edge;
// - slow motion of the rows' own (a shimmer, a loading picture) on the shared ambient clock;
// - the keyboard: Tab reaches the list (a click leaves the focus where it was), the arrows, Page Up/Down,
//   Home and End move the current row, Return, Enter and Space click it, and the current row shows the
//   focus ring while the focus came from the keyboard. Only rows that can be acted on (enabled and
//   selectable in the model, and of some height) become current: headers and spacers are passed over,
//   and a list without such rows is no Tab stop. A reset keeps the current row on its record.
//   A sheet that a row opens (by click or key) and the keyboard closes gives the focus back to that
//   row, made current, with its ring.
//   Whatever lies pinned over the top of the rows (a section header, see topInset) is no room for the
//   current row: it is scrolled to show whole below it, and the focus coming in picks a row that does.

#include "ui/RowHoverAmounts.h"
#include "ui/Spring.h"

#include <QHash>
#include <QListView>
#include <QImage>
#include <QPointer>
#include <QRegion>

#include <optional>
#include <vector>

class QTimer;

namespace quillmoor::ui {

class AnimatedValue;
class FocusRing;

class PaintedList : public QListView {
    Q_OBJECT
public:
    struct Options {
        bool uniformRows = true;
        int wheelStep = 24;
        QColor fill;  // the rows' background; invalid: see-through
        std::optional<Spring> hoverSpring;  // the hover's motion; without one, an ease-in-out of hoverSeconds
        double hoverSeconds = 0.16;
        int hoverReach = 16;  // how far a row's shadow reaches beyond its item rectangle
        int trailingSpace = -1;  // room after the last row; negative: none of its own
        double focusRadius = 16;  // the corner radius of the focus ring around a row's card
        // Once the list has scrolled, rows at rest are painted into pictures, kept while they are on
        // screen, and copied on later frames: a scrolled frame then lays out no text (for long lists
        // of costly cards). A row repainted in place, or hovered, pressed, entering, moving by itself
        // or not settled, is painted afresh.
        bool keepPictures = false;
        // The role whose value names a row's record: the current row stays on that record when the
        // model is reset.
        int keyRole = Qt::DisplayRole;
    };

    PaintedList(QAbstractItemModel* model, Options options, QWidget* parent = nullptr);
    ~PaintedList() override;

    // Starts the entrance of the rows (each after its own delay; at once while animations are off).
    void startEntrance();
    bool isEntering() const { return m_entering; }
    // Dims the rows (the veil fades over 0.2 s).
    void setDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }
    // How far the veil has come: 0 clear, 1 at its full 15 %.
    double dimAmount() const;

    int hoveredRow() const { return m_hover.hoveredRow(); }
    // The eased hover amount of a row (0 at rest, 1 hovered).
    double hoverAmount(int row) const;
    // How far a row's press has gone (0 at rest, about 1 while held).
    double pressAmount(int row) const;
    // The row's card in viewport coordinates: its item rectangle less cardMargins().
    QRect cardRect(int row) const;

    // Makes the row whose key (Options::keyRole) is `key` current, scrolled into view; false (nothing
    // changes) when no row that can be current has it.
    bool setCurrentKey(const QVariant& key);
    // The key of the current row, taken when it became current (invalid: no current row).
    QVariant currentKey() const { return m_currentKey; }

    // Scrolls as Qt does, but into the room below topInset().
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

Q_SIGNALS:
    void rowClicked(int row);

protected:
    // The height of `row` (of every row, with uniform rows).
    virtual int rowHeight(int row) const = 0;
    // Space between a row's item rectangle and its card.
    virtual QMargins cardMargins(int row) const;
    // Paints `row` in place (its item rectangle is `itemRect`); the list moves and fades it while
    // it enters.
    virtual void paintRow(QPainter& painter, const QRect& itemRect, int row) = 0;
    // What stays in place under a row while it enters (a selection fill): nothing by default.
    virtual void paintRowBackground(QPainter& painter, const QRect& itemRect, int row);
    // Seconds after the start of the entrance at which `row` starts to come in; negative: the row
    // does not come in (it shows at once). By default 0.08 + 0.04 × row.
    virtual double entranceDelay(int row) const;
    // The height at the top of the viewport that something painted over the rows covers (a pinned
    // section header): 0 by default. A current row under it is out of view for the keyboard (a key
    // only brings it out, see ui/KeyboardFocus).
    virtual int topInset() const;
    // Whether `row` can be current: enabled and selectable, with some height.
    bool isStop(int row) const;
    // The row at `pos` for hover, press and click: the row whose card holds it, or -1.
    virtual int rowAt(const QPoint& pos) const;
    // False while the row's look changes other than through the model, the hover or the press (a
    // swipe under way): with keepPictures, such a row is never drawn from its picture.
    virtual bool rowSettled(int row) const;

    // Called from paintRow while the row's look moves by itself: the list paints it afresh on the
    // next frames (on the ambient clock) and never from a picture.
    void keepAnimating() { m_motionAsked = true; }
    // The rows' looks changed other than through the model (a selection, a picture that arrived):
    // the rows' pictures are painted again.
    void rowLooksChanged();
    // Stops the press look of the held row (a drag took over) without ending the press.
    void releasePressLook();
    // Ends the press without a click.
    void endPress();
    int pressedRow() const { return m_pressedRow; }
    void setHoveredRow(int row);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void verticalScrollbarValueChanged(int value) override;

private:
    class Delegate;
    FocusRing* m_focusRing = nullptr;
    // The current row's key, read when the row became current: a model whose data has already changed
    // when it announces its reset would give the key of the record now at that row.
    QVariant m_currentKey;
    Qt::FocusPolicy m_stopPolicy = Qt::TabFocus;  // while there are rows to act on
    friend class Delegate;

    // Opacity 0…1 and downward offset of a row now.
    std::pair<double, double> entrance(int row) const;
    void paintItem(QPainter& painter, const QRect& itemRect, int row);
    QImage rowPicture(const QRect& itemRect, int row);
    void dropPictures();
    // Keeps a let-go picture to be painted over by the next row that needs one of its size.
    void spare(QImage image);
    // Lets every picture go (to the spares) at once.
    void clearPictures();
    // Keeps only the pictures of the rows on screen and a few either side.
    void prunePictures();
    void entranceFrame();
    void endEntrance();
    void ambientFrame();
    void updatePress();
    void repaintRow(int row);
    void modelWasReset();
    // The row of `key` that can be current, or -1.
    int rowOfKey(const QVariant& key) const;
    // The first row that can be current and shows whole below topInset(), or -1.
    int firstWholeStop() const;
    // The first row from `row` on, going by `step` (1 or -1), that can be current; -1 if none.
    int nearestStop(int row, int step) const;
    void updateFocusPolicy();
    // Emits rowClicked for `row` (by a click or a key); a sheet that it opens over the window gives the
    // focus back to the row when the keyboard closes it.
    void clickRow(int row);

    Options m_options;
    RowHoverAmounts m_hover;
    AnimatedValue* m_dim;
    bool m_dimmed = false;

    int m_pressedRow = -1;
    bool m_pressHeld = false;
    int m_pressLookRow = -1;
    AnimatedValue* m_press;

    // The entrance's clock: seconds since its start, stepped by the animation timer.
    AnimatedValue* m_entranceClock;
    QTimer* m_hoverAfterScroll;  // the hovered row again once scrolled rows rest
    bool m_entranceClockPending = false;  // starts with the entrance's first frame
    bool m_entering = false;
    struct Picture {
        QImage image;
        int width = 0;
        bool moving = false;  // the row asked to be painted afresh
        int seenAt = 0;       // the scroll position at which the row was first painted in place
    };
    QHash<int, Picture> m_pictures;
    // Pictures let go, kept to be painted over by the next rows that need one: a fresh picture's
    // memory is touched for the first time and its painter set up anew, which cost more than the row.
    std::vector<QImage> m_spare;
    int m_painting = 0;             // paint events under way (the rows are on a painter)
    QRegion m_paintRegion;          // what the outermost of them paints
    bool m_picturesStale = false;   // the pictures were dropped during a paint
    int m_picturesMade = 0;         // in the frame being painted

    bool m_motionAsked = false;
    QPointer<QObject> m_ambient;
    std::optional<QPoint> m_pointer;  // where the pointer last moved over the rows (viewport coordinates)
    static constexpr int kHoverAfterScrollMs = 150;
};

}  // namespace quillmoor::ui
