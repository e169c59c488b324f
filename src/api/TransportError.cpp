#include "api/TransportError.h"

#include "api/Http.h"

namespace quillmoor {

TransportError::TransportError(int code, QString description, bool timedOut)
    : m_code(code), m_description(std::move(description)), m_timedOut(timedOut), m_utf8(m_description.toStdString()) {}

std::optional<TransportError> TransportError::from(const Http::Result& result) {
    if (result.error == QNetworkReply::NoError)
        return std::nullopt;
    // Content (2xx of the enum) and server (4xx of the enum) errors are only Qt's names for an HTTP
    // status that did arrive: the answer is complete and the caller reads its status.
    const int code = int(result.error);
    // Qt also names 400 and 418 ProtocolInvalidOperationError, and 407 ProxyAuthenticationRequiredError.
    const bool statusError = (code >= 201 && code <= 299) || (code >= 401 && code <= 499) ||
                             (result.status >= 400 && (code == QNetworkReply::ProtocolInvalidOperationError ||
                                                       code == QNetworkReply::ProxyAuthenticationRequiredError));
    if (statusError && result.hasStatus())
        return std::nullopt;
    QString text = result.timedOut ? QStringLiteral("The request timed out.") : result.errorString;
    // A change that may or may not have been made says so: sending it again could make it twice.
    if (result.outcomeUnknown)
        text += u' ' + QString::fromLatin1(Http::kOutcomeUnknownNote);
    return TransportError(code, text, result.timedOut);
}

TransportError TransportError::answerLost() {
    Http::Result lost;
    lost.error = QNetworkReply::RemoteHostClosedError;
    lost.errorString = QString::fromLatin1(Http::kClosedBeforeAnswer);
    lost.outcomeUnknown = true;
    return *from(lost);
}

QString TransportError::caseText() const {
    return QStringLiteral("TransportError(code %1: \"%2\")").arg(m_code).arg(m_description);
}

}  // namespace quillmoor
