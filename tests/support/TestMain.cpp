#include "TestMain.h"

#include <QByteArray>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef QUILLMOOR_BINARY_DIR
#error "QUILLMOOR_BINARY_DIR (the build folder) is given by tests/CMakeLists.txt"
#endif

namespace quillmoor::test {

namespace {

// Filled while the program's objects are initialised, before main().
std::vector<RegisteredTest>& registry() {
    static std::vector<RegisteredTest> tests;
    return tests;
}

// The file's name without its folder and extension: "tests/ui/tst_x.cpp" → "tst_x".
QByteArray baseName(const char* path) {
    QByteArray name(path);
    name = name.mid(name.lastIndexOf('/') + 1);
    if (const qsizetype dot = name.lastIndexOf('.'); dot > 0)
        name.truncate(dot);
    return name;
}

// Either the file's name or the lone program's name, "<area>_<file>".
bool names(QByteArrayView given, const QByteArray& name) {
    return given == name || (given.endsWith(name) && given.size() > name.size() &&
                             given[given.size() - name.size() - 1] == '_');
}

}  // namespace

bool registerTestClass(const char* sourceFile, TestApplication application, TestRun run) {
    registry().push_back(RegisteredTest{baseName(sourceFile), application, run});
    return true;
}

const RegisteredTest* findRegisteredTest(int argc, char** argv, std::vector<char*>& arguments) {
    const RegisteredTest* found = nullptr;
    if (argc >= 2)
        for (const RegisteredTest& test : registry())
            if (names(argv[1], test.name))
                found = &test;
    if (!found) {
        std::fprintf(stderr, "Usage: %s <test> [QTest arguments]\nTests:", argc > 0 ? argv[0] : "tests");
        for (const RegisteredTest& test : registry())
            std::fprintf(stderr, " %s", test.name.constData());
        std::fprintf(stderr, "\n");
        return nullptr;
    }
    // argv[0] becomes the path the class's own program had: the same folder, the name given.
    static QByteArray program;
    program = QByteArray(argv[0]);
    program = program.left(program.lastIndexOf('/') + 1) + argv[1];
    arguments.clear();
    arguments.push_back(program.data());
    for (int i = 2; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    return found;
}

namespace {
int reportFd = -1;  // where standard output went before the log was set aside

// QTest opens its report by name, which for a file makes a second opening of it with an offset of its
// own, from the start: what the program writes to standard error into the same file (Qt's warnings
// outside the test run, a sanitizer's report) and the report then overwrite each other. So where the
// former standard output is a file, QTest writes into a pipe, and a thread copies the pipe to that
// output through the caller's own opening, whose offset standard error shares.
struct ReportPipe {
    int writeEnd = -1;
    std::thread copier;
    std::atomic<bool> finishing{false};
};
ReportPipe* reportPipe = nullptr;

bool writeAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

void copyReport(int readEnd, int target, const std::atomic<bool>& finishing) {
    char buffer[16384];
    for (;;) {
        pollfd ready{readEnd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, 100);
        if (polled < 0 && errno != EINTR)
            break;
        if (polled > 0) {
            const ssize_t got = ::read(readEnd, buffer, sizeof buffer);
            if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
                break;  // every writer closed it: the report is whole
            if (got > 0 && !writeAll(target, buffer, got))
                break;
            continue;
        }
        // A child process that inherited QTest's opening may keep the pipe open past the run: once the
        // run is over, what is waiting is the rest of the report.
        if (finishing.load())
            break;
    }
    ::close(readEnd);
}

// The name QTest opens its report by: the former standard output itself, or a pipe copied to it.
QByteArray reportTarget() {
    struct stat status {};
    if (fstat(reportFd, &status) != 0 || !S_ISREG(status.st_mode))
        return "/proc/self/fd/" + QByteArray::number(reportFd);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return "/proc/self/fd/" + QByteArray::number(reportFd);
    reportPipe = new ReportPipe;
    reportPipe->writeEnd = ends[1];
    reportPipe->copier = std::thread(copyReport, ends[0], reportFd, std::cref(reportPipe->finishing));
    return "/proc/self/fd/" + QByteArray::number(ends[1]);
}

void finishReport() {
    if (!reportPipe)
        return;
    ::close(reportPipe->writeEnd);
    reportPipe->finishing.store(true);
    reportPipe->copier.join();
    delete reportPipe;
    reportPipe = nullptr;
}
}  // namespace

QByteArray setLogAside(const char* testName, std::vector<char*>& arguments) {
    if (qEnvironmentVariable("QUILLMOOR_TEST_LOG") == u"1")
        return {};
    const QByteArray folder = QUILLMOOR_BINARY_DIR "/test-logs";
    const QByteArray path = folder + '/' + baseName(testName) + ".log";
    mkdir(folder.constData(), 0755);
    const int file = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return {};
    std::fflush(stdout);
    reportFd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (reportFd < 0 || dup2(file, STDOUT_FILENO) < 0) {
        close(file);
        return {};
    }
    close(file);
    // QTest opens the report by name: the duplicate of the former standard output, by its descriptor.
    static std::deque<QByteArray> kept;
    const QByteArray report = reportTarget();
    arguments.pop_back();  // the closing null
    bool told = false;
    for (size_t i = 1; i + 1 < arguments.size(); ++i) {
        if (qstrcmp(arguments[i], "-o") != 0)
            continue;
        told = true;
        const QByteArray target(arguments[++i]);
        if (target == "-" || target.startsWith("-,"))
            arguments[i] = kept.emplace_back(report + target.mid(1)).data();
    }
    if (!told) {
        arguments.push_back(kept.emplace_back("-o").data());
        arguments.push_back(kept.emplace_back(report).data());
    }
    arguments.push_back(nullptr);
    return path;
}

namespace {
QtMessageHandler reportHandler = nullptr;  // QTest's, which writes a message into the report

bool isPlatformNoise(QtMsgType type, const QString& message) {
    return type == QtWarningMsg && message == QLatin1String("This plugin does not support propagateSizeHints()");
}

void leaveOutNoise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!isPlatformNoise(type, message) && reportHandler)
        reportHandler(type, context, message);
}
}  // namespace

int runTestClass(QObject* testObject, int argc, char** argv) {
    QTest::qInit(testObject, argc, argv);  // installs QTest's handler
    reportHandler = qInstallMessageHandler(&leaveOutNoise);
    const int result = QTest::qRun();
    qInstallMessageHandler(reportHandler);
    QTest::qCleanup();
    return result;
}

void pointToLogAside(const QByteArray& path, int result) {
    finishReport();
    if (path.isEmpty() || result == 0 || reportFd < 0)
        return;
    dprintf(reportFd, "The program's log of this run: %s (QUILLMOOR_TEST_LOG=1 writes it here instead)\n",
            path.constData());
}

}  // namespace quillmoor::test
