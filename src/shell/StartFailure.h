#pragma once
// Why the program stopped before its window opened (an address it refuses, a local store it cannot
// make): a line on standard error, and, where a window can be seen at all, a dialog titled with the
// cause, so that someone who started the program from a launcher (and reads no standard error) learns
// why nothing opened. No other window is shown.

#include <QString>

#include <memory>

class QMessageBox;

namespace quillmoor {

struct StartFailure {
    QString title;      // the cause, as the dialog's title
    QString message;    // what went wrong, shown verbatim
    QString advice;     // what to do about it
    QString errorLine;  // the line written to standard error
};

// The service address (from the environment or the settings file) is refused: `reason` says why.
StartFailure serviceAddressRefused(const QString& reason);
// The local store cannot be made in `folder` (empty: the system names no data folder).
StartFailure storeNotCreated(const QString& folder, const QString& error);

// The dialog of `failure`, in the program's dark look, sized to its texts.
std::unique_ptr<QMessageBox> startFailureBox(const StartFailure& failure);

// Writes the line, then shows the dialog and waits for it to be closed; on a platform that shows
// nothing (offscreen, minimal) there is no one to answer it, and only the line is written. Returns 1,
// the program's exit code.
int stopAtStart(const StartFailure& failure);

}  // namespace quillmoor
