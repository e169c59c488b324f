#pragma once
// What the memory benchmarks share: the process's own memory figures, waiting on the event loop, and
// the sample service started as a process of its own (so that only the program's side is counted).
//
//   statusMegabytes("VmRSS")   a figure of /proc/self/status in MB ("VmRSS", "VmHWM"; the tests' own)
//   waitUntil(done, ms)        runs the event loop until `done()` holds; false when time ran out
//   startSampleService(process, arguments)
//                              starts build/tools/sample-service/quillmoor-sample-service (or
//                              QUILLMOOR_SAMPLE_SERVICE) on a free port with the default proxy key and
//                              `arguments`; its site root, or an empty text (said on standard error)

#include "TestSupport.h"
#include "api/ServiceConfig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>

#include <cstdio>
#include <functional>

namespace quillmoor::bench {

using test::statusMegabytes;

inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

inline QString startSampleService(QProcess& service, const QStringList& arguments) {
    QString program = qEnvironmentVariable("QUILLMOOR_SAMPLE_SERVICE");
    if (program.isEmpty())
        program = QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/sample-service/quillmoor-sample-service");
    service.start(program, QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--proxy-key"),
                                       ServiceConfig::defaultProxyKey()} +
                               arguments);
    if (!service.waitForStarted()) {
        std::fprintf(stderr, "Could not start %s\n", qPrintable(program));
        return {};
    }
    QString siteRoot;
    static const QRegularExpression listening(QStringLiteral("Listening on (http://127\\.0\\.0\\.1:\\d+)"));
    while (siteRoot.isEmpty() && service.waitForReadyRead(30000))
        if (const auto match = listening.match(QString::fromUtf8(service.readAllStandardOutput())); match.hasMatch())
            siteRoot = match.captured(1);
    if (siteRoot.isEmpty())
        std::fprintf(stderr, "The sample service did not start\n");
    return siteRoot;
}

}  // namespace quillmoor::bench
