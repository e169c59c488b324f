// WriteLedger: which records a read's reply takes from the program, and which replies are older news
// than one applied already, for each order in which a read and a write may start and end.
#include "TestMain.h"
#include "viewmodels/WriteLedger.h"

#include <QTest>

namespace tst_writeledger {

using namespace quillmoor;

// One step of a run: a read or a write starting or ending, named by a letter.
using Steps = QStringList;

class TestWriteLedger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Steps: "R<n>" read n sent, "W<n>[-]" write n of record "k<n>" sent (removing with "-"),
    // "A<n>" write n answered, "F<n>" write n failed, "P<n>" read n applied (with what the ledger said
    // of it checked first), "E<n>" read n ended without being applied.
    void repliesKeepWhatWasWrittenSinceTheyLeft_data() {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<int>("checked");  // the read whose reply is checked (at its "P" step)
        QTest::addColumn<bool>("outdated");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QStringList>("removed");
        QTest::newRow("nothing written") << Steps{"R1", "P1"} << 1 << false << QStringList() << QStringList();
        QTest::newRow("written after the read left")
            << Steps{"R1", "W1", "A1", "P1"} << 1 << false << QStringList{"k1"} << QStringList();
        QTest::newRow("written before the read left")
            << Steps{"W1", "A1", "R1", "P1"} << 1 << false << QStringList() << QStringList();
        QTest::newRow("still in flight") << Steps{"R1", "W1", "P1"} << 1 << false << QStringList{"k1"} << QStringList();
        QTest::newRow("in flight when the read left")
            << Steps{"W1", "R1", "A1", "P1"} << 1 << false << QStringList{"k1"} << QStringList();
        QTest::newRow("failed") << Steps{"R1", "W1", "F1", "P1"} << 1 << false << QStringList() << QStringList();
        QTest::newRow("removed") << Steps{"R1", "W1-", "A1", "P1"} << 1 << false << QStringList() << QStringList{"k1"};
        QTest::newRow("removal in flight")
            << Steps{"R1", "W1-", "P1"} << 1 << false << QStringList{"k1"} << QStringList();
        // Two reads with nothing written between them: the last to arrive decides.
        QTest::newRow("reads alone") << Steps{"R1", "R2", "P2", "P1"} << 1 << false << QStringList() << QStringList();
        // A newer read that knew of the write was applied: the older reply is dropped.
        QTest::newRow("older than an applied read that knew of the write")
            << Steps{"R1", "W1", "A1", "R2", "P2", "P1"} << 1 << true << QStringList{"k1"} << QStringList();
        // Both reads left before the write's answer: neither knows of it, both keep it.
        QTest::newRow("both older than the write")
            << Steps{"R1", "R2", "P2", "W1", "A1", "P1"} << 1 << false << QStringList{"k1"} << QStringList();
        // A read that ended unapplied (failed, cancelled) is no newer news.
        QTest::newRow("newer read failed")
            << Steps{"R1", "W1", "A1", "R2", "E2", "P1"} << 1 << false << QStringList{"k1"} << QStringList();
        QTest::newRow("two records, one failed")
            << Steps{"R1", "W1", "W2", "A2", "F1", "P1"} << 1 << false << QStringList{"k2"} << QStringList();
    }

    void repliesKeepWhatWasWrittenSinceTheyLeft() {
        QFETCH(Steps, steps);
        QFETCH(int, checked);
        QFETCH(bool, outdated);
        QFETCH(QStringList, written);
        QFETCH(QStringList, removed);
        const quint64 answeredBefore = WriteLedger::answeredEverywhere();
        int answers = 0;
        {
            WriteLedger ledger;
            QHash<int, WriteLedger::Moment> reads, writes;
            bool seen = false;
            for (const QString& step : std::as_const(steps)) {
                const int n = step.mid(1, 1).toInt();
                switch (step.at(0).toLatin1()) {
                case 'R': reads.insert(n, ledger.readSent()); break;
                case 'W':
                    writes.insert(n, ledger.writeSent(QStringLiteral("k%1").arg(n), step.endsWith(u'-')));
                    break;
                case 'A':
                    ledger.writeAnswered(writes.value(n));
                    ++answers;
                    break;
                case 'F': ledger.writeFailed(writes.value(n)); break;
                case 'E': ledger.readEnded(reads.value(n)); break;
                case 'P': {
                    const WriteLedger::Moment read = reads.value(n);
                    if (n == checked) {
                        seen = true;
                        QCOMPARE(ledger.outdated(read), outdated);
                        QStringList keptKeys = ledger.written(read).values();
                        keptKeys.sort();
                        QCOMPARE(keptKeys, written);
                        QStringList gone = ledger.removed(read).values();
                        gone.sort();
                        QCOMPARE(gone, removed);
                    }
                    if (!ledger.outdated(read))
                        ledger.readApplied(read);
                    ledger.readEnded(read);
                    break;
                }
                default: QFAIL(qPrintable(step));
                }
            }
            QVERIFY(seen);
            // With no read in flight, only writes still waiting for their answer are remembered.
            bool waiting = false;
            for (auto it = writes.cbegin(); it != writes.cend(); ++it)
                waiting = waiting || (!steps.contains(QStringLiteral("A%1").arg(it.key())) &&
                                      !steps.contains(QStringLiteral("F%1").arg(it.key())));
            QCOMPARE(ledger.isEmpty(), !waiting);
        }
        // Writes still in flight end unseen with their ledger.
        QCOMPARE(WriteLedger::answeredEverywhere(), answeredBefore + quint64(answers));
        QCOMPARE(WriteLedger::inFlightEverywhere(), 0);
    }
};

QUILLMOOR_GUILESS_TEST_MAIN(TestWriteLedger)
}  // namespace tst_writeledger

#include "tst_writeledger.moc"
