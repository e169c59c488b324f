#pragma once
// The scheme the four change pollers share. A poller fetches the complete current list at a fixed
// interval, reduces every record to an identifier and a short state text, compares that with the
// snapshot of the previous poll, announces what is new or changed, and keeps the new snapshot.
// The first reply applied after a start only seeds the snapshot.
//
// Lifecycle (main thread only):
//   start()  does nothing while running; else begins a new run: seeding, the "Started" line, a
//            first poll and a repeating timer. A restart always seeds again.
//   stop()   ends the run: the timer goes, the requests in flight are aborted, and any reply that
//            still arrives is dropped. Logs "Stopped." every time, running or not.
//   clearSnapshots() forgets the snapshot and logs; seeding is left alone (start sets it again).
//
// Polls may overlap (the request time-out is longer than the shortest interval): every tick starts
// one. Polls are numbered per poller; a reply is applied only when it is newer than the last one
// applied in the same run, so a slow old reply never overwrites a newer snapshot. A failed poll of
// the current run is reported (log line and error notification) whatever its number, and leaves
// the snapshot and seeding as they were.

#include "api/ServiceConfig.h"
#include "platform/BackgroundWorker.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QTimer;

namespace quillmoor {

class Clock;
class NotificationCenter;
class UploadNotificationManager;

// What a poller talks to. Null members mean the shared instances; `config` is copied.
struct PollerServices {
    ServiceConfig config = ServiceConfig::shared();
    UploadNotificationManager* notices = nullptr;
    NotificationCenter* center = nullptr;
    std::shared_ptr<const Clock> clock;
    QNetworkAccessManager* network = nullptr;
};

// One poll's reduction of the records: identifiers in order of first appearance, and each
// identifier's state text (a later record with the same identifier wins).
struct PollSnapshot {
    QStringList ids;
    QHash<QString, QString> states;

    void insert(const QString& id, const QString& state) {
        if (!states.contains(id))
            ids.append(id);
        states.insert(id, state);
    }
    qsizetype size() const { return ids.size(); }
    bool isEmpty() const { return ids.isEmpty(); }
};

// The three sets of a comparison, each in a fixed order: new and changed as the current reply lists
// them, removed as the previous snapshot listed them.
struct SnapshotDiff {
    QStringList added;
    QStringList removed;
    QStringList changed;

    bool isEmpty() const { return added.isEmpty() && removed.isEmpty() && changed.isEmpty(); }

    static SnapshotDiff between(const PollSnapshot& previous, const PollSnapshot& current);
};

// One fetched list reduced, on the background worker: its snapshot, its records by identifier (when
// the poller keeps them; a later record with the same identifier wins), and its changes against the
// snapshot it was compared with.
template <typename Record>
struct PollReduction {
    std::shared_ptr<const PollSnapshot> snapshot;
    std::shared_ptr<const QHash<QString, Record>> records;
    std::shared_ptr<const PollSnapshot> comparedWith;
    SnapshotDiff diff;

    template <typename IdOf, typename StateOf>
    static PollReduction make(const QList<Record>& list, std::shared_ptr<const PollSnapshot> previous,
                              bool keepRecords, const IdOf& idOf, const StateOf& stateOf) {
        auto snapshot = std::make_shared<PollSnapshot>();
        snapshot->ids.reserve(list.size());
        snapshot->states.reserve(list.size());
        std::shared_ptr<QHash<QString, Record>> records;
        if (keepRecords) {
            records = std::make_shared<QHash<QString, Record>>();
            records->reserve(list.size());
        }
        for (const Record& record : list) {
            const QString id = idOf(record);
            snapshot->insert(id, stateOf(record));
            if (records)
                records->insert(id, record);
        }
        PollReduction reduction{snapshot, records, std::move(previous), {}};
        reduction.diff = SnapshotDiff::between(*reduction.comparedWith, *snapshot);
        return reduction;
    }
};

// Why a fetch failed: the error as posted with the failure notification, and its description.
struct FetchFailure {
    QVariant error;
    QString description;

    // Describes `failure` by the first of `Errors` it is (as itself and its description()), else as a
    // std::exception (the exception pointer and what()). Anything else is thrown on.
    template <typename... Errors>
    static FetchFailure from(const std::exception_ptr& failure) {
        return describe<Errors...>(failure);
    }

private:
    template <typename... Errors>
    static FetchFailure describe(const std::exception_ptr& failure) {
        if constexpr (sizeof...(Errors) == 0) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                return {QVariant::fromValue(std::current_exception()), QString::fromUtf8(e.what())};
            }
        } else {
            return describeFirst<Errors...>(failure);
        }
    }
    template <typename First, typename... Rest>
    static FetchFailure describeFirst(const std::exception_ptr& failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const First& e) {
            return {QVariant::fromValue(e), e.description()};
        } catch (...) {
        }
        return describe<Rest...>(failure);
    }
};

class ChangePoller : public QObject {
    Q_OBJECT
public:
    ~ChangePoller() override;

    void start();
    void stop();
    void clearSnapshots();

    // What the timer does on each fire: one poll while running, nothing otherwise. Tests call it to
    // drive ticks without waiting for the interval.
    void tick();

    bool isRunning() const { return m_isRunning; }
    bool isSeeding() const { return m_isSeeding; }
    // Reply bodies handed to the background worker (finishWithBody) whose outcome has not been
    // handled here yet.
    int repliesOnWorker() const { return m_reductionsPending; }

    // The identifiers and state texts of the last applied poll.
    const PollSnapshot& snapshot() const { return *m_snapshot; }

    std::chrono::milliseconds pollingInterval() const { return m_interval; }
    // Takes effect at once for a running timer and for later starts.
    void setPollingInterval(std::chrono::milliseconds interval);

    // The bracketed tag of the log lines, e.g. "[Order Polling]".
    const QString& tag() const { return m_tag; }

Q_SIGNALS:
    // A poll's outcome has been handled: applied, dropped as stale, or reported as a failure. A poll
    // whose request stop() aborted may end without it.
    void pollFinished();

protected:
    // One poll's place: the run it belongs to and its number.
    struct Ticket {
        quint64 run = 0;
        quint64 sequence = 0;
    };
    enum class FirstPoll {
        Immediately,  // inside start()
        Deferred,     // on the next turn of the event loop, after start() has returned
    };

    ChangePoller(QString tag, QString seededWord, std::chrono::milliseconds interval, FirstPoll firstPoll,
                 PollerServices services, QObject* parent);

    // Starts one fetch. Requests hang on runContext() so that stop() aborts them; the outcome goes
    // through admitReply()/admitFailure().
    virtual void poll(Ticket ticket) = 0;
    // Empties the snapshot fields of the subclass (the snapshot itself is emptied here).
    virtual void forgetSnapshots() {}
    // Called by stop(): abort requests that do not hang on runContext().
    virtual void abortRequests() {}

    // Ends a poll with a reply: `apply` runs when the reply is to be applied (it then counts as
    // the last one applied); a stale reply, or one from a stopped or earlier run, is dropped.
    template <typename Apply>
    void finishWithReply(const Ticket& ticket, Apply&& apply) {
        if (admitReply(ticket))
            apply();
        Q_EMIT pollFinished();
    }
    // Ends a poll with a failure: when it belongs to the current run, logs "Fetch failed: " +
    // `description` and posts `notificationName` with "error" = `error`. State stays as it was.
    void finishWithFailure(const Ticket& ticket, const QString& description, const char* notificationName,
                           const QVariant& error);
    // A table of records by identifier, as a poller keeps the last applied poll's (never null).
    template <typename Record>
    using RecordTable = std::shared_ptr<const QHash<QString, Record>>;

    // Ends a poll with a fetched list. The list is reduced to a snapshot (and to its records by
    // identifier when `table` is given) and compared with the snapshot on the background worker;
    // then, back here and unless the reply is stale by then, seeding stores it and logs "Seeded";
    // otherwise a non-empty diff is logged and handed to announce(list, diff, current, records)
    // while the previous snapshot and table are still in place. The new snapshot and table are
    // stored in every case; the ones replaced, and the list, are freed on the worker.
    template <typename Record, typename IdOf, typename StateOf, typename Announce>
    void finishWithList(const Ticket& ticket, QList<Record> list, RecordTable<Record>* table, IdOf idOf,
                        StateOf stateOf, Announce announce) {
        background::run(
            this,
            [list, previous = m_snapshot, keep = table != nullptr, idOf, stateOf]() mutable {
                PollReduction<Record> reduction = PollReduction<Record>::make(list, previous, keep, idOf, stateOf);
                list = {};
                previous.reset();
                return reduction;
            },
            [this, ticket, table, list, announce](PollReduction<Record> reduction) mutable {
                finishWithReply(ticket, [&] {
                    applyReduction(std::move(reduction), table,
                                   [&](const SnapshotDiff& diff, const PollSnapshot& current,
                                       const QHash<QString, Record>& records) { announce(list, diff, current, records); });
                });
                background::disposeLater(std::exchange(list, {}));
            });
    }
    // Ends a poll with the body of a reply. On the background worker, `visit(body, each)` hands the
    // body's records to `each` in reply order, decoding them one at a time, as often as it is called;
    // should it throw, the poll ends as a failure described by the first of `Errors` it is (see
    // FetchFailure), posted as `notificationName`.
    // Decoding, reducing and comparing are one step there: the snapshot is taken record by record,
    // and the list is decoded whole, in a second visit, only when it may be announced: when the
    // comparison finds changes (not while seeding), or when another reply of this poller is on its
    // way there (whose snapshot, not the one compared with, may be in place by then). Otherwise no
    // list of the records is ever held. The rest is as finishWithList,
    // without a table; `announce` gets (list, diff, current). Should the snapshot be cleared while
    // the reply is decoded, and the reply then show changes without its list, the reply is left
    // unapplied and a new poll goes out at once: its reply is compared with the cleared snapshot.
    template <typename Record, typename... Errors, typename Visit, typename IdOf, typename StateOf, typename Announce>
    void finishWithBody(const Ticket& ticket, QByteArray body, Visit visit, const char* notificationName, IdOf idOf,
                        StateOf stateOf, Announce announce) {
        struct Outcome {
            std::optional<PollReduction<Record>> reduction;
            QList<Record> list;
            bool hasList = false;
            std::exception_ptr failure;
        };
        const bool keepList = m_reductionsPending > 0;
        const bool announceable = !m_isSeeding;
        ++m_reductionsPending;
        background::run(
            this,
            [body = std::move(body), visit, previous = m_snapshot, keepList, announceable, idOf, stateOf]() mutable {
                Outcome outcome;
                try {
                    auto snapshot = std::make_shared<PollSnapshot>();
                    visit(std::as_const(body), [&](const Record& record) { snapshot->insert(idOf(record), stateOf(record)); });
                    PollReduction<Record> reduction{snapshot, nullptr, std::exchange(previous, nullptr), {}};
                    reduction.diff = SnapshotDiff::between(*reduction.comparedWith, *snapshot);
                    if (keepList || (announceable && !reduction.diff.isEmpty())) {
                        outcome.list.reserve(snapshot->size());
                        visit(std::as_const(body), [&](Record record) { outcome.list.append(std::move(record)); });
                        outcome.hasList = true;
                    }
                    outcome.reduction = std::move(reduction);
                } catch (...) {
                    outcome.failure = std::current_exception();
                }
                body = QByteArray();  // a long body is freed here, not where the step's outcome is handled
                return outcome;
            },
            [this, ticket, notificationName, announce](Outcome outcome) mutable {
                --m_reductionsPending;
                if (!outcome.reduction) {
                    const FetchFailure failure = FetchFailure::from<Errors...>(outcome.failure);
                    finishWithFailure(ticket, failure.description, notificationName, failure.error);
                    return;
                }
                PollReduction<Record>& reduction = *outcome.reduction;
                if (!outcome.hasList && reduction.comparedWith != m_snapshot && !m_isSeeding && wouldAdmit(ticket) &&
                    !SnapshotDiff::between(*m_snapshot, *reduction.snapshot).isEmpty()) {
                    background::disposeLater(std::move(reduction));
                    Q_EMIT pollFinished();
                    startPoll();
                    return;
                }
                finishWithReply(ticket, [&] {
                    applyReduction(std::move(reduction), static_cast<RecordTable<Record>*>(nullptr),
                                   [&](const SnapshotDiff& diff, const PollSnapshot& current, const auto&) {
                                       announce(std::as_const(outcome.list), diff, current);
                                   });
                });
                if (outcome.hasList)
                    background::disposeLater(std::exchange(outcome.list, {}));
            });
    }
    // Ends a fetch: with the fetched list as finishWithList does when there is one, else with
    // `failure`.
    template <typename Record, typename IdOf, typename StateOf, typename Announce>
    void finishFetch(const Ticket& ticket, std::optional<QList<Record>> fetched, const FetchFailure& failure,
                     const char* notificationName, RecordTable<Record>* table, IdOf idOf, StateOf stateOf,
                     Announce announce) {
        if (fetched)
            finishWithList(ticket, std::move(*fetched), table, std::move(idOf), std::move(stateOf), std::move(announce));
        else
            finishWithFailure(ticket, failure.description, notificationName, failure.error);
    }


    // Lives from start to stop; destroying it aborts the run's requests.
    QObject* runContext() const { return m_runContext; }

    // An empty table, to start with and to clear to.
    template <typename Record>
    static RecordTable<Record> emptyTable() {
        return std::make_shared<const QHash<QString, Record>>();
    }

    // Ends seeding. True when the poller was seeding (the caller stores the snapshot and says so
    // with logSeeded).
    bool takeSeeding();

    void logLine(QStringView emoji, const QString& text) const;
    void logSeeded(qsizetype count) const;
    void logChanges(const SnapshotDiff& diff) const;

    // What the two order pollers announce of a non-empty diff: `notification` with "orders" (the
    // fetched list) and "newOrderIDs", "removedOrderIDs", "changedOrderIDs"; then a notice for every
    // new order (newTitle, its identifier, id newPrefix + identifier) and for every changed one
    // (changedTitle, "<identifier> → <state, or Unknown>", id changedPrefix + identifier).
    struct OrderNotices {
        QString newTitle;
        QString newPrefix;
        QString changedTitle;
        QString changedPrefix;
    };
    void announceOrderChanges(const char* notification, const QVariant& orders, const SnapshotDiff& diff,
                              const PollSnapshot& current, const OrderNotices& notices) const;

    void postNotice(const QString& title, const QString& body, bool success, const QString& identifier) const;
    void postNotification(const QString& name, const QVariantMap& userInfo) const;
    // Whole seconds since 1970 on the poller's clock, as text (for notice identifiers).
    QString nowSeconds() const;

    const PollerServices& services() const { return m_services; }
    UploadNotificationManager& notices() const { return *m_notices; }
    NotificationCenter& center() const { return *m_center; }
    QNetworkAccessManager& network() const { return *m_network; }

private:
    void startPoll();
    // Whether a reply of `ticket` would be applied now: it belongs to the current run, and no newer
    // reply has been applied.
    bool wouldAdmit(const Ticket& ticket) const;
    bool admitReply(const Ticket& ticket);
    bool admitFailure(const Ticket& ticket) const;

    // Applies a reduction: see finishWithList.
    template <typename Record, typename Announce>
    void applyReduction(PollReduction<Record> reduction, RecordTable<Record>* table, Announce&& announce) {
        if (reduction.comparedWith != m_snapshot)  // another reply, or a clearing, came in between
            reduction.diff = SnapshotDiff::between(*m_snapshot, *reduction.snapshot);
        reduction.comparedWith.reset();
        const auto store = [&] {
            background::disposeLater(std::exchange(m_snapshot, std::move(reduction.snapshot)));
            if (table && reduction.records)
                background::disposeLater(std::exchange(*table, std::move(reduction.records)));
        };
        if (takeSeeding()) {
            store();
            logSeeded(m_snapshot->size());
            return;
        }
        if (!reduction.diff.isEmpty()) {
            logChanges(reduction.diff);
            const QHash<QString, Record> none;
            announce(reduction.diff, std::as_const(*reduction.snapshot),
                     reduction.records ? std::as_const(*reduction.records) : none);
        }
        store();
    }

    QString m_tag;
    QString m_seededWord;
    std::chrono::milliseconds m_interval;
    FirstPoll m_firstPoll;
    PollerServices m_services;
    UploadNotificationManager* m_notices;
    NotificationCenter* m_center;
    std::shared_ptr<const Clock> m_clock;
    QNetworkAccessManager* m_network;

    std::shared_ptr<const PollSnapshot> m_snapshot;  // replaced whole, never changed in place
    QTimer* m_timer = nullptr;
    QPointer<QObject> m_runContext;
    bool m_isRunning = false;
    bool m_isSeeding = false;
    quint64 m_run = 0;
    quint64 m_nextSequence = 0;
    quint64 m_lastApplied = 0;
    int m_reductionsPending = 0;  // bodies of finishWithBody on the worker, their outcome not handled yet
};

}  // namespace quillmoor
