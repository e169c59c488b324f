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

// Picking an image file: bytes exactly as read and the decoded picture. Files that cannot be read,
// or whose bytes are no image, give nullopt.
struct PickedImage {
    QByteArray bytes;
    QImage image;
};
std::optional<PickedImage> loadImageFile(const QString& path);
// Opens a window-modal file dialog for one image file; `done` runs with an accepted pick only.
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
