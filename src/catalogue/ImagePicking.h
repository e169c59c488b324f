#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace quillmoor::catalogue {

// Picking an image file: bytes exactly as read and the decoded picture (for showing). The file is
// read and decoded on the background worker within the configured bounds (ui/BoundedImages.h);
// `done` runs later on the main thread with an accepted pick only, unless `context` is gone. Returns
// false at once for a file that cannot be one (unreadable, no picture by its first bytes, too large).
// Files that cannot be read, or whose bytes are no image, are ignored; one beyond the bounds is
// refused with a message over `context`.
struct PickedImage {
    QByteArray bytes;
    QImage image;
};
bool loadImageFile(const QString& path, QWidget* context, std::function<void(PickedImage)> done);
// Opens the program's picture chooser (ui/PictureChooser.h) for one image file; `done` runs with an
// accepted pick only.
void openImagePanel(QWidget* parent, std::function<void(PickedImage)> done);
// The first local file of a drag, if any.
std::optional<QString> droppedFile(const QMimeData* mime);
// Drag and drop of an image file onto a picker: accepts drags that carry a local file, and runs
// `take` with the path of a dropped one. Install on the picker widget (which must accept drops).
class FileDropFilter final : public QObject {
public:
    FileDropFilter(std::function<void(const QString&)> take, QWidget* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> m_take;
};

}  // namespace quillmoor::catalogue
