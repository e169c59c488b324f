// Pictures by address against the sample service: they are joined and decoded on a lane of their own,
// so a list loaded meanwhile never waits behind them, nor a call for a connection; a few load at a time, the one asked for last
// first, and one whose asker has gone is not fetched; the avatar cache keeps its pictures within a
// bound of bytes, letting the least recently shown go.
#include "SampleServiceFixture.h"
#include "SampleUsers.h"
#include "TestMain.h"
#include "WorkerHold.h"
#include "TestPictures.h"
#include "TestSupport.h"
#include "CoroSupport.h"
#include "api/Http.h"
#include "api/ServiceConfig.h"
#include "api/SessionManager.h"
#include "api/UserAPIService.h"
#include "platform/BackgroundWorker.h"
#include "platform/SettingsStore.h"
#include "ui/AvatarCache.h"
#include "ui/RemoteImage.h"
#include "viewmodels/UserListViewModel.h"

#include <QScopeGuard>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tst_remotepictures {

using namespace quillmoor;

namespace {

// A picture made by the service when asked, its colours taken from `name`.
QString picturePath(const QString& name) { return QStringLiteral("/uploads/testing/picture/") + name + QStringLiteral(".png"); }

QUrl pictureUrl(const test::SampleServiceFixture& fx, const QString& name, int side) {
    return QUrl(fx.siteRoot() + picturePath(name) + QStringLiteral("?side=%1").arg(side));
}

// The paths of the pictures the service was asked for, in the order asked.
QStringList picturesAsked(test::SampleServiceFixture& fx) {
    QStringList paths;
    for (const auto& r : fx->requests())
        if (r.path.startsWith(QStringLiteral("/uploads/testing/picture/")))
            paths.append(r.path);
    return paths;
}

// The picture at `url` as `loader` gives it, downloaded anew (nullopt: no answer in time).
std::optional<QImage> downloadedAnew(ui::RemoteImageLoader& loader, const QUrl& url) {
    loader.clearCache();
    QObject context;
    std::optional<QImage> arrived;
    loader.load(url, &context, [&arrived](const QImage& image) { arrived = image; });
    if (!QTest::qWaitFor([&arrived] { return arrived.has_value(); }, 20000))
        return std::nullopt;
    return arrived;
}

}  // namespace

class TestRemotePictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::useEnglishUSLocale(); }

    // The pictures' lane is held (a decode that does not end) with large pictures downloading behind
    // it; a long users list (its body joined in pieces and decoded on the worker) still loads whole,
    // while no picture has come. Once the lane is free, the pictures come too.
    void listsNeverWaitBehindPictures() {
        const int kUsers = 2000;  // over half a megabyte: joined in pieces
        test::SampleServiceFixture fx;
        fx->withData([&](sample::Data& d) { d.users = sample::repeatUsers(d.users, kUsers); });

        test::WorkerHold decoding(background::Lane::pictures, background::Urgency::userWaits);
        ui::RemoteImageLoader loader;
        QObject context;
        int arrived = 0;
        for (int i = 0; i < 4; ++i)
            loader.load(pictureUrl(fx, QStringLiteral("large-%1").arg(i), 1500), &context, [&](const QImage& image) {
                arrived += image.isNull() ? 0 : 1;
            });
        QVERIFY(fx->waitForRequests(4));

        SessionManager session(fx.config());
        MemorySettingsStore settings;
        UserListViewModel vm(UserAPIService(fx.config()), session, settings);
        QTRY_VERIFY_WITH_TIMEOUT(vm.users().size() == kUsers && !vm.isLoading(), 20000);
        QCOMPARE(arrived, 0);
        QCOMPARE(loader.pendingCount(), 4);

        decoding.release();
        QTRY_COMPARE_WITH_TIMEOUT(arrived, 4, 20000);
    }

    // A picture the user waits for (shown by address, in a row or the viewer; picked, dropped or
    // pasted for an upload) arrives while the pictures' thread behind the window is held, as a busy
    // desktop holds a thread ten steps behind: its bytes are joined and decoded at the program's own
    // priority.
    void picturesTheUserWaitsForWaitForNothingBehind_data() {
        QTest::addColumn<QString>("from");
        for (const char* from : {"address", "file", "bytes", "pasted"})
            QTest::newRow(from) << QString::fromLatin1(from);
    }
    void picturesTheUserWaitsForWaitForNothingBehind() {
        QFETCH(QString, from);
        test::SampleServiceFixture fx;
        test::WorkerHold behind(background::Lane::pictures);

        const QImage picture = test::detailedPicture(QSize(900, 600));
        const QByteArray png = test::encodedPicture(picture, "PNG");
        QObject context;
        QSize arrived;
        const auto outcome = [&arrived](ui::ImageOutcome o) {
            if (const auto* loaded = std::get_if<ui::LoadedImage>(&o))
                arrived = loaded->picture.size();
        };
        ui::RemoteImageLoader loader;
        QTemporaryDir dir;
        if (from == QLatin1String("address")) {
            loader.load(pictureUrl(fx, QStringLiteral("shown"), 900), &context,
                        [&arrived](const QImage& image) { arrived = image.size(); });
        } else if (from == QLatin1String("file")) {
            const QString path = dir.filePath(QStringLiteral("picked.png"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(png) == png.size());
            file.close();
            ui::loadImageFile(path, ui::ImageBounds{}, ui::UploadBytes::asRead, &context, outcome);
        } else if (from == QLatin1String("bytes")) {
            ui::loadImageBytes(png, ui::ImageBounds{}, ui::UploadBytes::asRead, &context, outcome);
        } else {
            ui::loadDecodedImage(picture, ui::ImageBounds{}, &context, outcome);
        }
        QTRY_VERIFY_WITH_TIMEOUT(arrived.isValid(), 20000);
        QVERIFY(!arrived.isEmpty());
    }

    // Four pictures load at a time. When one is done, the picture asked for last starts, and a picture
    // whose asker has gone meanwhile is passed over and never fetched.
    void picturesTakeTurnsTheLastAskedFirst() {
        test::SampleServiceFixture fx;
        sample::Fault held;
        held.held = true;
        for (const char* name : {"p1", "p2", "p3", "p6"})
            fx->setFault(picturePath(QLatin1String(name)), held);
        ui::RemoteImageLoader loader;
        QObject context;
        QStringList arrived;
        const auto ask = [&](const QString& name, QObject* asker) {
            loader.load(pictureUrl(fx, name, 40), asker, [&arrived, name](const QImage& image) {
                if (!image.isNull())
                    arrived.append(name);
            });
        };
        for (int i = 1; i <= 8; ++i)
            ask(QStringLiteral("p%1").arg(i), &context);
        auto gone = std::make_unique<QObject>();
        ask(QStringLiteral("p9"), gone.get());
        QCOMPARE(loader.loadingCount(), 4);
        QCOMPARE(loader.pendingCount(), 9);
        gone.reset();

        // p4 is answered at once; p9 was asked last but its asker is gone, so p8 takes the turn, then
        // p7, then p6 (held).
        QTRY_COMPARE_WITH_TIMEOUT(arrived, QStringList({"p4", "p8", "p7"}), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(picturesAsked(fx).size(), 7, 10000);
        const QStringList asked = picturesAsked(fx);
        QCOMPARE(asked.mid(4), QStringList({picturePath("p8"), picturePath("p7"), picturePath("p6")}));
        QCOMPARE(loader.loadingCount(), 4);
        QCOMPARE(loader.pendingCount(), 5);

        fx->releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), 8, 10000);
        QCOMPARE(loader.pendingCount(), 0);
        QVERIFY(!picturesAsked(fx).contains(picturePath("p9")));
    }

    // Pictures whose answers do not come hold connections to the service: a service call to the same
    // origin still goes at once, on one they leave free. Before, six pictures held all six.
    void aServiceCallNeverWaitsBehindPictures() {
        test::SampleServiceFixture fx;
        sample::Fault held;
        held.held = true;
        for (int i = 0; i < 10; ++i)
            fx->setFault(picturePath(QStringLiteral("w%1").arg(i)), held);
        ui::RemoteImageLoader loader;
        QObject context;
        for (int i = 0; i < 10; ++i)
            loader.load(pictureUrl(fx, QStringLiteral("w%1").arg(i), 40), &context, [](const QImage&) {});
        QTRY_COMPARE_WITH_TIMEOUT(picturesAsked(fx).size(), 4, 10000);
        const ServiceConfig config = fx.config();
        for (int i = 0; i < 3; ++i) {
            const Http::Result read = test::await(Http::send(
                Http::manager(),
                "GET", Http::request(QUrl(config.apiBaseText() + QStringLiteral("/testing/status/200?body=fine")),
                                     Http::Header::ProxyKey, config)));
            QCOMPARE(read.error, QNetworkReply::NoError);
            QCOMPARE(read.body, QByteArray("fine"));
        }
        fx->clearFaults();
        fx->releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(loader.pendingCount(), 0, 20000);
    }

    // A picture whose answer was cut short is no picture, whatever its framing and however small its
    // chunks: never half of one shown as the whole (a JPEG decoder fills what is missing with grey).
    // The whole answer in the same framing is the picture.
    void aPictureCutShortIsNoPicture_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("framing");  // sample::Framing
        QTest::addColumn<int>("chunkBytes");
        QTest::addColumn<int>("cutAt");  // bytes as sent past half of them; -1: whole
        for (const char* format : {"jpg", "png"}) {
            const QString f = QString::fromLatin1(format);
            QTest::newRow(qPrintable(f + QStringLiteral(", length, whole"))) << f << int(sample::Framing::asRouted) << 0 << -1;
            QTest::newRow(qPrintable(f + QStringLiteral(", length, cut"))) << f << int(sample::Framing::asRouted) << 0 << 0;
            QTest::newRow(qPrintable(f + QStringLiteral(", closed, whole"))) << f << int(sample::Framing::closeDelimited) << 0 << -1;
            QTest::newRow(qPrintable(f + QStringLiteral(", closed, cut"))) << f << int(sample::Framing::closeDelimited) << 0 << 0;
            for (const int bytes : {1, 7, 8192}) {
                QTest::newRow(qPrintable(f + QStringLiteral(", %1-byte chunks, whole").arg(bytes)))
                    << f << int(sample::Framing::chunkedOneWrite) << bytes << -1;
                for (const int at : {0, 1, 2, 3})
                    QTest::newRow(qPrintable(f + QStringLiteral(", %1-byte chunks, cut %2").arg(bytes).arg(at)))
                        << f << int(sample::Framing::chunkedOneWrite) << bytes << at;
            }
        }
    }
    void aPictureCutShortIsNoPicture() {
        QFETCH(QString, format);
        QFETCH(int, framing);
        QFETCH(int, chunkBytes);
        QFETCH(int, cutAt);
        // A photograph-like picture: a gradient with detail, so that a cut leaves rows to fill.
        const QImage picture = test::detailedPicture(QSize(240, 240));
        const QByteArray bytes = test::encodedPicture(picture, format == u"jpg" ? "JPG" : "PNG");
        QVERIFY(!bytes.isEmpty());
        test::SampleServiceFixture fx;
        const QString path = QStringLiteral("/uploads/testing/cut.") + format;
        fx->withData([&](sample::Data& d) {
            d.files.insert(path, bytes);
            d.fileTypes.insert(path, format == u"jpg" ? "image/jpeg" : "image/png");
        });
        sample::Fault fault;
        fault.framing = sample::Framing(framing);
        if (chunkBytes > 0)
            fault.chunkBytes = chunkBytes;
        if (cutAt >= 0) {
            fault.partialBody = true;
            qsizetype sent = bytes.size();
            if (chunkBytes > 0) {
                // Each chunk's size line, the chunk and its line end.
                sent = 0;
                for (qsizetype at = 0; at < bytes.size(); at += chunkBytes) {
                    const qsizetype size = std::min<qsizetype>(chunkBytes, bytes.size() - at);
                    sent += QByteArray::number(size, 16).size() + 2 + size + 2;
                }
            }
            fault.cutAtByte = sent / 2 + cutAt;
        }
        fx->setFault(path, fault);
        ui::RemoteImageLoader loader;
        for (int i = 0; i < 3; ++i) {
            const std::optional<QImage> arrived = downloadedAnew(loader, QUrl(fx.siteRoot() + path));
            QVERIFY2(arrived, "no answer from the loader");
            if (cutAt < 0) {
                QCOMPARE(arrived->size(), picture.size());
            } else {
                QVERIFY2(arrived->isNull(), qPrintable(QStringLiteral("try %1: a cut answer shown as a %2 x %3 picture")
                                                           .arg(i)
                                                           .arg(arrived->width())
                                                           .arg(arrived->height())));
            }
        }
    }

    // A picture whose answer ended with the connection is judged by its own end: a photo with an
    // EXIF thumbnail cut inside its main picture is no picture (the thumbnail's end marker lies just
    // before the cut), a PNG cut inside its IEND checksum neither; a whole motion photo (more than
    // 4 kB of video after the picture) is the picture, on every try.
    void aClosedAnswerEndsWhereItsPictureDoes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("cutAt");  // bytes sent before the close; -1: all
        QTest::addColumn<QSize>("size");  // of the picture shown; empty: none
        const QByteArray jpeg = test::encodedPicture(test::detailedPicture(QSize(240, 240)), "JPG");
        const test::ExifJpeg exif =
            test::withExifThumbnail(jpeg, test::encodedPicture(test::detailedPicture(QSize(160, 120)), "JPG"));
        const QByteArray png = test::encodedPicture(test::detailedPicture(QSize(240, 240)), "PNG");
        QTest::newRow("EXIF thumbnail, whole") << exif.bytes << QByteArray("image/jpeg") << -1 << QSize(240, 240);
        QTest::newRow("EXIF thumbnail, cut inside the main picture")
            << exif.bytes << QByteArray("image/jpeg") << int(exif.scanAt + 300) << QSize();
        QTest::newRow("motion photo, whole")
            << jpeg + test::motionPhotoTail(64 * 1024) << QByteArray("image/jpeg") << -1 << QSize(240, 240);
        QTest::newRow("PNG, cut inside its IEND checksum") << png << QByteArray("image/png") << int(png.size() - 2) << QSize();
    }
    void aClosedAnswerEndsWhereItsPictureDoes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, type);
        QFETCH(int, cutAt);
        QFETCH(QSize, size);
        test::SampleServiceFixture fx;
        const QString path = QStringLiteral("/uploads/testing/closed-picture");
        fx->withData([&](sample::Data& d) {
            d.files.insert(path, bytes);
            d.fileTypes.insert(path, type);
        });
        sample::Fault fault;
        fault.framing = sample::Framing::closeDelimited;
        if (cutAt >= 0) {
            fault.partialBody = true;
            fault.cutAtByte = cutAt;
        }
        fx->setFault(path, fault);
        ui::RemoteImageLoader loader;
        for (int i = 0; i < 3; ++i) {
            const std::optional<QImage> arrived = downloadedAnew(loader, QUrl(fx.siteRoot() + path));
            QVERIFY2(arrived, "no answer from the loader");
            QVERIFY2(arrived->isNull() ? !size.isValid() : arrived->size() == size, qPrintable(QStringLiteral("try %1: a %2 x %3 picture")
                                                            .arg(i)
                                                            .arg(arrived->width())
                                                            .arg(arrived->height())));
        }
    }

    // The avatar cache keeps its pictures within its bound of bytes: beyond, the least recently shown
    // goes, and is fetched again when shown again.
    void avatarCacheKeepsWithinItsBound() {
        test::SampleServiceFixture fx;
        ui::RemoteImageLoader loader;
        ui::AvatarCache cache(&loader);
        const qint64 perPicture = 96 * 96 * 4;  // kept at 96 pixels a side, 32 bits a pixel
        cache.setMaxBytes(3 * perPicture);
        const QUrl a = pictureUrl(fx, QStringLiteral("a"), 300), b = pictureUrl(fx, QStringLiteral("b"), 300),
                   c = pictureUrl(fx, QStringLiteral("c"), 300), d = pictureUrl(fx, QStringLiteral("d"), 300);
        // Shown (painted) until it has come.
        const auto show = [&](const QUrl& url) {
            if (cache.picture(url).isNull())
                QTRY_VERIFY(cache.keeps(url));
        };
        show(a);
        show(b);
        show(c);
        QCOMPARE(cache.keptBytes(), 3 * perPicture);
        QVERIFY(!cache.picture(a).isNull());  // shown again: now the most recent
        show(d);
        QCOMPARE(cache.keptBytes(), 3 * perPicture);
        QVERIFY(cache.keeps(a));
        QVERIFY(!cache.keeps(b));
        QVERIFY(cache.keeps(c));
        QVERIFY(cache.keeps(d));

        // Shown again, the picture let go is fetched again (the loader no longer holds it either).
        loader.clearCache();
        const int downloads = loader.downloadCount();
        QVERIFY(cache.picture(b).isNull());
        QTRY_VERIFY(cache.keeps(b));
        QCOMPARE(loader.downloadCount(), downloads + 1);
        QVERIFY(cache.keeps(b));
        QVERIFY(!cache.keeps(c));
        QCOMPARE(cache.keptBytes(), 3 * perPicture);
    }
};

QUILLMOOR_TEST_MAIN(TestRemotePictures)
}  // namespace tst_remotepictures

#include "tst_remotepictures.moc"
