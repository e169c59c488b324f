#include "api/CallSupport.h"

#include "api/Http.h"
#include "api/ReplyText.h"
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

// Bodies from this size on are logged from the worker: the line costs the main thread about a
// millisecond per megabyte (decoding, joining, encoding again) and its write may block.
constexpr qsizetype kLongBody = 64 * 1024;

void logBody(const QString& bodyLabel, const QByteArray& body) {
    if (const auto text = replies::utf8Text(body))
        log::line(bodyLabel + *text);
}

}  // namespace

QCoro::Task<bool> logReplyAndCheckFailed(const Http::Result& result, QString bodyLabel) {
    if (!result.hasStatus())
        co_return false;
    const bool failed = result.status < 200 || result.status > 299;
    log::line(QStringLiteral("   ↓ Status: ") + QString::number(result.status));
    if (result.body.size() < kLongBody) {
        logBody(bodyLabel, result.body);
        co_return failed;
    }
    auto logging = background::onWorker([label = std::move(bodyLabel), body = result.body] { logBody(label, body); });
    co_await logging;
    co_return failed;
}

}  // namespace quillmoor::calls
