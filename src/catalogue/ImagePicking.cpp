/*
 * Gets image files into the program and ends each load in one PickedImage callback. loadImageFile
 * checks a path against the configured image bounds and then loads it in the background.
 * openImagePanel feeds the picture chooser's path into loadImageFile. FileDropFilter hands a
 * dropped local file's path to its caller, who passes it on. Refusals are shown as a message over
 * the given widget.
 */
#include "catalogue/ImagePicking.h"

#include "api/ServiceConfig.h"
#include "ui/BoundedImages.h"
#include "ui/PictureChooser.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

namespace quillmoor::catalogue {

bool loadImageFile(const QString& path, QWidget* context, std::function<void(PickedImage)> done) {
    // The bounds are read from the shared service config at each call, so a change there applies
    // to the next pick.
    const ui::ImageBounds bounds = ui::ImageBounds::from(ServiceConfig::shared());
    // The quick check runs before any loading: a refused file shows its message and returns false
    // without starting the background load.
    if (const auto refusal = ui::checkImageFile(path, bounds)) {
        ui::showImageRefusal(context, *refusal);
        return false;
    }
    // The QPointer lets the later refusal message see whether the widget still exists; done is
    // called with a loaded image either way.
    QPointer<QWidget> window(context);
    ui::loadImageFile(path, bounds, ui::UploadBytes::asRead, context,
                      [window, done = std::move(done)](ui::ImageOutcome outcome) {
                          if (auto* loaded = std::get_if<ui::LoadedImage>(&outcome))
                              done(PickedImage{std::move(loaded->bytes), std::move(loaded->picture)});
                          else
                              ui::showImageRefusal(window, std::get<ui::ImageRefusal>(outcome));
                      });
    return true;
}

void openImagePanel(QWidget* parent, std::function<void(PickedImage)> done) {
    QPointer<QWidget> owner(parent);
    ui::choosePicture(parent, QStringLiteral("Choose Image"), [owner, done = std::move(done)](const QString& path) {
        // A path that arrives after the parent has been deleted is dropped without loading.
        if (owner)
            loadImageFile(path, owner, done);
    });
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
        // Drag enter is consumed either way; only a drag carrying a local file is accepted, so
        // other drags show as not droppable.
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (const auto path = droppedFile(drop->mimeData())) {
            drop->acceptProposedAction();
            // Runs only after a local path is found, so a drop of web links alone does nothing.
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
        // Non-local URLs are skipped and the first local one wins: dropping three files gives the
        // first file's path.
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return std::nullopt;
}

}  // namespace quillmoor::catalogue
