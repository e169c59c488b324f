// quillmoor-sample-service: the local web service for tests and scripts/run.
//   --port N            listen on 127.0.0.1:N (0 = any free port; the port is printed)
//   --proxy-key K       the "X-Proxy-Key" value the service requires
//   --orders N          serve N portrait orders (the sample orders repeated with fresh numbers)
//   --printondemand N   serve N print-on-demand orders (likewise)
//   --items N           serve N catalogue items (likewise)
//   --users N           serve N user accounts (likewise)
//   --close-after-reply MS  close each kept-alive connection MS milliseconds after a complete reply
//                       (a request crossing the closing is lost); see SampleService::setCloseAfterReply
//   --framing F         send every body as a proxy in front of the service might: "length" (the
//                       default: a Content-Length), "chunked" (8 KB chunks, the whole reply in one
//                       write) or "close" (no length: the body ends with the connection)
//   --gzip              compress every JSON and text body with gzip where the client accepts it
//   --deliver-late MS   answer each GET of a list at once but write the answer MS milliseconds later, as
//                       a slow link delivers a long list (writes sent meanwhile are answered first)
//   --odd-names         rename the users after the sample administrator with names of 300,000
//                       characters (direction controls, letters, combining marks; see withOddNames)
//   --long-values       give the first record of each list texts without a break: a 93-character
//                       e-mail address, a 200-character tracking number, 1,000-letter names (see
//                       SampleLongValues.h)
#include "SampleItems.h"
#include "SampleLongValues.h"
#include "SampleOrders.h"
#include "SamplePrintOnDemand.h"
#include "SampleService.h"
#include "SampleUsers.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

// One list whose length a command-line option sets.
struct ListOption {
    QCommandLineOption option;
    QJsonArray quillmoor::sample::Data::*list;
    QJsonArray (*repeat)(const QJsonArray& base, int count);
};

}  // namespace

int main(int argc, char** argv) {
    using namespace quillmoor::sample;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillmoor-sample-service"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quillmoor sample web service on 127.0.0.1"));
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0 = any free port)."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    QCommandLineOption keyOption(QStringLiteral("proxy-key"), QStringLiteral("Proxy key the service requires."),
                                 QStringLiteral("K"));
    const auto countOption = [](const char* name, const char* what) {
        return QCommandLineOption(QString::fromLatin1(name), QStringLiteral("Number of %1 to serve.").arg(QLatin1String(what)),
                                  QStringLiteral("N"));
    };
    const std::vector<ListOption> lists{
        {countOption("orders", "portrait orders"), &Data::orders, &repeatOrders},
        {countOption("printondemand", "print-on-demand orders"), &Data::podOrders, &repeatPrintOnDemandOrders},
        {countOption("items", "catalogue items"), &Data::items, &repeatItems},
        {countOption("users", "user accounts"), &Data::users, &repeatUsers},
    };
    QCommandLineOption closeOption(QStringLiteral("close-after-reply"),
                                   QStringLiteral("Close each kept-alive connection MS milliseconds after a complete reply."),
                                   QStringLiteral("MS"));
    QCommandLineOption framingOption(QStringLiteral("framing"),
                                     QStringLiteral("How every body is sent: length, chunked (in one write) or close."),
                                     QStringLiteral("F"), QStringLiteral("length"));
    QCommandLineOption gzipOption(QStringLiteral("gzip"), QStringLiteral("Compress JSON and text bodies with gzip."));
    QCommandLineOption lateOption(QStringLiteral("deliver-late"),
                                  QStringLiteral("Make each list's answer at once and write it MS milliseconds later."),
                                  QStringLiteral("MS"));
    parser.addOption(lateOption);
    QCommandLineOption oddNamesOption(
        QStringLiteral("odd-names"),
        QStringLiteral("Rename the users after the sample administrator with names of 300,000 characters: direction "
                       "controls, one letter, combining marks, and \"Aaron\" followed by direction controls."));
    parser.addOption(oddNamesOption);
    QCommandLineOption longValuesOption(
        QStringLiteral("long-values"),
        QStringLiteral("Give the first record of each list texts without a break: a 93-character e-mail address, a "
                       "200-character tracking number, 1,000-letter names."));
    parser.addOption(longValuesOption);
    parser.addOption(framingOption);
    parser.addOption(gzipOption);
    parser.addOption(portOption);
    parser.addOption(keyOption);
    parser.addOption(closeOption);
    for (const ListOption& list : lists)
        parser.addOption(list.option);
    parser.process(app);

    SampleService::Options options;
    if (parser.isSet(keyOption))
        options.proxyKey = parser.value(keyOption);
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "Invalid port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    std::vector<std::optional<int>> counts;
    for (const ListOption& list : lists) {
        if (!parser.isSet(list.option)) {
            counts.emplace_back();
            continue;
        }
        const QString name = list.option.names().constFirst();
        const int count = parser.value(list.option).toInt(&ok);
        if (!ok || count < 0) {
            std::fprintf(stderr, "Invalid --%s count: %s\n", qPrintable(name), qPrintable(parser.value(list.option)));
            return 2;
        }
        counts.emplace_back(count);
    }
    int closeAfterMs = -1;
    if (parser.isSet(closeOption)) {
        closeAfterMs = parser.value(closeOption).toInt(&ok);
        if (!ok || closeAfterMs < 0) {
            std::fprintf(stderr, "Invalid --close-after-reply: %s\n", qPrintable(parser.value(closeOption)));
            return 2;
        }
    }
    int deliverLateMs = 0;
    if (parser.isSet(lateOption)) {
        deliverLateMs = parser.value(lateOption).toInt(&ok);
        if (!ok || deliverLateMs < 0) {
            std::fprintf(stderr, "Invalid --deliver-late: %s\n", qPrintable(parser.value(lateOption)));
            return 2;
        }
    }
    const QString framingName = parser.value(framingOption);
    Framing framing = Framing::asRouted;
    if (framingName == QStringLiteral("chunked")) {
        framing = Framing::chunkedOneWrite;
    } else if (framingName == QStringLiteral("close")) {
        framing = Framing::closeDelimited;
    } else if (framingName != QStringLiteral("length")) {
        std::fprintf(stderr, "Invalid --framing: %s (length, chunked or close)\n", qPrintable(framingName));
        return 2;
    }
    SampleService service(options);
    service.setCloseAfterReply(closeAfterMs);
    service.setReplyForm(framing, parser.isSet(gzipOption));
    service.setDeliverLate(deliverLateMs);
    const quint16 bound = service.listen(quint16(port));
    if (bound == 0) {
        std::fprintf(stderr, "❌ Could not listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    // The sample data (with links to this service) exists once it listens.
    service.withData([&](Data& d) {
        for (size_t i = 0; i < lists.size(); ++i)
            if (counts[i])
                d.*lists[i].list = lists[i].repeat(d.*lists[i].list, *counts[i]);
        if (parser.isSet(oddNamesOption))
            d.users = withOddNames(d.users);
        if (parser.isSet(longValuesOption)) {
            d.users = withLongUserValues(d.users);
            d.orders = withLongOrderValues(d.orders);
            d.podOrders = withLongPrintOnDemandValues(d.podOrders);
            d.items = withLongItemValues(d.items);
        }
    });
    QString admin, password;
    service.withData([&](Data& d) {
        admin = d.adminEmail;
        password = d.adminPassword;
    });
    std::printf("🌐 Listening on http://127.0.0.1:%u\n", unsigned(bound));
    std::printf("🔑 Sample administrator: %s / %s\n", qPrintable(admin), qPrintable(password));
    std::fflush(stdout);
    return app.exec();
}
