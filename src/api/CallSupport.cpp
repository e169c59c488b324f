#include "api/CallSupport.h"

#include "api/Http.h"
#include "api/ReplyText.h"
#include "platform/Log.h"

#include <QNetworkRequest>

namespace quillmoor::calls {

QString verbText(const QByteArray& method) {
    return method.isEmpty() ? QStringLiteral("?") : QString::fromLatin1(method);
}

QString addressText(const QNetworkRequest& request) {
    return request.url().isEmpty() ? QStringLiteral("?") : request.url().toString(QUrl::FullyEncoded);
}

bool logReplyAndCheckFailed(const Http::Result& result, QStringView bodyLabel) {
    if (!result.hasStatus())
        return false;
    log::line(QStringLiteral("   ↓ Status: ") + QString::number(result.status));
    if (const auto text = replies::utf8Text(result.body))
        log::line(bodyLabel.toString() + *text);
    return result.status < 200 || result.status > 299;
}

}  // namespace quillmoor::calls
