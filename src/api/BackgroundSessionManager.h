#pragma once
// Runs one fully prepared request as an upload from a temporary file and hands the reply body back
// to the awaiting caller.
//
// perform(method, request, body):
//  1. writes `body` to <temporary directory>/<fresh UUID>.tmp, created new and readable by the
//     owner only (a write failure throws couldNotWriteTempFile; nothing is sent);
//  2. registers the task in the TaskStore, then sends the file's bytes with the request's URL,
//     method and headers exactly as given (the caller sets the headers and the time-out), with
//     the redirect rule of Http::start;
//  3. resumes the caller at completion: the reply bytes for a status 200…299 (possibly empty),
//     serverError(status) for any other status (the body is discarded), or the TransportError
//     itself. The file is deleted at completion in every outcome.
// Unlike a background session of a desktop OS, a task does not outlive the process here: whatever
// is running when the program exits is lost, and nothing reports it on the next start.

#include <QByteArray>
#include <QHash>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;

namespace quillmoor {

class TaskStore;
namespace Http {
class RedirectTrail;
}

class BackgroundSessionError : public std::exception {
public:
    enum class Kind { serverError, couldNotWriteTempFile };

    static BackgroundSessionError serverError(int statusCode);
    static BackgroundSessionError couldNotWriteTempFile(const QString& underlyingDescription);

    Kind kind() const { return m_kind; }
    int statusCode() const { return m_statusCode; }                        // serverError
    const QString& underlyingDescription() const { return m_underlying; }  // couldNotWriteTempFile

    // "Server returned HTTP <code>" / "Could not write upload body to temp file: <description>"
    QString description() const;
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    BackgroundSessionError(Kind kind, int statusCode, QString underlying);

    Kind m_kind;
    int m_statusCode = 0;
    QString m_underlying;
    std::string m_what;
};

// What perform() throws for a task the service carried out (its 2xx status arrived) whose answer's
// body was then lost: the change is made, what the answer would have said is unknown. A caller that
// needs nothing of the body takes it as done; one that needs the body (the addresses of an upload)
// can only say so.
class AnswerCutAfterDone : public std::exception {
public:
    explicit AnswerCutAfterDone(int statusCode) : m_statusCode(statusCode) {}
    int statusCode() const { return m_statusCode; }
    // "The service carried out the request, but its answer was cut off."
    static QString description();
    const char* what() const noexcept override;

private:
    int m_statusCode = 0;
};

class BackgroundSessionManager : public QObject {
    Q_OBJECT
public:
    using TaskId = qint64;

    // `manager` defaults to Http::manager(), `store` to TaskStore::shared(), `temporaryDirectory`
    // to the user's temporary directory.
    explicit BackgroundSessionManager(QNetworkAccessManager* manager = nullptr, TaskStore* store = nullptr,
                                      QString temporaryDirectory = QString(), QObject* parent = nullptr);
    ~BackgroundSessionManager() override;

    // The process-wide instance (created once, thread-safe), living on the main thread.
    static BackgroundSessionManager& shared();
    // The session's fixed identifier, a reverse-domain name ending in ".background".
    static QString sessionIdentifier();

    // Run on the main thread when the session reports that all its queued events were delivered.
    // Nothing in the program sets it.
    std::function<void()> backgroundCompletionHandler;

    // See above. Callable from any thread; the request itself is sent from this object's thread and
    // the caller resumes there. Throws BackgroundSessionError or TransportError.
    QCoro::Task<QByteArray> perform(QByteArray method, QNetworkRequest request, QByteArray body = QByteArray());

    QString temporaryDirectory() const { return m_temporaryDirectory; }
    void setTemporaryDirectory(const QString& directory) { m_temporaryDirectory = directory; }
    TaskStore& store() const { return *m_store; }

    // The transport's per-task callbacks (public so the store's rules can be exercised directly).
    // A chunk of reply bytes of a task.
    void didReceiveData(TaskId taskId, const QByteArray& chunk);
    // The end of a task: `transportError` when the exchange failed, else the HTTP status (0 when
    // there was no HTTP response, which is not examined). `body`: the reply's body as read, when it
    // differs from the bytes received (a compressed body); else the buffered bytes are the body.
    void didComplete(TaskId taskId, int httpStatus, std::exception_ptr transportError,
                     std::optional<QByteArray> body = std::nullopt);
    // All queued events were delivered: runs and clears backgroundCompletionHandler on the main thread.
    void didFinishEventsForBackgroundSession();

private:
    struct Awaiter;
    // `trail`: the addresses this task has been sent to (Http::RedirectTrail); none for its first.
    void startTask(TaskId taskId, const QByteArray& method, const QNetworkRequest& request, const QString& file,
                   std::shared_ptr<Http::RedirectTrail> trail = nullptr);

    QNetworkAccessManager* m_manager;
    TaskStore* m_store;
    QString m_temporaryDirectory;
    QHash<TaskId, QPointer<QNetworkReply>> m_running;  // touched on this object's thread only
    bool m_destroying = false;
};

}  // namespace quillmoor
