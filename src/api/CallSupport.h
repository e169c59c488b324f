#pragma once
// Small pieces the catalogue and print-on-demand services share around one HTTP call.

#include "platform/ThreadPriority.h"

#include <QString>
#include <QStringView>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

class QByteArray;
class QNetworkRequest;

namespace quillmoor {

namespace Http {
struct Result;
}

namespace calls {

// The method and address texts of a request's log lines; "?" when one is empty.
QString verbText(const QByteArray& method);
QString addressText(const QNetworkRequest& request);

// For a reply with an HTTP status: logs "   ↓ Status: <code>" and, when the body is UTF-8,
// "<bodyLabel><body>". Returns whether the call failed on the server's side (a status outside 2xx).
// The line of a long body (a whole list, megabytes) is made and written on the background worker
// (on its thread for `urgency`: a list the user waits for waits for its line); the call waits for
// it, so its lines keep their order. `result` is read before the first wait.
QCoro::Task<bool> logReplyAndCheckFailed(const Http::Result& result, QString bodyLabel,
                                         platform::Urgency urgency = platform::Urgency::behind);

}  // namespace calls
}  // namespace quillmoor
