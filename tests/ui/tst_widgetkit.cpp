// The widget kit: springs, animated values with animations on and off, blur, reveal, the section card
// and text button of the detail sheets, the keyboard focus ring of the clickable widgets, the chip
// band under a vertical wheel, the refresh button's colours, and the remote image loader against the
// sample service (http/https only, no proxy key, one shared cache, size, time and pixel bounds).
#include "AnimationTime.h"
#include "FocusWalk.h"
#include "SampleServiceFixture.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "TricklingServer.h"
#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Blur.h"
#include "ui/BackButton.h"
#include "ui/Card.h"
#include "ui/ChipsBand.h"
#include "ui/DropShadow.h"
#include "ui/FilterChip.h"
#include "ui/FocusRing.h"
#include "ui/FrameClock.h"
#include "ui/KeyboardFocus.h"
#include "ui/AvatarCache.h"
#include "ui/PaintCache.h"
#include "ui/PaintedList.h"
#include "ui/Hairline.h"
#include "ui/PaintedButton.h"
#include "ui/Palette.h"
#include "ui/RefreshSpin.h"
#include "ui/RemoteImage.h"
#include "ui/Reveal.h"
#include "ui/SectionCard.h"
#include "ui/Spring.h"
#include "ui/Switch.h"
#include "ui/SymbolButton.h"
#include "ui/TextButton.h"

#include <QApplication>
#include <QBuffer>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <memory>

namespace tst_widgetkit {

using namespace quillmoor;

namespace {

QByteArray pngBytes(QSize size, QColor color) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Ten chips, "Status 0" to "Status 9", added to `band`.
QList<ui::FilterChip*> addStatusChips(ui::ChipsBand* band) {
    QList<ui::FilterChip*> chips;
    for (int i = 0; i < 10; ++i) {
        chips.append(new ui::FilterChip(QStringLiteral("Status %1").arg(i), std::nullopt, ui::purple(), false));
        band->add(chips.last());
    }
    return chips;
}

// The service serves `bytes` as a PNG file at `path`.
void servePng(test::SampleServiceFixture& fx, const QString& path, const QByteArray& bytes) {
    fx->withData([&](sample::Data& data) {
        data.files.insert(path, bytes);
        data.fileTypes.insert(path, "image/png");
    });
}

QImage filled(QImage image) {
    image.fill(0);
    return image;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

int requestsFor(test::SampleServiceFixture& fx, const QString& path) {
    int n = 0;
    for (const auto& r : fx->requests())
        n += r.path == path ? 1 : 0;
    return n;
}

// The shadow of `target`, wherever in its window it lives.
ui::DropShadow* shadowOf(QWidget* target) {
    for (auto* shadow : target->window()->findChildren<ui::DropShadow*>())
        if (shadow->target() == target)
            return shadow;
    return nullptr;
}

void hover(QWidget* w, bool on) {
    const QPointF at(10, 10);
    QEnterEvent enter(at, at, w->mapToGlobal(at));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w, on ? static_cast<QEvent*>(&enter) : &leave);
}

struct AnimationsOn {
    AnimationsOn() { ui::Animations::setEnabled(true); }
    ~AnimationsOn() { ui::Animations::setEnabled(false); }
};

// One of the kit's clickable widgets, by kind.
QAbstractButton* kitButton(const QString& kind) {
    if (kind == QLatin1String("symbol"))
        return new ui::SymbolButton(QStringLiteral("xmark"), 11, ui::textSecondary(), QSize(28, 28));
    if (kind == QLatin1String("chip"))
        return new ui::FilterChip(QStringLiteral("Completed"), QStringLiteral("checkmark.seal.fill"), ui::green(), false);
    if (kind == QLatin1String("painted")) {
        ui::PaintedButton::Look look;
        look.text = QStringLiteral("Save Order");
        look.font = ui::typeface(14, QFont::DemiBold);
        look.fill = ui::purple();
        look.radius = 16;
        return new ui::PaintedButton(look);
    }
    if (kind == QLatin1String("text"))
        return new ui::TextButton(QStringLiteral("Clear filters"), ui::typeface(12, QFont::DemiBold), ui::purple());
    if (kind == QLatin1String("back"))
        return new ui::BackButton;
    return new ui::Switch;
}

// A window of a text field and, after it, one button of the kit.
struct FieldAndButton {
    QWidget host;
    QLineEdit* before;
    QAbstractButton* button;

    explicit FieldAndButton(const QString& kind) : before(new QLineEdit(&host)), button(kitButton(kind)) {
        auto* row = new QHBoxLayout(&host);
        row->addWidget(before);
        row->addWidget(button);
        row->addStretch(1);
        host.resize(420, 80);
    }
    // Shown and active, so that keys reach it.
    bool shown() {
        host.show();
        host.activateWindow();
        return QTest::qWaitForWindowActive(&host);
    }
};

// Pixels of the focus ring's colour in what the widget paints.
int ringPixels(QWidget* widget) {
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor ring = ui::FocusRing::color();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.alpha() > 150 && std::abs(c.red() - ring.red()) < 40 && std::abs(c.green() - ring.green()) < 40 &&
                 std::abs(c.blue() - ring.blue()) < 40;
        }
    return n;
}

}  // namespace

// A list whose rows show a picture from an avatar cache and are painted again when one arrives, as
// the items and users lists do.
class PictureRowsList final : public ui::PaintedList {
public:
    PictureRowsList(QAbstractItemModel* model, ui::AvatarCache* cache, QUrl url)
        : ui::PaintedList(model, {}), m_cache(cache), m_url(std::move(url)) {
        QObject::connect(cache, &ui::AvatarCache::pictureReady, this, [this] { rowLooksChanged(); });
    }
    int paints = 0;
    int withPicture = 0;

protected:
    int rowHeight(int) const override { return 40; }
    void paintRow(QPainter& painter, const QRect& itemRect, int) override {
        ++paints;
        const QPixmap picture = m_cache->picture(m_url);
        withPicture += picture.isNull() ? 0 : 1;
        painter.fillRect(itemRect.adjusted(4, 4, -4, -4), picture.isNull() ? Qt::gray : Qt::red);
        // Whatever the row's painter calls on may drop the pictures, as a selection change does.
        rowLooksChanged();
    }

private:
    ui::AvatarCache* m_cache;
    QUrl m_url;
};

// A list of 40-point rows that notes which rows it paints.
class CountingRowsList final : public ui::PaintedList {
public:
    explicit CountingRowsList(QAbstractItemModel* model, Options options = {}) : ui::PaintedList(model, options) {}
    QList<int> painted;
    QList<int> pictured;  // of those, the rows painted into pictures
    int unsettledRow = -1;
    using ui::PaintedList::setHoveredRow;

protected:
    int rowHeight(int) const override { return 40; }
    bool rowSettled(int row) const override { return row != unsettledRow; }
    void paintRow(QPainter& painter, const QRect& itemRect, int row) override {
        painted.append(row);
        if (painter.device()->devType() == QInternal::Image)
            pictured.append(row);
        const QString text = model()->index(row, 0).data().toString();
        painter.fillRect(itemRect.adjusted(4, 4, -4, -4), QColor::fromHsv(row * 36 % 360, 120, text.isEmpty() ? 200 : 90));
    }
};

class TestWidgetKit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        test::useEnglishUSLocale();
        ui::Animations::setEnabled(false);
    }

    void springSettlesAndOvershootsOnlyWhenUnderdamped_data() {
        QTest::addColumn<double>("response");
        QTest::addColumn<double>("damping");
        QTest::addColumn<bool>("overshoots");
        QTest::newRow("bouncy") << 0.7 << 0.75 << true;
        QTest::newRow("critical") << 0.5 << 1.0 << false;
        QTest::newRow("overdamped") << 0.5 << 1.6 << false;
    }
    void springSettlesAndOvershootsOnlyWhenUnderdamped() {
        QFETCH(double, response);
        QFETCH(double, damping);
        QFETCH(bool, overshoots);
        const ui::Spring spring{response, damping};
        QCOMPARE(spring.value(0.0), 0.0);
        double peak = 0.0;
        for (double t = 0.0; t < 3.0; t += 0.005)
            peak = std::max(peak, spring.value(t));
        QCOMPARE(peak > 1.0001, overshoots);
        const double settle = spring.settlingTime();
        QVERIFY(settle > 0.05 && settle < 10.0);
        for (double t = settle; t < settle + 2.0; t += 0.01)
            QVERIFY2(std::abs(1.0 - spring.value(t)) <= 0.0011, qPrintable(QString::number(t)));
    }

    void animatedValueJumpsWhileAnimationsAreOff() {
        ui::AnimatedValue value(0.0);
        QSignalSpy changed(&value, &ui::AnimatedValue::valueChanged);
        QSignalSpy finished(&value, &ui::AnimatedValue::finished);
        value.animateTo(6.0, 0.25);
        QCOMPARE(value.value(), 6.0);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(finished.size(), 1);
        value.springTo(1.0, {0.7, 0.75});
        QCOMPARE(value.value(), 1.0);
    }

    void animatedValueEasesWhileAnimationsAreOn() {
        AnimationsOn on;
        ui::AnimatedValue value(0.0);
        QSignalSpy finished(&value, &ui::AnimatedValue::finished);
        value.animateTo(6.0, 0.25);
        QCOMPARE(value.value(), 0.0);
        QCOMPARE(value.target(), 6.0);
        test::step(40);
        QCOMPARE(value.value(), 6.0 * ui::easeInOut().valueForProgress(0.16));
        QCOMPARE(finished.size(), 0);
        test::step(209);
        QVERIFY(value.value() < 6.0);
        test::step(1);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(value.value(), 6.0);

        // A spring: the same sampled 40 ms in, then at rest once it has settled.
        const ui::Spring spring{0.3, 0.7};
        value.springTo(8.0, spring);
        test::step(40);
        QCOMPARE(value.value(), 6.0 + 2.0 * spring.value(0.04));
        QVERIFY(test::stepUntil([&] { return finished.size() == 2; }, int(spring.settlingTime() * 1000) + 20));
        QCOMPARE(value.value(), 8.0);
    }

    void theFrameClockMovesOnlyWhenStepped() {
        // Held time: ticks every 66 ms while subscribed and animations are on, delayed calls at their
        // time, each seeing the clock at that moment.
        AnimationsOn on;
        ui::FrameClock& clock = ui::FrameClock::shared();
        const double start = clock.now();
        QList<double> ticks;
        QList<double> calls;
        auto subscriber = std::make_unique<QObject>();
        clock.subscribe(subscriber.get(), [&](double seconds) { ticks << seconds - start; });
        clock.after(100, subscriber.get(), [&] { calls << clock.now() - start; });
        QCoreApplication::processEvents();
        QCOMPARE(clock.now(), start);
        QVERIFY(ticks.isEmpty());
        test::step(65);
        QVERIFY(ticks.isEmpty());
        test::step(1);
        QCOMPARE(ticks.size(), 1);
        QCOMPARE(ticks[0], 0.066);
        QVERIFY(calls.isEmpty());
        test::step(34);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0], 0.1);
        test::step(100);
        QCOMPARE(ticks.size(), 3);
        QCOMPARE(ticks[2], 0.198);
        QCOMPARE(clock.now() - start, 0.2);
        // A gone context takes its delayed call and its ticks with it.
        clock.after(10, subscriber.get(), [&] { calls << -1.0; });
        subscriber.reset();
        test::step(200);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(ticks.size(), 3);
    }

    void blurSpreadsAndKeepsTheAmount() {
        QImage image(41, 41, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        for (int y = 18; y <= 22; ++y)
            for (int x = 18; x <= 22; ++x)
                image.setPixelColor(x, y, Qt::white);
        auto alphaSum = [](const QImage& img) {
            double sum = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    sum += qAlpha(img.pixel(x, y));
            return sum;
        };
        const double before = alphaSum(image);
        ui::blurImage(image, 8);
        QVERIFY(qAlpha(image.pixel(20, 20)) < 255);
        QVERIFY(qAlpha(image.pixel(20, 28)) > 0);
        QCOMPARE(qAlpha(image.pixel(20, 28)), qAlpha(image.pixel(28, 20)));  // the same both ways
        QVERIFY(std::abs(alphaSum(image) - before) / before < 0.05);
    }

    // A rounded rectangle's blurred silhouette, made from a shortened shape whose straight sides are
    // repeated back to length, has the pixels of the whole shape blurred.
    void blurredSilhouetteMatchesTheWholeShapeBlurred_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("corner");
        QTest::addColumn<double>("radius");
        QTest::newRow("list card") << QSizeF(848, 104) << 16.0 << 12.0;
        QTest::newRow("tall") << QSizeF(60, 300) << 8.0 << 6.0;
        QTest::newRow("fractional") << QSizeF(301.5, 120.25) << 12.5 << 10.0;
        QTest::newRow("too small to shorten") << QSizeF(30, 30) << 10.0 << 8.0;
    }
    void blurredSilhouetteMatchesTheWholeShapeBlurred() {
        QFETCH(QSizeF, size);
        QFETCH(double, corner);
        QFETCH(double, radius);
        const QColor color(20, 30, 200, 255);
        const QImage made = ui::blurredSilhouette(size, corner, ui::Silhouette::RoundedRect, color, radius).toImage()
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // These radii are blurred at full scale: the whole shape, drawn and blurred as it is.
        const double margin = ui::blurMargin(radius);
        QImage whole(QSize(int(std::ceil(size.width() + 2 * margin)), int(std::ceil(size.height() + 2 * margin))),
                     QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        {
            QPainter p(&whole);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawRoundedRect(QRectF(QPointF(margin, margin), size), corner, corner);
        }
        ui::blurImage(whole, radius);
        QCOMPARE(made.size(), whole.size());
        int worst = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                worst = std::max(worst, std::abs(qAlpha(made.pixel(x, y)) - qAlpha(whole.pixel(x, y))));
        QCOMPARE(worst, 0);
    }

    void revealRemovesItsEffectWhenDone() {
        QWidget parent;
        auto* label = new QLabel(QStringLiteral("x"), &parent);
        {
            ui::Reveal reveal;
            reveal.add(label, {0.0, 18.0, 0.75});
            QVERIFY(!label->graphicsEffect());  // animations off: nothing hidden
            reveal.start();
            QVERIFY(!label->graphicsEffect());
        }
        AnimationsOn on;
        ui::Reveal reveal;
        reveal.add(label, {0.05, 18.0, 0.75});
        auto* effect = qobject_cast<ui::RevealEffect*>(label->graphicsEffect());
        QVERIFY(effect);
        QCOMPARE(effect->opacity(), 0.0);
        QCOMPARE(effect->offsetY(), 18.0);
        reveal.start({0.3, 1.0});
        // Hidden for its 0.05 s delay, then springing in; the effect goes once it has settled.
        test::step(50);
        QCOMPARE(effect->opacity(), 0.0);
        test::step(40);
        const double sprung = ui::Spring{0.3, 1.0}.value(0.04);
        QCOMPARE(effect->opacity(), sprung);
        QCOMPARE(effect->offsetY(), 18.0 * (1.0 - sprung));
        QVERIFY(test::stepUntil([&] { return !label->graphicsEffect(); }, 2000));
    }

    void revealGivesAPlainContainersMotionToWhatItHolds() {
        // A container that paints nothing and the two tiles in it, each with its own entrance: the
        // container carries no effect (effects would nest), its fade and offset go to the tiles.
        AnimationsOn on;
        QWidget window;
        auto* container = new QWidget(&window);
        auto* first = new QLabel(QStringLiteral("a"), container);
        auto* second = new QLabel(QStringLiteral("b"), container);
        auto* framed = new QLabel(QStringLiteral("c"), &window);  // paints itself: keeps its effect
        auto* inFramed = new QLabel(QStringLiteral("d"), framed);
        ui::Reveal reveal;
        reveal.add(container, {0.0, -6.0, 1.0});
        reveal.add(first, {0.02, 10.0, 1.0});
        reveal.add(second, {0.06, 10.0, 1.0});
        reveal.add(framed, {0.0, 4.0, 1.0});
        reveal.add(inFramed, {0.0, 4.0, 1.0});
        const ui::Spring spring{0.4, 0.8};
        reveal.start(spring);
        QVERIFY(!container->graphicsEffect());
        QVERIFY(framed->graphicsEffect());
        auto* a = qobject_cast<ui::RevealEffect*>(first->graphicsEffect());
        auto* b = qobject_cast<ui::RevealEffect*>(second->graphicsEffect());
        QVERIFY(a && b);
        test::step(40);
        const double outer = spring.value(0.04);
        QCOMPARE(a->opacity(), outer * spring.value(0.02));
        QCOMPARE(a->offsetY(), 10.0 * (1.0 - spring.value(0.02)) - 6.0 * (1.0 - outer));
        QCOMPARE(b->opacity(), 0.0);  // its own delay has not passed
        QVERIFY(test::stepUntil([&] { return !first->graphicsEffect() && !second->graphicsEffect(); }, 3000));
        QVERIFY(!container->graphicsEffect());
        QVERIFY(test::stepUntil([&] { return !framed->graphicsEffect() && !inFramed->graphicsEffect(); }, 3000));
    }

    void switchTogglesAndSlides() {
        ui::Switch toggle;
        QSignalSpy toggled(&toggle, &QAbstractButton::toggled);
        toggle.resize(toggle.sizeHint());
        toggle.show();
        QTest::mouseClick(&toggle, Qt::LeftButton);
        QCOMPARE(toggle.isChecked(), true);
        QCOMPARE(toggled.size(), 1);
        QCOMPARE(toggle.cursor().shape(), Qt::PointingHandCursor);
    }

    void roundedOutlineOfAnEmptyRectangleIsSafe() {
        // Painting before the layout has given a widget its size: an inset of a 1-point rectangle.
        const QRectF inset = QRectF(0, 0, 1, 1).adjusted(0.75, 0.75, -0.75, -0.75);
        QVERIFY(ui::roundedRectPath(inset, 10.0).boundingRect().width() <= 0.5);
        QCOMPARE(ui::roundedRectPath(QRectF(0, 0, 40, 20), 24.0).boundingRect(), QRectF(0, 0, 40, 20));
    }

    void sectionCardHeaderAndLiftFollowItsLook() {
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        // Built with its parent at once: the shadow is there without a later reparenting.
        auto* titled = new ui::SectionCard(QStringLiteral("Order Summary"), QStringLiteral("list.bullet"), ui::purple(),
                                           ui::SectionCardLook::sheet(), new QLabel(QStringLiteral("Body")), &host);
        ui::SectionCardLook stillLook;
        stillLook.lift = ui::stillLook(16, 0.14, 8, 3);
        auto* bare = new ui::SectionCard(QString(), QStringLiteral("photo"), ui::purple(), stillLook,
                                         new QLabel(QStringLiteral("Edge to edge")), &host);
        column->addWidget(titled);
        column->addWidget(bare);
        host.resize(400, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        // The title is shown in capitals; the card keeps the text it was given.
        QVERIFY(titled->hasHeader());
        QCOMPARE(titled->title(), QStringLiteral("Order Summary"));
        QLabel* title = nullptr;
        for (auto* label : titled->findChildren<QLabel*>())
            if (label->text() == QLatin1String("Order Summary"))
                title = label;
        QVERIFY(title && title->font().capitalization() == QFont::AllUppercase);
        QCOMPARE(titled->findChildren<ui::Hairline*>().size(), 1);
        // Without a title: no header, no hairline, the content at the top of the card.
        QVERIFY(!bare->hasHeader());
        QVERIFY(bare->findChildren<ui::Hairline*>().isEmpty());
        QCOMPARE(bare->content()->mapTo(bare, QPoint(0, 0)), QPoint(0, 0));

        ui::DropShadow* lifted = shadowOf(titled);
        ui::DropShadow* still = shadowOf(bare);
        QVERIFY(lifted && still);
        hover(titled, true);
        hover(bare, true);
        QCOMPARE(titled->hoverAmount(), 1.0);
        QCOMPARE(lifted->spec().radius, 16.0);
        QVERIFY(qAbs(titled->cardScale() - 1.003) < 1e-9);
        // A still look stays at rest under the pointer.
        QVERIFY(bare->isHovering());
        QCOMPARE(bare->hoverAmount(), 0.0);
        QCOMPARE(bare->cardScale(), 1.0);
        QCOMPARE(still->spec().radius, 8.0);
        QCOMPARE(still->spec().offset, QPointF(0, 3));
        QCOMPARE(bare->surfaceRect(), QRectF(bare->rect()));
    }

    void paintedButtonShadowFollowsItsParent() {
        // A shadow asked for while the button already sits in its parent is there at once, and moves
        // with the button to a new parent.
        QWidget first;
        QWidget second;
        auto* button = new ui::PaintedButton(ui::PaintedButton::Look{}, &first);
        button->setShadow(ui::pink(0.3), 10, QPointF(0, 4));
        QVERIFY(shadowOf(button));
        QCOMPARE(shadowOf(button)->spec().radius, 10.0);
        button->setParent(&second);
        QVERIFY(first.findChildren<ui::DropShadow*>().isEmpty());
        QVERIFY(shadowOf(button));
        QCOMPARE(shadowOf(button)->spec().offset, QPointF(0, 4));
    }

    // A shadow lives where it has room: above the boxes that hold its target and paint nothing of
    // their own (a box no taller than its button cuts nothing off), but never above a holder that
    // paints (the shadow would lie under its fill) nor out of a scroll area's content. It follows the
    // box's moves and visibility and fades and moves with the box's entrance.
    void aShadowLivesAboveTheBoxesThatHoldItsTarget() {
        QWidget window;
        window.setAttribute(Qt::WA_TranslucentBackground);  // only what is painted has alpha
        window.resize(400, 300);
        auto* page = new QWidget(&window);
        page->setGeometry(0, 0, 400, 300);
        auto* box = new QWidget(page);
        box->setGeometry(40, 60, 200, 40);
        auto* button = new ui::PaintedButton(ui::PaintedButton::Look{}, box);
        button->setGeometry(0, 0, 200, 40);
        button->setShadow(ui::black(0.6), 10, QPointF(0, 4));
        auto* card = new ui::Card(&window);
        card->setGeometry(260, 160, 120, 100);
        auto* inCard = new ui::PaintedButton(ui::PaintedButton::Look{}, card);
        inCard->setGeometry(20, 20, 80, 30);
        inCard->setShadow(ui::black(0.6), 10, QPointF(0, 4));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ui::DropShadow* shadow = shadowOf(button);
        QVERIFY(shadow);
        QCOMPARE(shadow->parentWidget(), &window);
        QCOMPARE(shadowOf(inCard)->parentWidget(), card);
        // The paint under the button's bottom edge, 8 points below it, in the window.
        const auto below = [&] {
            const QPoint at = button->mapTo(&window, QPoint(button->width() / 2, button->height() + 8));
            return qAlpha(window.grab(QRect(at, QSize(1, 1))).toImage().pixel(0, 0));
        };
        QVERIFY2(below() > 20, qPrintable(QString::number(below())));
        box->move(40, 120);
        QCOMPARE(shadow->geometry().center().y(), button->mapTo(&window, button->rect().center()).y());
        box->hide();
        QVERIFY(!shadow->isVisible());
        box->show();
        QVERIFY(shadow->isVisible());
        // Its box's entrance: hidden, then half in and 10 points low.
        auto* entrance = new ui::RevealEffect(box);
        box->setGraphicsEffect(entrance);
        entrance->setState(0.0, 0.0, 1.0);
        QCOMPARE(below(), 0);
        entrance->setState(1.0, 10.0, 1.0);
        const QPoint under = button->mapTo(&window, QPoint(button->width() / 2, button->height() + 8));
        const int lowered = qAlpha(window.grab(QRect(under + QPoint(0, 10), QSize(1, 1))).toImage().pixel(0, 0));
        box->setGraphicsEffect(nullptr);
        QCOMPARE(lowered, below());
        // Never out of a scroll area's content.
        QScrollArea area;
        auto* content = new QWidget;
        auto* scrolled = new ui::PaintedButton(ui::PaintedButton::Look{}, new QWidget(content));
        scrolled->setShadow(ui::black(0.6), 10, QPointF(0, 4));
        area.setWidget(content);
        QCOMPARE(shadowOf(scrolled)->parentWidget(), content);
    }

    void textButtonTakesTheSizeOfItsText() {
        QWidget host;
        auto* row = new QHBoxLayout(&host);
        auto* button = new ui::TextButton(QStringLiteral("Edit"), ui::typeface(12, QFont::DemiBold), ui::purple(), true);
        row->addWidget(button);
        row->addStretch(1);
        host.resize(300, 40);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const int editWidth = button->width();
        QCOMPARE(button->focusPolicy(), Qt::TabFocus);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        button->setText(QStringLiteral("Cancel"));
        QTRY_VERIFY(button->width() > editWidth);
        QCOMPARE(button->size(), button->sizeHint());
    }

    // Every clickable of the kit takes the focus by Tab and then shows its ring; a click takes the
    // ring away (the focus stays), and a focus that did not come from the keyboard brings none.
    void focusRingComesWithTheKeyboardOnly_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"symbol", "chip", "painted", "text", "back", "switch"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void focusRingComesWithTheKeyboardOnly() {
        QFETCH(QString, kind);
        FieldAndButton w(kind);
        QVERIFY(w.shown());
        QWidget& host = w.host;
        QLineEdit* before = w.before;
        QAbstractButton* button = w.button;
        before->setFocus(Qt::MouseFocusReason);
        QCOMPARE(button->focusPolicy(), Qt::TabFocus);
        QCOMPARE(ringPixels(button), 0);

        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(button->hasFocus());
        QVERIFY2(ringPixels(button) > 20, qPrintable(QString::number(ringPixels(button))));
        test::saveScreenshot(&host, QStringLiteral("focus-ring-") + kind);

        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QVERIFY(button->hasFocus());
        QCOMPARE(ringPixels(button), 0);

        before->setFocus(Qt::MouseFocusReason);
        button->setFocus(Qt::OtherFocusReason);
        QVERIFY(button->hasFocus());
        QCOMPARE(ringPixels(button), 0);
    }

    // Return and Enter press the focused button of every kind, as Space does; a busy one takes no press.
    void returnPressesTheFocusedButton_data() { focusRingComesWithTheKeyboardOnly_data(); }
    void returnPressesTheFocusedButton() {
        QFETCH(QString, kind);
        FieldAndButton w(kind);
        QVERIFY(w.shown());
        QLineEdit* before = w.before;
        QAbstractButton* button = w.button;
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        // Return in a field before it presses nothing.
        before->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(before, Qt::Key_Return);
        QCOMPARE(clicked.size(), 0);
        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(button->hasFocus());
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicked.size(), 1);
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(clicked.size(), 2);
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(clicked.size(), 3);
        // With a modifier, or busy, Return presses nothing.
        QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(clicked.size(), 3);
        ui::setInert(button, true);
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicked.size(), 3);
        QVERIFY(button->hasFocus());
    }

    // A control that goes away under the pointer leaves no focus behind it on the next control (which
    // would show no ring, yet take the next Space); one that goes away under the keyboard hands its
    // focus on with the ring.
    void aFocusThatGoesAwayUnderThePointerGoesToNothing() {
        QWidget host;
        auto* row = new QHBoxLayout(&host);
        QAbstractButton* first = kitButton(QStringLiteral("painted"));
        QAbstractButton* second = kitButton(QStringLiteral("symbol"));
        row->addWidget(first);
        row->addWidget(second);
        host.resize(420, 80);
        host.show();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QObject::connect(first, &QAbstractButton::clicked, first, &QWidget::hide);

        test::giveTabFocus(first);
        QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
        QVERIFY(first->isHidden());
        QCOMPARE(ringPixels(second), 0);
        test::step(0);
        QCOMPARE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(&host, Qt::Key_Space);

        first->show();
        test::giveTabFocus(first);
        QTest::keyClick(first, Qt::Key_Space);
        QVERIFY(first->isHidden());
        test::step(0);
        QCOMPARE(QApplication::focusWidget(), second);
        QVERIFY2(test::stopFault(second).isEmpty(), qPrintable(test::stopFault(second)));
    }

    // A page that follows the focus moves when the focus moves, never when its content changes size (a
    // banner closing, figures arriving above the focused control). The keys that no control takes
    // scroll it, also with nothing focused, and it never becomes a Tab stop.
    void aPageMovesWithTheFocusNotWithItsContent() {
        QWidget host;
        auto* outer = new QVBoxLayout(&host);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* area = new QScrollArea(&host);
        area->setWidgetResizable(true);
        ui::scrollToFocus(area);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* banner = new QLabel(QStringLiteral("Discount updated."), content);
        banner->setFixedHeight(60);
        column->addWidget(banner);
        auto* filler = new QWidget(content);
        filler->setFixedHeight(1200);
        column->addWidget(filler);
        QAbstractButton* button = kitButton(QStringLiteral("painted"));
        column->addWidget(button);
        area->setWidget(content);
        outer->addWidget(area);
        host.resize(320, 300);
        host.show();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QCOMPARE(area->focusPolicy(), Qt::NoFocus);
        QScrollBar* bar = area->verticalScrollBar();

        test::giveTabFocus(button);
        QCOMPARE(bar->value(), bar->maximum());
        bar->setValue(100);  // the wheel moved the page; the focus stays below
        banner->hide();
        test::step(0);
        QCOMPARE(bar->value(), 100);
        banner->show();
        filler->setFixedHeight(1400);
        test::step(0);
        QCOMPARE(bar->value(), 100);

        // The button takes Space, Return and the arrows (which move the focus on); the page takes the
        // rest.
        QTest::keyClick(button, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(button, Qt::Key_PageDown);
        QCOMPARE(bar->value(), bar->pageStep());
        QTest::keyClick(button, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(bar->value(), bar->maximum());
        // With nothing focused the keys reach the window, and still scroll the page.
        button->clearFocus();
        QTest::keyClick(&host, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(&host, Qt::Key_Down);
        QCOMPARE(bar->value(), bar->singleStep());
        QTest::keyClick(&host, Qt::Key_Up);
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(&host, Qt::Key_Space);
        QCOMPARE(bar->value(), bar->pageStep());
        QTest::keyClick(&host, Qt::Key_Space, Qt::ShiftModifier);
        QCOMPARE(bar->value(), 0);
    }

    // A vertical wheel, the only one most mice have, scrolls a band of chips sideways; a band with
    // nothing to scroll lets the wheel go on to what lies behind it.
    void verticalWheelScrollsAChipBand() {
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        auto* band = new ui::ChipsBand({QMargins(), QMargins(16, 2, 16, 2), 8}, &host);
        const QList<ui::FilterChip*> chips = addStatusChips(band);
        column->addWidget(band);
        column->addStretch(1);
        host.resize(320, 120);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QScrollBar* bar = band->scrollArea()->horizontalScrollBar();
        QVERIFY(bar->maximum() > 120);
        QCOMPARE(bar->value(), 0);
        // A wheel over a chip reaches the band's viewport (a real one climbs there from the chip; a
        // sent one does not climb, so it goes to the viewport at the chip's place).
        QWidget* port = band->scrollArea()->viewport();
        auto wheel = [&](QPoint angle) {
            const QPointF at = chips.first()->mapTo(port, QPointF(5, 5));
            QWheelEvent event(at, port->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(port, &event);
            return event.isAccepted();
        };
        // One notch down over a chip: 60 points towards the end; up again: back.
        QVERIFY(wheel(QPoint(0, -120)));
        QCOMPARE(bar->value(), 60);
        wheel(QPoint(0, -240));
        QCOMPARE(bar->value(), 180);
        wheel(QPoint(0, 120));
        QCOMPARE(bar->value(), 120);
        // A sideways wheel scrolls it the same way.
        wheel(QPoint(-120, 0));
        QCOMPARE(bar->value(), 180);
        test::saveScreenshot(&host, QStringLiteral("chip-band-wheel-scrolled"));

        host.resize(2000, 120);
        QTRY_COMPARE(bar->maximum(), 0);
        QVERIFY(!wheel(QPoint(0, -120)));
        QCOMPARE(bar->value(), 0);
    }

    // A chip that takes the focus is scrolled into view, whether Tab came from inside the band or
    // from a field before it, forwards or backwards.
    void aFocusedChipIsScrolledIntoView() {
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        auto* field = new QLineEdit(&host);
        column->addWidget(field);
        auto* band = new ui::ChipsBand({QMargins(), QMargins(16, 2, 16, 2), 8}, &host);
        const QList<ui::FilterChip*> chips = addStatusChips(band);
        column->addWidget(band);
        host.resize(320, 120);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QScrollBar* bar = band->scrollArea()->horizontalScrollBar();
        // Backwards from the field: the last chip, at the far end.
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), chips.last());
        QVERIFY(bar->value() > 0);
        QWidget* port = band->scrollArea()->viewport();
        QVERIFY(port->rect().contains(QRect(chips.last()->mapTo(port, QPoint(0, 0)), chips.last()->size())));
        QVERIFY2(test::stopFault(chips.last()).isEmpty(), qPrintable(test::stopFault(chips.last())));
        // Forwards from the field: the first, back at the start.
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), chips.first());
        QVERIFY(port->rect().contains(QRect(chips.first()->mapTo(port, QPoint(0, 0)), chips.first()->size())));
        const test::FocusWalk walk = test::walkTabChain(field);
        QVERIFY2(walk.faults().isEmpty(), qPrintable(walk.faults()));
        QCOMPARE(walk.stops.size(), 11);
    }

    // The refresh button's symbol and ring take the accent over 0.2 s while a load runs, and ease
    // back after.
    void refreshButtonColoursEase() {
        ui::SymbolButton button(QStringLiteral("arrow.clockwise"), 13, ui::textSecondary(), QSize(34, 34));
        auto* spin = new ui::RefreshSpin(&button, {ui::pink(), true, false});
        AnimationsOn on;
        spin->setSpinning(true);
        QCOMPARE(spin->tintAmount(), 0.0);
        test::step(40);
        const double eased = ui::easeInOut().valueForProgress(40.0 / 200.0);
        QCOMPARE(spin->tintAmount(), eased);
        QCOMPARE(button.color(), ui::mixColor(ui::textSecondary(), ui::pink(), eased));
        test::step(160);
        QCOMPARE(spin->tintAmount(), 1.0);
        QCOMPARE(button.color(), ui::pink());
        spin->setSpinning(false);
        test::step(40);
        QCOMPARE(spin->tintAmount(), 1.0 - eased);
        QVERIFY(test::stepUntil([&] { return spin->tintAmount() == 0.0; }, 400));
        QCOMPARE(button.color(), ui::textSecondary());
    }

    // A picture the loader has at hand comes back from the call itself, with no announcement; and the
    // rows of a list entering from their pictures may drop those pictures mid-paint without harm.
    void cachedPicturesNeverReachIntoAPaint() {
        test::SampleServiceFixture fx;
        const QString path = QStringLiteral("/uploads/kit/avatar.png");
        servePng(fx, path, pngBytes({24, 24}, Qt::red));
        ui::RemoteImageLoader loader;
        const QUrl url(fx.siteRoot() + path);
        ui::AvatarCache first(&loader);
        QSignalSpy arrived(&first, &ui::AvatarCache::pictureReady);
        QVERIFY(first.picture(url).isNull());
        QTRY_COMPARE(arrived.size(), 1);
        QVERIFY(!first.picture(url).isNull());

        ui::AvatarCache second(&loader);
        QSignalSpy announced(&second, &ui::AvatarCache::pictureReady);
        QCOMPARE(second.picture(url).size(), QSize(24, 24));
        test::step(0);
        QCOMPARE(announced.size(), 0);

        QStandardItemModel model(8, 1);
        ui::AvatarCache cache(&loader);
        PictureRowsList list(&model, &cache, url);
        list.resize(300, 320);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        ui::Animations::setEnabled(true);
        list.startEntrance();
        for (int frame = 0; frame < 10; ++frame) {
            test::step(50);
            list.repaint();
        }
        ui::Animations::setEnabled(false);
        QVERIFY(list.paints > 8);
        QCOMPARE(list.withPicture, list.paints);
    }

    // Time that passes before the entrance's first frame (a long list's first layout and paint, or a
    // screen not yet shown) is not part of the entrance: the rows come in from their start on the
    // frames after it, not halfway in or already in place.
    void theEntranceStartsWithItsFirstFrame() {
        QStandardItemModel model(4, 1);
        CountingRowsList list(&model);
        list.resize(200, 200);
        ui::Animations::setEnabled(true);
        // The rows are painted on transparency: how much of the first row shows is the alpha there.
        auto firstRowShown = [&] { return list.viewport()->grab().toImage().pixelColor(100, 20).alpha(); };
        list.startEntrance();
        test::step(1000);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        test::step(0);
        QVERIFY(list.isEntering());
        QCOMPARE(firstRowShown(), 0);
        // Then it runs its course on the frames that follow, and ends with every row in place.
        test::step(200);
        const int partly = firstRowShown();
        QVERIFY2(partly > 0 && partly < 255, qPrintable(QString::number(partly)));
        QVERIFY(test::stepUntil([&] { return !list.isEntering(); }, 3000));
        QCOMPARE(firstRowShown(), 255);
        ui::Animations::setEnabled(false);
    }

    // A repaint of separate parts (a strip scrolled in, a hovered row far from it) paints the rows
    // that can show in them, shadows included, and none of the rows wholly between.
    void aRepaintPaintsOnlyTheRowsItsPartsCanShow_data() {
        QTest::addColumn<QList<QRect>>("parts");
        QTest::addColumn<QList<int>>("mustPaint");
        QTest::addColumn<QList<int>>("mustSkip");
        QTest::newRow("strips at both ends") << QList<QRect>{{0, 0, 300, 10}, {0, 390, 300, 10}} << QList<int>{0, 9}
                                             << QList<int>{3, 4, 5, 6};
        QTest::newRow("a hovered row and a strip") << QList<QRect>{{0, 80, 300, 40}, {0, 380, 300, 20}}
                                                   << QList<int>{2, 9} << QList<int>{5, 6};
        // A line on row 4, within a shadow's reach of row 3 (whose item ends at 160).
        QTest::newRow("just below a row") << QList<QRect>{{0, 0, 300, 10}, {0, 165, 300, 1}} << QList<int>{0, 3, 4}
                                          << QList<int>{2};
    }
    void aRepaintPaintsOnlyTheRowsItsPartsCanShow() {
        QFETCH(QList<QRect>, parts);
        QFETCH(QList<int>, mustPaint);
        QFETCH(QList<int>, mustSkip);
        QStandardItemModel model(30, 1);
        CountingRowsList list(&model);
        list.resize(300, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.painted.clear();
        QRegion region;
        for (const QRect& part : parts)
            region += part;
        list.viewport()->repaint(region);
        for (const int row : mustPaint)
            QVERIFY2(list.painted.contains(row), qPrintable(QStringLiteral("row %1 not painted").arg(row)));
        for (const int row : mustSkip)
            QVERIFY2(!list.painted.contains(row), qPrintable(QStringLiteral("row %1 painted").arg(row)));
        // A whole repaint paints every row on screen.
        list.painted.clear();
        list.viewport()->repaint();
        QCOMPARE(list.painted.size(), 10);
    }

    // With kept pictures, a row at rest is painted once and then copied, with the same pixels; a row
    // that is hovered or not settled is painted on every frame; a change of the model paints the rows
    // again; and only the pictures of the rows on screen and a few either side are kept.
    void keptPicturesPaintARowAtRestOnce() {
        QStandardItemModel model(100, 1);
        ui::PaintedList::Options options;
        options.keepPictures = true;
        CountingRowsList kept(&model, options);
        CountingRowsList plain(&model);
        for (CountingRowsList* list : {&kept, &plain}) {
            list->resize(300, 400);
            list->show();
            QVERIFY(QTest::qWaitForWindowExposed(list));
        }
        const auto paintAll = [&] {
            kept.painted.clear();
            kept.pictured.clear();
            kept.viewport()->repaint();
            return kept.painted;
        };
        // In place, rows are painted as they are; once the list has scrolled, into their pictures (three
        // a frame, the others as they are meanwhile), and then copied. A row that has just come on
        // screen is painted as it is until the next step.
        QCOMPARE(paintAll().size(), 10);
        QCOMPARE(paintAll().size(), 10);
        QVERIFY(kept.pictured.isEmpty());
        kept.verticalScrollBar()->setValue(40);
        QCOMPARE(paintAll().size(), 10);
        QCOMPARE(kept.pictured, (QList<int>{1, 2, 3}));
        kept.verticalScrollBar()->setValue(80);
        QCOMPARE(paintAll(), (QList<int>{4, 5, 6, 7, 8, 9, 10, 11}));
        QCOMPARE(kept.pictured, (QList<int>{4, 5, 6}));
        QCOMPARE(paintAll(), (QList<int>{7, 8, 9, 10, 11}));
        QCOMPARE(paintAll(), (QList<int>{10, 11}));
        QCOMPARE(paintAll(), QList<int>{11});
        plain.verticalScrollBar()->setValue(80);
        QCOMPARE(kept.viewport()->grab().toImage(), plain.viewport()->grab().toImage());

        kept.setHoveredRow(2);
        kept.unsettledRow = 5;
        QCOMPARE(paintAll(), (QList<int>{2, 5, 11}));
        QCOMPARE(paintAll(), (QList<int>{2, 5, 11}));
        kept.setHoveredRow(-1);
        kept.unsettledRow = -1;

        model.setData(model.index(3, 0), QStringLiteral("changed"));
        QCOMPARE(paintAll().size(), 10);
        model.insertRow(0);
        QCOMPARE(paintAll().size(), 10);
        kept.verticalScrollBar()->setValue(0);
        QCOMPARE(paintAll(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QCOMPARE(paintAll(), (QList<int>{0, 1, 5, 6, 7, 8, 9}));
        QCOMPARE(paintAll(), (QList<int>{0, 1, 8, 9}));
        QCOMPARE(paintAll(), (QList<int>{0, 1}));
        // The pictures painted again (over the pixels of those let go) show the changed row.
        plain.doItemsLayout();
        plain.verticalScrollBar()->setValue(0);
        QCOMPARE(kept.viewport()->grab().toImage(), plain.viewport()->grab().toImage());

        // Far down and back: the first rows' pictures were let go on the way.
        kept.verticalScrollBar()->setValue(2000);
        paintAll();
        kept.verticalScrollBar()->setValue(40);
        QCOMPARE(paintAll().size(), 10);
        kept.verticalScrollBar()->setValue(0);
        paintAll();
        QCOMPARE(kept.viewport()->grab().toImage(), plain.viewport()->grab().toImage());
    }

    // Rows scrolled under a still pointer: no row is hovered while they move, then the one under the
    // pointer, with no question to the window system.
    void theHoveredRowFollowsTheRowsUnderAStillPointer() {
        QStandardItemModel model(100, 1);
        CountingRowsList list(&model);
        list.resize(300, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTest::mouseMove(list.viewport(), QPoint(150, 100));
        QTRY_COMPARE(list.hoveredRow(), 2);
        list.verticalScrollBar()->setValue(80);
        QCOMPARE(list.hoveredRow(), -1);
        QTRY_COMPARE(list.hoveredRow(), 4);
        QTest::mouseMove(list.viewport(), QPoint(150, 10));
        QTRY_COMPARE(list.hoveredRow(), 2);
    }

    // A cached layer is drawn only when its key or its widget's size changes. A new key draws it again
    // in the pixels it already has (a page-sized layer is megabytes: a fresh one is faulted in page by
    // page), starting from transparent, while a copy taken earlier keeps the old picture; a new size
    // makes a layer of that size.
    void paintCacheRedrawsInPlaceOnlyWhenItsKeyOrSizeChanges() {
        QWidget widget;
        widget.resize(40, 30);
        ui::PaintCache cache;
        int draws = 0;
        const auto fillLeft = [&](QPainter& p) {
            ++draws;
            p.fillRect(QRect(0, 0, 20, 30), Qt::red);
        };
        const auto fillRight = [&](QPainter& p) {
            ++draws;
            p.fillRect(QRect(20, 0, 20, 30), Qt::blue);
        };
        const QImage first = cache.image(widget, {1.0}, fillLeft);
        cache.image(widget, {1.0}, fillLeft);
        QCOMPARE(draws, 1);

        const QImage& second = cache.image(widget, {2.0}, fillRight);
        QCOMPARE(draws, 2);
        QCOMPARE(second.pixelColor(5, 5), QColor(Qt::transparent));  // nothing of the old picture is left
        QCOMPARE(second.pixelColor(30, 5), QColor(Qt::blue));
        QCOMPARE(first.pixelColor(5, 5), QColor(Qt::red));  // the earlier copy is untouched
        // Redrawn where the earlier copy no longer shares it: the same pixels from now on.
        const uchar* reused = second.constBits();
        cache.image(widget, {3.0}, fillLeft);
        QCOMPARE(cache.image(widget, {3.0}, fillLeft).constBits(), reused);
        QCOMPARE(draws, 3);

        widget.resize(50, 30);
        QCOMPARE(cache.image(widget, {3.0}, fillLeft).size(), QSize(50, 30));
        QCOMPARE(draws, 4);
    }

    void remoteImagesComeWithoutTheProxyKeyAndAreCached() {
        test::SampleServiceFixture fx;
        const QString path = QStringLiteral("/uploads/kit/tile.png");
        servePng(fx, path, pngBytes({12, 8}, Qt::red));
        ui::RemoteImageLoader loader;
        const QUrl url(fx.siteRoot() + path);

        // Two requests at once share one download.
        QImage first, second;
        int calls = 0;
        QObject context;
        loader.load(url, &context, [&](const QImage& image) { first = image, ++calls; });
        loader.load(url, &context, [&](const QImage& image) { second = image, ++calls; });
        QTRY_COMPARE(calls, 2);
        QCOMPARE(first.size(), QSize(12, 8));
        QCOMPARE(second.size(), QSize(12, 8));
        QCOMPARE(requestsFor(fx, path), 1);
        const auto request = fx->requests().last();
        QVERIFY(!request.hasHeader("X-Proxy-Key"));

        // From the cache: delivered at once, nothing sent.
        QImage third;
        loader.load(url, &context, [&](const QImage& image) { third = image; });
        QCOMPARE(third.size(), QSize(12, 8));
        QCOMPARE(requestsFor(fx, path), 1);
        QCOMPARE(loader.downloadCount(), 1);
    }

    void onlyHttpAddressesAreFetched_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << QStringLiteral("file:///etc/hostname");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/a.png");
        QTest::newRow("data") << QStringLiteral("data:image/png;base64,AAAA");
        QTest::newRow("plain http elsewhere") << QStringLiteral("http://images.quillmoor.example/a.png");
        QTest::newRow("empty") << QString();
    }
    void onlyHttpAddressesAreFetched() {
        QFETCH(QString, address);
        ui::RemoteImageLoader loader;
        bool called = false;
        QImage image(1, 1, QImage::Format_ARGB32);
        QObject context;
        loader.load(QUrl(address), &context, [&](const QImage& i) { image = i, called = true; });
        QTRY_VERIFY(called);
        QVERIFY(image.isNull());
        QCOMPARE(loader.downloadCount(), 0);
    }

    void redirectsFollowTheAddressRule_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("followed");
        QTest::newRow("same service") << QStringLiteral("{root}/uploads/kit/tile.png") << true;
        QTest::newRow("plain http elsewhere") << QStringLiteral("http://images.quillmoor.example/a.png") << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/hostname") << false;
        // Qt counts a followed redirect's own body against the download's bound, and hands it to no
        // one: the picture must come all the same.
        QTest::newRow("same service, the redirect with a body of 1 MB") << QStringLiteral("{root}/uploads/kit/tile.png+body")
                                                                         << true;
    }
    void redirectsFollowTheAddressRule() {
        QFETCH(QString, target);
        QFETCH(bool, followed);
        test::SampleServiceFixture fx;
        const QString path = QStringLiteral("/uploads/kit/tile.png");
        servePng(fx, path, pngBytes({5, 5}, Qt::blue));
        target.replace(QStringLiteral("{root}"), fx.siteRoot());
        QUrl url(fx.siteRoot() + QStringLiteral("/uploads/testing/redirect"));
        if (target.endsWith(QStringLiteral("+body"))) {
            target.chop(5);
            url = QUrl(fx.siteRoot() + QStringLiteral("/uploads/testing/moved.png"));
            sample::Fault moved;
            moved.redirectTo = target.toUtf8();
            moved.redirectStatus = 302;
            moved.redirectBody = QByteArray(1 << 20, 'x');
            fx->setFault(url.path(), moved);
        } else {
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("to"), target);
            url.setQuery(query);
        }
        ui::RemoteImageLoader loader;
        bool called = false;
        QImage image;
        QObject context;
        loader.load(url, &context, [&](const QImage& i) { image = i, called = true; });
        QTRY_VERIFY(called);
        QCOMPARE(!image.isNull(), followed);
        QCOMPARE(requestsFor(fx, path), followed ? 1 : 0);
    }

    void remoteImagesStayWithinTheirBounds_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QSize>("shown");  // empty: the failure placeholder
        QTest::newRow("over-size reply") << "large" << QSize();
        QTest::newRow("endless reply") << "endless" << QSize();
        QTest::newRow("trickle past the deadline") << "trickle" << QSize();
        QTest::newRow("huge-pixel PNG") << "pixels" << QSize();
        QTest::newRow("huge-pixel JPEG, decoded smaller") << "jpeg" << QSize(400, 200);
        QTest::newRow("large PNG, kept at the shown size") << "wide" << QSize(400, 100);
        QTest::newRow("within every bound") << "small" << QSize(300, 100);
    }
    void remoteImagesStayWithinTheirBounds() {
        // Bounds small enough for a test: 1 MB, 2 megapixels, 400 pixels shown, a 600 ms deadline.
        QFETCH(QString, source);
        QFETCH(QSize, shown);
        test::SampleServiceFixture fx;
        const QString path = QStringLiteral("/uploads/kit/picture");
        QByteArray bytes;
        if (source == u"large")
            bytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(3 << 20, '\0');
        else if (source == u"pixels")
            bytes = encoded(filled(QImage(12000, 12000, QImage::Format_Mono)), "PNG");  // 144 megapixels, a few kB
        else if (source == u"jpeg")
            bytes = encoded(filled(QImage(2400, 1200, QImage::Format_RGB32)), "JPG");
        else if (source == u"wide")
            bytes = pngBytes({1600, 400}, Qt::green);
        else
            bytes = pngBytes({300, 100}, Qt::green);
        servePng(fx, path, bytes);
        std::unique_ptr<test::TricklingServer> trickler;
        QUrl url(fx.siteRoot() + path);
        if (source == u"endless") {
            trickler = std::make_unique<test::TricklingServer>("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n\r\n",
                                                               QByteArray(64 * 1024, 'x'), 2);
            url = QUrl(trickler->siteRoot() + QStringLiteral("/endless.png"));
        } else if (source == u"trickle") {
            trickler = std::make_unique<test::TricklingServer>(
                "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 10000\r\n\r\n", QByteArray("x"), 20);
            url = QUrl(trickler->siteRoot() + QStringLiteral("/slow.png"));
        }

        ui::RemoteImageLoader loader;
        ui::ImageBounds bounds;
        bounds.maxBytes = 1 << 20;
        bounds.maxPixels = 2'000'000;
        bounds.maxSide = 400;
        loader.setBounds(bounds, 600);
        ui::RemoteImageView view;
        view.setLoader(&loader);
        view.resize(200, 120);
        view.show();
        // The window keeps turning while the picture is fetched and decoded: a zero timer fires at
        // every pass of the event loop, however soon the picture is refused and however busy the
        // machine (a timer of some milliseconds may not have come due yet).
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(0);
        view.setUrl(url);
        QTRY_VERIFY_WITH_TIMEOUT(view.state() != ui::RemoteImageView::State::Loading, 10000);
        QVERIFY(ticks > 0);
        if (shown.isEmpty()) {
            QCOMPARE(view.state(), ui::RemoteImageView::State::Failed);
            QVERIFY(view.image().isNull());
        } else {
            QCOMPARE(view.state(), ui::RemoteImageView::State::Loaded);
            QCOMPARE(view.image().size(), shown);
        }
        if (trickler)
            QVERIFY(trickler->bytesWritten() > 0);
        test::saveScreenshot(&view, QStringLiteral("remote-image-bounds-") + source);
    }

    void imageViewReportsFailureForAMissingFile() {
        test::SampleServiceFixture fx;
        ui::RemoteImageLoader loader;
        ui::RemoteImageView view;
        view.setLoader(&loader);
        view.setUrl(QUrl(fx.siteRoot() + QStringLiteral("/uploads/kit/missing.png")));
        QCOMPARE(view.state(), ui::RemoteImageView::State::Loading);
        QTRY_COMPARE(view.state(), ui::RemoteImageView::State::Failed);
        view.setUrl(QUrl());
        QCOMPARE(view.state(), ui::RemoteImageView::State::Empty);
    }
};

QUILLMOOR_TEST_MAIN(TestWidgetKit)
}  // namespace tst_widgetkit

#include "tst_widgetkit.moc"
