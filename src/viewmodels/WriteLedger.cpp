#include "viewmodels/WriteLedger.h"

#include <algorithm>

namespace quillmoor {

namespace {

quint64 s_answeredEverywhere = 0;
int s_inFlightEverywhere = 0;

}  // namespace

quint64 WriteLedger::answeredEverywhere() { return s_answeredEverywhere; }
int WriteLedger::inFlightEverywhere() { return s_inFlightEverywhere; }

// Writes still in flight end unseen with the view model that sent them.
WriteLedger::~WriteLedger() {
    for (const Write& write : std::as_const(m_writes))
        if (write.answered == 0)
            --s_inFlightEverywhere;
}

WriteLedger::Moment WriteLedger::readSent() {
    const Moment read = ++m_clock;
    m_reads.append(read);
    return read;
}

bool WriteLedger::outdated(Moment read) const {
    if (m_lastApplied <= read)
        return false;
    return std::any_of(m_writes.cbegin(), m_writes.cend(), [&](const Write& write) {
        return write.answered > read && write.answered < m_lastApplied;
    });
}

template <typename Keep>
QSet<QString> WriteLedger::keys(Moment read, Keep keep) const {
    QSet<QString> found;
    for (const Write& write : m_writes)
        if ((write.answered == 0 || write.answered > read) && keep(write))
            found.insert(write.key);
    return found;
}

QSet<QString> WriteLedger::written(Moment read) const {
    // A removal still in flight has removed nothing yet: the record stays as the program holds it.
    return keys(read, [](const Write& write) { return !write.removes || write.answered == 0; });
}

QSet<QString> WriteLedger::removed(Moment read) const {
    return keys(read, [](const Write& write) { return write.removes && write.answered != 0; });
}

void WriteLedger::readApplied(Moment read) { m_lastApplied = std::max(m_lastApplied, read); }

void WriteLedger::readEnded(Moment read) {
    m_reads.removeOne(read);
    prune();
}

WriteLedger::Moment WriteLedger::writeSent(const QString& key, bool removes) {
    const Moment ticket = ++m_clock;
    m_writes.append(Write{ticket, key, 0, removes});
    ++s_inFlightEverywhere;
    return ticket;
}

void WriteLedger::writeAnswered(Moment write) {
    for (Write& entry : m_writes) {
        if (entry.ticket == write && entry.answered == 0) {
            entry.answered = ++m_clock;
            --s_inFlightEverywhere;
            ++s_answeredEverywhere;
            break;
        }
    }
    prune();
}

void WriteLedger::writeFailed(Moment write) {
    for (qsizetype i = 0; i < m_writes.size(); ++i) {
        if (m_writes.at(i).ticket == write) {
            if (m_writes.at(i).answered == 0)
                --s_inFlightEverywhere;
            m_writes.removeAt(i);
            break;
        }
    }
}

void WriteLedger::prune() {
    // An answered write matters only to reads sent before its answer: once none of them is in flight,
    // every later reply knows of it.
    const Moment oldest = m_reads.isEmpty() ? m_clock : *std::min_element(m_reads.cbegin(), m_reads.cend());
    m_writes.removeIf([&](const Write& write) { return write.answered != 0 && write.answered <= oldest; });
}

}  // namespace quillmoor
