/*
 * Provides the shared machinery of a periodic poller that compares snapshots of record ids and
 * states between polls. start() opens a run with its own context object, timer and run number.
 * Each poll carries a Ticket of run number and sequence. Replies count only when they belong to
 * the current run and are newer than the last applied one, so stale or out-of-order answers are
 * dropped. Results leave through the injected or shared NotificationCenter, the m_notices manager
 * and the log, each log line prefixed by the poller's tag.
 */
#include "polling/ChangePoller.h"

#include "api/Http.h"
#include "api/UploadNotificationManager.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "records/WireText.h"

#include <QTimer>

namespace quillmoor {

// Example: previous {A: open, B: paid} and current {A: shipped, C: open} give added [C], changed
// [A] and removed [B]; order follows each snapshot's ids list.
SnapshotDiff SnapshotDiff::between(const PollSnapshot& previous, const PollSnapshot& current) {
    SnapshotDiff diff;
    for (const QString& id : current.ids) {
        const auto old = previous.states.constFind(id);
        if (old == previous.states.constEnd())
            diff.added.append(id);
        else if (*old != current.states.value(id))
            diff.changed.append(id);
    }
    // Removal is judged by the current states map, not by its ids list.
    for (const QString& id : previous.ids)
        if (!current.states.contains(id))
            diff.removed.append(id);
    return diff;
}

// Each service left null in PollerServices falls back to its shared instance, so callers that
// inject nothing get the program's own and tests can inject fakes; the snapshot starts empty.
ChangePoller::ChangePoller(QString tag, QString seededWord, std::chrono::milliseconds interval, FirstPoll firstPoll,
                           PollerServices services, QObject* parent)
    : QObject(parent),
      m_tag(std::move(tag)),
      m_seededWord(std::move(seededWord)),
      m_interval(interval),
      m_firstPoll(firstPoll),
      m_services(std::move(services)),
      m_notices(m_services.notices ? m_services.notices : &UploadNotificationManager::shared()),
      m_center(m_services.center ? m_services.center : &NotificationCenter::shared()),
      m_clock(m_services.clock ? m_services.clock : Clock::system()),
      m_network(m_services.network ? m_services.network : &Http::manager()),
      m_snapshot(std::make_shared<const PollSnapshot>()) {}

ChangePoller::~ChangePoller() {
    // The run context is a child: its requests are aborted with it, and the guards of the polls
    // still waiting see the poller gone.
    background::disposeLater(std::move(m_snapshot));
}

void ChangePoller::start() {
    if (m_isRunning)
        return;
    m_isRunning = true;
    m_isSeeding = true;
    // A new run number makes every ticket, deferred first poll and late reply of an earlier run
    // fail the run checks. m_nextSequence is not reset, so m_lastApplied going back to 0 admits
    // the new run's first reply.
    ++m_run;
    m_lastApplied = 0;
    m_runContext = new QObject(this);
    // The interval is shown in whole seconds, truncated: 1500 ms logs as 1s.
    logLine(u"🔄", QStringLiteral("Started (interval: ") +
                       QString::number(std::chrono::duration_cast<std::chrono::seconds>(m_interval).count()) +
                       QStringLiteral("s)"));

    // The timer first, so that a poll answered at once (and whoever hears of it) finds the run complete.
    m_timer = new QTimer(m_runContext.data());
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(m_interval);
    connect(m_timer, &QTimer::timeout, this, &ChangePoller::tick);
    m_timer->start();

    if (m_firstPoll == FirstPoll::Immediately) {
        startPoll();
    } else {
        const quint64 run = m_run;
        // Deferred to the next turn of the event loop; the captured run number cancels the call if
        // stop() or a restart came first.
        QTimer::singleShot(0, m_runContext.data(), [this, run] {
            if (m_isRunning && m_run == run)
                startPoll();
        });
    }
}

void ChangePoller::stop() {
    if (m_timer)
        m_timer->stop();
    m_timer = nullptr;
    abortRequests();
    // Deleting the run context aborts the requests in flight. Later, not here: stop() may be called
    // from inside one of those requests' own signals.
    if (m_runContext)
        m_runContext->deleteLater();
    m_runContext = nullptr;
    // With m_isRunning false, replies and failures that still arrive are no longer admitted.
    m_isRunning = false;
    logLine(u"⏹️", QStringLiteral("Stopped."));
}

void ChangePoller::clearSnapshots() {
    // The old snapshot goes to background::disposeLater rather than being freed here, and an empty
    // one takes its place.
    background::disposeLater(std::exchange(m_snapshot, std::make_shared<const PollSnapshot>()));
    forgetSnapshots();
    logLine(u"🗑️", QStringLiteral("Snapshots cleared."));
}

void ChangePoller::tick() {
    if (m_isRunning)
        startPoll();
}

void ChangePoller::setPollingInterval(std::chrono::milliseconds interval) {
    m_interval = interval;
    // Without a timer (not running), the value is only stored and takes effect at the next
    // start().
    if (m_timer)
        m_timer->setInterval(interval);
}

void ChangePoller::startPoll() {
    poll(Ticket{m_run, ++m_nextSequence});
}

bool ChangePoller::wouldAdmit(const Ticket& ticket) const {
    // Example: polls 3 and 4 overlap and 4 answers first, which sets m_lastApplied to 4; reply 3
    // then fails 3 > 4 and is dropped.
    return m_isRunning && ticket.run == m_run && ticket.sequence > m_lastApplied;
}

bool ChangePoller::admitReply(const Ticket& ticket) {
    if (!wouldAdmit(ticket))
        return false;
    m_lastApplied = ticket.sequence;
    return true;
}

bool ChangePoller::admitFailure(const Ticket& ticket) const {
    // Failures skip the sequence check, so an older poll's failure is still logged and posted
    // while its run lasts.
    return m_isRunning && ticket.run == m_run;
}

bool ChangePoller::takeSeeding() {
    // True only for the first caller after each start(), which sets the flag again.
    const bool was = m_isSeeding;
    m_isSeeding = false;
    return was;
}

void ChangePoller::logLine(QStringView emoji, const QString& text) const {
    log::line(emoji.toString() + u' ' + m_tag + u' ' + text);
}

// The count is followed directly by m_seededWord, with no separator added here.
void ChangePoller::logSeeded(qsizetype count) const {
    logLine(u"🌱", QStringLiteral("Seeded ") + QString::number(count) + m_seededWord);
}

void ChangePoller::logChanges(const SnapshotDiff& diff) const {
    logLine(u"🔄", QStringLiteral("Changes — new: ") + QString::number(diff.added.size()) +
                       QStringLiteral(", removed: ") + QString::number(diff.removed.size()) +
                       QStringLiteral(", updated: ") + QString::number(diff.changed.size()));
}

void ChangePoller::finishWithFailure(const Ticket& ticket, const QString& description, const char* notificationName,
                                     const QVariant& error) {
    if (admitFailure(ticket)) {
        logLine(u"⚠️", QStringLiteral("Fetch failed: ") + description);
        postNotification(QString::fromLatin1(notificationName), {{QStringLiteral("error"), error}});
    }
    // Emitted even when the failure is not admitted, so listeners hear the end of every poll.
    Q_EMIT pollFinished();
}

void ChangePoller::announceOrderChanges(const char* notification, const QVariant& orders, const SnapshotDiff& diff,
                                        const PollSnapshot& current, const OrderNotices& notices) const {
    postNotification(QString::fromLatin1(notification), {{QStringLiteral("orders"), orders},
                                                         {QStringLiteral("newOrderIDs"), diff.added},
                                                         {QStringLiteral("removedOrderIDs"), diff.removed},
                                                         {QStringLiteral("changedOrderIDs"), diff.changed}});
    // Added and changed ids each get a user notice with their own identifier prefix; removed ids
    // appear only in the centre notification.
    for (const QString& id : diff.added)
        postNotice(notices.newTitle, wire::isolated(id), true, notices.newPrefix + id);
    // The body reads as the id, an arrow and the new state, with Unknown when the current snapshot
    // holds no state for the id.
    for (const QString& id : diff.changed)
        postNotice(notices.changedTitle,
                   wire::isolated(id) + QStringLiteral(" → ") +
                       wire::isolated(current.states.value(id, QStringLiteral("Unknown"))),
                   true, notices.changedPrefix + id);
}

void ChangePoller::postNotice(const QString& title, const QString& body, bool success, const QString& identifier) const {
    m_notices->postNotification(title, body, success, identifier);
}

void ChangePoller::postNotification(const QString& name, const QVariantMap& userInfo) const {
    m_center->post(name, userInfo);
}

QString ChangePoller::nowSeconds() const {
    // Seconds since the epoch from the injected clock, as decimal text.
    return QString::number(m_clock->now().toSecsSinceEpoch());
}

}  // namespace quillmoor

#include "moc_ChangePoller.cpp"
