/*
 * Builds the title, message, advice and error line for each start-up failure. stopAtStart writes
 * the line to standard error, then shows a modal dialog unless the platform is offscreen or
 * minimal, and returns 1 in every case.
 */
#include "shell/StartFailure.h"

#include "ui/DarkTheme.h"
#include "ui/DialogButtons.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

namespace quillmoor {

StartFailure serviceAddressRefused(const QString& reason) {
    // The reason serves both as the dialog's message and as the line written to standard error.
    return {QStringLiteral("Service Address Refused"), reason,
            QStringLiteral("Give the address in QUILLMOOR_SITE_ROOT or as service/siteRoot in the settings file, then start "
                           "the program again."),
            reason};
}

StartFailure storeNotCreated(const QString& folder, const QString& error) {
    // An empty folder selects the advice for a system that names no data folder, since there is no
    // path to put into the text.
    return {QStringLiteral("Local Store Not Created"), error,
            folder.isEmpty() ? QStringLiteral("This system names no data folder for the program. Start it again once it does.")
                             : QStringLiteral("The program keeps its local store in %1. Make sure that folder can be created "
                                              "and written to, then start the program again.")
                                   .arg(folder),
            QStringLiteral("Could not create ModelContainer: ") + error};
}

std::unique_ptr<QMessageBox> startFailureBox(const StartFailure& failure) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, failure.title, failure.message, QMessageBox::Ok);
    // Plain text keeps markup-like characters in the error from being read as rich text.
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(failure.advice);
    ui::fitMessageBoxToTexts(box.get());
    return box;
}

int stopAtStart(const StartFailure& failure) {
    const QByteArray line = failure.errorLine.toUtf8();
    std::fprintf(stderr, "%s\n", line.constData());
    // The flush makes the line appear before exec() blocks on the dialog.
    std::fflush(stderr);
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return 1;
    // When the instance is not a QApplication, the dark theme is skipped and the dialog is still
    // shown.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        ui::applyDarkTheme(*app);
    // The box is a temporary, so it is destroyed as soon as exec() returns.
    startFailureBox(failure)->exec();
    return 1;
}

}  // namespace quillmoor
