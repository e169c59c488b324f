#include "ui/Links.h"

#include "ui/DialogButtons.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>

namespace quillmoor::ui {

namespace {

std::function<bool(const QUrl&)>& linkOpener() {
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

}  // namespace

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
    box->addButton(QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    QObject::connect(copy, &QAbstractButton::clicked, box, [address] { QApplication::clipboard()->setText(address); });
    fitMessageBoxToTexts(box);
    return box;
}

bool openLink(QWidget* parent, const QUrl& url) {
    const bool opened = linkOpener() ? linkOpener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        linkNotOpenedBox(parent, url)->open();
    return opened;
}

}  // namespace quillmoor::ui
