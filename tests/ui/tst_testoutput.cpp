// Test output stays in the build folder: a test class run by hand (`build/tests/ui_tests
// ui_tst_links`), from whatever folder and without the variables CTest sets, writes its pictures into
// the build folder's screenshots/ and leaves nothing in the folder it was started from (before, such a
// run wrote screenshots/ into the working directory, and pictures ended up committed at the root of
// the source tree).
#include "Screenshots.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace tst_testoutput {

class TestTestOutput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aClassRunByHandLeavesNoFileWhereItWasStarted() {
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QUILLMOOR_SCREENSHOTS"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("TZ"));
        const QString picture = QStringLiteral(QUILLMOOR_BINARY_DIR "/screenshots/link-not-opened-item.png");
        const QDateTime started = QDateTime::currentDateTime().addSecs(-1);

        QProcess run;
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(elsewhere.path());
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("ui_tst_links")});
        QVERIFY(run.waitForFinished(120000));
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, run.readAllStandardOutput().constData());

        const QStringList left = QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(", "))));
        QVERIFY(QFileInfo::exists(picture));
        QVERIFY(QFileInfo(picture).lastModified() >= started);
    }

    // Run by hand into a file (`ui_tests ui_tst_links >out.txt 2>&1`), the report and what the program
    // writes to standard error share the file without overwriting each other, and the report holds the
    // class's own lines: not the offscreen platform's warning at each window whose size hints change,
    // nor a warning of the held animation time's end after it.
    void aClassRunIntoAFileKeepsItsReportWhole() {
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QUILLMOOR_TEST_LOG"));
        // Qt warns on standard error, before the report starts, that this variable is missing.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        const QString output = elsewhere.filePath(QStringLiteral("out.txt"));

        QProcess run;
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.setStandardOutputFile(output);
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("ui_tst_links")});
        QVERIFY(run.waitForFinished(120000));
        QCOMPARE(run.exitCode(), 0);

        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY2(text.contains("XDG_RUNTIME_DIR not set"), text.left(400).constData());
        QVERIFY2(text.contains("********* Start testing of tst_links::TestLinks *********\n"
                               "Config: Using QtTest library "),
                 text.left(400).constData());
        QVERIFY2(text.endsWith("\n********* Finished testing of tst_links::TestLinks *********\n"),
                 text.right(400).constData());
        QVERIFY2(!text.contains("propagateSizeHints"), text.constData());
        // Every line of the report is one of QTest's, whole: no warning written into the middle of one.
        for (const QByteArray& line : text.split('\n'))
            if (line.startsWith("PASS") || line.startsWith("FAIL"))
                QVERIFY2(line.contains("tst_links::TestLinks::") && line.endsWith(')'), line.constData());
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestTestOutput)
}  // namespace tst_testoutput

#include "tst_testoutput.moc"
