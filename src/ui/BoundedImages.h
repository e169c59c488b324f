#pragma once
// Pictures from outside (fetched by address, picked, dropped or pasted) are read and decoded on the
// pictures' lane (platform/BackgroundWorker.h), on its thread at the program's own priority since the
// user waits for them, within bounds, never on the main thread and never on the worker that decodes
// the lists:
//
//   - at most `maxBytes` of data (the "service/maxImageMegabytes" setting, 25 MB by default; for a
//     picked file also the largest upload);
//   - at most `maxPixels` decoded, judged from the picture's header before anything is decoded: a
//     larger picture is decoded scaled down when its format allows it and only its look matters,
//     else refused;
//   - a picture kept for showing is at most `maxSide` pixels on its longer side, at 32 bits a pixel.
//
// The pixel bound is the limit that applies: Qt's own allocation limit is raised to let every
// picture within it decode at up to 64 bits a pixel (16 bits a channel); a picture deeper than that
// which would not fit is refused with its own message before anything is decoded. Decoding a picture
// holds at most 306 MB, and making it smaller for showing no more than the smaller copy besides (at
// most 32 MB: 2048 × 2048 pixels at 64 bits, before they go to 32).
//
// A picked file that cannot be read or holds no picture is ignored without a word, as before; one
// beyond the bounds, or whose pixels do not decode although its header is a picture's, is refused
// with a message for the user.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

class QMimeData;
class QObject;
class QWidget;

namespace quillmoor {

struct ServiceConfig;

namespace ui {

struct ImageBounds {
    qint64 maxBytes = 25 * 1024 * 1024;
    qint64 maxPixels = 40'000'000;
    // 2048 × 2048 pixels hold 16 MB: below the allocator's 32 MB mapping threshold, so that freeing
    // a picture on the main thread costs no unmapping.
    int maxSide = 2048;

    // The configured size cap, the other bounds as above.
    static ImageBounds from(const ServiceConfig& config);
};

// Decodes `bytes` within `bounds` (any thread). `mayScaleDown`: a picture above the pixel bound may
// be decoded smaller (when only its look matters). A null image when the bytes are no picture or it
// is refused; `problem` then says why when it is the bounds.
struct DecodedImage {
    QImage image;
    QString problem;
};
DecodedImage decodeBounded(const QByteArray& bytes, const ImageBounds& bounds, bool mayScaleDown);

// Whether `bytes` are not shown whole by their format's own end (ui/PictureEnd.h: a JPEG walked to the
// end marker of its main picture, a PNG to its IEND chunk whole, a GIF to its trailer, a BMP to the
// size it declares): they stop before it, or their format says nothing of its end. A download that
// ended with the connection (no length, no chunks) can have been cut anywhere, and a decoder shows
// such a picture whole, a JPEG grey where the rest is missing, a GIF or BMP blank there.
bool endsBeforeItsFormatEnds(const QByteArray& bytes);

// A picked, dropped or pasted picture, ready for a form: the bytes an upload sends and a picture to
// show.
struct LoadedImage {
    QByteArray bytes;
    QImage picture;  // at most bounds.maxSide on its longer side
};
// Why a picture cannot be used. An empty message: there simply is no picture (ignored silently).
struct ImageRefusal {
    QString message;
};
using ImageOutcome = std::variant<LoadedImage, ImageRefusal>;

// What the upload sends: the bytes as read, or the picture encoded as PNG (the bytes as read when
// that fails). Encoded pictures are never scaled down: a picture beyond the pixel bound is refused.
enum class UploadBytes { asRead, png };

// A quick look on the calling thread at a file's size and first bytes (no decoding): nullopt when
// it may be loaded, else the refusal.
std::optional<ImageRefusal> checkImageFile(const QString& path, const ImageBounds& bounds);

// Read and decode on the pictures' lane; `done` runs on the main thread, unless `context` is gone
// by then.
using ImageDone = std::function<void(ImageOutcome outcome)>;
void loadImageFile(const QString& path, const ImageBounds& bounds, UploadBytes upload, QObject* context, ImageDone done);
void loadImageBytes(QByteArray bytes, const ImageBounds& bounds, UploadBytes upload, QObject* context, ImageDone done);
// A picture already decoded (from the clipboard): PNG-encoded on the pictures' lane.
void loadDecodedImage(QImage image, const ImageBounds& bounds, QObject* context, ImageDone done);
// The picture of a paste or a drop without a file: the encoded bytes it carries when there are any
// (decoded on the pictures' lane), else its decoded image. False when it carries no picture.
bool loadPastedImage(const QMimeData* data, const ImageBounds& bounds, QObject* context, ImageDone done);

// Tells the user why a picture was not used (a window-modal message over `parent`); nothing for an
// empty message.
void showImageRefusal(QWidget* parent, const ImageRefusal& refusal);

}  // namespace ui
}  // namespace quillmoor
