// Every glow and shadow shows whole: on each screen, at 1×, 1.3× and 2×, every shadow the kit paints
// (ui::paintShadow: DropShadows, cards, buttons, rows, chart marks, cached layers) must fit in what it
// is painted on. A shadow pixel that the kit draws with visible paint (alpha of 4 or more in 255) must
// lie inside its widget, inside every widget that holds it, and inside the painter's clip; or, painted
// into a picture kept for later (a cached layer, a glow's frames), inside that picture. Only a scroll
// area (at its viewport, where every scroll view clips what it scrolls) and the window's edges
// may cut a shadow. Each screen is grabbed whole (the content of each scroll area too) and saved.
// Nor may a shadow be missing: every card of a kind that always casts one (a headline card, a demo
// row, a tool tile at rest and hovered, a lifted card, the back button) that is shown must have
// painted it, and where the card shows whole the window must show it too: the window's picture just
// outside the card differs from the same picture without the shadow (painted, but under a holder
// that paints over it, it is not seen). Nor may a glow show through a face it is not cast by: a
// hovered tool tile's nearly clear face reads as its own tint.
#include "AnimationTime.h"
#include "OffscreenScreen.h"
#include "SalesPage.h"
#include "ScreenServices.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "api/SessionManager.h"
#include "catalogue/ItemAddField.h"
#include "catalogue/ItemAddView.h"
#include "catalogue/ItemDetailView.h"
#include "catalogue/ItemsListView.h"
#include "demo/DemoModeView.h"
#include "orders/OrderDetailView.h"
#include "orders/OrderListView.h"
#include "printondemand/PrintOnDemandAddOrderView.h"
#include "printondemand/PrintondemandOrderDetailView.h"
#include "printondemand/PrintondemandOrderListView.h"
#include "shell/LoginView.h"
#include "shell/UserListRootView.h"
#include "ui/Animations.h"
#include "ui/Blur.h"
#include "ui/Colors.h"
#include "ui/DarkTheme.h"
#include "ui/DropShadow.h"
#include "users/AdminTool.h"
#include "users/ToolGridChip.h"
#include "users/UserListView.h"
#include "viewmodels/DemoLogic.h"
#include "viewmodels/UserListViewModel.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBuffer>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace tst_shadowroom {

using namespace quillmoor;

namespace {

const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-03-15T18:30:00Z"), Qt::ISODate);
// Paint a cut must not take away: alpha of this much or more (of 255).
constexpr int kVisibleAlpha = 4;

// A screen to look at: its window, shown, loaded and at rest.
struct Scene {
    virtual ~Scene() = default;
    virtual QWidget* window() const = 0;
    virtual QSize size() const { return {1000, 760}; }
    // Waits until what the screen shows has come (replies answered, pictures in).
    virtual bool ready() { return true; }
};

bool settled(const std::function<bool()>& done) { return QTest::qWaitFor(done, 15000); }

// The items list, loaded, with its "Add Item" glow; its detail sheet.
struct ItemsList final : Scene {
    test::ScreenServices services;
    catalogue::ItemsListView view{services.itemVm, &services.images};
    bool detail;
    explicit ItemsList(bool detail) : detail(detail) {}
    QWidget* window() const override {
        return detail && view.detailSheet() ? static_cast<QWidget*>(view.detailSheet()) : const_cast<catalogue::ItemsListView*>(&view);
    }
    bool ready() override {
        if (!settled([&] { return !services.itemVm.items().isEmpty() && !services.itemVm.isLoading(); }))
            return false;
        if (detail) {
            view.showDetail(services.itemVm.items().first());
            if (!view.detailSheet() || !QTest::qWaitForWindowExposed(view.detailSheet()))
                return false;
        }
        return settled([&] { return services.images.pendingCount() == 0; });
    }
};

// The new item sheet with a valid form: "Save Item" green, with its glow.
struct NewItem final : Scene {
    test::ScreenServices services;
    std::unique_ptr<catalogue::ItemAddView> sheet = std::make_unique<catalogue::ItemAddView>(services.itemVm);
    NewItem() {
        sheet->setAttribute(Qt::WA_DeleteOnClose, false);
        sheet->nameField()->input()->setText(QStringLiteral("Mug"));
        sheet->priceField()->input()->setText(QStringLiteral("12.50"));
    }
    QWidget* window() const override { return sheet.get(); }
    QSize size() const override { return {460, 900}; }
};

// The print-order list, loaded, with its "Add Order" glow; an order's detail sheet; the new order
// sheet filled in (its "Save Order" glow).
struct PrintOrders final : Scene {
    enum class Shown { list, detail, newOrder };
    test::ScreenServices services;
    printondemand::PrintondemandOrderListView list{&services.pod};
    Shown shown;
    explicit PrintOrders(Shown shown) : shown(shown) {}
    QWidget* window() const override {
        switch (shown) {
        case Shown::detail:
            if (list.detailSheet())
                return list.detailSheet();
            break;
        case Shown::newOrder:
            if (list.addOrderSheet())
                return list.addOrderSheet();
            break;
        case Shown::list: break;
        }
        return const_cast<printondemand::PrintondemandOrderListView*>(&list);
    }
    bool ready() override {
        if (!settled([&] { return !list.viewModel().orders().isEmpty() && !list.viewModel().isLoading(); }))
            return false;
        if (shown == Shown::detail)
            list.openOrder(0);
        if (shown == Shown::newOrder) {
            list.openAddOrder();
            printondemand::PrintOnDemandAddOrderView* sheet = list.addOrderSheet();
            if (!sheet)
                return false;
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            sheet->orderIDField()->field()->setText(QStringLiteral("QM-2044"));
            sheet->userNameField()->field()->setText(QStringLiteral("Fern Olsen"));
            sheet->emailField()->field()->setText(QStringLiteral("fern@mail.example"));
            sheet->priceField()->field()->setText(QStringLiteral("24.00"));
            sheet->shippingField()->field()->setText(QStringLiteral("4.50"));
            if (!sheet->importImageData(png) || !settled([&] { return sheet->values().isValid(); }))
                return false;
        }
        QWidget* w = window();
        return w && QTest::qWaitForWindowExposed(w) && settled([] { return ui::RemoteImageLoader::shared().pendingCount() == 0; });
    }
};

// The orders list, loaded; an order's detail.
struct Orders final : Scene {
    test::ScreenServices services;
    orders::OrderListView list{*services.orderVm, &services.images};
    bool detail;
    explicit Orders(bool detail) : detail(detail) {}
    QWidget* window() const override {
        return detail && list.detailSheet() ? static_cast<QWidget*>(list.detailSheet()) : const_cast<orders::OrderListView*>(&list);
    }
    bool ready() override {
        if (!settled([&] { return !services.orderVm->orders().isEmpty() && services.orderVm->viewState().isLoaded(); }))
            return false;
        if (detail) {
            list.openOrder(services.orderVm->orders().first());
            if (!list.detailSheet() || !QTest::qWaitForWindowExposed(list.detailSheet()))
                return false;
        }
        return settled([&] { return services.images.pendingCount() == 0; });
    }
};

// The main window signed in: the users sidebar with its tool tiles (at rest, or with the pointer on
// one, the last unless told), then a user's detail.
struct MainWindow final : Scene {
    enum class Shown { users, toolHovered, detail };
    AdminTool hovered = AdminTool::items;
    test::SampleServiceFixture fx;
    ServiceConfig config = fx.config();
    SessionManager session{config};
    MemorySettingsStore settings;
    ui::RemoteImageLoader images;
    std::unique_ptr<UserListRootView> root;
    Shown shown;
    explicit MainWindow(Shown shown, AdminTool hovered = AdminTool::items) : hovered(hovered), shown(shown) {
        session.setToken(QStringLiteral("t"));
        session.setIsLoggedIn(true);
        root = test::mainWindow(session, config, settings, &images);
    }
    QWidget* window() const override { return root.get(); }
    QSize size() const override { return {1200, 800}; }
    bool ready() override {
        if (!settled([&] { return !root->viewModel().users().isEmpty() && !root->viewModel().isLoading(); }))
            return false;
        if (shown == Shown::detail)
            root->setSelectedUser(root->viewModel().users().first());
        if (shown == Shown::toolHovered) {
            users::ToolGridChip* tile = root->sidebar()->toolTile(hovered);
            if (!tile)
                return false;
            // Told of the pointer as the application tells it, the cursor left where it is (a real move
            // would leave it over whatever the next scene shows there).
            const QPointF at = QRectF(tile->rect()).center();
            QEnterEvent enter(at, at, tile->mapToGlobal(at));
            QCoreApplication::sendEvent(tile, &enter);
        }
        return settled([&] { return images.pendingCount() == 0; });
    }
};

// The sign-in window.
struct SignIn final : Scene {
    test::SampleServiceFixture fx;
    SessionManager session{fx.config()};
    LoginView view{session};
    QWidget* window() const override { return const_cast<LoginView*>(&view); }
    QSize size() const override { return {600, 800}; }
};

// A tab of the demo.
struct Demo final : Scene {
    demo::DemoModeView view;
    explicit Demo(DemoTab tab) : view(tab) {}
    QWidget* window() const override { return const_cast<demo::DemoModeView*>(&view); }
    QSize size() const override { return {900, 760}; }
};

// The Sales page, loaded: the headline cards and the print-on-demand section with their shadows.
struct Sales final : Scene, test::SalesPage {
    int width;
    explicit Sales(int width) : SalesPage(kNow), width(width) {}
    QWidget* window() const override { return view.get(); }
    QSize size() const override { return {width, 900}; }
    bool ready() override { return loaded(); }
};

const QStringList& sceneNames() {
    static const QStringList names{QStringLiteral("sign-in"),        QStringLiteral("users"),          QStringLiteral("users tool hovered"),
                                   QStringLiteral("user detail"),
                                   QStringLiteral("orders"),         QStringLiteral("order detail"),   QStringLiteral("print orders"),
                                   QStringLiteral("print order"),    QStringLiteral("new print order"), QStringLiteral("items"),
                                   QStringLiteral("item detail"),    QStringLiteral("new item"),       QStringLiteral("sales wide"),
                                   QStringLiteral("sales narrow"),   QStringLiteral("demo users"),     QStringLiteral("demo orders"),
                                   QStringLiteral("demo print orders"), QStringLiteral("demo sales")};
    return names;
}

std::unique_ptr<Scene> makeScene(const QString& name) {
    using Shown = PrintOrders::Shown;
    if (name == QLatin1String("sign-in"))
        return std::make_unique<SignIn>();
    if (name == QLatin1String("users"))
        return std::make_unique<MainWindow>(MainWindow::Shown::users);
    if (name == QLatin1String("users tool hovered"))
        return std::make_unique<MainWindow>(MainWindow::Shown::toolHovered);
    if (name == QLatin1String("user detail"))
        return std::make_unique<MainWindow>(MainWindow::Shown::detail);
    if (name == QLatin1String("orders") || name == QLatin1String("order detail"))
        return std::make_unique<Orders>(name == QLatin1String("order detail"));
    if (name == QLatin1String("print orders"))
        return std::make_unique<PrintOrders>(Shown::list);
    if (name == QLatin1String("print order"))
        return std::make_unique<PrintOrders>(Shown::detail);
    if (name == QLatin1String("new print order"))
        return std::make_unique<PrintOrders>(Shown::newOrder);
    if (name == QLatin1String("items") || name == QLatin1String("item detail"))
        return std::make_unique<ItemsList>(name == QLatin1String("item detail"));
    if (name == QLatin1String("new item"))
        return std::make_unique<NewItem>();
    if (name.startsWith(QLatin1String("sales ")))
        return std::make_unique<Sales>(name == QLatin1String("sales wide") ? 1100 : 640);
    for (DemoTab tab : allDemoTabs())
        if (name == QStringLiteral("demo ") + rawValue(tab).toLower())
            return std::make_unique<Demo>(tab);
    return nullptr;
}

// Shows `scene`'s window, waits for what it shows and lets every motion come to rest.
bool showAtRest(Scene& scene) {
    scene.window()->resize(scene.size());
    scene.window()->show();
    if (!QTest::qWaitForWindowExposed(scene.window()) || !scene.ready())
        return false;
    test::step(3000);
    return true;
}

// Who painted: the widget and the chain that holds it, by class (and object name where it has one).
QString describe(const QWidget* widget) {
    QStringList chain;
    for (const QWidget* w = widget; w && chain.size() < 4; w = w->parentWidget()) {
        QString name = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty())
            name += u'#' + w->objectName();
        if (const auto* shadow = qobject_cast<const ui::DropShadow*>(w); shadow && shadow->target())
            name = QStringLiteral("shadow of ") + describe(shadow->target());
        chain.append(name);
        if (qobject_cast<const ui::DropShadow*>(w))
            break;
    }
    return chain.join(QStringLiteral(" in "));
}

QString describe(const QRectF& r) {
    return QStringLiteral("(%1, %2) to (%3, %4)")
        .arg(r.left(), 0, 'f', 1)
        .arg(r.top(), 0, 'f', 1)
        .arg(r.right(), 0, 'f', 1)
        .arg(r.bottom(), 0, 'f', 1);
}

// Where paint on `device` can show, in its own coordinates, and what bounds it there first: a picture
// kept for later bounds it at its edges; a widget at its own, then at each holder's, up to (not
// including) its window or the content of a scroll area. A scroll area clips what scrolls in it at
// its viewport, as every scroll view does, and a window at its edges: no fault of a holder.
// A viewport that paints rows itself is no bound either (only the painter's clip is).
QRectF roomOn(const QPaintDevice* device, QString* bound) {
    if (device->devType() != QInternal::Widget) {
        const qreal dpr = device->devicePixelRatioF();
        *bound = QStringLiteral("its picture");
        return QRectF(0, 0, device->width() / dpr, device->height() / dpr);
    }
    const auto* widget = static_cast<const QWidget*>(device);
    *bound = QStringLiteral("itself");
    const auto isScrollContent = [](const QWidget* w) {
        const QWidget* parent = w->parentWidget();
        const auto* area = qobject_cast<const QAbstractScrollArea*>(parent ? parent->parentWidget() : nullptr);
        return area && area->viewport() == parent;
    };
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    if (widget->isWindow() || isScrollContent(widget) || (area && area->viewport() == widget))
        return QRectF(-1e6, -1e6, 2e6, 2e6);
    QRectF room(widget->rect());
    QPointF origin;  // of `w`, in the painting widget's coordinates
    for (const QWidget* w = widget; w->parentWidget();) {
        const QWidget* parent = w->parentWidget();
        if (parent->isWindow() || isScrollContent(parent))
            break;
        origin -= QPointF(w->pos());
        const QRectF before = room;
        room &= QRectF(parent->rect()).translated(origin);
        if (room != before && *bound == QLatin1String("itself"))
            *bound = describe(parent);
        w = parent;
    }
    return room;
}

struct Cut {
    QString who;
    QString where;
    int alpha = 0;  // the most paint cut away
};

QList<Cut>& cuts() {
    static QList<Cut> list;
    return list;
}

// The widgets whose shadow was painted: a DropShadow's target, or a widget that paints its own.
QSet<const QWidget*>& shadowed() {
    static QSet<const QWidget*> set;
    return set;
}

// The kinds of card that always cast a shadow, however they are built (with their parent or put in a
// layout later).
const char* const kShadowCasters[] = {"quillmoor::demo::DemoKPICard",      "quillmoor::demo::DemoRowCard",
                                      "quillmoor::users::ToolGridChip",     "quillmoor::dashboard::GlassKPICard",
                                      "quillmoor::ui::LiftedCard",          "quillmoor::ui::BackButton"};

bool castsShadow(const QWidget* widget) {
    for (const char* kind : kShadowCasters)
        if (widget->inherits(kind))
            return true;
    return false;
}

// The shown cards in `window` that should cast a shadow and painted none.
QStringList missingShadows(const QWidget* window) {
    QStringList missing;
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible() && !w->rect().isEmpty() && !shadowed().contains(w) && castsShadow(w))
            missing.append(describe(w));
    return missing;
}

// How far from a card's face its shadow is looked for in the window's picture, in points.
constexpr double kNearFace = 4.0;
// The least change of a colour channel (of 255) there that counts as seen: a tool tile's shadow at
// rest (8 % black, blurred by 3 points) darkens the background by a level or two, no more.
constexpr int kSeenChange = 1;

// What the user sees of `shadow` just outside its card's face: the window, as composed whole, pictured
// around the card with the shadow and without it; the largest change of a colour channel (of 255)
// between the two among the pixels outside the face.
int shadowSeen(QWidget* window, ui::DropShadow* shadow) {
    const QWidget* card = shadow->target();
    const double inset = shadow->inset();
    const QRectF face = QRectF(QPointF(card->mapTo(window, QPoint(0, 0))), QSizeF(card->size())).adjusted(inset, inset, -inset, -inset);
    const QRect around = face.adjusted(-kNearFace, -kNearFace, kNearFace, kNearFace).toAlignedRect() & window->rect();
    const QImage with = window->grab(around).toImage().convertToFormat(QImage::Format_RGB32);
    shadow->hide();
    const QImage without = window->grab(around).toImage().convertToFormat(QImage::Format_RGB32);
    shadow->show();
    const double dpr = with.devicePixelRatio();
    int most = 0;
    for (int y = 0; y < with.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(with.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(without.constScanLine(y));
        for (int x = 0; x < with.width(); ++x) {
            if (face.contains(QPointF(around.topLeft()) + QPointF(x + 0.5, y + 0.5) / dpr))
                continue;
            most = std::max({most, std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                             std::abs(qBlue(a[x]) - qBlue(b[x]))});
        }
    }
    return most;
}

// The cards in `window` that should cast a shadow, shown whole, whose shadow the window does not show.
QStringList unseenShadows(QWidget* window) {
    QStringList unseen;
    for (ui::DropShadow* shadow : window->findChildren<ui::DropShadow*>()) {
        const QWidget* card = shadow->target();
        if (!shadow->isVisible() || !card || !castsShadow(card) || card->visibleRegion() != QRegion(card->rect()))
            continue;
        const int seen = shadowSeen(window, shadow);
        if (seen < kSeenChange)
            unseen.append(QStringLiteral("%1 (changes the window by %2 of 255)").arg(describe(card)).arg(seen));
    }
    return unseen;
}

// Looks at one painted shadow: any pixel of visible paint outside the room on its device is cut.
void look(const QPainter& painter, const QRectF& target, const QPixmap& picture) {
    const QPaintDevice* device = painter.device();
    if (!device)
        return;
    if (device->devType() == QInternal::Widget) {
        const auto* widget = static_cast<const QWidget*>(device);
        const auto* shadow = qobject_cast<const ui::DropShadow*>(widget);
        shadowed().insert(shadow ? shadow->target() : widget);
    }
    QString bound;
    QRectF room = roomOn(device, &bound);
    if (painter.hasClipping()) {
        const QRectF clip = painter.worldTransform().mapRect(painter.clipBoundingRect());
        if (!clip.contains(room)) {
            room &= clip;
            bound = QStringLiteral("the painter's clip");
        }
    }
    const QTransform& world = painter.worldTransform();
    if (room.contains(world.mapRect(target)))
        return;
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double sx = target.width() / image.width(), sy = target.height() / image.height();
    int worst = 0;
    QRectF lost;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha < kVisibleAlpha)
                continue;
            const QPointF at = world.map(QPointF(target.left() + (x + 0.5) * sx, target.top() + (y + 0.5) * sy));
            if (room.contains(at))
                continue;
            worst = std::max(worst, alpha);
            lost |= QRectF(at - QPointF(0.5 * sx, 0.5 * sy), QSizeF(sx, sy));
        }
    }
    if (worst == 0)
        return;
    const QString who = device->devType() == QInternal::Widget ? describe(static_cast<const QWidget*>(device))
                                                                 : QStringLiteral("a picture of %1 × %2 px").arg(device->width()).arg(device->height());
    Cut cut{who, QStringLiteral("paint at %1 cut by %2 at %3").arg(describe(lost), bound, describe(room)), worst};
    for (const Cut& c : cuts())
        if (c.who == cut.who && c.where == cut.where)
            return;
    cuts().append(cut);
}

}  // namespace

class TestShadowRoom : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
        ui::applyDarkTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        ui::setShadowWatcher(look);
    }
    void cleanupTestCase() {
        ui::setShadowWatcher({});
        test::setOffscreenScreen(QSize(800, 800), 1.0);
    }

    void everyShadowShowsWhole_data() {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<double>("dpr");
        for (const QString& scene : sceneNames())
            for (double dpr : {1.0, 1.3, 2.0})
                QTest::addRow("%s at %gx", qPrintable(scene), dpr) << scene << dpr;
    }
    void everyShadowShowsWhole() {
        QFETCH(QString, scene);
        QFETCH(double, dpr);
        test::setOffscreenScreen(QSize(1600, 1000), dpr);
        const std::unique_ptr<Scene> s = makeScene(scene);
        QVERIFY(s);
        QVERIFY(showAtRest(*s));
        QWidget* window = s->window();

        // Every widget painted, the whole content of each scroll area included.
        cuts().clear();
        shadowed().clear();
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        window->grab().save(test::screenshotPath(QStringLiteral("shadowroom-%1").arg(tag)));
        int page = 0;
        for (QScrollArea* area : window->findChildren<QScrollArea*>())
            if (area->isVisible() && area->widget())
                area->widget()->grab().save(test::screenshotPath(QStringLiteral("shadowroom-%1-page%2").arg(tag).arg(++page)));
        for (const Cut& c : cuts())
            qInfo("%s: %s (alpha up to %d)", qPrintable(c.who), qPrintable(c.where), c.alpha);
        QVERIFY2(cuts().isEmpty(), qPrintable(QStringLiteral("%1 shadows cut short (listed above)").arg(cuts().size())));
        const QStringList missing = missingShadows(window);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no shadow under: ") + missing.join(QStringLiteral("; "))));
        const QStringList unseen = unseenShadows(window);
        QVERIFY2(unseen.isEmpty(), qPrintable(QStringLiteral("shadow not seen under: ") + unseen.join(QStringLiteral("; "))));
    }

    // A hovered tool tile's face is the tool's colour at 0.07 over the sidebar, within two levels of
    // 255 a channel, at every scale: its glow is cast by what the tile paints (outline, icon tile, label),
    // and a face that clear casts next to nothing, so no glow shows through it. The glow still shows
    // just outside the tile.
    void hoveredToolFaceShowsItsOwnTint_data() {
        QTest::addColumn<AdminTool>("tool");
        QTest::addColumn<double>("dpr");
        for (const ToolItem& item : toolItems())
            for (double dpr : {1.0, 1.3, 2.0})
                QTest::addRow("%s at %gx", qPrintable(item.label), dpr) << item.tool << dpr;
    }
    void hoveredToolFaceShowsItsOwnTint() {
        QFETCH(AdminTool, tool);
        QFETCH(double, dpr);
        test::setOffscreenScreen(QSize(1600, 1000), dpr);
        MainWindow scene(MainWindow::Shown::toolHovered, tool);
        QVERIFY(showAtRest(scene));
        QWidget* window = scene.window();
        const users::ToolGridChip* tile = scene.root->sidebar()->toolTile(tool);
        QVERIFY(tile);
        const ToolItem& item = *std::find_if(toolItems().cbegin(), toolItems().cend(), [&](const ToolItem& i) { return i.tool == tool; });
        const QColor color = ui::toQColor(item.color);
        const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        shown.save(test::screenshotPath(QStringLiteral("shadowroom-hovered-%1").arg(tag)));

        const double inset = users::ToolGridChip::kMargin;
        const QRectF face = QRectF(QPointF(tile->mapTo(window, QPoint(0, 0))), QSizeF(tile->size())).adjusted(inset, inset, -inset, -inset);
        // The sidebar's background, at the window's left edge beside the tile (no tile or glow reaches it).
        const QRgb background = shown.pixel(0, int(face.center().y() * dpr));
        const auto tinted = [](int under, double over) { return int(std::lround(under + 0.07 * (over * 255.0 - under))); };
        const QRgb tint = qRgb(tinted(qRed(background), color.redF()), tinted(qGreen(background), color.greenF()),
                               tinted(qBlue(background), color.blueF()));
        // The face between its outline and its icon tile, clear of the rounded corners: no icon or label there.
        const QRectF clear(face.left() + 16, face.top() + 2, face.width() - 32, 5);
        int most = -1;
        QRgb worst = 0;
        for (int y = int(clear.top() * dpr); y < int(std::ceil(clear.bottom() * dpr)); ++y)
            for (int x = int(clear.left() * dpr); x < int(std::ceil(clear.right() * dpr)); ++x) {
                if (!clear.contains(QPointF(x + 0.5, y + 0.5) / dpr))
                    continue;
                const QRgb c = shown.pixel(x, y);
                const int off = std::max({std::abs(qRed(c) - qRed(tint)), std::abs(qGreen(c) - qGreen(tint)), std::abs(qBlue(c) - qBlue(tint))});
                if (off > most) {
                    most = off;
                    worst = c;
                }
            }
        QVERIFY(most >= 0);
        QVERIFY2(most <= 2, qPrintable(QStringLiteral("the %1 tile's face reads %2 where the tool's colour at 0.07 over the sidebar (%3) is %4: %5 of 255 off")
                                           .arg(item.label, QColor(worst).name(), QColor(background).name(), QColor(tint).name())
                                           .arg(most)));

        const QList<ui::DropShadow*> shadows = window->findChildren<ui::DropShadow*>();
        const auto glow = std::find_if(shadows.cbegin(), shadows.cend(), [&](const ui::DropShadow* d) { return d->target() == tile; });
        QVERIFY(glow != shadows.cend());
        const int seen = shadowSeen(window, *glow);
        QVERIFY2(seen >= kSeenChange, qPrintable(QStringLiteral("the %1 tile's glow changes the window by %2 of 255 outside it").arg(item.label).arg(seen)));
    }
};

QUILLMOOR_TEST_MAIN(TestShadowRoom)
}  // namespace tst_shadowroom

#include "tst_shadowroom.moc"
