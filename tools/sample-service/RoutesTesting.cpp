#include "SampleService.h"

#include <algorithm>

// Endpoints only the tests use, under "/api/testing/…". They answer whatever the test asks for, so
// the client's handling of statuses, empty and chunked bodies and uploads can be checked over real
// HTTP. Faults (drop, no answer, delay, partial body) come from SampleService::setFault as anywhere.
//
//   {any method} /api/testing/echo[?status=N]
//       answers status N (default 200) with the request body unchanged; the request itself is in
//       the request log
//   GET /api/testing/status/{code}[?body=text]
//       answers `code` with `text` as the body (none when absent)
//   GET /api/testing/chunked?part=a&part=b&part=c
//       answers 200 with chunked transfer encoding, one chunk per "part", in order
//   GET /api/testing/long/{bytes}[?chunked=1][&noisy=1]
//       answers 200 with longTestBody(bytes) (noisyTestBody with noisy=1), whole or in chunks of 64 KB

namespace quillmoor::sample {

namespace {

constexpr qsizetype kLongTestChunk = 64 * 1024;

int statusFrom(const QString& text, int fallback) {
    bool ok = false;
    const int status = text.toInt(&ok);
    return ok && status >= 100 && status <= 999 ? status : fallback;
}

}  // namespace

QByteArray longTestBody(qsizetype bytes) {
    // Lines of 64 bytes, each naming its own offset: a piece out of place shows.
    QByteArray body;
    body.reserve(bytes);
    while (body.size() < bytes) {
        QByteArray line = "offset " + QByteArray::number(body.size()).rightJustified(12, '0') + ' ';
        line = line.leftJustified(63, '.') + '\n';
        body += line.left(bytes - body.size());
    }
    return body;
}

QByteArray noisyTestBody(qsizetype bytes) {
    // The same lines, their filler hex digits drawn from the offset: compressed, about half the size.
    QByteArray body = longTestBody(bytes);
    static constexpr char kHex[] = "0123456789abcdef";
    for (qsizetype line = 0; line < body.size(); line += 64) {
        quint32 state = quint32(line) * 2654435761u + 12345u;
        for (qsizetype i = line + 20; i < std::min(line + 63, body.size()); ++i) {
            state = state * 1103515245u + 12345u;
            body[i] = kHex[(state >> 16) & 0xf];
        }
    }
    return body;
}

void registerTestingRoutes(SampleService& service) {
    const auto echo = [](const Request& request, const QStringList&, Data&) {
        const int status = statusFrom(request.query.queryItemValue(QStringLiteral("status")), 200);
        QByteArray type = request.header("Content-Type");
        if (type.isEmpty())
            type = "application/octet-stream";
        if (request.body.isEmpty())
            return Response::empty(status);
        return Response::raw(status, request.body, type);
    };
    for (const char* method : {"GET", "POST", "PUT", "DELETE", "PATCH"})
        service.route(method, QStringLiteral("/api/testing/echo"), echo);

    service.route("GET", QStringLiteral("/api/testing/status/{}"), [](const Request& request, const QStringList& captures, Data&) {
        const int status = statusFrom(captures.value(0), 500);
        if (!request.query.hasQueryItem(QStringLiteral("body")))
            return Response::empty(status);
        return Response::raw(status, request.query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).toUtf8());
    });

    service.route("GET", QStringLiteral("/api/testing/long/{}"), [](const Request& request, const QStringList& captures, Data&) {
        bool ok = false;
        const qsizetype bytes = captures.value(0).toLongLong(&ok);
        if (!ok || bytes < 0 || bytes > (qsizetype(256) << 20))
            return Response::error(400, QStringLiteral("Invalid length"));
        QByteArray body = request.query.queryItemValue(QStringLiteral("noisy")) == QStringLiteral("1") ? noisyTestBody(bytes)
                                                                                                  : longTestBody(bytes);
        if (request.query.queryItemValue(QStringLiteral("chunked")) != QStringLiteral("1"))
            return Response::raw(200, std::move(body), "text/plain");
        Response response;
        response.contentType = "text/plain";
        for (qsizetype at = 0; at < body.size(); at += kLongTestChunk)
            response.chunks.append(body.mid(at, kLongTestChunk));
        return response;
    });

    service.route("GET", QStringLiteral("/api/testing/chunked"), [](const Request& request, const QStringList&, Data&) {
        Response response;
        for (const QString& part : request.query.allQueryItemValues(QStringLiteral("part"), QUrl::FullyDecoded))
            response.chunks.append(part.toUtf8());
        return response;
    });
}

}  // namespace quillmoor::sample
