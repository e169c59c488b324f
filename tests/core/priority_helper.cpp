// A small program for tst_workerpriority: it runs as the users do, unprivileged (as nobody when
// started as root) with RLIMIT_NICE 0, as many steps lower than it was started as its first argument
// gives (as `nice -n N` starts a program), and says on standard output at which nice value the
// workers run what it gives them, one line each:
//
//   raise-back <refused|allowed>   whether a thread lowered by one step could go back (the check of
//                                  the fixture itself: refused for such a user)
//   program N                      the main thread
//   lists-behind N, pictures-behind N
//                                  work nobody waits for, posted first (its threads lowered)
//   lists-waited N, pictures-waited N
//                                  work the user waits for, posted from the main thread after that,
//                                  or, given "from-behind" as its second argument, from the worker
//                                  behind the window before any such work ran
//
// It ends once every line is written.
#include "platform/BackgroundWorker.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <grp.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using quillmoor::background::Lane;
using quillmoor::background::Urgency;

constexpr int kReports = 4;  // the lines of the workers

pid_t threadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

int niceHere() { return getpriority(PRIO_PROCESS, static_cast<id_t>(threadId())); }

void say(const char* what, int nice) {
    std::printf("%s %d\n", what, nice);
    std::fflush(stdout);
}

// Said on the main thread; the program ends after the last line.
void report(const char* what, int nice) {
    static int reported = 0;
    say(what, nice);
    if (++reported == kReports)
        QCoreApplication::quit();
}

// The nice value of the worker thread that runs it, reported from the main thread.
void reportFromWorker(const char* what) {
    const int nice = niceHere();
    quillmoor::background::deliver([what, nice] { report(what, nice); });
}

bool becomeAnUnprivilegedUser(int lower) {
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_NICE, &none) != 0 || setpriority(PRIO_PROCESS, 0, niceHere() + lower) != 0)
        return false;
    if (geteuid() != 0)
        return true;
    const gid_t nobodyGroup = 65534;
    const uid_t nobody = 65534;
    return setgroups(0, nullptr) == 0 && setgid(nobodyGroup) == 0 && setuid(nobody) == 0;
}

// Whether a thread that lowers itself by one step can raise itself back.
bool canRaiseBack() {
    bool allowed = false;
    std::thread probe([&allowed] {
        const int nice = niceHere();
        const id_t self = static_cast<id_t>(threadId());
        allowed = setpriority(PRIO_PROCESS, self, nice + 1) == 0 && setpriority(PRIO_PROCESS, self, nice) == 0;
    });
    probe.join();
    return allowed;
}

}  // namespace

int main(int argc, char** argv) {
    const int lower = argc > 1 ? std::atoi(argv[1]) : 0;
    const bool fromBehind = argc > 2 && std::strcmp(argv[2], "from-behind") == 0;
    if (!becomeAnUnprivilegedUser(lower)) {
        std::fprintf(stderr, "could not become an unprivileged user: %s\n", std::strerror(errno));
        return 2;
    }
    std::printf("raise-back %s\n", canRaiseBack() ? "allowed" : "refused");
    QCoreApplication app(argc, argv);
    say("program", niceHere());
    // What nobody waits for comes first, so that its threads are lowered before the rest.
    quillmoor::background::post(Lane::pictures, [] { reportFromWorker("pictures-behind"); });
    quillmoor::background::post(Lane::lists, [fromBehind] {
        reportFromWorker("lists-behind");
        const auto waited = [] {
            quillmoor::background::post(Lane::lists, Urgency::userWaits, [] { reportFromWorker("lists-waited"); });
            quillmoor::background::post(Lane::pictures, Urgency::userWaits,
                                        [] { reportFromWorker("pictures-waited"); });
        };
        if (fromBehind)
            waited();
        else
            quillmoor::background::deliver(waited);
    });
    return app.exec();
}
