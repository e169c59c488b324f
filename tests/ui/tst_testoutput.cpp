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
};

QUILLMOOR_GUILESS_TEST_MAIN(TestTestOutput)
}  // namespace tst_testoutput

#include "tst_testoutput.moc"
