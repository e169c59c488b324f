#pragma once
// The source of "now" for everything that reads the time: a tiny interface so that tests can pin
// the current instant. Instants are returned in UTC (the zone of the answer carries no meaning; turn
// it into calendar fields through Calendar).

#include <QDateTime>

#include <memory>

namespace quillmoor {

class Clock {
public:
    virtual ~Clock();
    virtual QDateTime now() const = 0;

    // The process-wide system clock.
    static std::shared_ptr<const Clock> system();
};

// The real time of the machine.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};

// A clock that stands still at a given instant until it is set or advanced. For tests.
class FixedClock final : public Clock {
public:
    explicit FixedClock(const QDateTime& instant) : m_now(instant.toUTC()) {}

    QDateTime now() const override { return m_now; }
    void set(const QDateTime& instant) { m_now = instant.toUTC(); }
    void advance(qint64 milliseconds) { m_now = m_now.addMSecs(milliseconds); }

private:
    QDateTime m_now;
};

}  // namespace quillmoor
