#include "ui/Links.h"

#include "platform/Log.h"
#include "ui/DialogButtons.h"
#include "viewmodels/OrderDetailLogic.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

namespace quillmoor::ui {

namespace {

std::function<bool(const QUrl&)>& linkOpener() {
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

// Launchers still running. A launcher may run as long as the browser it started (xdg-open waits for
// a browser it starts afresh): it is never killed, neither when the window the link was in closes
// nor when the program ends, and it is let go of once it exits.
QSet<QProcess*>& runningLaunchers() {
    static QSet<QProcess*> running;
    return running;
}

void sayNotOpened(const QPointer<QWidget>& parent, const QUrl& url) {
    log::line(QStringLiteral("⚠️ [Links] No browser opened ") + url.toString());
    linkNotOpenedBox(parent ? parent.data() : QApplication::activeWindow(), url)->open();
}

// Starts `launchers` one after the other until one exits with success; when none does, says so.
void launch(QList<LinkLauncher> launchers, QPointer<QWidget> parent, QUrl url) {
    if (launchers.isEmpty()) {
        sayNotOpened(parent, url);
        return;
    }
    const LinkLauncher launcher = launchers.takeFirst();
    auto* process = new QProcess;
    runningLaunchers().insert(process);
    // Nothing is read from it nor written to it: a chatty browser must not fill a pipe nobody empties.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Each outcome ends the launcher's part once (a crash reports both an error and an end).
    auto done = [process, launchers, parent, url](bool opened) {
        if (!runningLaunchers().remove(process))
            return;
        process->deleteLater();
        if (!opened)
            launch(launchers, parent, url);
    };
    QObject::connect(process, &QProcess::errorOccurred, process, [done](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            done(false);
    });
    QObject::connect(process, &QProcess::finished, process, [done](int exitCode, QProcess::ExitStatus status) {
        done(status == QProcess::NormalExit && exitCode == 0);
    });
    process->start(launcher.program, launcher.arguments, QIODevice::NotOpen);
}

}  // namespace

QList<LinkLauncher> linkLaunchers(const QUrl& url) {
    const QString address = url.toString(QUrl::FullyEncoded);
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty())
        return {{xdgOpen, {address}}};
    QList<LinkLauncher> launchers;
    static const QRegularExpression spaces(QStringLiteral("[ \\t\\n]+"));
    for (const QString& entry : qEnvironmentVariable("BROWSER").split(u':', Qt::SkipEmptyParts)) {
        QStringList words = entry.split(spaces, Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        bool placed = false;
        for (QString& word : words)
            if (word.contains(QLatin1String("%s"))) {
                word.replace(QLatin1String("%s"), address);
                placed = true;
            }
        if (!placed)
            words.append(address);
        const QString program = words.takeFirst();
        launchers.append({program, words});
    }
    return launchers;
}

int runningLinkLaunchers() { return int(runningLaunchers().size()); }

void setLinkOpener(std::function<bool(const QUrl&)> opener) { linkOpener() = std::move(opener); }

QMessageBox* linkNotOpenedBox(QWidget* parent, const QUrl& url) {
    const QString address = url.toString();
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("No Browser Found"),
                                QStringLiteral("No web browser could be started to open this address. Copy it and open it in "
                                               "a browser:\n\n") +
                                    address,
                                QMessageBox::NoButton, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setTextFormat(Qt::PlainText);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPushButton* copy = box->addButton(QStringLiteral("Copy Address"), QMessageBox::ActionRole);
    QPushButton* ok = box->addButton(QMessageBox::Ok);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    QObject::connect(copy, &QAbstractButton::clicked, box, [address] { QApplication::clipboard()->setText(address); });
    fitMessageBoxToTexts(box);
    return box;
}

void openLink(QWidget* parent, const QUrl& url) {
    // Only web addresses leave the program: a file or another scheme would be run by whatever the
    // desktop associates with it.
    if (!orderdetail::openableUrl(std::optional<QUrl>(url))) {
        log::line(QStringLiteral("⚠️ [Links] Not a web address, not opened: ") + url.toString());
        return;
    }
    if (linkOpener()) {
        if (!linkOpener()(url))
            linkNotOpenedBox(parent, url)->open();
        return;
    }
    launch(linkLaunchers(url), parent, url);
}

}  // namespace quillmoor::ui
