#pragma once
// What the poller tests share: the sample service, a recording notice sink behind the notice
// manager, a notification centre with a subscriber, captured log lines, a clock that stands still,
// and helpers that drive one poll and wait for its outcome.

#include "SampleServiceFixture.h"
#include "TestSupport.h"
#include "api/UploadNotificationManager.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/NoticeSink.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "polling/ChangePoller.h"

#include <QSignalSpy>
#include <QTest>

namespace quillmoor::test {

struct Posted {
    QString name;
    QVariantMap userInfo;
    qsizetype noticesBefore = 0;  // notices delivered when it was posted
};

class PollHarness {
public:
    SampleServiceFixture fx;
    MemorySettingsStore settings;
    RecordingNoticeSink sink;
    UploadNotificationManager notices{settings, sink};
    NotificationCenter center;
    std::shared_ptr<FixedClock> clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53), Qt::UTC));
    QList<Posted> posted;
    QStringList lines;

    PollHarness() {
        QObject::connect(&center, &NotificationCenter::posted, [this](const QString& name, const QVariantMap& info) {
            posted.append({name, info, sink.notices().size()});
        });
        log::setSink(&PollHarness::collect, &lines);
    }
    ~PollHarness() { log::setSink(nullptr, nullptr); }

    PollerServices services() { return PollerServices{fx.config(), &notices, &center, clock, nullptr}; }

    // The log lines carrying `tag`, e.g. "[Order Polling]".
    QStringList linesWith(const QString& tag) const {
        QStringList result;
        for (const QString& line : lines)
            if (line.contains(tag))
                result.append(line);
        return result;
    }
    QList<Notice> delivered() const { return sink.notices(); }
    // Notice titles, bodies and identifiers, for compact comparisons.
    QStringList titles() const {
        QStringList result;
        for (const Notice& n : sink.notices())
            result.append(n.title);
        return result;
    }
    QStringList bodies() const {
        QStringList result;
        for (const Notice& n : sink.notices())
            result.append(n.body);
        return result;
    }
    void reset() {
        posted.clear();
        lines.clear();
        sink.clear();
    }
    void data(const std::function<void(sample::Data&)>& f) { fx.service().withData(f); }

private:
    static void collect(const QString& text, void* context) { static_cast<QStringList*>(context)->append(text); }
};

// The value of type T a variant holds (the error types have no default value, so value<T>() is
// out of reach); nullopt when it holds another type.
template <typename T>
std::optional<T> held(const QVariant& variant) {
    if (variant.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return *static_cast<const T*>(variant.constData());
}

// Starts `poller` and waits for the outcome of its first poll.
inline bool startAndWait(ChangePoller& poller, int timeoutMs = 5000) {
    QSignalSpy finished(&poller, &ChangePoller::pollFinished);
    poller.start();
    return !finished.isEmpty() || finished.wait(timeoutMs);
}

// One timer tick, and the wait for that poll's outcome.
inline bool pollOnce(ChangePoller& poller, int timeoutMs = 5000) {
    QSignalSpy finished(&poller, &ChangePoller::pollFinished);
    poller.tick();
    return !finished.isEmpty() || finished.wait(timeoutMs);
}

}  // namespace quillmoor::test
