// Quillmoor Admin: the desktop program with which Quillmoor's staff run the business.

#include "api/ServiceConfig.h"
#include "platform/NoticeSink.h"
#include "platform/SettingsStore.h"
#include "platform/TerminationSignals.h"
#include "shell/QuillmoorApp.h"
#include "shell/StartFailure.h"
#include "ui/DarkTheme.h"

#include <QApplication>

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
    if (!configError.isEmpty())
        return quillmoor::stopAtStart(quillmoor::serviceAddressRefused(configError));
    quillmoor::ServiceConfig::setShared(config);

    quillmoor::ui::applyDarkTheme(app);
    quillmoor::QuillmoorApp quillmoor(app);
    return quillmoor.exec();
}
