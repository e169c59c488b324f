// Text from the service on screen: a name, an identifier or a message carrying direction controls (an
// override U+202E, an embedding or isolate opened and never closed, a stray closer) or right-to-left
// letters shows as it is, and reorders nothing that stands around it. Read from what the screens
// paint, in visual order (test::ShownText): the users list's rows and the user sheet's skills, the
// orders list's rows and its error banner over a reply from the sample service, the assign sheet's
// prompt. Saves pictures of the users list and the orders banner with such texts.
#include "AnimationTime.h"
#include "MainWindow.h"
#include "SampleServiceFixture.h"
#include "Screenshots.h"
#include "ShownText.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/BackgroundSessionManager.h"
#include "api/Http.h"
#include "api/OrderStatusAPI.h"
#include "api/SessionManager.h"
#include "api/UploadNotificationManager.h"
#include "api/UserAPIService.h"
#include "orders/OrderListView.h"
#include "orders/OrderRowPainter.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"
#include "shell/UserListRootView.h"
#include "ui/Animations.h"
#include "ui/DarkTheme.h"
#include "ui/RemoteImage.h"
#include "ui/WrappedText.h"
#include "users/ProInfoRow.h"
#include "users/ToolGridChip.h"
#include "users/UserDetailView.h"
#include "users/UserListView.h"
#include "users/UserRowPainter.h"
#include "viewmodels/OrderDetailLogic.h"
#include "viewmodels/OrderViewModel.h"
#include "viewmodels/UserDetailViewModel.h"
#include "viewmodels/UserListViewModel.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

namespace tst_servicetext {

using namespace quillmoor;

namespace {

QJsonObject wireUser(int id, const QString& name, const QString& role) {
    return QJsonObject{{"ID", id},          {"Name", name},       {"RoleType", role},
                       {"email", QStringLiteral("u%1@mail.example").arg(id)},
                       {"phone", "+1 555 0100"}, {"isactive", 1}, {"isrestricted", 0}};
}

QJsonObject wireOrder(const QString& orderID, const QString& startDate) {
    const QJsonObject item{{"name", "Pet Portrait"},
                           {"urls", QJsonObject()},
                           {"price", 120.0},
                           {"petname", "Rex"},
                           {"user_ID", 42},
                           {"art_style", "Watercolor"},
                           {"pet_quantity", 1},
                           {"additional_fee", 15.5},
                           {"background_style", "Solid Color"},
                           {"artist_additional_notes", ""},
                           {"background_additional_notes", ""},
                           {"status", "pending"}};
    return QJsonObject{{"ID", 1},        {"Order_ID", orderID}, {"items", QJsonArray{item}}, {"User_ID", 42},
                       {"Artist_ID", 0}, {"Status", "Active"},  {"start_date", startDate}};
}

// The main window against the sample service, signed in, with `users` and `orders` served.
struct Window {
    test::SampleServiceFixture fx;
    ServiceConfig config = fx.config();
    SessionManager session{config};
    MemorySettingsStore settings;
    RecordingNoticeSink sink;
    UploadNotificationManager notices{settings, sink};
    BackgroundSessionManager background;
    ui::RemoteImageLoader images;
    std::unique_ptr<UserListRootView> root;
    OrderViewModel* orders = nullptr;

    Window(const QJsonArray& users, const QJsonArray& orderList) {
        fx->withData([&](sample::Data& d) {
            d.users = users;
            d.orders = orderList;
        });
        session.setToken(QStringLiteral("t"));
        session.setIsLoggedIn(true);
        root = test::mainWindow(session, config, settings, &images);
        orders = test::orderViewModel(config, &background, &notices);
        root->setOrderViewModel(orders);
        root->resize(1100, 900);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    }
    bool usersLoaded() {
        return QTest::qWaitFor([&] { return !root->viewModel().isLoading() && !root->sidebar()->isRefreshing(); },
                               10000);
    }
    // Opens the Orders tool from the sidebar and waits for its first load to end.
    orders::OrderListView* openOrders() {
        for (auto* tile : root->sidebar()->toolTiles())
            if (tile->label() == QLatin1String("Orders"))
                QTest::mouseClick(tile, Qt::LeftButton);
        auto* list = qobject_cast<orders::OrderListView*>(root->detailScreen());
        const bool ended =
            QTest::qWaitFor([&] { return orders->viewState().isLoaded() || orders->viewState().isError(); }, 10000);
        return ended ? list : nullptr;
    }
    void shot(const QString& name) {
        test::step(1000);
        QApplication::processEvents();
        test::saveScreenshot(root.get(), name);
    }
};

// The visual text of the orders list's error banner (the text inside it, as it paints).
QString bannerShows(orders::OrderListView* list) {
    for (ui::WrappedText* text : list->errorBanner()->findChildren<ui::WrappedText*>())
        if (!text->text().isEmpty())
            return test::ShownText::ofWidget(text).visual();
    return QString();
}

}  // namespace

class TestServiceText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    }

    // The recorder itself: a run turned around by an override reads backwards, as on screen.
    void recorderReadsAsShown() {
        QCOMPARE(test::ShownText::ofText(QStringLiteral("Name: RTL (pro)")).visual(), QStringLiteral("Name: RTL (pro)"));
        QCOMPARE(test::ShownText::ofText(test::spelledControls("Name: {RLO}RTL")).visual(), QStringLiteral("Name: LTR"));
        QCOMPARE(test::ShownText::ofText(QStringLiteral("\u05D3\u05E0\u05D4")).visual(), QStringLiteral("\u05D4\u05E0\u05D3"));
        // Lines as the eye takes them, whichever fonts lay them out: a text beside another, a pixel
        // or two off its baseline (another font's metrics), is on its line, parted from it by a tab;
        // the next line of a paragraph is a line of its own.
        const QStringList lines = test::ShownText::ofPaint([](QPainter& p) {
                                      QFont small = p.font();
                                      small.setPixelSize(11);
                                      p.drawText(QPointF(0, 20), QStringLiteral("Ada"));
                                      p.drawText(QPointF(0, 40), QStringLiteral("Second line"));
                                      p.setFont(small);
                                      p.drawText(QPointF(200, 21.4), QStringLiteral("Artist"));
                                      p.drawText(QPointF(200, 38.6), QStringLiteral("$12"));
                                  }).lines();
        QCOMPARE(lines, QStringList({QStringLiteral("Ada\tArtist"), QStringLiteral("Second line\t$12")}));
    }

    void servedTextStaysInPlace_data() {
        QTest::addColumn<QString>("served");  // with named controls
        QTest::addColumn<QString>("reads");   // how it reads on screen, left to right
        QTest::newRow("override") << "{RLO}RTL" << "RTL";
        QTest::newRow("override closed") << "{RLO}RTL{PDF}" << "RTL";
        QTest::newRow("isolate left open") << "{RLI}RTL" << "RTL";
        QTest::newRow("embedding left open") << "{RLE}RTL" << "RTL";
        QTest::newRow("stray closer, then override") << "{PDI}{RLO}RTL" << "RTL";
        QTest::newRow("Hebrew") << QStringLiteral("\u05D3\u05E0\u05D4") << QStringLiteral("\u05D4\u05E0\u05D3");
        QTest::newRow("Hebrew and a number") << QStringLiteral("\u05D3\u05E0\u05D4 2") << QStringLiteral("2 \u05D4\u05E0\u05D3");
    }

    void servedTextStaysInPlace() {
        QFETCH(QString, served);
        QFETCH(QString, reads);
        served = test::spelledControls(served);

        // A users list row: the name reads as it is.
        User user;
        user.id = 7;
        user.name = served;
        user.type = UserType::artist;
        user.isActive = true;
        const QString row = test::ShownText::ofPaint([&](QPainter& p) {
                                users::paintUserRow(p, QRectF(0, 0, 360, 76), user, users::UserRowState{}, QPixmap());
                            }).visual();
        QVERIFY2(row.split(QRegularExpression(QStringLiteral("[\n\t]"))).contains(reads), qPrintable(row));

        // The user sheet's skills: each skill in its place, the separator and the next skill after it.
        {
            user.skills = QStringList{served, QStringLiteral("Oil")};
            test::SampleServiceFixture fx;
            ui::RemoteImageLoader images;
            UserDetailView sheet(new UserDetailViewModel(user, fx.config()), [] {}, &images);
            sheet.resize(640, 900);
            sheet.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sheet));
            users::ProInfoRow* skills = sheet.infoRow(QStringLiteral("Skills"));
            QVERIFY(skills);
            const QString shown = test::ShownText::ofWidget(skills->valueWidget()).visual();
            QCOMPARE(shown, reads + QStringLiteral(" \u00B7 Oil"));
        }

        // An orders list row: the order number reads as it is.
        OrderRows::Summary summary;
        summary.orderID = served;
        summary.customerName = QStringLiteral("Customer #42");
        summary.createdAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6), Qt::UTC);
        summary.totalPrice = 135.5;
        const QStringList orderRow = test::ShownText::ofPaint([&](QPainter& p) {
                                         orders::paintOrderRow(p, QRectF(0, 0, 520, orders::orderRowCardHeight()),
                                                               summary, 0.0);
                                     }).lines();
        QVERIFY(!orderRow.isEmpty());
        QVERIFY2(orderRow.first().split(u'\t').first() == reads, qPrintable(orderRow.join(u'|')));

        // The assign sheet's prompt names the item: the full stop stays after it.
        QCOMPARE(test::ShownText::ofText(orderdetail::assignPrompt(true, served)).visual(),
                 QStringLiteral("Enter the Artist ID to assign to ") + reads + u'.');

        // The orders list's banner over a reply whose date is no date: the text it quotes reads as it is.
        Window w(QJsonArray{wireUser(1, served, "artist")}, QJsonArray{wireOrder(QStringLiteral("QM-1"), served)});
        QVERIFY(w.usersLoaded());
        orders::OrderListView* list = w.openOrders();
        QVERIFY(list);
        QVERIFY(w.orders->viewState().isError());
        QVERIFY(list->errorBanner()->isVisible());
        QCOMPARE(list->errorText(), w.orders->viewState().errorMessage());
        const QString banner = bannerShows(list);
        QVERIFY2(banner.endsWith(QStringLiteral("start_date: Cannot parse date: ") + reads), qPrintable(banner));
    }

    // Pictures of the users list and the orders banner with such texts, for people to look at.
    void screenshots() {
        QJsonArray users;
        for (const char* name : {"{RLO}RTL override", "{RLI}RTL isolate left open", "{PDI}{RLO}RTL stray closer",
                                 "\u05D3\u05E0\u05D4 \u05DB\u05D4\u05DF 2", "\u0644\u064A\u0644\u0649 3", "Ada Lovelace"}) {
            const int id = int(users.size()) + 1;
            users.append(wireUser(id, test::spelledControls(QString::fromUtf8(name)), id % 2 ? "artist" : "user"));
        }
        Window w(users, QJsonArray{wireOrder(QStringLiteral("QM-1"), test::spelledControls("{RLO}RTL (served date)"))});
        QVERIFY(w.usersLoaded());
        w.shot(QStringLiteral("servicetext-users-list"));
        orders::OrderListView* list = w.openOrders();
        QVERIFY(list);
        QVERIFY(list->errorBanner()->isVisible());
        QVERIFY2(bannerShows(list).endsWith(QStringLiteral("Cannot parse date: RTL (served date)")),
                 qPrintable(bannerShows(list)));
        w.shot(QStringLiteral("servicetext-orders-banner"));
    }
};

QUILLMOOR_TEST_MAIN(TestServiceText)
}  // namespace tst_servicetext

#include "tst_servicetext.moc"
