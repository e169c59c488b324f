#pragma once
// The program's one chooser of picture files, behind every "Choose Image" and "Choose File" (the item
// sheet, the new item sheet, the new print order): a window-modal file dialog of a usable size that
// offers one filter, the picture formats the program takes (those its image readers decode, in either
// case of their suffix), and opens in the folder of the last picture chosen in this session, else in
// the user's Pictures folder, else at home.

#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QWidget;

namespace quillmoor::ui {

// Opens the chooser over `parent` (window-modal, deleted when closed); `chosen` runs with the path of
// the file picked, not when the chooser is cancelled or `parent` has gone.
QFileDialog* choosePicture(QWidget* parent, const QString& title, std::function<void(const QString&)> chosen);

// Where the next chooser opens.
QString pictureChooserFolder();
// Forgets the folder of the last picture chosen (as a new session starts).
void forgetPictureChooserFolder();
// The chooser's one filter: "Images (*.png *.PNG …)".
QString pictureNameFilter();
// The suffixes of the picture formats the program takes, lower case ("png", "jpg", …).
QStringList pictureSuffixes();

}  // namespace quillmoor::ui
