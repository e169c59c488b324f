/*
 * Runs requests whose body is staged in a temporary file that only its owner can read, with a
 * TaskStore holding each task's continuation and buffered bytes. perform writes the file, then
 * suspends on an Awaiter. The Awaiter registers the task in the store and starts it on the
 * manager's thread. startTask opens the file, starts the reply, feeds its chunks to the store, and
 * restarts the task under the same id for a redirect it may take. When the reply finishes,
 * startTask sorts the outcome into a transport error, a cut-answer error or a server error, and
 * the store completes the task, resuming the caller. m_running holds the live replies so that
 * destruction can abort them. When the last reply finishes, the stored background completion
 * handler runs once, queued.
 */
#include "api/BackgroundSessionManager.h"

#include "api/Http.h"
#include "api/ServiceConfig.h"
#include "api/TaskStore.h"
#include "api/TransportError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <coroutine>

namespace quillmoor {

// ---- BackgroundSessionError ----

BackgroundSessionError::BackgroundSessionError(Kind kind, int statusCode, QString underlying)
    : m_kind(kind), m_statusCode(statusCode), m_underlying(std::move(underlying)) {
    // This is set in the body rather than the initialiser list, after all the fields description()
    // reads.
    m_what = description().toStdString();
}

BackgroundSessionError BackgroundSessionError::serverError(int statusCode) {
    return BackgroundSessionError(Kind::serverError, statusCode, {});
}

BackgroundSessionError BackgroundSessionError::couldNotWriteTempFile(const QString& underlyingDescription) {
    return BackgroundSessionError(Kind::couldNotWriteTempFile, 0, underlyingDescription);
}

QString BackgroundSessionError::description() const {
    switch (m_kind) {
    case Kind::serverError: return QStringLiteral("Server returned HTTP ") + QString::number(m_statusCode);
    case Kind::couldNotWriteTempFile:
        return QStringLiteral("Could not write upload body to temp file: ") + m_underlying;
    }
    return QString();
}

QString AnswerCutAfterDone::description() {
    return QStringLiteral("The service carried out the request, but its answer was cut off.");
}

// Returns a literal, so what() needs no stored string.
const char* AnswerCutAfterDone::what() const noexcept {
    return "The service carried out the request, but its answer was cut off.";
}

// ---- BackgroundSessionManager ----

namespace {
// Shared by all managers and threads. fetch_add gives each perform a distinct id, starting at 1.
std::atomic<qint64> g_nextTaskId{1};
}

// Suspends perform() until the task's continuation runs. The awaiter lives in the coroutine frame,
// so the continuation may write into it.
struct BackgroundSessionManager::Awaiter {
    BackgroundSessionManager* manager;
    QByteArray method;
    QNetworkRequest request;
    QString file;
    // bytes and error are written by the store's continuation, then read by await_resume on the
    // resumed coroutine.
    QByteArray bytes;
    std::exception_ptr error;

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> handle) {
        // Copies first: the continuation may run (and the frame go) before this function returns.
        BackgroundSessionManager* const owner = manager;
        const TaskId taskId = g_nextTaskId.fetch_add(1);
        const QByteArray verb = method;
        const QNetworkRequest req = request;
        const QString path = file;
        // Registration comes before the start, so no callback of the task can miss its entries.
        owner->m_store->registerTask(
            [this, handle](QByteArray received, std::exception_ptr failure) {
                bytes = std::move(received);
                error = std::move(failure);
                handle.resume();
            },
            path, taskId);
        // The reply and its connections are created on the manager's thread. A call from another
        // thread queues the start there.
        if (QThread::currentThread() == owner->thread())
            owner->startTask(taskId, verb, req, path);
        else
            QMetaObject::invokeMethod(owner, [owner, taskId, verb, req, path] { owner->startTask(taskId, verb, req, path); },
                                      Qt::QueuedConnection);
    }

    // A stored failure is rethrown, so the co_await in perform throws it to perform's caller.
    QByteArray await_resume() {
        if (error)
            std::rethrow_exception(error);
        return std::move(bytes);
    }
};

BackgroundSessionManager::BackgroundSessionManager(QNetworkAccessManager* manager, TaskStore* store,
                                                   QString temporaryDirectory, QObject* parent)
    : QObject(parent),
      m_manager(manager ? manager : &Http::manager()),
      m_store(store ? store : &TaskStore::shared()),
      m_temporaryDirectory(temporaryDirectory.isEmpty() ? QDir::tempPath() : std::move(temporaryDirectory)) {}

BackgroundSessionManager::~BackgroundSessionManager() {
    // Running tasks end now: their callers resume with the abort's transport error.
    m_destroying = true;
    // The copy is iterated because abort() emits finished, whose handler removes entries from
    // m_running. Setting m_destroying first makes Http::outcome read that abort as this manager's
    // own cancel.
    const auto replies = m_running;
    for (const QPointer<QNetworkReply>& reply : replies)
        if (reply)
            reply->abort();
}

BackgroundSessionManager& BackgroundSessionManager::shared() {
    // Created once and never deleted. It is moved to the application's thread so that its replies'
    // signals are handled on that event loop.
    static BackgroundSessionManager* manager = [] {
        auto* m = new BackgroundSessionManager();
        if (auto* app = QCoreApplication::instance(); app && m->thread() != app->thread())
            m->moveToThread(app->thread());
        return m;
    }();
    return *manager;
}

QString BackgroundSessionManager::sessionIdentifier() {
    return QString::fromLatin1(ServiceConfig::backgroundSessionIdentifier);
}

QCoro::Task<QByteArray> BackgroundSessionManager::perform(QByteArray method, QNetworkRequest request, QByteArray body) {
    // The body travels through a file of its own, readable by its owner only.
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".tmp");
    const QString path = QDir(m_temporaryDirectory).filePath(name);
    {
        QFile file(path);
        // NewOnly makes the open fail instead of reusing an existing file with the same name.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw BackgroundSessionError::couldNotWriteTempFile(file.errorString());
        // A short write or a failed flush removes the partial file before throwing.
        if (file.write(body) != body.size() || !file.flush()) {
            const QString why = file.errorString();
            file.close();
            file.remove();
            throw BackgroundSessionError::couldNotWriteTempFile(why);
        }
    }
    // A named awaiter: g++ 12 destroys a braced temporary awaiter's members wrongly around the
    // suspension (the request's shared data was released twice).
    Awaiter awaiter{this, std::move(method), std::move(request), path, {}, nullptr};
    co_return co_await awaiter;
}

void BackgroundSessionManager::startTask(TaskId taskId, const QByteArray& method, const QNetworkRequest& request,
                                         const QString& file, std::shared_ptr<Http::RedirectTrail> trail) {
    // The trail is made only at a task's first start. Redirect restarts pass the same trail on, so
    // one record covers the whole chain.
    if (!trail)
        trail = std::make_shared<Http::RedirectTrail>(request.url());
    auto* upload = new QFile(file);
    // A file that cannot be reopened completes the task at once with status 0 and a transport
    // error, and no request is sent.
    if (!upload->open(QIODevice::ReadOnly)) {
        const QString why = upload->errorString();
        delete upload;
        didComplete(taskId, 0, std::make_exception_ptr(TransportError(QNetworkReply::UnknownNetworkError, why, false)));
        return;
    }
    QNetworkReply* reply = Http::start(*m_manager, method, request, upload);
    // Parenting the file to the reply deletes it together with the reply.
    upload->setParent(reply);
    m_running.insert(taskId, reply);
    // After a redirect taken here, what the task buffered of the redirect's own answer is not its body.
    const qsizetype bodyFrom = m_store->bufferedData(taskId).size();
    connect(reply, &QNetworkReply::readyRead, this, [this, taskId, reply] { didReceiveData(taskId, reply->readAll()); });
    connect(reply, &QNetworkReply::finished, this, [this, taskId, reply, method, request, file, trail, bodyFrom] {
        m_running.remove(taskId);
        reply->deleteLater();
        if (reply->isOpen())  // an aborted reply is closed and has nothing to read
            if (const QByteArray rest = reply->readAll(); !rest.isEmpty())
                didReceiveData(taskId, rest);
        // The same reading as every other call (redirects, cut-short bodies, time-outs). We never
        // cancel a task ourselves except when this manager goes.
        Http::Result result = Http::outcome(*reply, m_store->bufferedData(taskId).mid(bodyFrom), m_destroying);
        // A 307/308 within the origin: the same request goes to the target, once, unless the task
        // was sent there before.
        if (const std::optional<QUrl> next = Http::redirectToTake(*reply, result); next && trail->follow(*next, result)) {
            QNetworkRequest again = request;
            again.setUrl(*next);
            startTask(taskId, method, again, file, trail);
            return;
        }
        // Precedence runs: a transport failure, then a cut 2xx answer, which means the work was
        // done, then any other possibly cut answer, which is reported as lost.
        std::exception_ptr transport;
        if (auto failure = TransportError::from(result))
            transport = std::make_exception_ptr(*failure);
        else if (result.answerCut && result.status >= 200 && result.status <= 299)
            transport = std::make_exception_ptr(AnswerCutAfterDone(result.status));
        else if (result.answerMayBeCut())
            transport = std::make_exception_ptr(TransportError::answerLost());
        const int status = result.status;
        std::optional<QByteArray> body;
        // Here the task completes with the body as Http::outcome read it. Otherwise didComplete
        // uses everything the store buffered for the task.
        if (!reply->rawHeader("Content-Encoding").isEmpty() || result.answerCut || bodyFrom > 0)
            body = result.body;
        didComplete(taskId, status, transport, std::move(body));
        // The background completion handler is triggered only once no reply is left running.
        if (m_running.isEmpty())
            didFinishEventsForBackgroundSession();
    });
}

void BackgroundSessionManager::didReceiveData(TaskId taskId, const QByteArray& chunk) { m_store->append(taskId, chunk); }

void BackgroundSessionManager::didComplete(TaskId taskId, int httpStatus, std::exception_ptr transportError,
                                           std::optional<QByteArray> body) {
    const QByteArray bytes = body ? std::move(*body) : m_store->bufferedData(taskId);
    std::exception_ptr outcome = std::move(transportError);
    // A status of 0 means no HTTP answer was received, so it never becomes a serverError. An
    // existing transport error also wins over the status.
    if (!outcome && httpStatus != 0 && (httpStatus < 200 || httpStatus > 299))
        outcome = std::make_exception_ptr(BackgroundSessionError::serverError(httpStatus));
    m_store->complete(taskId, bytes, outcome);
}

void BackgroundSessionManager::didFinishEventsForBackgroundSession() {
    QPointer<BackgroundSessionManager> self(this);
    // The handler is queued, so it runs after the current finished handler has returned. It goes
    // through the application object when one exists.
    QObject* context = QCoreApplication::instance() ? static_cast<QObject*>(QCoreApplication::instance()) : this;
    QMetaObject::invokeMethod(
        context,
        [self] {
            if (!self || !self->backgroundCompletionHandler)
                return;
            // The handler is moved out and cleared before it is called, so each handler that is
            // set runs at most once.
            auto handler = std::move(self->backgroundCompletionHandler);
            self->backgroundCompletionHandler = nullptr;
            handler();
        },
        Qt::QueuedConnection);
}

}  // namespace quillmoor

#include "moc_BackgroundSessionManager.cpp"
