// The users sidebar driven through its widgets against the sample service: sections and rows, the
// count pill and chips, search and "Clear filters", density, the letter scrubber, the loading,
// empty, no-results and failed-fetch states, the scroll to the top after a fetch, refresh, log-out,
// and remote avatars (fetched only for http(s) addresses, without the proxy key). Saves pictures.
#include "AnimationTime.h"
#include "FocusWalk.h"
#include "SearchBox.h"
#include "MainWindow.h"
#include "SampleServiceFixture.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/ServiceConfig.h"
#include "api/SessionManager.h"
#include "api/UserAPIService.h"
#include "platform/SettingsStore.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "ui/KeyboardFocus.h"
#include "ui/RemoteImage.h"
#include "ui/AvatarCache.h"
#include "users/AlphaScrubber.h"
#include "users/EmptyStateView.h"
#include "users/ErrorStateView.h"
#include "users/ToolGridChip.h"
#include "users/UserListFilterChip.h"
#include "users/UserListModel.h"
#include "shell/UserListRootView.h"
#include "users/UserListView.h"
#include "users/UserRowPainter.h"
#include "users/UserSectionList.h"
#include "viewmodels/UserDetailViewModel.h"
#include "viewmodels/UserListLogic.h"
#include "viewmodels/UserListViewModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>

namespace tst_userlist {

using namespace quillmoor;

namespace {

// Path prefix for the user-list fetch. It is used both to install faults and to count fetches.
const QString kUsers = QStringLiteral("/api/user");

// Keeps recorded requests whose path begins with prefix. This is a plain string prefix, so any
// longer path that starts the same way also matches.
QList<sample::Request> requestsUnder(test::SampleServiceFixture& fx, const QString& prefix) {
    QList<sample::Request> found;
    for (const auto& r : fx->requests()) {
        if (r.path.startsWith(prefix))
            found.append(r);
    }
    return found;
}


QJsonObject wireUser(int id, const QString& name, const QString& role, bool active = true, bool restricted = false,
                     const QJsonValue& image = QJsonValue::Null) {
    return QJsonObject{{"ID", id},
                       {"Name", name},
                       {"RoleType", role},
                       {"email", QStringLiteral("u%1@mail.example").arg(id)},
                       {"phone", "+1 555 0100"},
                       {"isactive", active ? 1 : 0},
                       {"isrestricted", restricted ? 1 : 0},
                       {"ProfileImageUrl", image}};
}

// Sixty users over the whole alphabet, so that the list scrolls.
const auto kManyUsers = [](sample::Data& d) {
    // Replaces any existing users. Initials cycle through A to Z: i = 0 gives "Auser 0", i = 25
    // gives "Zuser 25" and i = 26 gives "Auser 26". IDs run from 1 to 60, and every third user (i
    // divisible by 3) is an artist.
    d.users = QJsonArray();
    for (int i = 0; i < 60; ++i) {
        const QChar initial(u'A' + i % 26);
        d.users.append(wireUser(i + 1, QString(initial) + QStringLiteral("user %1").arg(i), i % 3 ? "user" : "artist"));
    }
};

// The main window against a fresh sample service, signed in.
struct Window {
    // Order matters: config comes from fx and the session from config. root is declared last, so
    // the window goes before the images, settings and session it uses.
    test::SampleServiceFixture fx;
    ServiceConfig config = fx.config();
    SessionManager session{config};
    MemorySettingsStore settings;
    ui::RemoteImageLoader images;
    std::unique_ptr<UserListRootView> root;

    // prepare edits the service's data before the window exists. show = false lets a test install
    // faults or rewrite data before the window is shown.
    explicit Window(std::function<void(sample::Data&)> prepare = {}, bool show = true) {
        if (prepare)
            fx->withData(prepare);
        // The session is marked signed in before the main window is built from it.
        session.setIsLoggedIn(true);
        root = test::mainWindow(session, config, settings, &images);
        root->resize(900, 700);
        if (show) {
            root->show();
            QVERIFY(QTest::qWaitForWindowExposed(root.get()));
        }
    }
    UserListView& sidebar() { return *root->sidebar(); }
    UserListViewModel& vm() { return root->viewModel(); }
    // Both flags must clear: the view model's loading flag and the sidebar's refresh flag. This
    // covers first loads and refreshes alike. Times out after ten seconds.
    bool waitLoaded() {
        return QTest::qWaitFor([&] { return !vm().isLoading() && !sidebar().isRefreshing(); }, 10000);
    }
    // The names of the user rows in display order.
    QStringList rowNames() {
        // Skips every row that is not a user, such as section headers or the top anchor, so the
        // names follow display order.
        QStringList names;
        auto* model = sidebar().model();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->kind(r) == users::UserListModel::Kind::User)
                names.append(model->user(r)->name);
        }
        return names;
    }
    // Returns the first row with that name, or -1 if there is none.
    int rowOf(const QString& name) {
        auto* model = sidebar().model();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->kind(r) == users::UserListModel::Kind::User && model->user(r)->name == name)
                return r;
        }
        return -1;
    }
    // Scrolls the row into view first, because visualRect gives viewport coordinates only for the
    // current scroll position. The click then lands on the row's centre.
    void clickRow(int row) {
        auto* list = sidebar().list();
        list->scrollTo(list->model()->index(row, 0));
        test::step(0);
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Pending events are handled first, so the picture shows the latest state.
    void shot(const QString& name) {
        QApplication::processEvents();
        test::saveScreenshot(root.get(), name);
    }
};

// Edge cases for sorting and sections: names that differ only by case, an accented initial,
// inactive users, a numeric name, an unknown role and an empty name. Alice is the only restricted
// artist.
const auto kSmallSet = [](sample::Data& d) {
    d.users = QJsonArray{wireUser(1, "bob", "user"),          wireUser(2, "Alice", "artist", true, true),
                         wireUser(3, "alice", "admin"),       wireUser(4, QStringLiteral("\u00C9mile"), "artist", false),
                         wireUser(5, "Zed", "user", false),   wireUser(6, "42", "unknown"),
                         wireUser(7, "", "user")};
};

}  // namespace

class TestUserList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Set once for every test: US English texts, animations off, and the dark palette for
    // pictures.
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    void sectionsCountAndChips() {
        Window w(kSmallSet);
        QVERIFY(w.waitLoaded());
        // Per the expected order, "Alice" comes before "alice", É is placed after Z, and the empty
        // and numeric names come last under "#".
        QCOMPARE(w.rowNames(), (QStringList{"Alice", "alice", "bob", "Zed", QStringLiteral("\u00C9mile"), "", "42"}));
        QCOMPARE(w.sidebar().logic().sectionLetters(), (QStringList{"A", "B", "Z", QStringLiteral("\u00C9"), "#"}));
        QCOMPARE(w.sidebar().countText(), QStringLiteral("7"));
        // Role chips by index: 0 is artists, 1 is customers, 3 is "All". Only the selected chip
        // carries a count.
        QCOMPARE(w.sidebar().roleChips()[3]->label(), QStringLiteral("All 7"));
        QVERIFY(w.sidebar().roleChips()[3]->isSelected());
        QVERIFY(w.sidebar().scrubber()->isVisible());
        QCOMPARE(w.sidebar().scrubber()->letters(), w.sidebar().logic().sectionLetters());
        w.shot(QStringLiteral("userlist-comfortable"));

        // Role chip: counts only on the selected chip; the pill counts the filtered users.
        QTest::mouseClick(w.sidebar().roleChips()[0], Qt::LeftButton);
        QCOMPARE(w.vm().selectedUserType(), UserType::artist);
        QCOMPARE(w.sidebar().roleChips()[0]->label(), QStringLiteral("Artists 2"));
        // Deselected, "All" drops its count.
        QCOMPARE(w.sidebar().roleChips()[3]->label(), QStringLiteral("All"));
        QCOMPARE(w.sidebar().countText(), QStringLiteral("2"));
        QCOMPARE(w.rowNames(), (QStringList{"Alice", QStringLiteral("\u00C9mile")}));
        // Status chips: at most one on.
        QTest::mouseClick(w.sidebar().activeChip(), Qt::LeftButton);
        QVERIFY(w.vm().showOnlyActive());
        QTest::mouseClick(w.sidebar().restrictedChip(), Qt::LeftButton);
        // Turning on the restricted chip turns off the active chip.
        QVERIFY(!w.vm().showOnlyActive() && w.vm().showOnlyRestricted());
        // Among the artists only Alice is restricted.
        QCOMPARE(w.rowNames(), QStringList{"Alice"});
    }

    void compactRows() {
        Window w(kSmallSet);
        QVERIFY(w.waitLoaded());
        auto* list = w.sidebar().list();
        // Measured on the same row before and after, so only density changes the height.
        const int comfortable = list->visualRect(list->model()->index(w.rowOf("bob"), 0)).height();
        // The tooltip names the density the button switches to, not the current one.
        QCOMPARE(w.sidebar().densityButton()->toolTip(), QStringLiteral("Compact rows"));
        QTest::mouseClick(w.sidebar().densityButton(), Qt::LeftButton);
        QVERIFY(w.sidebar().isCompact());
        QCOMPARE(w.sidebar().densityButton()->toolTip(), QStringLiteral("Comfortable rows"));
        const int compact = list->visualRect(list->model()->index(w.rowOf("bob"), 0)).height();
        QVERIFY2(compact < comfortable, qPrintable(QStringLiteral("%1 %2").arg(compact).arg(comfortable)));
        w.shot(QStringLiteral("userlist-compact"));
    }

    // Tab into the list rings a user, never the top anchor or a section header; the arrows pass over
    // the headers and stop at the ends, and Return opens the user in the ring.
    void theListRingsOnlyUsers() {
        Window w(kSmallSet);
        QVERIFY(w.waitLoaded());
        w.root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.root.get()));
        const test::FocusWalk walk = test::walkTabChain(w.sidebar().searchField());
        QVERIFY2(walk.faults().isEmpty(), qPrintable(walk.faults() + QStringLiteral("\n--\n") + walk.names().join(u'\n')));
        // Index 0 is the search field where the walk starts, so the list must come later.
        const qsizetype at = walk.indexIn(w.sidebar().list());
        QVERIFY(at > 0);
        QCOMPARE(walk.stops[at].part, QStringLiteral("Alice"));

        users::UserSectionList* list = w.sidebar().list();
        const auto ringed = [&] { return test::drawnRing(list).part; };
        test::giveTabFocus(list);
        QCOMPARE(ringed(), QStringLiteral("Alice"));
        // Pairs of key and expected ringed user. Up and Page Up at the first user stay there, End
        // goes to the last user ("42"), and Down at the end stays there. Headers are never ringed.
        for (const auto& [key, name] : std::initializer_list<std::pair<Qt::Key, const char*>>{
                 {Qt::Key_Up, "Alice"}, {Qt::Key_PageUp, "Alice"}, {Qt::Key_Down, "alice"}, {Qt::Key_Down, "bob"},
                 {Qt::Key_Up, "alice"}, {Qt::Key_End, "42"}, {Qt::Key_Down, "42"}, {Qt::Key_Home, "Alice"},
                 {Qt::Key_Down, "alice"}, {Qt::Key_Down, "bob"}, {Qt::Key_Down, "Zed"}, {Qt::Key_Down, "\u00C9mile"}}) {
            QTest::keyClick(list, key);
            QCOMPARE(ringed(), QString::fromUtf8(name));
            QVERIFY2(test::stopFault(list).isEmpty(), qPrintable(test::stopFault(list)));
        }
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(w.root->selectedUser());
        // Return opens the user in the ring, which is the last one reached by Down.
        QCOMPARE(w.root->selectedUser()->name, QStringLiteral("\u00C9mile"));
    }

    // The ringed user always shows whole below the pinned section header, however the ring got there:
    // moving up by Home, Page Up or an Up that scrolls, Tab into a list scrolled by hand, Tab back to
    // a row scrolled half under the header. (A ring under the header hides the name Return opens.)
    void theRingIsNeverUnderTheSectionHeader_data() {
        // Five ways of moving the ring, each a separate run.
        QTest::addColumn<QString>("way");
        QTest::newRow("Home") << QStringLiteral("home");
        QTest::newRow("Page Up") << QStringLiteral("page-up");
        QTest::newRow("every Up") << QStringLiteral("up");
        QTest::newRow("Tab into a list scrolled by hand") << QStringLiteral("tab");
        QTest::newRow("Tab back to a row half under the header") << QStringLiteral("tab-back");
    }

    // Sixty users, so the list scrolls and the headers are pinned.
    void theRingIsNeverUnderTheSectionHeader() {
        QFETCH(QString, way);
        Window w(kManyUsers);
        QVERIFY(w.waitLoaded());
        w.root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.root.get()));
        users::UserSectionList* list = w.sidebar().list();
        QScrollBar* bar = list->verticalScrollBar();
        // Without a scroll range the header could never cover a row.
        QVERIFY(bar->maximum() > 0);
        const int header = int(users::kSectionHeaderHeight);
        // What is wrong with the ring now (empty: it surrounds the current user, whole below the header).
        const auto ringFault = [&](const QString& step) -> QString {
            const QModelIndex current = list->currentIndex();
            const test::DrawnRing ring = test::drawnRing(list);
            if (!list->hasFocus() || !current.isValid() || ring.rect.isEmpty())
                return step + QStringLiteral(": no ring");
            // The ring is reported in window coordinates and is shifted into the viewport's.
            const QRect shown = ring.rect.translated(-list->viewport()->mapTo(list->window(), QPoint(0, 0)));
            if (ring.part != current.data().toString() || shown.top() < header || shown.bottom() >= list->viewport()->height())
                return QStringLiteral("%1: the ring on %2 spans %3 to %4 in a list %5 high, under a header %6 high")
                    .arg(step, ring.part)
                    .arg(shown.top())
                    .arg(shown.bottom())
                    .arg(list->viewport()->height())
                    .arg(header);
            return {};
        };
        // Scrolls (as the wheel does) so that the top of `row` lies `y` pixels from the list's top.
        const auto scrollRowTo = [&](int row, int y) {
            // Changes the scroll value by how far the row's top is from y. A row whose top is at
            // 340 with y = -10 scrolls by 350. The QCOMPARE leaves only this lambda on failure.
            bar->setValue(bar->value() + list->visualRect(list->model()->index(row, 0)).top() - y);
            QCOMPARE(list->visualRect(list->model()->index(row, 0)).top(), y);
        };
        // Row index of the first user, which comes after the anchor and the first header row.
        const int firstUser = w.rowOf(w.rowNames().first());
        if (way == QLatin1String("tab")) {
            // The user at the very top is mostly under the header: the first one below it takes the ring.
            scrollRowTo(w.rowOf(w.rowNames().at(20)), -10);
            const int scrolled = bar->value();
            test::giveTabFocus(list);
            QVERIFY2(ringFault(way).isEmpty(), qPrintable(ringFault(way)));
            // Taking focus picks a visible user instead of scrolling.
            QCOMPARE(bar->value(), scrolled);  // the list does not jump
            w.shot(QStringLiteral("userlist-ring-below-header"));
            return;
        }
        test::giveTabFocus(list);
        if (way == QLatin1String("tab-back")) {
            // Moves the ring twelve users down, then sends the focus away so Tab can come back.
            for (int i = 0; i < 12; ++i)
                QTest::keyClick(list, Qt::Key_Down);
            const QPersistentModelIndex ringed = list->currentIndex();
            w.sidebar().searchField()->setFocus(Qt::TabFocusReason);
            // The ringed row's top is set 6 pixels from the list's top, half under the pinned
            // header.
            scrollRowTo(ringed.row(), 6);
            test::giveTabFocus(list);
            // The persistent index follows the row through scrolling, which proves Tab brought
            // back the same user.
            QCOMPARE(list->currentIndex(), QModelIndex(ringed));
            QVERIFY2(ringFault(way).isEmpty(), qPrintable(ringFault(way)));
            return;
        }
        // Starts at the bottom so every way has a long climb back to the top.
        QTest::keyClick(list, Qt::Key_End);
        QVERIFY(bar->value() > 0);
        const Qt::Key key = way == QLatin1String("home") ? Qt::Key_Home : way == QLatin1String("page-up") ? Qt::Key_PageUp : Qt::Key_Up;
        // Presses the key until the first user is current. The limit of 100 steps makes a key that
        // never gets there fail instead of looping.
        for (int step = 1; list->currentIndex().row() != firstUser; ++step) {
            QVERIFY(step <= 100);
            QTest::keyClick(list, key);
            // The message names the data tag and the step, for example "Home × 1".
            const QString fault = ringFault(QStringLiteral("%1 × %2").arg(QTest::currentDataTag()).arg(step));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        // Reaching the first user leaves the list fully scrolled to the top.
        QCOMPARE(bar->value(), 0);
    }

    // The search field is its whole box: tabbed to, the kit's ring runs around the box; a click
    // anywhere on the box puts the caret in the field, and what is typed then filters the users.
    void theSearchBoxIsTheField() {
        Window w(kSmallSet);
        QVERIFY(w.waitLoaded());
        w.root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.root.get()));
        QLineEdit* search = w.sidebar().searchField();
        // Checks the field and its box before any click.
        const QString fault = test::searchFieldFault(search);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        test::giveTabFocus(search);
        w.shot(QStringLiteral("userlist-search-ringed"));
        search->clearFocus();
        // Clicks at the first listed place on the box, not on the field itself.
        QTest::mouseClick(test::searchBox(search), Qt::LeftButton, {}, test::searchBoxClickPlaces(search).first().second);
        // Types into whatever holds the focus, which proves the click put the caret in the field.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zed"));
        QCOMPARE(w.vm().searchText(), QStringLiteral("zed"));
        QCOMPARE(w.rowNames(), QStringList{QStringLiteral("Zed")});
    }

    void searchWithoutResultsAndClearFilters() {
        Window w(kSmallSet);
        QVERIFY(w.waitLoaded());
        // Role chip 1 is customers. Together with the active chip, the search must clear one
        // filter and keep the other.
        QTest::mouseClick(w.sidebar().roleChips()[1], Qt::LeftButton);  // Customers
        QTest::mouseClick(w.sidebar().activeChip(), Qt::LeftButton);
        QLineEdit* search = w.sidebar().searchField();
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("nobody"));
        QCOMPARE(w.vm().searchText(), QStringLiteral("nobody"));
        QVERIFY(w.sidebar().clearSearchButton()->isVisible());
        // No match: the count pill reads 0.
        QCOMPARE(w.sidebar().countText(), QStringLiteral("0"));
        QVERIFY(w.sidebar().emptyState()->isVisible());
        auto* empty = static_cast<users::EmptyStateView*>(w.sidebar().emptyState());
        QCOMPARE(empty->title(), QStringLiteral("No results"));
        QCOMPARE(empty->symbol(), QStringLiteral("magnifyingglass"));
        QVERIFY(w.sidebar().clearFiltersButton()->isVisible());
        // The scrubber hides when no row matches.
        QVERIFY(!w.sidebar().scrubber()->isVisible());
        w.shot(QStringLiteral("userlist-noresults"));

        // The keyboard reaches "Clear filters" by Tab, like every control of the sidebar, and presses it.
        w.root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.root.get()));
        const test::FocusWalk walk = test::walkTabChain(search);
        QVERIFY2(walk.faults().isEmpty(), qPrintable(walk.faults() + QStringLiteral("\n--\n") + walk.names().join(u'\n')));
        QVERIFY(walk.indexIn(w.sidebar().clearFiltersButton()) > 0);
        // The list shows no row: it is no stop (its ring would surround nothing).
        QCOMPARE(walk.indexIn(w.sidebar().list()), -1);
        w.sidebar().clearFiltersButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.sidebar().clearFiltersButton(), Qt::Key_Space);
        // The button went with the empty state: its focus is in the search field, not on whatever
        // follows in the window.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(search));
        QCOMPARE(w.vm().searchText(), QString());
        QCOMPARE(search->text(), QString());
        QVERIFY(!w.vm().showOnlyActive());
        // Clear filters resets the search and the status chip but keeps the role.
        QCOMPARE(w.vm().selectedUserType(), UserType::user);  // the role stays
        QVERIFY(!w.sidebar().emptyState()->isVisible());
        // Customers again, now including inactive ones: bob, Zed and the empty name, in sort
        // order.
        QCOMPARE(w.rowNames(), (QStringList{"bob", "Zed", ""}));
    }

    void loadingRowsThenEmptyList() {
        // No users at all, and the window is not shown yet, so the delay is in place before
        // anything is fetched.
        Window w([](sample::Data& d) { d.users = QJsonArray(); }, false);
        sample::Fault slow;
        slow.delayMs = 600;
        w.fx->setFault(kUsers, slow);
        w.root->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.root.get()));
        QVERIFY(QTest::qWaitFor([&] { return w.vm().isLoading(); }, 10000));
        auto* model = w.sidebar().model();
        // While loading, the model shows placeholder rows: one anchor row plus kSkeletonRows.
        QCOMPARE(model->content(), users::UserListModel::Content::Skeleton);
        QCOMPARE(model->rowCount(), 1 + users::UserListModel::kSkeletonRows);
        QVERIFY(!w.sidebar().scrubber()->isVisible());
        QVERIFY(!w.sidebar().emptyState()->isVisible());
        w.shot(QStringLiteral("userlist-loading"));

        QVERIFY(w.waitLoaded());
        // After an empty fetch only the anchor row is left.
        QCOMPARE(model->rowCount(), 1);  // the anchor only
        auto* empty = static_cast<users::EmptyStateView*>(w.sidebar().emptyState());
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->title(), QStringLiteral("No users yet"));
        QCOMPARE(empty->symbol(), QStringLiteral("person.3"));
        // With no filter in use there is nothing to clear, so the button stays hidden.
        QVERIFY(!w.sidebar().clearFiltersButton()->isVisible());
        QCOMPARE(w.sidebar().countText(), QStringLiteral("0"));
        // With zero users the "All" chip shows no count.
        QCOMPARE(w.sidebar().roleChips()[3]->label(), QStringLiteral("All"));
        w.shot(QStringLiteral("userlist-empty"));
    }

    void scrubberJumpsAndFetchScrollsToTop() {
        Window w(kManyUsers);
        QVERIFY(w.waitLoaded());
        auto* scrubber = w.sidebar().scrubber();
        // kManyUsers covers all 26 initials.
        QCOMPARE(scrubber->letters().size(), 26);
        // A press on the cell of "M" (index 12) jumps there and highlights it for half a second.
        // (The strip closes up its letters to fit the list's height.)
        const QPoint cellM(10, int(8 + scrubber->pitch() * 12 + UserListLogic::scrubberCellHeight(scrubber->pitch()) / 2));
        QTest::mousePress(scrubber, Qt::LeftButton, {}, cellM);
        // The jump letter is set on the press, before the release.
        QCOMPARE(w.sidebar().jumpLetter(), std::optional<QString>(QStringLiteral("M")));
        QVERIFY(scrubber->isDragging());
        QTest::mouseRelease(scrubber, Qt::LeftButton, {}, cellM);
        QVERIFY(!scrubber->isDragging());
        auto* list = w.sidebar().list();
        const int header = w.sidebar().logic().headerRow(QStringLiteral("M"));
        // The jump puts M's header at the very top of the list.
        QCOMPARE(list->visualRect(list->model()->index(header, 0)).top(), 0);
        QVERIFY(list->verticalScrollBar()->value() > 0);
        w.shot(QStringLiteral("userlist-scrolled"));
        // At 499 ms the highlight is still there. One more millisecond reaches 500 ms and clears
        // it.
        test::step(499);
        QCOMPARE(w.sidebar().jumpLetter(), std::optional<QString>(QStringLiteral("M")));
        test::step(1);
        QVERIFY(!w.sidebar().jumpLetter());
        QVERIFY(list->verticalScrollBar()->value() > 0);  // the reset does not scroll

        // After a successful fetch the list is back at its top.
        w.sidebar().refresh();
        QVERIFY(w.waitLoaded());
        // QTRY because the scroll to the top may come after waitLoaded returns.
        QTRY_COMPARE(list->verticalScrollBar()->value(), 0);
    }

    void scrubberLettersStayApartBesideTheCards_data() {
        // The smallest window height, a common one and a tall one.
        QTest::addColumn<QSize>("window");
        QTest::newRow("900 x 700") << QSize(900, 700);
        QTest::newRow("900 x 600, the smallest") << QSize(900, 600);
        QTest::newRow("roomy") << QSize(900, 1400);
    }

    void scrubberLettersStayApartBesideTheCards() {
        QFETCH(QSize, window);
        Window w(kManyUsers);
        w.root->resize(window);
        QVERIFY(w.waitLoaded());
        // One second passes, so nothing from loading or resizing is still running.
        test::step(1000);
        auto* scrubber = w.sidebar().scrubber();
        QVERIFY(scrubber->isVisible());
        // No two letters drawn touch; the first and the last letter are always there.
        const QList<users::AlphaScrubber::Mark> marks = scrubber->marks();
        // Starts far below any position, so the first letter always passes the gap check.
        double previousLetter = -1e9;
        QList<int> shown;
        for (const auto& mark : marks) {
            // Marks with a negative index are not letters and take no part in the spacing check.
            if (mark.index < 0)
                continue;
            QVERIFY2(mark.centreY - previousLetter >= users::AlphaScrubber::kLegibleGap,
                     qPrintable(QStringLiteral("letter %1 at %2").arg(mark.index).arg(mark.centreY)));
            previousLetter = mark.centreY;
            shown.append(mark.index);
        }
        // The first and last letters must always be drawn, however many are left out between them.
        QCOMPARE(shown.first(), 0);
        QCOMPARE(shown.last(), int(scrubber->letters().size()) - 1);
        QVERIFY(scrubber->geometry().bottom() <= scrubber->parentWidget()->height());
        // Every letter can still be picked: a drag down the strip passes them all.
        QStringList picked;
        // Records every letter the strip reports while it is dragged.
        connect(scrubber, &users::AlphaScrubber::letterSelected, this, [&](const QString& l) { picked.append(l); });
        QTest::mousePress(scrubber, Qt::LeftButton, {}, QPoint(10, 0));
        // One move per pixel with the left button held, from top to bottom, so any letter with at
        // least one pixel of cell is hit.
        for (int y = 0; y < scrubber->height(); ++y) {
            QMouseEvent move(QEvent::MouseMove, QPointF(10, y), scrubber->mapToGlobal(QPointF(10, y)), Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(scrubber, &move);
        }
        QTest::mouseRelease(scrubber, Qt::LeftButton, {}, QPoint(10, scrubber->height() - 1));
        // Keeps the first occurrences, so the order survives. Equality then means every letter was
        // picked, in order.
        picked.removeDuplicates();
        QCOMPARE(picked, scrubber->letters());
        // The cards end before the strip begins.
        auto* list = w.sidebar().list();
        const int row = w.rowOf(w.rowNames().first());
        const QRect card = list->cardRect(row);
        // The card's right edge is mapped into the strip's parent, where the strip's geometry is
        // measured.
        const int cardRight = list->viewport()->mapTo(scrubber->parentWidget(), card.topRight()).x();
        QVERIFY2(cardRight < scrubber->geometry().left(),
                 qPrintable(QStringLiteral("card ends at %1, strip starts at %2").arg(cardRight).arg(scrubber->geometry().left())));
        w.shot(QStringLiteral("userlist-scrubber-%1x%2").arg(window.width()).arg(window.height()));
    }

    void refreshButtonRunsOneFetch() {
        Window w(kSmallSet);
        QVERIFY(w.waitLoaded());
        sample::Fault slow;
        slow.delayMs = 300;
        w.fx->setFault(kUsers, slow);
        // Counts earlier fetches so that only the refresh's own fetch is compared.
        const int before = int(requestsUnder(w.fx, kUsers).size());
        QTest::mouseClick(w.sidebar().refreshButton(), Qt::LeftButton);
        QVERIFY(w.sidebar().isRefreshing());
        QVERIFY(!ui::looksEnabled(w.sidebar().refreshButton()));
        // A refresh asked for while one is running starts no second fetch.
        w.sidebar().refresh();  // returns at once
        QVERIFY(w.waitLoaded());
        // Exactly one fetch for the click and the extra refresh call together.
        QCOMPARE(int(requestsUnder(w.fx, kUsers).size()), before + 1);
        QVERIFY(ui::looksEnabled(w.sidebar().refreshButton()));
    }

    void remoteAvatarsOnlyOverHttp() {
        Window w(
            [](sample::Data& d) {
                // @SITE@ is replaced with the service's root later. Avi and Eve share one address.
                // The others use an upper-case scheme, ftp, or a bare path.
                d.users = QJsonArray{wireUser(1, "Avi", "user", true, false, QStringLiteral("@SITE@/uploads/sample/avatar-001.png")),
                                     wireUser(2, "Bea", "user", true, false, QStringLiteral("HTTPS://img.example/b.png")),
                                     wireUser(3, "Cal", "user", true, false, QStringLiteral("ftp://127.0.0.1/c.png")),
                                     wireUser(4, "Dee", "user", true, false, QStringLiteral("/uploads/sample/avatar-002.png")),
                                     wireUser(5, "Eve", "user", true, false, QStringLiteral("@SITE@/uploads/sample/avatar-001.png"))};
            },
            false);
        // The first address points at this service.
        w.fx->withData([&](sample::Data& d) {
            for (qsizetype i = 0; i < d.users.size(); ++i) {
                QJsonObject u = d.users.at(i).toObject();
                // Done after setup because the site root comes from the fixture, which the prepare
                // lambda cannot reach.
                u.insert("ProfileImageUrl", u.value("ProfileImageUrl").toString().replace("@SITE@", w.fx.siteRoot()));
                d.users.replace(i, u);
            }
        });
        w.root->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.root.get()));
        QVERIFY(w.waitLoaded());
        // Avi and Eve's shared address is the only upload requested from this service.
        QTRY_COMPARE(requestsUnder(w.fx, QStringLiteral("/uploads/")).size(), 1);
        // The loader downloads nothing else: the upper-case https address, the ftp address and the
        // bare path are all skipped.
        QCOMPARE(w.images.downloadCount(), 1);  // one download for the two rows sharing the address
        const auto uploads = requestsUnder(w.fx, QStringLiteral("/uploads/"));
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads[0].path, QStringLiteral("/uploads/sample/avatar-001.png"));
        QVERIFY(!uploads[0].hasHeader("X-Proxy-Key"));
        // The cache holds the picture under the full address, so both rows can draw it.
        QTRY_VERIFY(!w.sidebar().list()->avatars()->picture(QUrl(w.fx.siteRoot() + "/uploads/sample/avatar-001.png")).isNull());
        w.shot(QStringLiteral("userlist-avatars"));
    }

    void failedFetchShowsTheErrorAndRetries() {
        // No data change, and not shown, so the fault is in place before anything is fetched.
        Window w({}, false);
        sample::Fault down;
        down.status = 500;
        down.body = QByteArray("{}");
        // Used up by the first fetch, so the retry succeeds.
        down.times = 1;
        w.fx->setFault(kUsers, down);
        w.root->show();
        // Waits for the error first, then for loading to end, so the error state has been applied.
        QVERIFY(QTest::qWaitFor([&] { return w.vm().errorMessage().has_value(); }, 10000));
        QVERIFY(w.waitLoaded());
        QVERIFY(w.sidebar().errorState()->isVisible());
        QVERIFY(!w.sidebar().emptyState()->isVisible());
        auto* error = static_cast<users::ErrorStateView*>(w.sidebar().errorState());
        QCOMPARE(error->message(), *w.vm().errorMessage());
        w.shot(QStringLiteral("userlist-error"));

        // "Retry" takes the focus by Tab and retries on Space.
        w.root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.root.get()));
        const test::FocusWalk walk = test::walkTabChain(w.sidebar().searchField());
        QVERIFY2(walk.faults().isEmpty(), qPrintable(walk.faults() + QStringLiteral("\n--\n") + walk.names().join(u'\n')));
        QVERIFY(walk.indexIn(w.sidebar().retryButton()) > 0);
        // With the error shown the list has no rows and is no Tab stop.
        QCOMPARE(walk.indexIn(w.sidebar().list()), -1);
        w.sidebar().retryButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.sidebar().retryButton(), Qt::Key_Space);
        // The retry button disappears with the error state, so the focus moves to the search
        // field.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.sidebar().searchField()));
        QVERIFY(w.waitLoaded());
        QVERIFY(!w.sidebar().errorState()->isVisible());
        QVERIFY(!w.rowNames().isEmpty());
        // After a successful fetch no error line is shown.
        QVERIFY(!w.sidebar().errorLineText());

        // With users loaded, a failed refetch keeps them and shows one line above the list until the
        // next successful fetch.
        const QStringList before = w.rowNames();
        // Set to 1 again and installed again, because the earlier fault was used up.
        down.times = 1;
        w.fx->setFault(kUsers, down);
        QTest::mouseClick(w.sidebar().refreshButton(), Qt::LeftButton);
        QVERIFY(w.waitLoaded());
        // A failed refetch keeps the users already loaded.
        QCOMPARE(w.rowNames(), before);
        QCOMPARE(w.sidebar().errorLineText(), w.vm().errorMessage());
        w.shot(QStringLiteral("userlist-error-line"));
        // The fault was used up, so this refresh succeeds and clears the line.
        QTest::mouseClick(w.sidebar().refreshButton(), Qt::LeftButton);
        QVERIFY(w.waitLoaded());
        QVERIFY(!w.sidebar().errorLineText());
    }
};

// Expands to the test runner's main for this class.
QUILLMOOR_TEST_MAIN(TestUserList)
}  // namespace tst_userlist

#include "tst_userlist.moc"
