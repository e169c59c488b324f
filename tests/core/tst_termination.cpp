// The program ended by SIGTERM or SIGINT: the log's lines still queued reach standard output before
// it exits, and it does not wait on them long (a line of megabytes that costs the log's rule most is
// written in a moment; more than a slow output takes in that time is dropped, and the log says how
// much). A helper program (termination_helper.cpp) meets the signals as quillmoor-admin does; it
// queues more lines than the pipe to this test holds, so that its log's writer is still writing, and
// most lines are still queued, when the signal comes.

#include "TestMain.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <optional>
#include <thread>
#include <vector>
#include <spawn.h>
#include <sys/wait.h>

#include <poll.h>
#include <unistd.h>

extern char** environ;

namespace tst_termination {

namespace {

struct Helper {
    pid_t pid = 0;
    int out = -1;
    int err = -1;
};

// Starts the helper with `arguments`, its standard output and error on pipes of its own.
Helper startHelper(QList<QByteArray> arguments) {
    Helper helper;
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0)
        return helper;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    for (const int fd : {out[0], out[1], err[0], err[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    arguments.prepend(QByteArray(QUILLMOOR_TERMINATION_HELPER));
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&helper.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    helper.out = out[0];
    helper.err = err[0];
    if (spawned != 0)
        helper.pid = 0;
    return helper;
}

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

// Waits until the helper says its lines are queued (a minute at most), then sends it `signal`: what
// it said.
QByteArray signalOnceQueued(const Helper& helper, int signal) {
    const QByteArray said = readUntil(helper.err, [](const QByteArray& text) { return text.contains("queued\n"); }, 60);
    if (said.contains("queued\n"))
        ::kill(helper.pid, signal);
    return said;
}

// A busy loop on every core (at this test's priority) for as long as it lives.
class BusyCores {
public:
    BusyCores() {
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
            m_threads.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyCores() {
        m_stop.store(true);
        for (std::thread& thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// Waits for the helper's end, `seconds` at most (then kills it): its status, or nothing.
std::optional<int> endOf(pid_t pid, int seconds) {
    int status = 0;
    for (int i = 0; i < seconds * 10; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        ::usleep(100 * 1000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return std::nullopt;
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
        const Helper helper = startHelper({QByteArray::number(kLines)});
        QVERIFY(helper.pid > 0);

        // Nothing is read from its standard output until the signal has gone.
        const QByteArray said = signalOnceQueued(helper, signal);
        QVERIFY2(said.contains("queued\n"), said.constData());
        const QByteArray printed = readUntil(helper.out, [](const QByteArray&) { return false; }, 60);
        int status = 0;
        QCOMPARE(::waitpid(helper.pid, &status, 0), helper.pid);
        ::close(helper.out);
        ::close(helper.err);

        const QList<QByteArray> lines = printed.split('\n');
        QCOMPARE(lines.size(), kLines + 1);  // the last one empty, after the last line feed
        for (int i = 0; i < kLines; ++i)
            QCOMPARE(lines[i], QStringLiteral("📦 [Helper] line %1 of %2, logged before the signal").arg(i).arg(kLines).toUtf8());
        QVERIFY2(WIFEXITED(status), "ended by the signal, not by its own exit");
        QCOMPARE(WEXITSTATUS(status), 128 + signal);
    }

    // More queued (30 MB of lines that each hold a password the program knows) than an output that
    // takes about 0.8 MB a second drains in the time the end may take: SIGTERM ends the program
    // within 10 s all the same. What was written are whole lines, in order, the password hidden in
    // each (one cut short may stand before the last line); the rest is dropped, and the log's last
    // line says how many lines and bytes. With twenty seconds of decodes queued on the worker as
    // well, the end still takes 10 s at most: what waits there is dropped unrun, and the log's share
    // counts from the signal, not from when the worker was done.
    // The last line may end in the password's first bytes: held back for the rest, it is dropped with
    // the lines before it and counted among them.
    void exitEndsInTimeWhateverIsQueued_data() {
        QTest::addColumn<QByteArray>("mode");
        QTest::newRow("lines queued for the log") << QByteArray();
        QTest::newRow("and decodes queued on the worker") << QByteArray("worker");
        QTest::newRow("the last line held back for a rest") << QByteArray("held");
    }

    void exitEndsInTimeWhateverIsQueued() {
        QFETCH(QByteArray, mode);
        constexpr int kLines = 30000;
        const QByteArray password = "Zq7!pwAPP#9x";
        const auto logged = [&](int i) -> QByteArray {  // termination_helper.cpp's secretLine and heldLine
            if (mode == "held" && i == kLines - 1)
                return QStringLiteral("📦 [Helper] line %1 of %2, sent with ").arg(i).arg(kLines).toUtf8() + password.left(6);
            return QStringLiteral("📦 [Helper] line %1 of %2, sent with %3 ").arg(i).arg(kLines).arg(QString::fromUtf8(password)).toUtf8() +
                   QByteArray(960, 'x');
        };
        QList<QByteArray> arguments{QByteArray::number(kLines), mode == "held" ? "held" : "secrets"};
        if (mode == "worker")
            arguments.append("worker");
        const Helper helper = startHelper(arguments);
        QVERIFY(helper.pid > 0);
        const QByteArray said = signalOnceQueued(helper, SIGTERM);
        QVERIFY2(said.contains("queued\n"), said.constData());
        QElapsedTimer sinceSignal;
        sinceSignal.start();
        QByteArray printed;
        char buffer[8192];
        while (sinceSignal.elapsed() < 90000) {
            pollfd p{helper.out, POLLIN, 0};
            if (::poll(&p, 1, 1000) < 0)
                break;
            const ssize_t n = ::read(helper.out, buffer, sizeof buffer);
            if (n <= 0)
                break;  // the end: the program has ended
            printed.append(buffer, n);
            ::usleep(10 * 1000);
        }
        const qint64 ended = sinceSignal.elapsed();
        ::kill(helper.pid, SIGKILL);  // (when it did not end)
        int status = 0;
        QCOMPARE(::waitpid(helper.pid, &status, 0), helper.pid);
        ::close(helper.out);
        ::close(helper.err);

        qInfo("ended %lld ms after SIGTERM, %lld bytes written", ended, qint64(printed.size()));
        QVERIFY2(ended < 10000, qPrintable(QStringLiteral("ended %1 ms after SIGTERM, %2 bytes written").arg(ended).arg(printed.size())));
        QVERIFY2(WIFEXITED(status), "ended by the signal, not by its own exit");
        QCOMPARE(WEXITSTATUS(status), 128 + SIGTERM);
        QVERIFY(!printed.contains(password));
        QVERIFY(printed.endsWith('\n'));
        const QList<QByteArray> lines = printed.chopped(1).split('\n');
        static const QRegularExpression lastLine(
            QStringLiteral("^⚠️ \\[Log\\] The program ended before its log was written: (\\d+) lines \\((\\d+) bytes\\) dropped$"));
        const QRegularExpressionMatch dropped = lastLine.match(QString::fromUtf8(lines.back()));
        QVERIFY2(dropped.hasMatch(), lines.back().constData());
        int whole = 0;
        while (whole < lines.size() - 1 && lines[whole] == logged(whole).replace(password, "<redacted>"))
            ++whole;
        QVERIFY2(whole > 0 && whole < kLines, qPrintable(QString::number(whole)));
        QVERIFY2(whole >= lines.size() - 2, lines[whole].left(200).constData());
        if (whole == lines.size() - 2)  // cut short
            QVERIFY(logged(whole).replace(password, "<redacted>").startsWith(lines[whole]));
        QCOMPARE(dropped.captured(1).toLongLong(), qint64(kLines - whole));
        qint64 droppedBytes = 0;
        for (int i = whole; i < kLines; ++i)
            droppedBytes += logged(i).size();
        QCOMPARE(dropped.captured(2).toLongLong(), droppedBytes);
        qInfo("%d lines written, %s", whole, qPrintable(dropped.captured(0)));
    }

    // A task that never returns, on a worker behind the window or on one for work the user waits
    // for, with work queued behind it, and a busy loop on every core: SIGTERM ends the program within
    // 10 s all the same, its lines written. The task is left to the process's end.
    void exitEndsInTimeWhateverATaskDoes_data() {
        QTest::addColumn<QByteArray>("lane");
        QTest::addColumn<QByteArray>("urgency");
        QTest::newRow("lists, behind the window") << QByteArray("lists") << QByteArray("behind");
        QTest::newRow("pictures, behind the window") << QByteArray("pictures") << QByteArray("behind");
        QTest::newRow("lists, waited for") << QByteArray("lists") << QByteArray("waited");
    }
    void exitEndsInTimeWhateverATaskDoes() {
        QFETCH(QByteArray, lane);
        QFETCH(QByteArray, urgency);
        constexpr int kLines = 200;
        const BusyCores busy;
        const Helper helper = startHelper({QByteArray::number(kLines), "stuck", lane, urgency});
        QVERIFY(helper.pid > 0);
        const QByteArray said = signalOnceQueued(helper, SIGTERM);
        QVERIFY2(said.contains("queued\n"), said.constData());
        QElapsedTimer sinceSignal;
        sinceSignal.start();
        // Until its output ends, with the program (or long after it should have).
        const QByteArray printed = readUntil(helper.out, [](const QByteArray&) { return false; }, 20);
        const std::optional<int> status = endOf(helper.pid, 10);
        const qint64 ended = sinceSignal.elapsed();
        ::close(helper.out);
        ::close(helper.err);
        qInfo("ended %lld ms after SIGTERM", ended);
        QVERIFY2(status, "still running 30 s after SIGTERM");
        QVERIFY2(ended < 10000, qPrintable(QStringLiteral("ended %1 ms after SIGTERM").arg(ended)));
        QVERIFY2(WIFEXITED(*status), "ended by the signal, not by its own exit");
        QCOMPARE(WEXITSTATUS(*status), 128 + SIGTERM);
        const QList<QByteArray> lines = printed.split('\n');
        QCOMPARE(lines.size(), kLines + 1);
        for (int i = 0; i < kLines; ++i)
            QCOMPARE(lines[i], QStringLiteral("📦 [Helper] line %1 of %2, logged before the signal").arg(i).arg(kLines).toUtf8());
    }

    // A line of 4.4 MB of backslashes with a known password in it, queued when SIGTERM comes: the
    // program writes it, the password hidden, and ends, well within the minute this test waits (its
    // rule once took minutes over such a line).
    void exitDoesNotWaitOnACostlyLine() {
        constexpr int kBackslashes = 4400000;
        const Helper helper = startHelper({QByteArray::number(kBackslashes), "backslashes"});
        QVERIFY(helper.pid > 0);
        const QByteArray said = signalOnceQueued(helper, SIGTERM);
        QVERIFY2(said.contains("queued\n"), said.constData());
        const QByteArray printed = readUntil(helper.out, [](const QByteArray& text) { return text.endsWith('\n'); }, 60);
        QVERIFY2(printed.endsWith('\n'), qPrintable(QStringLiteral("%1 bytes written in a minute").arg(printed.size())));
        int status = 0;
        pid_t ended = 0;
        for (int i = 0; i < 600 && ended == 0; ++i) {  // a minute at most
            ended = ::waitpid(helper.pid, &status, WNOHANG);
            if (ended == 0)
                ::usleep(100 * 1000);
        }
        if (ended == 0)
            ::kill(helper.pid, SIGKILL);
        ::close(helper.out);
        ::close(helper.err);
        QCOMPARE(ended, helper.pid);
        // (Each run holds an even number of backslashes: escaped backslashes, no escape of the
        // password's first letter. They stay.)
        const QByteArray run(kBackslashes / 2, '\\');
        const QByteArray expected = "📦 [Helper] " + run + "<redacted>" + run + "\n";
        QCOMPARE(printed.size(), expected.size());
        QVERIFY(printed == expected);
        QVERIFY2(WIFEXITED(status), "ended by the signal, not by its own exit");
        QCOMPARE(WEXITSTATUS(status), 128 + SIGTERM);
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestTermination)
}  // namespace tst_termination

#include "tst_termination.moc"
