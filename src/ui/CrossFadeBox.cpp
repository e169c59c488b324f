/*
 * Stacks pages in one widget, showing one at a time, and cross-fades between them. setCurrentPage
 * snapshots the box, hides the old page, shows the new one under a RevealEffect and drives an
 * AnimatedValue from 0 to 1. apply fades the snapshot out and the page in while fixing the box's
 * height between the old and new heights. settle deletes the snapshot, removes the effect and
 * frees the height. Every page gets the same geometry inside the page margins, and the size hints
 * follow only the current page.
 */
#include "ui/CrossFadeBox.h"

#include "ui/AnimatedValue.h"
#include "ui/FadingPicture.h"
#include "ui/FrameClock.h"
#include "ui/Reveal.h"

#include <QEvent>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace quillmoor::ui {

namespace {

// What the widget's children show, on a clear ground (what lies behind the widget is not part of it).
QPixmap pictureOf(QWidget* widget) {
    // The pixmap has the screen's density so the snapshot stays sharp: 200 × 100 at ratio 2 is 400
    // × 200 pixels.
    const qreal ratio = widget->devicePixelRatioF();
    QPixmap pixmap(widget->size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    // Only DrawChildren is passed, so the children are drawn on the transparent fill without the
    // widget's background.
    widget->render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    return pixmap;
}

// True when the widget or any ancestor up to and including its window has a graphics effect;
// setCurrentPage then switches without animating.
bool effectAround(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->graphicsEffect())
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

}  // namespace

// Progress starts at 1, the settled state with no change running.
CrossFadeBox::CrossFadeBox(QWidget* parent) : QWidget(parent), m_progress(new AnimatedValue(1.0, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    connect(m_progress, &AnimatedValue::valueChanged, this, &CrossFadeBox::apply);
    connect(m_progress, &AnimatedValue::finished, this, &CrossFadeBox::settle);
}

CrossFadeBox::~CrossFadeBox() = default;

void CrossFadeBox::setPageMargins(const QMargins& margins) {
    m_margins = margins;
    updateGeometry();
    placePages();
}

void CrossFadeBox::addPage(QWidget* page) {
    page->setParent(this);
    // Pages deleted elsewhere leave null pointers, pruned here before the new one is added.
    m_pages.removeIf([](const QPointer<QWidget>& gone) { return gone.isNull(); });
    m_pages.append(page);
    // The first page added becomes current and shown; later ones stay hidden until chosen.
    if (!m_current) {
        m_current = page;
        page->show();
    } else {
        page->hide();
    }
    updateGeometry();
    placePages();
}

bool CrossFadeBox::isChanging() const { return m_progress->isRunning(); }
double CrossFadeBox::progress() const { return m_progress->value(); }
QWidget* CrossFadeBox::outgoingPicture() const { return m_picture.data(); }

int CrossFadeBox::pageHeight(const QWidget* page, int width) const {
    const int h = page->hasHeightForWidth() ? page->heightForWidth(width) : page->sizeHint().height();
    // A page never gets less height than its minimum size hint.
    return std::max(h, page->minimumSizeHint().height());
}

QSize CrossFadeBox::sizeHint() const {
    const QSize margins(m_margins.left() + m_margins.right(), m_margins.top() + m_margins.bottom());
    return (m_current ? m_current->sizeHint().expandedTo(m_current->minimumSizeHint()) : QSize(0, 0)) + margins;
}

QSize CrossFadeBox::minimumSizeHint() const {
    const QSize margins(m_margins.left() + m_margins.right(), m_margins.top() + m_margins.bottom());
    return (m_current ? m_current->minimumSizeHint() : QSize(0, 0)) + margins;
}

bool CrossFadeBox::hasHeightForWidth() const { return m_current && m_current->hasHeightForWidth(); }

int CrossFadeBox::heightForWidth(int width) const {
    if (!m_current)
        return m_margins.top() + m_margins.bottom();
    // The page is measured at the width inside the margins: a box 300 wide with margins of 16 on
    // each side asks the page for its height at 268, then adds the top and bottom margins.
    return pageHeight(m_current, width - m_margins.left() - m_margins.right()) + m_margins.top() + m_margins.bottom();
}

bool CrossFadeBox::event(QEvent* event) {
    // A page's size hint changed.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placePages();
    }
    return QWidget::event(event);
}

void CrossFadeBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePages();
}

void CrossFadeBox::placePages() {
    // Hidden pages are sized too, so a switch shows a page already at the right size; the width is
    // clamped at 0.
    const int w = std::max(0, width() - m_margins.left() - m_margins.right());
    for (const QPointer<QWidget>& page : m_pages) {
        if (page)
            page->setGeometry(m_margins.left(), m_margins.top(), w, pageHeight(page, w));
    }
}

void CrossFadeBox::setCurrentPage(QWidget* page, const std::optional<CrossFade>& motion) {
    if (!page || page == m_current)
        return;
    // A change still running ends where it was going.
    m_progress->setValue(1.0);
    // settle only cleans up once the progress is no longer running.
    settle();
    QWidget* old = m_current;
    // Animation needs a motion, an old page that is visible, animations turned on, the box on
    // screen and no graphics effect around it; otherwise the switch is immediate.
    const bool animate = motion && old && Animations::enabled() && isOnScreen(this) && !old->isHidden() &&
                         !effectAround(this);
    // The box's last look: the old page with whatever it paints beside itself (its shadow).
    QPixmap shot;
    // The snapshot is taken before the old page is hidden.
    if (animate)
        shot = pictureOf(this);
    m_fromHeight = height();
    if (old)
        old->hide();
    m_current = page;
    page->show();
    updateGeometry();
    if (!animate)
        return;

    // Measured after m_current changed, so this is the new page's height at the current width.
    m_toHeight = heightForWidth(width());
    m_picture = new FadingPicture(shot, this);
    m_picture->setObjectName(QStringLiteral("outgoingPage"));
    // The snapshot is placed at the top-left at its device-independent size and raised above the
    // new page.
    m_picture->setGeometry(QRect(QPoint(0, 0), shot.deviceIndependentSize().toSize()));
    m_picture->show();
    m_picture->raise();
    m_fade = new RevealEffect(page);
    // The new page starts fully hidden under its effect.
    m_fade->setState(0.0, 0.0, 1.0);
    page->setGraphicsEffect(m_fade);
    m_progress->setValue(0.0);
    // Applying 0 at once shows the full snapshot at the old height before the first animation
    // frame.
    apply(0.0);
    if (motion->spring)
        m_progress->springTo(1.0, *motion->spring);
    else
        m_progress->animateTo(1.0, motion->seconds, motion->curve);
}

void CrossFadeBox::apply(double progress) {
    if (!m_picture)
        return;
    const double shown = std::clamp(progress, 0.0, 1.0);
    m_picture->setOpacity(1.0 - shown);
    if (m_fade)
        m_fade->setState(shown, 0.0, 1.0);
    // The height uses the unclamped progress, so a spring overshooting 1 briefly takes the height
    // past the target; from 100 to 200 at progress 0.5 it is 150.
    const double h = m_fromHeight + (m_toHeight - m_fromHeight) * progress;
    setFixedHeight(std::max(0, int(std::lround(h))));
}

void CrossFadeBox::settle() {
    if (m_progress->isRunning())
        return;
    delete m_picture.data();
    // The effect is removed only while it is still the current page's own.
    if (m_fade && m_current && m_current->graphicsEffect() == m_fade)
        m_current->setGraphicsEffect(nullptr);
    m_fade = nullptr;
    // Releases the height that setFixedHeight pinned during the fade.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
}

}  // namespace quillmoor::ui

#include "moc_CrossFadeBox.cpp"
