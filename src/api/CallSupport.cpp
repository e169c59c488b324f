#include "api/CallSupport.h"

#include "api/Http.h"
#include "platform/Log.h"
#include "platform/WorkerTask.h"

#include <QNetworkRequest>

namespace quillmoor::calls {

QString verbText(const QByteArray& method) {
    return method.isEmpty() ? QStringLiteral("?") : QString::fromLatin1(method);
}

QString addressText(const QNetworkRequest& request) {
    return request.url().isEmpty() ? QStringLiteral("?") : request.url().toString(QUrl::FullyEncoded);
}

namespace {

// Bodies from this size on are logged from the worker: checking a body costs about a millisecond for
// 4 MB, and writing it may block.
constexpr qsizetype kLongBody = 64 * 1024;

// A body that is valid UTF-8 is written as it came, which is byte for byte what decoding it and
// encoding it again would write (a byte-order mark at its start included); one that is not is left
// out of the log.
void logBody(const QString& bodyLabel, const QByteArray& body) {
    if (QByteArrayView(body).isValidUtf8())
        log::utf8Line(bodyLabel.toUtf8(), body);
}

}  // namespace

QCoro::Task<bool> logReplyAndCheckFailed(const Http::Result& result, QString bodyLabel,
                                         platform::Urgency urgency) {
    if (!result.hasStatus())
        co_return false;
    const bool failed = result.status < 200 || result.status > 299;
    log::line(QStringLiteral("   ↓ Status: ") + QString::number(result.status));
    if (result.body.size() < kLongBody) {
        logBody(bodyLabel, result.body);
        co_return failed;
    }
    auto logging = background::onWorker(
        urgency, [label = std::move(bodyLabel), body = result.body] { logBody(label, body); });
    co_await logging;
    co_return failed;
}

}  // namespace quillmoor::calls
