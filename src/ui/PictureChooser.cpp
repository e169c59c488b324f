#include "ui/PictureChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace quillmoor::ui {

namespace {

// Pictures a person uploads (photographs, artwork), as Qt names their formats: not icons, cursors,
// X11 bitmaps or drawings (.ico, .cur, .xbm, .xpm, .svg), which the service has no use for even where
// a reader here decodes them.
const char* const kPictureFormats[] = {"png", "jpg", "jpeg", "webp", "gif", "bmp", "tif", "tiff", "heic", "heif", "avif"};

// The folder of the last picture chosen, for this session.
QString& lastFolder() {
    static QString folder;
    return folder;
}

}  // namespace

QStringList pictureSuffixes() {
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QStringList suffixes;
    for (const char* format : kPictureFormats)
        if (readable.contains(QByteArray(format)))
            suffixes.append(QString::fromLatin1(format));
    return suffixes;
}

QString pictureNameFilter() {
    // The dialog matches suffixes as written on a case-sensitive file system: a camera's IMG_1234.JPG
    // shows only with the upper-case pattern too.
    QStringList patterns;
    for (const QString& suffix : pictureSuffixes())
        patterns << QStringLiteral("*.") + suffix << QStringLiteral("*.") + suffix.toUpper();
    return QStringLiteral("Images (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString pictureChooserFolder() {
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir())
        return lastFolder();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

void forgetPictureChooserFolder() { lastFolder().clear(); }

QFileDialog* choosePicture(QWidget* parent, const QString& title, std::function<void(const QString&)> chosen) {
    auto* dialog = new QFileDialog(parent, title, pictureChooserFolder(), pictureNameFilter());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowModality(Qt::WindowModal);
    // Home and the Pictures folder at hand beside the folder it opens in.
    QList<QUrl> places{QUrl::fromLocalFile(QDir::homePath())};
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        places.append(QUrl::fromLocalFile(pictures));
    const QUrl start = QUrl::fromLocalFile(dialog->directory().absolutePath());
    if (!places.contains(start))
        places.append(start);
    dialog->setSidebarUrls(places);
    // Room for a folder of pictures with long names: Qt's own dialog opens far smaller.
    QSize size(860, 560);
    if (const QScreen* screen = parent ? parent->screen() : nullptr)
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    dialog->resize(size);
    QPointer<QWidget> owner(parent);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [owner, chosen = std::move(chosen)](const QString& path) {
        lastFolder() = QFileInfo(path).absolutePath();
        if (owner)
            chosen(path);
    });
    dialog->open();
    return dialog;
}

}  // namespace quillmoor::ui
