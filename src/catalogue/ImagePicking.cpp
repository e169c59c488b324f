#include "catalogue/ImagePicking.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace quillmoor::catalogue {

std::optional<PickedImage> loadImageFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    PickedImage picked;
    picked.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    picked.image = QImage::fromData(picked.bytes);
    if (picked.image.isNull())
        return std::nullopt;
    return picked;
}

void openImagePanel(QWidget* parent, std::function<void(PickedImage)> done) {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    auto* dialog = new QFileDialog(parent, QStringLiteral("Choose Image"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(QStringLiteral("Images (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [done = std::move(done)](const QString& path) {
        if (auto picked = loadImageFile(path))
            done(std::move(*picked));
    });
    dialog->open();
}

FileDropFilter::FileDropFilter(std::function<void(const QString&)> take, QWidget* target)
    : QObject(target), m_take(std::move(take)) {
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::DragEnter) {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (droppedFile(drag->mimeData()))
            drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (const auto path = droppedFile(drop->mimeData())) {
            drop->acceptProposedAction();
            m_take(*path);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

std::optional<QString> droppedFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls())
        return std::nullopt;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return std::nullopt;
}

}  // namespace quillmoor::catalogue
