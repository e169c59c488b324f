// A small program for tst_termination: it meets SIGTERM and SIGINT as quillmoor-admin does
// (platform::quitOnTerminationSignals), logs the number of lines its argument gives, says "queued"
// on standard error once they are all queued (log::line only queues a line), and runs its event loop
// until a signal ends it. Given "backslashes" after the count, it knows a password and queues one
// line of that many backslashes with the password in it (what costs the log's rule most). Given
// "secrets", it knows the password and queues that many lines of about a kilobyte that hold it
// (secretLine, the text the test expects of each); given "worker" after that, it also gives its
// worker twenty decodes of a second each to run before the lines are queued (kWorkerSeconds).
// Given "held", it knows the password and queues that many lines, the last one ending in the
// password's first bytes (the log holds it back for the rest). Given "stuck" and a lane ("lists" or
// "pictures") and an urgency ("behind" or "waited"), it first gives that worker a task that never
// returns, and work behind it, then queues the lines.
#include "platform/BackgroundWorker.h"
#include "platform/KnownSecrets.h"
#include "platform/Log.h"
#include "platform/TerminationSignals.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// The helper ends with threads still running, on purpose: a task that never returns, a log writer
// stopped at its bound. The leak checker's pass at the exit, made while they run, now and then ended
// the process with status 1 and no report, which the tests read as a wrong exit. Leaks are checked in
// the tests whose program ends cleanly; here only the end's timing and output are.
extern "C" int __lsan_is_turned_off() { return 1; }
#endif

namespace {

const QString kPassword = QStringLiteral("Zq7!pwAPP#9x");
constexpr int kWorkerSeconds = 20;

QString secretLine(int i, int count) {
    return QStringLiteral("📦 [Helper] line %1 of %2, sent with %3 ").arg(i).arg(count).arg(kPassword) + QString(960, u'x');
}

// The last line of "held": it ends as the password begins.
QString heldLine(int count) {
    return QStringLiteral("📦 [Helper] line %1 of %2, sent with ").arg(count - 1).arg(count) + kPassword.left(6);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    quillmoor::platform::quitOnTerminationSignals();
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const QByteArrayView mode = argc > 2 ? QByteArrayView(argv[2]) : QByteArrayView();
    if (mode == "backslashes") {
        quillmoor::platform::rememberSecret(kPassword);
        const QByteArray run(count / 2, '\\');
        quillmoor::log::utf8Line("📦 [Helper] ", run + kPassword.toUtf8() + run);
    } else if (mode == "secrets") {
        if (argc > 3 && QByteArrayView(argv[3]) == "worker") {
            for (int i = 0; i < kWorkerSeconds; ++i)
                quillmoor::background::run(&app, [] {
                    std::this_thread::sleep_for(std::chrono::seconds(1));
                    return 0;
                }, [](int) {});
        }
        quillmoor::platform::rememberSecret(kPassword);
        for (int i = 0; i < count; ++i)
            quillmoor::log::line(secretLine(i, count));
    } else if (mode == "held") {
        quillmoor::platform::rememberSecret(kPassword);
        for (int i = 0; i + 1 < count; ++i)
            quillmoor::log::line(secretLine(i, count));
        quillmoor::log::line(heldLine(count));
    } else if (mode == "stuck") {
        using quillmoor::background::Lane;
        using quillmoor::background::Urgency;
        const Lane lane = argc > 3 && QByteArrayView(argv[3]) == "pictures" ? Lane::pictures : Lane::lists;
        const Urgency urgency = argc > 4 && QByteArrayView(argv[4]) == "waited" ? Urgency::userWaits : Urgency::behind;
        quillmoor::background::post(lane, urgency, [] {
            for (;;)
                std::this_thread::sleep_for(std::chrono::hours(1));
        });
        for (int i = 0; i < 3; ++i) {
            quillmoor::background::post(lane, urgency, [] {});
            quillmoor::background::run(lane, urgency, &app, [] { return 0; }, [](int) {});
        }
        for (int i = 0; i < count; ++i)
            quillmoor::log::line(QStringLiteral("📦 [Helper] line %1 of %2, logged before the signal").arg(i).arg(count));
    } else {
        for (int i = 0; i < count; ++i)
            quillmoor::log::line(QStringLiteral("📦 [Helper] line %1 of %2, logged before the signal").arg(i).arg(count));
    }
    std::fputs("queued\n", stderr);
    std::fflush(stderr);
    return app.exec();
}
