#pragma once
// Opening an address outside the program, in the desktop's browser ("Download Original File", "Open
// in Browser"). Where no browser can be started, the user is told so over the window the link was in,
// with the address to copy, rather than nothing happening at all.

#include <QUrl>

#include <functional>

class QMessageBox;
class QWidget;

namespace quillmoor::ui {

// Hands `url` to the desktop's browser; when none can be started, shows why over `parent` (see
// linkNotOpenedBox). True when the browser took it.
bool openLink(QWidget* parent, const QUrl& url);

// What starts the browser (true when it did). Tests set their own; an empty function restores the
// desktop's.
void setLinkOpener(std::function<bool(const QUrl&)> opener);

// The message shown when no browser could be started for `url`: the address, selectable, with
// "Copy Address" (which puts it on the clipboard) and "OK"; window-modal over `parent`, deleted when
// closed. Not yet shown.
QMessageBox* linkNotOpenedBox(QWidget* parent, const QUrl& url);

}  // namespace quillmoor::ui
