#include "api/LoginAPIService.h"

#include "api/Http.h"
#include "api/ServiceConfig.h"
#include "api/TransportError.h"
#include "platform/Log.h"
#include "records/Json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

namespace quillmoor {

namespace {

QString quoted(const std::optional<QString>& text) {
    return text ? QStringLiteral("\"") + *text + QStringLiteral("\"") : QStringLiteral("nil");
}

// Reads the JSON string literal that starts at `start` (a quote) into `decoded`; returns the index
// after its closing quote, or the text's end when the literal is cut short.
qsizetype readStringLiteral(const QString& text, qsizetype start, QString* decoded) {
    const qsizetype n = text.size();
    qsizetype j = start + 1;
    while (j < n) {
        const QChar c = text[j];
        if (c == u'"')
            return j + 1;
        if (c == u'\\' && j + 1 < n) {
            const QChar e = text[j + 1];
            if (e == u'u' && j + 6 <= n) {
                bool ok = false;
                const ushort unit = text.mid(j + 2, 4).toUShort(&ok, 16);
                if (ok) {
                    decoded->append(QChar(unit));
                    j += 6;
                    continue;
                }
            }
            switch (e.unicode()) {
            case u'n': decoded->append(u'\n'); break;
            case u't': decoded->append(u'\t'); break;
            case u'r': decoded->append(u'\r'); break;
            case u'b': decoded->append(u'\b'); break;
            case u'f': decoded->append(u'\f'); break;
            default: decoded->append(e); break;
            }
            j += 2;
            continue;
        }
        decoded->append(c);
        ++j;
    }
    return n;
}

bool isJsonSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The index after the object or array that starts at `start`, strings skipped whole; the text's end
// when it is cut short.
qsizetype skipComposite(const QString& text, qsizetype start) {
    const qsizetype n = text.size();
    int depth = 0;
    qsizetype i = start;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'"') {
            QString ignored;
            i = readStringLiteral(text, i, &ignored);
            continue;
        }
        if (c == u'{' || c == u'[') {
            ++depth;
        } else if (c == u'}' || c == u']') {
            if (--depth == 0)
                return i + 1;
        }
        ++i;
    }
    return n;
}

void finish(const std::function<void(LoginResult)>& completion, LoginResult result) {
    if (completion)
        completion(std::move(result));
}

QCoro::Task<> exchange(QNetworkAccessManager* manager, QNetworkRequest request, QByteArray body, QString username,
                       std::function<void(LoginResult)> completion) {
    const QString urlText = request.url().toString(QUrl::FullyEncoded);
    const Http::Result result = co_await Http::send(*manager, "POST", request, body);

    log::line(QStringLiteral("📡 LOGIN API CALLED"));
    log::line(QStringLiteral("➡️ URL: ") + urlText);
    log::line(QStringLiteral("➡️ Username: ") + username);

    if (const auto transport = TransportError::from(result)) {
        log::line(QStringLiteral("❌ Network error: ") + transport->description());
        finish(completion, LoginAPIError::serverError(transport->description()));
        co_return;
    }
    if (!result.hasStatus()) {
        log::line(QStringLiteral("❌ Invalid response"));
        finish(completion, LoginAPIError::unknown());
        co_return;
    }
    log::line(QStringLiteral("📥 Status Code: %1").arg(result.status));

    // A completed HTTP exchange always carries a body here (possibly of zero bytes), so the
    // "no data" case of the error set does not arise.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(result.body);
    const bool isUtf8 = !utf8.hasError();
    if (isUtf8) {
        log::line(QStringLiteral("📦 RAW RESPONSE:"));
        log::line(LoginAPIService::redactSecrets(text));
    }

    if (result.status == 200) {
        try {
            LoginResponse response = LoginResponse::decode(result.body);
            log::line(QStringLiteral("✅ Decoded Response: ") + response.logText());
            finish(completion, std::move(response));
        } catch (const JsonError& e) {
            log::line(QStringLiteral("❌ Decoding error: ") + e.message());
            finish(completion, LoginAPIError::decodingError());
        }
        co_return;
    }
    finish(completion, LoginAPIError::serverError(isUtf8 ? text : QStringLiteral("Login failed")));
}

}  // namespace

LoginResponse LoginResponse::decode(const QByteArray& body) {
    return decodeJson(body, [](const JsonValue& root) {
        const JsonObject object = root.toObject();
        return LoginResponse{object.optString("message"), object.optString("token")};
    });
}

QString LoginResponse::logText() const {
    return QStringLiteral("LoginResponse(message: ") + quoted(message) + QStringLiteral(", token: ")
           + (token ? QStringLiteral("<redacted>") : QStringLiteral("nil")) + QStringLiteral(")");
}

LoginAPIService::LoginAPIService(QString baseURL, QString proxyKey, QNetworkAccessManager* manager,
                                 int requestTimeoutMs, int callDeadlineMs)
    : baseURL(std::move(baseURL)),
      proxyKey(std::move(proxyKey)),
      m_manager(manager ? manager : &Http::manager()),
      m_requestTimeoutMs(requestTimeoutMs),
      m_callDeadlineMs(callDeadlineMs) {}

void LoginAPIService::login(const QString& username, const QString& password,
                            std::function<void(LoginResult)> completion) const {
    const std::optional<QUrl> url = fetchableUrl(baseURL);
    if (!url) {
        finish(completion, LoginAPIError::invalidURL());
        return;
    }
    const ServiceConfig headerConfig{QUrl(), proxyKey, m_requestTimeoutMs, m_callDeadlineMs};
    const QNetworkRequest request = Http::request(
        *url, Http::Header::ContentTypeJson | Http::Header::AcceptJson | Http::Header::ProxyKey, headerConfig);
    const QJsonObject body{
        {QStringLiteral("username"), username},
        {QStringLiteral("password"), password},
        {QStringLiteral("role"), QStringLiteral("admin")},
    };
    // The coroutine runs on by itself; its task object may go.
    exchange(m_manager, request, QJsonDocument(body).toJson(QJsonDocument::Compact), username, std::move(completion));
}

bool LoginAPIService::isSecretName(QStringView name) {
    static const QLatin1String names[] = {QLatin1String("token"),  QLatin1String("jwt"),    QLatin1String("session"),
                                          QLatin1String("auth"),   QLatin1String("secret"), QLatin1String("password"),
                                          QLatin1String("key"),    QLatin1String("cookie"), QLatin1String("bearer")};
    for (const QLatin1String& secret : names)
        if (name.contains(secret, Qt::CaseInsensitive))
            return true;
    return false;
}

QString LoginAPIService::redactSecrets(const QString& text) {
    return redactBearerTokens(redactSecretValues(text));
}

QString LoginAPIService::redactBearerTokens(const QString& text) {
    // "Bearer" and its token (the characters a bearer token may hold, and escaped ones), in any letter
    // case, anywhere: inside string values (where a tab or line break is written escaped), in non-JSON
    // text.
    static const QRegularExpression bearer(QStringLiteral("(\\bbearer(?:\\s|\\\\[tnr])+)[A-Za-z0-9\\-._~+/\\\\]+=*"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(bearer, QStringLiteral("\\1<redacted>"));
    return out;
}

QString LoginAPIService::redactSecretValues(const QString& text) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (text[i] != u'"') {
            out.append(text[i]);
            ++i;
            continue;
        }
        QString name;
        const qsizetype end = readStringLiteral(text, i, &name);
        qsizetype k = end;
        while (k < n && isJsonSpace(text[k]))
            ++k;
        if (k >= n || text[k] != u':') {  // a string value, not a key
            out.append(QStringView(text).mid(i, end - i));
            i = end;
            continue;
        }
        qsizetype v = k + 1;
        while (v < n && isJsonSpace(text[v]))
            ++v;
        out.append(QStringView(text).mid(i, v - i));  // key, colon and blanks as they were
        i = v;
        if (v >= n || !isSecretName(name))
            continue;
        // The whole value goes, whatever its kind: text, number, literal, object or array.
        if (text[v] == u'"') {
            QString ignored;
            i = readStringLiteral(text, v, &ignored);
        } else if (text[v] == u'{' || text[v] == u'[') {
            i = skipComposite(text, v);
        } else {
            while (i < n && text[i] != u',' && text[i] != u'}' && text[i] != u']' && !isJsonSpace(text[i]))
                ++i;
        }
        out.append(QStringLiteral("\"<redacted>\""));
    }
    return out;
}

}  // namespace quillmoor
