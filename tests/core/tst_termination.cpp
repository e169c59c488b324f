// The program ended by SIGTERM or SIGINT: the log's lines still queued reach standard output before
// it exits. A helper program (termination_helper.cpp) meets the signals as quillmoor-admin does; it
// queues more lines than the pipe to this test holds, so that its log's writer is still writing, and
// most lines are still queued, when the signal comes.

#include "TestMain.h"

#include <QByteArray>
#include <QList>
#include <QTest>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

#include <poll.h>
#include <unistd.h>

extern char** environ;

namespace tst_termination {

namespace {

// Reads `fd` until `enough` says so or the end comes, waiting at most `seconds` in all.
template <typename Enough>
QByteArray readUntil(int fd, Enough enough, int seconds) {
    QByteArray text;
    QDeadlineTimer deadline(seconds * 1000);
    char buffer[65536];
    while (!enough(text)) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
        if (ready <= 0)
            break;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, n);
    }
    return text;
}

}  // namespace

class TestTermination : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void queuedLinesAreWrittenBeforeExit_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void queuedLinesAreWrittenBeforeExit() {
        QFETCH(int, signal);
        constexpr int kLines = 20000;  // about 1.3 MB: twenty times what the pipe holds
        int out[2];
        int err[2];
        QVERIFY(::pipe(out) == 0 && ::pipe(err) == 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        for (const int fd : {out[0], out[1], err[0], err[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        QByteArray program(QUILLMOOR_TERMINATION_HELPER);
        QByteArray count = QByteArray::number(kLines);
        char* arguments[] = {program.data(), count.data(), nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        QCOMPARE(spawned, 0);

        // Nothing is read from its standard output until the signal has gone.
        const QByteArray said = readUntil(err[0], [](const QByteArray& text) { return text.contains("queued\n"); }, 60);
        QVERIFY2(said.contains("queued\n"), said.constData());
        QCOMPARE(::kill(pid, signal), 0);
        const QByteArray printed = readUntil(out[0], [](const QByteArray&) { return false; }, 60);
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        ::close(out[0]);
        ::close(err[0]);

        const QList<QByteArray> lines = printed.split('\n');
        QCOMPARE(lines.size(), kLines + 1);  // the last one empty, after the last line feed
        for (int i = 0; i < kLines; ++i)
            QCOMPARE(lines[i], QStringLiteral("📦 [Helper] line %1 of %2, logged before the signal").arg(i).arg(kLines).toUtf8());
        QVERIFY2(WIFEXITED(status), "ended by the signal, not by its own exit");
        QCOMPARE(WEXITSTATUS(status), 128 + signal);
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestTermination)
}  // namespace tst_termination

#include "tst_termination.moc"
