// A small program for tst_termination: it meets SIGTERM and SIGINT as quillmoor-admin does
// (platform::quitOnTerminationSignals), logs the number of lines its argument gives, says "queued"
// on standard error once they are all queued (log::line only queues a line), and runs its event loop
// until a signal ends it.
#include "platform/Log.h"
#include "platform/TerminationSignals.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    quillmoor::platform::quitOnTerminationSignals();
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    for (int i = 0; i < count; ++i)
        quillmoor::log::line(QStringLiteral("📦 [Helper] line %1 of %2, logged before the signal").arg(i).arg(count));
    std::fputs("queued\n", stderr);
    std::fflush(stderr);
    return app.exec();
}
