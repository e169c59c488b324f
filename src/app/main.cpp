// Quillmoor Admin: the desktop program with which Quillmoor's staff run the business.

#include "api/ServiceConfig.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"
#include "platform/TerminationSignals.h"
#include "shell/QuillmoorApp.h"
#include "ui/DarkTheme.h"
#include "ui/DialogButtons.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char* argv[]) {
    // Without a session bus, notices are off; no bus is launched for us (it would outlive us).
    quillmoor::preventSessionBusAutolaunch();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillmoor"));
    QApplication::setApplicationName(QStringLiteral("Quillmoor Admin"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillmoor Admin"));
    QApplication::setDesktopFileName(QStringLiteral("quillmoor-admin"));
    // SIGTERM and SIGINT quit the event loop, so that the log's queued lines are written on the way out.
    quillmoor::platform::quitOnTerminationSignals();

    QString configError;
    const quillmoor::ServiceConfig config = quillmoor::ServiceConfig::load(quillmoor::SettingsStore::shared(), &configError);
    if (!configError.isEmpty()) {
        std::fprintf(stderr, "%s\n", configError.toUtf8().constData());
        // Started from a desktop launcher nobody reads standard error: say it where it is seen (on a
        // platform that shows nothing, such as offscreen, there is nobody to answer the dialog).
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
            return 1;
        quillmoor::ui::applyDarkTheme(app);
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Service Address Refused"), configError, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(QStringLiteral("Give the address in QUILLMOOR_SITE_ROOT or as service/siteRoot in the "
                                              "settings file, then start the program again."));
        quillmoor::ui::fitMessageBoxToTexts(&box);
        box.exec();
        return 1;
    }
    quillmoor::ServiceConfig::setShared(config);

    quillmoor::ui::applyDarkTheme(app);
    quillmoor::QuillmoorApp quillmoor(app);
    return quillmoor.exec();
}
