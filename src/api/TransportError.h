#pragma once
// A request that got no usable HTTP answer: no connection, a refused or dropped connection, a
// time-out, a body cut short. The user list, block and restrict calls pass it on unchanged (it is
// not one of their own error cases); its description is the network layer's own text.

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace quillmoor {

namespace Http {
struct Result;
}

class TransportError : public std::exception {
public:
    TransportError(int code, QString description, bool timedOut);

    // nullopt when `result` holds a complete HTTP answer (whatever its status).
    static std::optional<TransportError> from(const Http::Result& result);
    // A change whose status arrived but whose body, which says what became of the change, did not
    // (cut, or ended by a close that proves nothing): its outcome is as unknown as when the whole
    // answer was lost, and it says so in the same words.
    static TransportError answerLost();

    int code() const { return m_code; }  // QNetworkReply::NetworkError
    bool timedOut() const { return m_timedOut; }
    // The user-facing text: the network layer's own, "The request timed out." for a time-out; for a
    // change whose answer was lost, followed by Http::kOutcomeUnknownNote.
    const QString& description() const { return m_description; }
    // For the console: `TransportError(code 1: "Connection refused")`.
    QString caseText() const;
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    int m_code;
    QString m_description;
    bool m_timedOut;
    std::string m_utf8;
};

}  // namespace quillmoor
