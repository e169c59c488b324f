// However long a served text is, what the screens lay out of it is bounded: a user named with 300,000
// direction controls, letters or combining marks (the sample service's odd names) shows in a users
// list row, its section's letter and the user sheet with no more than a line's or a block's worth of
// characters laid out (wire::kShownLine, wire::kShownBlock), read from what those paint
// (test::ShownText); the records keep the names whole. Laying such a text out whole stalled the
// window for seconds.
#include "AnimationTime.h"
#include "MainWindow.h"
#include "SampleServiceFixture.h"
#include "SampleUsers.h"
#include "Screenshots.h"
#include "ShownText.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/SessionManager.h"
#include "platform/SettingsStore.h"
#include "records/WireText.h"
#include "shell/UserListRootView.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "ui/RemoteImage.h"
#include "ui/WrappedText.h"
#include "users/UserDetailView.h"
#include "users/UserRowPainter.h"
#include "viewmodels/UserDetailViewModel.h"
#include "viewmodels/UserListLogic.h"
#include "viewmodels/UserListViewModel.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTest>

namespace tst_servedlength {

using namespace quillmoor;

namespace {

constexpr qsizetype kLength = 300000;

// The characters of every run of text a paint hands to the paint engine: what was laid out.
qsizetype longestRun(const test::ShownText& shown) {
    qsizetype longest = 0;
    for (const test::ShownRun& run : shown.runs())
        longest = std::max(longest, run.text.size());
    return longest;
}

QString repeatedCycle(char16_t first, int count, qsizetype length) {
    QString text(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i)
        text[i] = QChar(char16_t(first + i % count));
    return text;
}

User userNamed(const QString& name) {
    User user;
    user.id = 7;
    user.name = name;
    user.type = UserType::artist;
    user.isActive = true;
    user.skills = QStringList{name, QStringLiteral("Oil")};
    user.bio = name;
    return user;
}

}  // namespace

class TestServedLength : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    void layOutBounded_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("direction controls") << repeatedCycle(0x202A, 5, kLength);
        QTest::newRow("isolates and their closers") << repeatedCycle(0x2066, 4, kLength);
        QTest::newRow("letters") << QString(kLength, u'm');
        QTest::newRow("combining marks") << repeatedCycle(0x0300, 0x70, kLength);
        QTest::newRow("a letter and combining marks") << QString(QStringLiteral("A") + QString(kLength, QChar(0x0301)));
        QTest::newRow("a name and direction controls") << QString(u"Aaron" + repeatedCycle(0x202A, 5, kLength));
        QTest::newRow("joiners between letters") << QStringLiteral("m\u200D").repeated(kLength / 2);
    }

    void layOutBounded() {
        QFETCH(QString, name);
        const User user = userNamed(name);

        // A users list row, wide and compact: one line's worth at most.
        for (const bool compact : {false, true}) {
            users::UserRowState state;
            state.compact = compact;
            const test::ShownText row = test::ShownText::ofPaint(
                [&](QPainter& p) { users::paintUserRow(p, QRectF(0, 0, 360, 76), user, state, QPixmap()); });
            QVERIFY(!row.runs().isEmpty());
            QVERIFY2(longestRun(row) <= wire::kShownLine + 2, qPrintable(QString::number(longestRun(row))));
        }

        // Its section's letter: one grapheme, in the list's header and the scrubber.
        UserListLogic logic;
        logic.setUsers({user});
        const QStringList letters = logic.sectionLetters();
        QCOMPARE(letters.size(), 1);
        QVERIFY2(letters.first().size() <= wire::kShownStack + 2, qPrintable(QString::number(letters.first().size())));
        const test::ShownText header = test::ShownText::ofPaint(
            [&](QPainter& p) { users::paintSectionHeader(p, QRectF(0, 0, 360, 28), letters.first(), 1); });
        QVERIFY(longestRun(header) <= wire::kShownStack + 2);

        // The user sheet: the name on one line, the skills and the bio as blocks; the view model's
        // record keeps the name whole.
        test::SampleServiceFixture fx;
        ui::RemoteImageLoader images;
        auto* vm = new UserDetailViewModel(user, fx.config());
        UserDetailView sheet(vm, [] {}, &images);
        sheet.resize(640, 900);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        test::step(1000);
        const test::ShownText shown = test::ShownText::ofWidget(&sheet);
        QVERIFY2(longestRun(shown) <= wire::kShownBlock + 2, qPrintable(QString::number(longestRun(shown))));
        for (const ui::WrappedText* text : sheet.findChildren<ui::WrappedText*>())
            for (const QString& line : text->lines())
                QVERIFY(line.size() <= wire::kShownBlock + 1);
        QCOMPARE(vm->user().name, name);
    }

    // The users list from the service with the odd names: it loads, keeps every name whole, and its
    // section letters are letters, not names.
    void oddNamesInTheList() {
        test::SampleServiceFixture fx;
        QJsonArray served;
        fx->withData([&](sample::Data& d) {
            d.users = sample::withOddNames(d.users);
            served = d.users;
        });
        ServiceConfig config = fx.config();
        SessionManager session{config};
        MemorySettingsStore settings;
        ui::RemoteImageLoader images;
        session.setToken(QStringLiteral("t"));
        session.setIsLoggedIn(true);
        std::unique_ptr<UserListRootView> root = test::mainWindow(session, config, settings, &images);
        root->resize(1100, 900);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
        QVERIFY(QTest::qWaitFor([&] { return !root->viewModel().isLoading() && !root->viewModel().users().isEmpty(); },
                                10000));
        const QList<User>& users = root->viewModel().users();
        QCOMPARE(users.size(), served.size());
        int odd = 0;
        for (qsizetype i = 0; i < users.size(); ++i) {
            QCOMPARE(users[i].name, served[i].toObject().value(u"Name").toString());
            odd += users[i].name.size() == kLength;
        }
        QCOMPARE(odd, 4);
        UserListLogic logic;
        logic.setUsers(users);
        for (const QString& letter : logic.sectionLetters())
            QVERIFY2(letter.size() <= wire::kShownStack + 2, qPrintable(QString::number(letter.size())));
        test::step(1000);
        QApplication::processEvents();
        test::saveScreenshot(root.get(), QStringLiteral("servedlength-users-list"));
    }
};

QUILLMOOR_TEST_MAIN(TestServedLength)
}  // namespace tst_servedlength

#include "tst_servedlength.moc"
