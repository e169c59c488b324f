// quillmoor-sample-service: the local web service for tests and scripts/run.
//   --port N        listen on 127.0.0.1:N (0 = any free port; the port is printed)
//   --proxy-key K   the "X-Proxy-Key" value the service requires
//   --orders N      serve N portrait orders (the sample orders repeated with fresh numbers)
#include "SampleOrders.h"
#include "SampleService.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillmoor-sample-service"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quillmoor sample web service on 127.0.0.1"));
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0 = any free port)."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    QCommandLineOption keyOption(QStringLiteral("proxy-key"), QStringLiteral("Proxy key the service requires."),
                                 QStringLiteral("K"));
    QCommandLineOption ordersOption(QStringLiteral("orders"), QStringLiteral("Number of portrait orders to serve."),
                                    QStringLiteral("N"));
    parser.addOption(portOption);
    parser.addOption(keyOption);
    parser.addOption(ordersOption);
    parser.process(app);

    quillmoor::sample::SampleService::Options options;
    if (parser.isSet(keyOption))
        options.proxyKey = parser.value(keyOption);
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "Invalid port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    int orderCount = -1;
    if (parser.isSet(ordersOption)) {
        orderCount = parser.value(ordersOption).toInt(&ok);
        if (!ok || orderCount < 0) {
            std::fprintf(stderr, "Invalid order count: %s\n", qPrintable(parser.value(ordersOption)));
            return 2;
        }
    }
    quillmoor::sample::SampleService service(options);
    const quint16 bound = service.listen(quint16(port));
    if (bound == 0) {
        std::fprintf(stderr, "❌ Could not listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    // The sample data (with links to this service) exists once it listens.
    if (orderCount >= 0)
        service.withData([&](quillmoor::sample::Data& d) { d.orders = quillmoor::sample::repeatOrders(d.orders, orderCount); });
    QString admin, password;
    service.withData([&](quillmoor::sample::Data& d) {
        admin = d.adminEmail;
        password = d.adminPassword;
    });
    std::printf("🌐 Listening on http://127.0.0.1:%u\n", unsigned(bound));
    std::printf("🔑 Sample administrator: %s / %s\n", qPrintable(admin), qPrintable(password));
    std::fflush(stdout);
    return app.exec();
}
