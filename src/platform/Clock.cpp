/*
 * Gives the process one shared SystemClock, built on first call, which reads the machine's current
 * time in UTC.
 */
#include "platform/Clock.h"

namespace quillmoor {

Clock::~Clock() = default;

std::shared_ptr<const Clock> Clock::system() {
    static const std::shared_ptr<const Clock> instance = std::make_shared<SystemClock>();
    return instance;
}

QDateTime SystemClock::now() const { return QDateTime::currentDateTimeUtc(); }

}  // namespace quillmoor
