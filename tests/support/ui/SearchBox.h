#pragma once
// A list screen's search field as the user meets it (ui::SearchField): the text field in a larger
// box with a magnifier.

#include <QLineEdit>
#include <QList>
#include <QPoint>
#include <QString>

namespace quillmoor::test {

// The box around the search field `field`.
QWidget* searchBox(QLineEdit* field);

// Places in the box (its coordinates) that are not the text field, where a click must still put the
// caret in it: the magnifier, 4 points inside the top and the bottom edge, the room at the trailing
// end. Named for messages.
QList<std::pair<QString, QPoint>> searchBoxClickPlaces(QLineEdit* field);

// What is wrong with the search field `field` now; empty when nothing is. Tab to it shows the kit's
// ring around its whole box; a click on each of searchBoxClickPlaces puts the caret in it, without
// the ring, and a letter typed next lands in it (and is taken back by Backspace). The field must be
// empty; it is left empty, without the focus.
QString searchFieldFault(QLineEdit* field);

}  // namespace quillmoor::test
