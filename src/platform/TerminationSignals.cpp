#include "platform/TerminationSignals.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>

#include <fcntl.h>
#include <unistd.h>

namespace quillmoor::platform {

namespace {

// The pipe between the handler (which writes) and the main thread (which reads).
int g_pipe[2] = {-1, -1};

void onSignal(int number) {
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // Nothing to do when it fails: the pipe is full of signals already.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

// When the program's end was noted (steady clock, nanoseconds since its epoch); 0 while it runs.
std::atomic<std::int64_t> g_endingSince{0};

}  // namespace

void noteProgramEnding() {
    const std::int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::int64_t none = 0;
    if (g_endingSince.compare_exchange_strong(none, std::max<std::int64_t>(now, 1)))
        log::programEnds();  // the end waits for the log's lines from now on
}

std::optional<std::chrono::steady_clock::time_point> programEndingSince() {
    const std::int64_t since = g_endingSince.load();
    if (since == 0)
        return std::nullopt;
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(since));
}

void quitOnTerminationSignals() {
    if (g_pipe[0] >= 0 || !QCoreApplication::instance())
        return;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &noteProgramEnding);
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        unsigned char number = 0;
        if (::read(g_pipe[0], &number, 1) != 1)
            return;
        notifier->setEnabled(false);
        noteProgramEnding();
        QCoreApplication::exit(128 + number);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Once caught, the next signal of the kind takes its default action.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int number : {SIGTERM, SIGINT})
        ::sigaction(number, &action, nullptr);
}

}  // namespace quillmoor::platform
