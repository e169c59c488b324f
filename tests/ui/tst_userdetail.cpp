// The user detail screen on offscreen widgets: what administrators, customers and artists see (cards,
// stat pills, missing texts, skills), the block and restrict round trips against the sample service
// (the switch, its description and the pill follow the view model; "Updating…" and disabled switches
// while a change runs; the switch returns with "Operation failed" on a refused change), `onUpdate`
// after each change and on departure, and the avatar address rule. Saves a picture of each role.
#include "AnimationTime.h"
#include "FocusWalk.h"
#include "SampleServiceFixture.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/ServiceConfig.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "ui/RemoteImage.h"
#include "ui/FeedbackBanner.h"
#include "ui/KeyboardFocus.h"
#include "ui/ProCard.h"
#include "ui/StatPill.h"
#include "ui/Switch.h"
#include "users/ProInfoRow.h"
#include "users/ProToggleRow.h"
#include "users/RoleBadge.h"
#include "users/UserDetailView.h"
#include "viewmodels/UserDetailViewModel.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include <QTest>

namespace tst_userdetail {

using namespace quillmoor;

namespace {

User makeUser(qint64 id, const QString& name, UserType type) {
    User u;
    u.id = id;
    u.name = name;
    u.type = type;
    u.email = QStringLiteral("%1@mail.example").arg(name.toLower().section(QLatin1Char(' '), 0, 0));
    u.phone = QStringLiteral("+1 555 0142");
    u.isActive = true;
    return u;
}

// A detail screen for `user`, against a sample service that knows the user.
struct Screen {
    // Declaration order matters: config is initialised from fx, so fx must be declared first. The
    // view holds a pointer to images and talks to the service, so view is declared last and is
    // destroyed before both.
    test::SampleServiceFixture fx;
    ServiceConfig config = fx.config();
    ui::RemoteImageLoader images;
    // Counts the onUpdate callback that the view receives, one per call.
    int updates = 0;
    std::unique_ptr<UserDetailView> view;

    // The user is stored in the sample service before the view model exists, so block and restrict
    // calls find a record to change. The record uses the service's wire keys, with booleans
    // written as 1 or 0.
    explicit Screen(User user) {
        fx->withData([&](sample::Data& d) {
            d.users.append(QJsonObject{{"ID", user.id},
                                       {"Name", user.name},
                                       {"RoleType", rawValue(user.type)},
                                       {"email", user.email},
                                       {"phone", user.phone},
                                       {"isactive", user.isActive ? 1 : 0},
                                       {"isrestricted", user.isRestricted ? 1 : 0}});
        });
        // The callback captures this, so it counts into this Screen's updates.
        view = std::make_unique<UserDetailView>(new UserDetailViewModel(user, config), [this] { ++updates; }, &images);
        view->resize(640, 900);
        view->show();
        // Waits until the window is exposed so that geometry, painting and screenshots see a
        // laid-out window.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    UserDetailViewModel& vm() { return view->viewModel(); }
    // Polls for up to ten seconds until the view model is no longer loading. It returns false on
    // timeout, which callers check with QVERIFY.
    bool waitIdle() { return QTest::qWaitFor([&] { return !vm().isLoading(); }, 10000); }
    // Reads the record the service holds now, not the view model's copy, to prove a change reached
    // the service. With no match it returns an empty object, and value("isactive").toInt() then
    // gives 0. With duplicate IDs the last record wins.
    QJsonObject stored(qint64 id) {
        QJsonObject found;
        fx->withData([&](sample::Data& d) {
            for (const auto& v : d.users) {
                if (v.toObject().value("ID").toInteger() == id)
                    found = v.toObject();
            }
        });
        return found;
    }
    // Titles in the order the view lists its cards, so comparisons also check the order.
    QStringList cardTitles() {
        QStringList titles;
        for (auto* card : view->cards())
            titles.append(card->title());
        return titles;
    }
};

}  // namespace

class TestUserDetail : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before any screen is built: texts compare in US English, animations are off, and
    // screenshots use the dark palette.
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    // No skills gives a dash, but an empty list gives an empty text. Skills are joined with a
    // middle dot. orMissing passes a present value through unchanged.
    void texts() {
        QCOMPARE(userdetail::skillsText(std::nullopt), QStringLiteral("\u2014"));
        QCOMPARE(userdetail::skillsText(QStringList()), QString());
        QCOMPARE(userdetail::skillsText(QStringList{"Ink", "Oil"}), QStringLiteral("Ink \u00B7 Oil"));
        QCOMPARE(userdetail::orMissing(std::nullopt), QStringLiteral("\u2014"));
        QCOMPARE(userdetail::orMissing(QString("1990-01-02")), QStringLiteral("1990-01-02"));
    }

    // Statistics pills by index: 0 is location, 1 is the role (an administrator reads "User" with
    // the person icon) and 2 is a dash for a missing value. Administrators get only the contact
    // card and neither switch.
    void administrator() {
        User admin = makeUser(501, QStringLiteral("Morgan Vale"), UserType::admin);
        admin.location = QStringLiteral("Harbor City");
        Screen s(admin);
        QCOMPARE(s.view->statusPillText(), QString());  // no pill
        QCOMPARE(s.view->roleBadge()->label(), QStringLiteral("Admin"));
        QCOMPARE(s.view->statPills()[1]->value(), QStringLiteral("User"));
        QCOMPARE(s.view->statPills()[1]->icon(), QStringLiteral("person"));
        QCOMPARE(s.view->statPills()[0]->value(), QStringLiteral("Harbor City"));
        QCOMPARE(s.view->statPills()[2]->value(), QStringLiteral("\u2014"));
        QCOMPARE(s.cardTitles(), QStringList{"Contact Info"});
        QVERIFY(!s.view->blockRow() && !s.view->restrictRow());
        test::saveScreenshot(s.view.get(), QStringLiteral("userdetail-admin"));
    }

    // An empty email stays empty while a missing location shows the dash. The bio is set but not
    // shown for this role. Only the block switch appears, off because the user is active.
    void customer() {
        User customer = makeUser(502, QStringLiteral("Priya Hallorann"), UserType::user);
        customer.email = QString();  // shown empty, not "—"
        customer.dateOfBirth = QStringLiteral("04/07/1988");
        customer.bio = QStringLiteral("Not shown for customers");
        Screen s(customer);
        QCOMPARE(s.view->statusPillText(), QStringLiteral("Active"));
        QCOMPARE(s.view->roleBadge()->label(), QStringLiteral("Customer"));
        QCOMPARE(s.cardTitles(), (QStringList{"Contact Info", "Account Controls"}));
        QCOMPARE(s.view->infoRow("Email")->value(), QString());
        QCOMPARE(s.view->infoRow("Birthday")->value(), QStringLiteral("04/07/1988"));
        QCOMPARE(s.view->infoRow("Location")->value(), QStringLiteral("\u2014"));
        QCOMPARE(s.view->bioText(), QString());
        QVERIFY(s.view->blockRow() && !s.view->restrictRow());
        QCOMPARE(s.view->blockRow()->description(), QStringLiteral("User can access the platform"));
        QVERIFY(!s.view->blockRow()->isOn());
        test::saveScreenshot(s.view.get(), QStringLiteral("userdetail-customer"));
    }

    // A restricted artist gets three cards in this order, and the restrict switch starts on with
    // the matching description.
    void artist() {
        User artist = makeUser(503, QStringLiteral("Celeste Arden"), UserType::artist);
        artist.bio = QStringLiteral("Paints cats and the occasional very patient tortoise, in warm watercolours.");
        artist.artStyle = QStringLiteral("Watercolor");
        artist.skills = QStringList{"Line art", "Backgrounds"};
        artist.location = QStringLiteral("Millbrook");
        artist.dateOfBirth = QStringLiteral("1991-04-12");
        artist.isRestricted = true;
        Screen s(artist);
        QCOMPARE(s.cardTitles(), (QStringList{"Contact Info", "Artist Profile", "Account Controls"}));
        QCOMPARE(s.view->statPills()[1]->value(), QStringLiteral("Artist"));
        QCOMPARE(s.view->statPills()[1]->icon(), QStringLiteral("paintbrush"));
        QCOMPARE(s.view->infoRow("Skills")->value(), QStringLiteral("Line art \u00B7 Backgrounds"));
        QCOMPARE(s.view->infoRow("Art Style")->value(), QStringLiteral("Watercolor"));
        QCOMPARE(s.view->bioText(), *artist.bio);
        QVERIFY(s.view->restrictRow());
        QVERIFY(s.view->restrictRow()->isOn());
        QCOMPARE(s.view->restrictRow()->description(), QStringLiteral("Content is currently restricted"));
        test::saveScreenshot(s.view.get(), QStringLiteral("userdetail-artist"));
    }

    // In a narrow pane (the split view at 2x on a 1366-point screen gives the detail about 300
    // points) every card keeps its margin on both sides: a switch's description wraps instead of
    // widening the page past the pane, where the cards' right side and the switches were cut.
    void narrowPaneKeepsEveryCardInside_data() {
        // Each width is tried active and blocked, because the blocked state changes the switch's
        // description text, which must wrap.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("300, active") << 300 << false;
        QTest::newRow("300, blocked") << 300 << true;
        QTest::newRow("280, active") << 280 << false;
        QTest::newRow("280, blocked") << 280 << true;
    }
    // Restricted as well, so that both switch rows exist for the loop at the end.
    void narrowPaneKeepsEveryCardInside() {
        QFETCH(int, width);
        QFETCH(bool, blocked);
        User artist = makeUser(509, QStringLiteral("Aurelia Finch"), UserType::artist);
        artist.artStyle = QStringLiteral("Watercolor");
        artist.location = QStringLiteral("Kestrel Bay");
        artist.dateOfBirth = QStringLiteral("1993-10-03");
        artist.isActive = !blocked;
        artist.isRestricted = true;
        Screen s(artist);
        // Narrowed after construction, so the test checks that the layout shrinks, not only that
        // it starts narrow.
        s.view->resize(width, 700);
        test::step(0);
        auto* scroll = s.view->findChild<QScrollArea*>();
        QVERIFY(scroll && scroll->widget());
        // If the page is no wider than the viewport, nothing scrolls sideways.
        QVERIFY2(scroll->widget()->width() <= scroll->viewport()->width(),
                 qPrintable(QStringLiteral("page %1 in a pane of %2").arg(scroll->widget()->width()).arg(scroll->viewport()->width())));
        const QRect pane = scroll->viewport()->rect();
        for (auto* card : s.view->cards()) {
            const QRect r(card->mapTo(scroll->viewport(), QPoint(0, 0)), card->size());
            // Cards keep at least 8 pixels of margin on each side of the pane.
            QVERIFY2(r.left() >= 8 && r.right() <= pane.right() - 8, qPrintable(card->title()));
        }
        for (auto* row : {s.view->blockRow(), s.view->restrictRow()}) {
            const QRect r(row->toggle()->mapTo(scroll->viewport(), QPoint(0, 0)), row->toggle()->size());
            // Switches only need to lie inside the pane. They have no margin rule.
            QVERIFY2(r.left() >= 0 && r.right() <= pane.right(), qPrintable(row->label()));
        }
    }

    // A 300 ms delay on the block endpoint leaves time to inspect the state while the change is
    // still running.
    void blockRoundTrip() {
        Screen s(makeUser(504, QStringLiteral("Dario Keane"), UserType::user));
        sample::Fault slow;
        slow.delayMs = 300;
        s.fx->setFault(QStringLiteral("/api/block"), slow);
        ui::Switch* toggle = s.view->blockRow()->toggle();
        QTest::mouseClick(toggle, Qt::LeftButton);
        // At once: the flag flips, the switch and texts follow, the change is under way; the host hears of
        // it once the change has its reply.
        QCOMPARE(s.updates, 0);
        // The flag flips before any reply: an active user becomes blocked, so the block switch
        // turns on.
        QVERIFY(!s.vm().user().isActive);
        QVERIFY(toggle->isChecked());
        QCOMPARE(s.view->statusPillText(), QStringLiteral("Blocked"));
        QCOMPARE(s.view->blockRow()->description(), QStringLiteral("User is currently blocked"));
        QVERIFY(s.view->isUpdatingShown());
        QVERIFY(!ui::looksEnabled(toggle));
        // Taken while the change runs, so the picture shows "Updating…" and the disabled switch.
        test::saveScreenshot(s.view.get(), QStringLiteral("userdetail-updating"));
        QVERIFY(s.waitIdle());
        // onUpdate fires once, only after the reply.
        QCOMPARE(s.updates, 1);
        QVERIFY(!s.view->isUpdatingShown());
        QVERIFY(ui::looksEnabled(toggle));
        QCOMPARE(s.view->successBannerText(), std::optional<QString>(QStringLiteral("User blocked successfully")));
        // The service stores blocked as isactive 0.
        QCOMPARE(s.stored(504).value("isactive").toInt(), 0);

        // And back.
        s.fx->clearFaults();
        // With the faults cleared, the change back gets no delay. The second finished change
        // brings the count to 2.
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(s.waitIdle());
        QCOMPARE(s.updates, 2);
        QVERIFY(!toggle->isChecked());
        QCOMPARE(s.view->statusPillText(), QStringLiteral("Active"));
        QCOMPARE(s.stored(504).value("isactive").toInt(), 1);
    }

    // Space on a switch starts the change; while it runs the switch takes no key but keeps the focus
    // and its ring (Space lands nowhere else), and a second Space after the reply turns it back.
    void switchKeepsTheFocusAndASecondSpaceUndoes() {
        // The window must be active for keyboard focus and the focus ring to be real.
        Screen s(makeUser(506, QStringLiteral("Fern Olsen"), UserType::user));
        s.view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.view.get()));
        sample::Fault slow;
        slow.delayMs = 300;
        // Only the first block call is delayed, so the second Space's change finishes without
        // delay.
        slow.times = 1;
        s.fx->setFault(QStringLiteral("/api/block"), slow);
        ui::Switch* toggle = s.view->blockRow()->toggle();
        test::giveTabFocus(toggle);
        QTest::keyClick(toggle, Qt::Key_Space);
        QVERIFY(s.vm().isLoading());
        QCOMPARE(QApplication::focusWidget(), toggle);
        // stopFault is called again only to put its text in the failure message.
        QVERIFY2(test::stopFault(toggle).isEmpty(), qPrintable(test::stopFault(toggle)));
        // Under way, Space presses nothing.
        QTest::keyClick(toggle, Qt::Key_Space);
        // If the Space during the change had acted, the switch would be off again. It stays on.
        QVERIFY(toggle->isChecked());
        QVERIFY(s.waitIdle());
        QCOMPARE(s.stored(506).value("isactive").toInt(), 0);
        QCOMPARE(QApplication::focusWidget(), toggle);
        QVERIFY(test::stopFault(toggle).isEmpty());
        QTest::keyClick(toggle, Qt::Key_Space);
        QVERIFY(s.waitIdle());
        QVERIFY(!toggle->isChecked());
        QCOMPARE(s.stored(506).value("isactive").toInt(), 1);
        QCOMPARE(QApplication::focusWidget(), toggle);
        // One onUpdate for each finished change.
        QCOMPARE(s.updates, 2);
    }

    // Tab runs close button, block switch, restrict switch and back: no stop that shows nothing.
    void tabWalk() {
        // An artist, so that both the block and the restrict switch exist.
        Screen s(makeUser(507, QStringLiteral("Gil Hart"), UserType::artist));
        s.view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.view.get()));
        const test::FocusWalk walk = test::walkTabChain(s.view->closeButton());
        QVERIFY2(walk.faults().isEmpty(), qPrintable(walk.faults()));
        // The walk starts at the close button, which is stop 0, so the two switches are stops 1
        // and 2.
        QCOMPARE(walk.stops.size(), 3);
        QCOMPARE(walk.stops[1].widget.data(), s.view->blockRow()->toggle());
        QCOMPARE(walk.stops[2].widget.data(), s.view->restrictRow()->toggle());
        QVERIFY2(test::readingOrderFault(walk.stops).isEmpty(), qPrintable(test::readingOrderFault(walk.stops)));
    }

    // The reply's body reports success false, and the view model must undo its change.
    void refusedChangeReturnsTheSwitch() {
        Screen s(makeUser(505, QStringLiteral("Elena Moss"), UserType::artist));
        sample::Fault refuse;
        refuse.body = QByteArray(R"({"success":false})");
        s.fx->setFault(QStringLiteral("/api/restricted"), refuse);
        ui::Switch* toggle = s.view->restrictRow()->toggle();
        QTest::mouseClick(toggle, Qt::LeftButton);
        // The switch flips at once, before the refusal arrives.
        QVERIFY(toggle->isChecked());
        QVERIFY(s.waitIdle());
        QVERIFY(!toggle->isChecked());
        QVERIFY(!s.vm().user().isRestricted);
        QCOMPARE(s.view->restrictRow()->description(), QStringLiteral("Content is publicly visible"));
        QCOMPARE(s.view->errorBannerText(), std::optional<QString>(QStringLiteral("Operation failed")));
        QVERIFY(!s.view->successBannerText());
        // The picture shows the error banner with the switch back off.
        test::saveScreenshot(s.view.get(), QStringLiteral("userdetail-failed"));

        // The same for a block refused by the service.
        s.fx->setFault(QStringLiteral("/api/block"), refuse);
        QTest::mouseClick(s.view->blockRow()->toggle(), Qt::LeftButton);
        QVERIFY(s.waitIdle());
        QVERIFY(!s.view->blockRow()->isOn());
        // A refused block leaves the user active, so the block switch reads off.
        QVERIFY(s.vm().user().isActive);
        QCOMPARE(s.view->errorBannerText(), std::optional<QString>(QStringLiteral("Operation failed")));
    }

    void clicksWhileUpdatingChangeNothing() {
        // The fixture is built anew for this Screen, so reusing an ID from another test does not
        // share a record.
        Screen s(makeUser(506, QStringLiteral("Farah Quill"), UserType::artist));
        sample::Fault slow;
        slow.delayMs = 400;
        s.fx->setFault(QStringLiteral("/api/block"), slow);
        QTest::mouseClick(s.view->blockRow()->toggle(), Qt::LeftButton);
        // Disabled switch: a click does nothing; even a programmatic click reads the state back.
        s.view->restrictRow()->toggle()->click();
        QVERIFY(!s.view->restrictRow()->isOn());
        QVERIFY(s.waitIdle());
        // After the block finishes, restriction is still unchanged in the view model.
        QVERIFY(!s.vm().user().isRestricted);
    }

    // Leaving the screen calls onUpdate once, even though nothing changed.
    void departureCallsOnUpdate() {
        Screen s(makeUser(507, QStringLiteral("Gus"), UserType::user));
        QCOMPARE(s.updates, 0);
        s.view->disappeared();
        QCOMPARE(s.updates, 1);
    }

    void avatars_data() {
        QTest::addColumn<QString>("path");  // appended to the site root unless it has its own scheme
        QTest::addColumn<bool>("fetched");
        // Starts with '/', so it is prefixed with the site root and becomes an http address on
        // this service.
        QTest::newRow("http") << "/uploads/sample/avatar-001.png" << true;
        // An upper-case scheme is not taken as http. Port 1 is never contacted, as no request is
        // expected.
        QTest::newRow("upper-case scheme") << "HTTP://127.0.0.1:1/x.png" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1/x.png" << false;
        QTest::newRow("bare path") << "uploads/x.png" << false;
    }
    void avatars() {
        QFETCH(QString, path);
        QFETCH(bool, fetched);
        test::SampleServiceFixture fx;
        ui::RemoteImageLoader images;
        User user = makeUser(508, QStringLiteral("Hana"), UserType::user);
        // Only paths that start with '/' get the site root. The other rows use their text as it
        // stands.
        user.imageURL = path.startsWith(QLatin1Char('/')) ? fx.siteRoot() + path : path;
        // Built without Screen because no switch or record is needed. The empty callback means
        // nothing counts updates.
        UserDetailView view(new UserDetailViewModel(user, fx.config()), {}, &images);
        view.resize(640, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        if (fetched) {
            QVERIFY(QTest::qWaitFor([&] { return view.avatar()->showsPicture(); }, 10000));
            const auto requests = fx->requests();
            QCOMPARE(requests.size(), 1);
            // The recorded path is the path part of the address, without the site root.
            QCOMPARE(requests[0].path, path);
            // The avatar request must not carry the proxy key header.
            QVERIFY(!requests[0].hasHeader("X-Proxy-Key"));
            test::saveScreenshot(&view, QStringLiteral("userdetail-avatar"));
        } else {
            // A rejected address leaves the avatar with no address at all, not just an unfetched
            // one.
            QVERIFY(!view.avatar()->address());
            test::step(0);
            QVERIFY(!view.avatar()->showsPicture());
            // No request of any kind reaches the service.
            QCOMPARE(fx->requests().size(), 0);
        }
    }
};

// Expands to the test runner's main for this class.
QUILLMOOR_TEST_MAIN(TestUserDetail)
}  // namespace tst_userdetail

#include "tst_userdetail.moc"
