#pragma once
// Opening an address outside the program, in the desktop's browser ("Download Original File", "Open
// in Browser"). Where no browser can be started, or the launcher reports that it could not open the
// address, the user is told so over the window the link was in, with the address to copy, rather
// than nothing happening at all.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QMessageBox;
class QWidget;

namespace quillmoor::ui {

// Hands `url` (http or https only; anything else is refused) to the desktop's browser launcher and
// returns at once: the launch runs on its own, and when no launcher can be started, or each one tried
// ends with a failure, linkNotOpenedBox says so over `parent` (over the active window, should
// `parent` be gone by then).
void openLink(QWidget* parent, const QUrl& url);

// A command that opens an address: the program and its arguments, the address among them.
struct LinkLauncher {
    QString program;
    QStringList arguments;
};

// The commands tried in turn for `url`, as the desktop does: `xdg-open` when it is on the PATH (it
// follows the desktop's settings and $BROWSER itself); otherwise each entry of $BROWSER (a list
// separated by colons; an entry is split at spaces, and its "%s" stands for the address, which is
// added at the end when there is none). Empty when there is nothing to try. Never through a shell:
// the address is always one argument of its own.
QList<LinkLauncher> linkLaunchers(const QUrl& url);

// How many launchers started by openLink are still running (tests wait for their outcome).
int runningLinkLaunchers();

// What starts the browser instead of the launchers (true when it did), at once. Tests that only
// record what would be opened set their own; an empty function restores the launchers.
void setLinkOpener(std::function<bool(const QUrl&)> opener);

// The message shown when no browser could be started for `url`: the address, selectable, with
// "Copy Address" (which puts it on the clipboard) and "OK" (also Escape); window-modal over `parent`,
// deleted when closed. Not yet shown.
QMessageBox* linkNotOpenedBox(QWidget* parent, const QUrl& url);

}  // namespace quillmoor::ui
