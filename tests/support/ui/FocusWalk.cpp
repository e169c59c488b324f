#include "FocusWalk.h"

#include "ui/FocusRing.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

#include <algorithm>

namespace quillmoor::test {

namespace {

bool isTextInput(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

const ui::FocusRing* ringOf(const QWidget* w) {
    return w->findChild<ui::FocusRing*>(QString(), Qt::FindDirectChildrenOnly);
}

// The part of `w` that shows: its rectangle cut by every ancestor's (a scroll area's viewport cuts
// what is scrolled away), in `w`'s coordinates.
QRect shownRect(const QWidget* w) {
    QRect shown = w->rect();
    for (const QWidget* p = w->parentWidget(); p && !shown.isEmpty(); p = p->parentWidget())
        shown &= QRect(w->mapFrom(p, QPoint(0, 0)), p->size());
    return shown;
}

// The part of `w` that shows, in window coordinates.
QRect visibleInWindow(const QWidget* w) {
    const QRect shown = shownRect(w);
    return shown.translated(w->mapTo(w->window(), QPoint(0, 0)));
}

QRect documentRect(QWidget* w) {
    QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) {
            r.translate(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
        }
    }
    return r;
}

}  // namespace

QString describe(const QWidget* w) {
    if (!w)
        return QStringLiteral("(nothing)");
    QString name = w->accessibleName();
    if (name.isEmpty())
        if (auto* button = qobject_cast<const QAbstractButton*>(w))
            name = button->text();
    if (name.isEmpty())
        if (auto* edit = qobject_cast<const QLineEdit*>(w))
            name = edit->placeholderText();
    if (name.isEmpty())
        name = w->objectName();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), name);
}

QString stopFault(QWidget* w) {
    if (!w)
        return QStringLiteral("the focus is nowhere");
    if (!w->isVisible())
        return QStringLiteral("%1 is hidden").arg(describe(w));
    // Half of it at least shows (a ring drawn along a control cut off at the edge would not).
    const QRect shown = shownRect(w);
    if (shown.width() * shown.height() * 2 < w->width() * w->height())
        return QStringLiteral("%1 is out of view (%2 of its %3 pixels high show)")
            .arg(describe(w))
            .arg(shown.height())
            .arg(w->height());
    const ui::FocusRing* ring = ringOf(w);
    if (!ring && !isTextInput(w)) {
        if (qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QStackedWidget*>(w) ||
            w->metaObject() == &QWidget::staticMetaObject || w->metaObject() == &QFrame::staticMetaObject)
            return QStringLiteral("%1 is a scroll area or a container").arg(describe(w));
        return QStringLiteral("%1 shows no focus ring").arg(describe(w));
    }
    if (ring && !ring->isShown())
        return QStringLiteral("%1 does not show its focus ring").arg(describe(w));
    if (!ring)
        return {};
    // What the ring surrounds.
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        const QModelIndex current = view->currentIndex();
        const Qt::ItemFlags flags = current.isValid() ? current.flags() : Qt::NoItemFlags;
        if (!(flags & Qt::ItemIsEnabled) || !(flags & Qt::ItemIsSelectable))
            return QStringLiteral("%1 rings a row that cannot be acted on (%2)")
                .arg(describe(w), current.isValid() ? QStringLiteral("row %1").arg(current.row()) : QStringLiteral("none"));
    }
    const DrawnRing drawn = drawnRing(w);
    const QString what = describe(w) + (drawn.part.isEmpty() ? QString() : QStringLiteral(" › ") + drawn.part);
    if (drawn.rect.isEmpty())
        return QStringLiteral("%1 draws no focus ring").arg(what);
    if (drawn.rect.width() < 8 || drawn.rect.height() < 8)
        return QStringLiteral("%1: its ring surrounds nothing (%2 by %3 pixels)")
            .arg(what)
            .arg(drawn.rect.width())
            .arg(drawn.rect.height());
    // Half of the ring at least shows where it is drawn.
    const QRect visible = visibleInWindow(drawn.on ? drawn.on.data() : w);
    const QRect ringShown = drawn.rect & visible;
    if (qint64(ringShown.width()) * ringShown.height() * 2 < qint64(drawn.rect.width()) * drawn.rect.height())
        return QStringLiteral("%1: its ring is out of view").arg(what);
    if (drawn.content.isValid()) {
        // The ring's width and a pixel of clear space (a little for rounding).
        const double inset = ui::FocusRing::kWidth + 0.5;
        const QRectF inner = QRectF(drawn.rect).adjusted(inset, inset, -inset, -inset);
        if (!inner.contains(drawn.content))
            return QStringLiteral("%1: its ring is drawn over its label").arg(what);
    }
    return {};
}

DrawnRing drawnRing(QWidget* w) {
    auto* ring = w ? w->findChild<ui::FocusRing*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!ring)
        return {};
    ring->forgetPainted();
    w->repaint();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        area->viewport()->repaint();
    const ui::FocusRing::Painted& painted = ring->lastPainted();
    if (!painted.on || painted.shape.isEmpty())
        return {};
    const QPointF origin = painted.on->mapTo(painted.on->window(), QPoint(0, 0));
    const QRectF shape = painted.shape.translated(origin);
    return {shape.toAlignedRect(), painted.content.isValid() ? painted.content.translated(origin) : QRectF(),
            painted.part, painted.on};
}

namespace {

// The keys go to the active window only: a window shown a moment ago (or one under a sheet that
// has just closed) may not be it yet, or another one may have taken it back.
void activate(QWidget* window) {
    if (QApplication::activeWindow() == window)
        return;
    window->activateWindow();
    // Should it not come, the stops report it (they show no ring, or Tab leads nowhere).
    [[maybe_unused]] const bool active = QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000);
}

}  // namespace

void giveTabFocus(QWidget* widget) {
    activate(widget->window());
    widget->clearFocus();
    // As Tab gives it: the keyboard's doing, ring and all (a bare setFocus after a click would read
    // as the focus Qt hands on when a clicked control goes away).
    ui::FocusRing::giveKeyboardFocus(widget);
}

QString readingOrderFault(const QList<FocusStop>& stops) {
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const QRect a = stops[i - 1].document;
        const QRect b = stops[i].document;
        const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
        const bool sameRow = overlap > std::min(a.height(), b.height()) / 2;
        const bool inOrder = sameRow ? b.left() >= a.left() : b.top() >= a.top();
        if (!inOrder)
            return QStringLiteral("%1 comes after %2").arg(stops[i].name, stops[i - 1].name);
    }
    return {};
}

QString FocusWalk::faults() const {
    QStringList lines;
    for (const FocusStop& stop : stops)
        if (!stop.fault.isEmpty())
            lines.append(stop.fault);
    if (!fault.isEmpty())
        lines.append(fault);
    return lines.join(u'\n');
}

QStringList FocusWalk::names() const {
    QStringList names;
    for (const FocusStop& stop : stops)
        names.append(stop.name);
    return names;
}

qsizetype FocusWalk::indexIn(const QWidget* area) const {
    for (qsizetype i = 0; i < stops.size(); ++i)
        if (stops[i].widget && (stops[i].widget == area || area->isAncestorOf(stops[i].widget)))
            return i;
    return -1;
}

FocusWalk walkTabChain(QWidget* start, int limit) {
    FocusWalk walk;
    auto record = [&walk](QWidget* w) {
        const QString fault = stopFault(w);
        const DrawnRing drawn = w ? drawnRing(w) : DrawnRing();
        const QString name = describe(w) + (drawn.part.isEmpty() ? QString() : QStringLiteral(" › ") + drawn.part);
        walk.stops.append({w, name, w ? documentRect(w) : QRect(), fault, drawn.part, drawn.rect});
    };
    // A window: Tab from nothing focused, as when a sheet has just opened; the first stop starts the
    // walk. A control: given the focus as Tab gives it (taken away first, should it have it already).
    activate(start->window());
    if (start->isWindow()) {
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        start->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(start, Qt::Key_Tab);
        start = QApplication::focusWidget();
        if (!start) {
            walk.fault = QStringLiteral("Tab gives nothing the focus (the active window: %1)")
                             .arg(describe(QApplication::activeWindow()));
            return walk;
        }
    } else {
        giveTabFocus(start);
    }
    if (QApplication::focusWidget() != start) {
        walk.fault = QStringLiteral("%1 does not take the focus").arg(describe(start));
        return walk;
    }
    record(start);
    for (int i = 0; i < limit; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus) {
            walk.fault = QStringLiteral("the focus got lost after %1").arg(walk.stops.last().name);
            return walk;
        }
        QTest::keyClick(focus, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // A date field takes Tab from section to section before it lets the focus go.
        for (int section = 0; now == focus && qobject_cast<QAbstractSpinBox*>(now) && section < 4; ++section) {
            QTest::keyClick(now, Qt::Key_Tab);
            now = QApplication::focusWidget();
        }
        if (now == start)
            return walk;
        if (now == focus) {
            walk.fault = QStringLiteral("Tab does not leave %1").arg(describe(focus));
            return walk;
        }
        record(now);
    }
    walk.fault = QStringLiteral("the chain does not come back to %1 within %2 stops").arg(describe(start)).arg(limit);
    return walk;
}

}  // namespace quillmoor::test
