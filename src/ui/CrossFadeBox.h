#pragma once
// A box that shows one of its pages at a time (the others hidden), for content that changes in
// place: a row that switches between showing a value and editing it, a card that shows the chosen
// one of several records. A change of page can cross-fade: the old page's last picture fades out
// above the new page while that fades in, and the box's height moves from the old page's height to
// the new one's, all with one motion (an ease of a given length, or a spring). The incoming page's
// fade is a RevealEffect, so a shadow painted beside it fades with it. At rest no picture or effect
// is left. While animations are off, the box is not on screen or something around it
// already carries a graphics effect (effects must not nest), the change lands at once.

#include "ui/Animations.h"
#include "ui/Spring.h"

#include <QEasingCurve>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace quillmoor::ui {

class AnimatedValue;
class FadingPicture;
class RevealEffect;

// The motion of a page change: an ease of `seconds` along `curve`, or `spring` when it is set.
struct CrossFade {
    double seconds = 0.2;
    QEasingCurve curve = easeInOut();
    std::optional<Spring> spring;
};

class CrossFadeBox : public QWidget {
    Q_OBJECT
public:
    explicit CrossFadeBox(QWidget* parent = nullptr);
    ~CrossFadeBox() override;

    // Room around the pages (for a page's shadow, which is clipped to the box).
    void setPageMargins(const QMargins& margins);
    // Adds a page; the box owns it. The first page added is shown, the others wait hidden.
    void addPage(QWidget* page);
    // Shows `page` (added before) in place of the current one; with a motion, cross-fades.
    void setCurrentPage(QWidget* page, const std::optional<CrossFade>& motion = std::nullopt);
    QWidget* currentPage() const { return m_current; }

    // A change runs; its progress goes from 0 to 1 (a spring may pass 1 on the way).
    bool isChanging() const;
    double progress() const;
    // The fading picture of the old page while a change runs, else nullptr.
    QWidget* outgoingPicture() const;

    // The current page's size with the margins around it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply(double progress);
    void settle();
    // Pages keep their own height at the top of the box, whatever the box's height (a page taller
    // than the box is clipped while the box grows).
    void placePages();
    int pageHeight(const QWidget* page, int width) const;

    QMargins m_margins;
    QList<QPointer<QWidget>> m_pages;
    QPointer<QWidget> m_current;
    AnimatedValue* m_progress;
    QPointer<FadingPicture> m_picture;
    QPointer<RevealEffect> m_fade;
    int m_fromHeight = 0;
    int m_toHeight = 0;
};

}  // namespace quillmoor::ui
