#pragma once
// What a list view model has written while its reads were in flight, so that a read answered before a
// write and arriving after it never undoes the write.
//
// Every read and every write gets a moment on one counter when it starts, and a write another when its
// answer is applied. A read's reply then keeps, for each record written since the read was sent, the
// record as the program holds it (the write's answer, or the change a write still in flight made at
// once): see written() and removed(). A reply is dropped altogether when a reply sent after a write that
// it does not know of was applied already (outdated()): that one told more. Between reads with nothing
// written between them the last reply to arrive still decides. A failed write keeps nothing.
//
// Records are named by a key of the view model's choice (an order number, an item's id). Main thread
// only; plain bookkeeping, no signals.

#include <QList>
#include <QSet>
#include <QString>

#include <QtGlobal>

namespace quillmoor {

class WriteLedger {
public:
    using Moment = quint64;

    WriteLedger() = default;
    ~WriteLedger();
    WriteLedger(const WriteLedger&) = delete;
    WriteLedger& operator=(const WriteLedger&) = delete;

    // A read leaves: its moment, to hand back with its reply. Every read sent must end (readEnded).
    Moment readSent();
    // Whether the reply of the read sent at `read` is older news than a reply applied already: some write
    // was answered after `read` was sent and before the applied one was.
    bool outdated(Moment read) const;
    // The keys whose records the reply of the read sent at `read` must take from the program, not from
    // the reply: written by a write answered after `read` was sent, or by one still in flight. Removed
    // records are not among them.
    QSet<QString> written(Moment read) const;
    // The keys of the records such writes removed: the reply must not bring them back.
    QSet<QString> removed(Moment read) const;
    // The reply of the read sent at `read` was applied (a later outdated() compares with it).
    void readApplied(Moment read);
    // The read sent at `read` ended, applied, dropped, failed or cancelled.
    void readEnded(Moment read);

    // A write of the record `key` leaves: its ticket. `removes`: its success removes the record.
    Moment writeSent(const QString& key, bool removes = false);
    // The write's answer was applied to the program's records.
    void writeAnswered(Moment write);
    // The write failed: nothing of it is kept.
    void writeFailed(Moment write);

    // Whether anything is being tracked (for tests: everything ends pruned when no read is in flight).
    bool isEmpty() const { return m_writes.isEmpty(); }

    // Writes answered so far by every ledger of the program, and writes in flight: a view that shows
    // figures drawn from a list (no records to keep) reads again when a write was answered meanwhile.
    static quint64 answeredEverywhere();
    static int inFlightEverywhere();

private:
    struct Write {
        Moment ticket = 0;
        QString key;
        Moment answered = 0;  // 0 while in flight
        bool removes = false;
    };
    template <typename Keep>
    QSet<QString> keys(Moment read, Keep keep) const;
    void prune();

    Moment m_clock = 0;
    Moment m_lastApplied = 0;
    QList<Moment> m_reads;  // in flight
    QList<Write> m_writes;
};

}  // namespace quillmoor
