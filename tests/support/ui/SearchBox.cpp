/*
 * Checks a search field as a user meets it, from the keyboard and with the pointer. searchBox
 * takes the field's parent as the box, and searchBoxClickPlaces names points in that box away from
 * the text. searchFieldFault first tabs to the field and checks that the ring covers the whole
 * box. It then clicks each place and checks the focus, the missing ring and typing, gathering
 * every fault as a line instead of stopping at the first.
 */
#include "SearchBox.h"

#include "FocusWalk.h"
#include "ui/FocusRing.h"
#include "ui/Symbols.h"

#include <QApplication>
#include <QTest>

namespace quillmoor::test {

QWidget* searchBox(QLineEdit* field) { return field->parentWidget(); }

QList<std::pair<QString, QPoint>> searchBoxClickPlaces(QLineEdit* field) {
    QWidget* box = searchBox(field);
    // The height comes from the box, not the field, so the trailing place sits at the box's middle
    // even when the field is shorter than its box.
    const QPoint middle(field->geometry().center().x(), box->height() / 2);
    QList<std::pair<QString, QPoint>> places;
    // The magnifier place is added only when a symbol label is found in the box; the other three
    // places are always added.
    if (auto* magnifier = box->findChild<ui::SymbolLabel*>())
        places.append({QStringLiteral("the magnifier"), magnifier->geometry().center()});
    places.append({QStringLiteral("the top of the box"), QPoint(middle.x(), 4)});
    places.append({QStringLiteral("the bottom of the box"), QPoint(middle.x(), box->height() - 5)});
    places.append({QStringLiteral("the trailing room"), QPoint(box->width() - 6, middle.y())});
    return places;
}

QString searchFieldFault(QLineEdit* field) {
    QWidget* box = searchBox(field);
    if (!field->text().isEmpty())
        return QStringLiteral("the field is not empty to begin with");
    QStringList faults;
    // By Tab: the ring, around the whole box.
    giveTabFocus(field);
    if (const QString fault = stopFault(field); !fault.isEmpty())
        faults.append(QStringLiteral("tabbed to: ") + fault);
    // The box's rectangle is mapped into window coordinates, because drawnRing reports the ring in
    // those.
    const QRect boxInWindow(box->mapTo(box->window(), QPoint(0, 0)), box->size());
    const QRect ring = drawnRing(field).rect;
    if (!ring.contains(boxInWindow))
        faults.append(QStringLiteral("tabbed to: the ring (%1,%2 %3×%4) is not around the box (%5,%6 %7×%8)")
                          .arg(ring.x())
                          .arg(ring.y())
                          .arg(ring.width())
                          .arg(ring.height())
                          .arg(boxInWindow.x())
                          .arg(boxInWindow.y())
                          .arg(boxInWindow.width())
                          .arg(boxInWindow.height()));
    // By the pointer, on the box around the text.
    for (const auto& [name, place] : searchBoxClickPlaces(field)) {
        // The focus is cleared before every click, so the check below proves that this click gave
        // the focus, not an earlier one.
        field->clearFocus();
        QTest::mouseClick(box, Qt::LeftButton, {}, place);
        if (!field->hasFocus()) {
            faults.append(QStringLiteral("a click on %1 leaves the focus on %2").arg(name, describe(QApplication::focusWidget())));
            continue;
        }
        if (auto* ringOfField = field->findChild<ui::FocusRing*>(QString(), Qt::FindDirectChildrenOnly);
            ringOfField && ringOfField->isShown())
            faults.append(QStringLiteral("a click on %1 brings up the ring").arg(name));
        // The letter goes to whatever now has the focus, as a keyboard's would, which the check
        // above has shown to be the field.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("q"));
        if (field->text() != QStringLiteral("q"))
            faults.append(QStringLiteral("typed after a click on %1, the field holds \"%2\"").arg(name, field->text()));
        // Taken back as typed, so that the screen filters again.
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    field->clearFocus();
    return faults.join(u'\n');
}

}  // namespace quillmoor::test
