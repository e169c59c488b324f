#include "ui/BoundedImages.h"

#include "api/ServiceConfig.h"
#include "platform/BackgroundWorker.h"
#include "records/WireText.h"
#include "ui/DialogButtons.h"
#include "ui/PictureEnd.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMessageBox>
#include <QMimeData>

#include <algorithm>
#include <cmath>

namespace quillmoor::ui {

namespace {

QString sizeText(qint64 bytes) {
    const auto text = [](double value, const char* unit) -> QString {
        return wire::fixed(value, value < 10 ? 1 : 0) + QLatin1String(unit);
    };
    const double kilobytes = double(bytes) / 1024.0;
    if (kilobytes < 1024.0)
        return text(kilobytes, " kB");
    if (kilobytes < 1024.0 * 1024.0)
        return text(kilobytes / 1024.0, " MB");
    return text(kilobytes / (1024.0 * 1024.0), " GB");
}

QString subject(const QString& fileName) {
    return fileName.isEmpty() ? QStringLiteral("This picture") : u'\u201C' + fileName + u'\u201D';
}

QString tooLargeText(const QString& fileName, qint64 bytes, const ImageBounds& bounds) {
    return subject(fileName) + QStringLiteral(" is ") + sizeText(bytes) + QStringLiteral("; pictures of up to ") +
           sizeText(bounds.maxBytes) + QStringLiteral(" can be used.");
}

QString tooManyPixelsText(const QString& fileName, QSize size, const ImageBounds& bounds) {
    return subject(fileName) + QStringLiteral(" is %1 × %2 pixels; pictures of up to %3 megapixels can be used.")
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(wire::fixed(double(bounds.maxPixels) / 1e6, 0));
}

QString undecodableText(const QString& fileName, QSize size, const QString& reason) {
    return subject(fileName) + QStringLiteral(" (%1 × %2 pixels) could not be decoded: %3.")
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(reason.isEmpty() ? QStringLiteral("its data is damaged") : reason);
}

// What a picture of `size` takes once decoded into `format` (4 bytes a pixel when the format is not
// known before decoding), as Qt counts it against its allocation limit.
qint64 decodedBytes(QSize size, QImage::Format format) {
    const int bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 bytesPerLine = ((qint64(size.width()) * bits + 31) / 32) * 4;
    return bytesPerLine * size.height();
}

QString megabytesText(qint64 bytes) { return wire::fixed(std::ceil(double(bytes) / (1 << 20)), 0) + QStringLiteral(" MB"); }

QString tooDeepText(const QString& fileName, QSize size, QImage::Format format, const ImageBounds& bounds) {
    return subject(fileName) + QStringLiteral(" is %1 × %2 pixels of %3 bits each, %4 once decoded; pictures of up to "
                                              "%5 megapixels and %6 once decoded can be used.")
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(QImage::toPixelFormat(format).bitsPerPixel())
                                   .arg(megabytesText(decodedBytes(size, format)), wire::fixed(double(bounds.maxPixels) / 1e6, 0),
                                        megabytesText(qint64(QImageReader::allocationLimit()) << 20));
}

// Qt decodes nothing larger than its allocation limit (128 MB unless raised): a picture of 33.5 to
// 40 megapixels would fail with nothing but a warning on the console. The limit is raised once, as
// the program loads, to what the pixel bound needs at the deepest common pixels (64 bits: 16 bits a
// channel), so that the pixel bound is the limit that applies; a deeper picture is refused with its
// own message before anything is decoded. A decoded picture holds at most this figure (306 MB), and
// making it smaller for showing adds no more than the smaller copy (forShowing).
constexpr qint64 kDeepestCommonBytesPerPixel = 8;
[[maybe_unused]] const int kAllocationLimitMegabytes = [] {
    const int megabytes = int((ImageBounds{}.maxPixels * kDeepestCommonBytesPerPixel + (1 << 20) - 1) >> 20);
    QImageReader::setAllocationLimit(std::max(megabytes, QImageReader::allocationLimit()));
    return QImageReader::allocationLimit();
}();

QSize fitted(QSize size, int side) { return size.scaled(QSize(side, side), Qt::KeepAspectRatio); }

// Qt scales smoothly in a few pixel formats only, and first converts a picture in any other into one of
// them as a whole copy beside it: a 40-megapixel picture of 16 bits a channel (305 MB) took 305 MB
// more as premultiplied pixels, one of 16-bit grey (76 MB) 305 MB more at 64 bits a pixel, and a
// picture of 16-bit floats twice its size. The format that is scaled as it is, when the picture can
// be converted to it in place (the same depth); otherwise the picture's own.
QImage::Format scaledInPlaceAs(QImage::Format format) {
    switch (format) {
    case QImage::Format_ARGB32: return QImage::Format_ARGB32_Premultiplied;
    case QImage::Format_RGBA8888: return QImage::Format_RGBA8888_Premultiplied;
    case QImage::Format_RGBA64:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied: return QImage::Format_RGBA64_Premultiplied;
    case QImage::Format_RGBA32FPx4: return QImage::Format_RGBA32FPx4_Premultiplied;
    default: return format;
    }
}

// At most maxSide pixels on the longer side and 32 bits a pixel. `image` is best held nowhere else:
// it is converted in place before it is scaled, so that the peak is the picture and its smaller copy.
QImage forShowing(QImage image, const ImageBounds& bounds) {
    if (image.width() > bounds.maxSide || image.height() > bounds.maxSide) {
        if (image.format() == QImage::Format_Grayscale16)
            image = image.convertToFormat(QImage::Format_Grayscale8);  // a quarter of the 64-bit copy
        else
            image.convertTo(scaledInPlaceAs(image.format()));
        QImage scaled = image.scaled(fitted(image.size(), bounds.maxSide), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image = std::move(scaled);
    }
    // Deeper pixels show no better on the screen, and twice as many bytes would be kept.
    if (image.depth() > 32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

// Formats whose decoders produce a smaller picture directly (others, PNG among them, decode the
// whole picture and scale it afterwards, which bounds nothing).
bool decodesSmaller(QImageReader& reader) {
    static const QList<QByteArray> formats{"jpeg", "jpg", "svg", "svgz", "webp"};
    return formats.contains(reader.format().toLower()) && reader.supportsOption(QImageIOHandler::ScaledSize);
}

// Reads the picture in `bytes`: its size from the header first, then the pixels within the bounds.
// `mayScaleDown`: decoded no larger than shown, when the format can decode at a smaller size.
DecodedImage readPicture(const QByteArray& bytes, const ImageBounds& bounds, bool mayScaleDown, const QString& name) {
    if (bytes.size() > bounds.maxBytes)
        return {QImage(), tooLargeText(name, bytes.size(), bounds)};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return {};
    const QSize size = reader.size();
    const bool scalable = mayScaleDown && decodesSmaller(reader);
    if (size.isValid()) {
        const qint64 pixels = qint64(size.width()) * size.height();
        const bool beyondShown = size.width() > bounds.maxSide || size.height() > bounds.maxSide;
        if (pixels > bounds.maxPixels && !scalable)
            return {QImage(), tooManyPixelsText(name, size, bounds)};
        if (scalable && (beyondShown || pixels > bounds.maxPixels))
            reader.setScaledSize(fitted(size, bounds.maxSide));
        const QSize decoded = reader.scaledSize().isValid() ? reader.scaledSize() : size;
        const QImage::Format format = reader.imageFormat();
        if (decodedBytes(decoded, format) > (qint64(QImageReader::allocationLimit()) << 20))
            return {QImage(), tooDeepText(name, size, format, bounds)};
    }
    QImage image = reader.read();
    // A header that hid its size: the pixels decoded are judged afterwards.
    if (!image.isNull() && !size.isValid() && qint64(image.width()) * image.height() > bounds.maxPixels)
        return {QImage(), tooManyPixelsText(name, image.size(), bounds)};
    // A picture by its header whose pixels do not decode (damaged, cut short): said, not swallowed.
    if (image.isNull() && size.isValid())
        return {QImage(), undecodableText(name, size, reader.errorString())};
    return {std::move(image), QString()};
}

QByteArray pngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return png;
}

ImageOutcome loadedFrom(QByteArray bytes, const ImageBounds& bounds, UploadBytes upload, const QString& name) {
    DecodedImage decoded = readPicture(bytes, bounds, upload == UploadBytes::asRead, name);
    if (decoded.image.isNull())
        return ImageRefusal{decoded.problem};
    if (upload == UploadBytes::png) {
        // The upload is the picture itself, re-encoded; the bytes as read when that yields nothing.
        if (QByteArray png = pngOf(decoded.image); !png.isEmpty())
            bytes = std::move(png);
    }
    return LoadedImage{std::move(bytes), forShowing(std::move(decoded.image), bounds)};
}

ImageOutcome readFile(const QString& path, const ImageBounds& bounds, UploadBytes upload) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ImageRefusal{};
    // No more than one byte past the bound, whatever the file claims to hold (special files claim 0).
    const qint64 cap = bounds.maxBytes + 1;
    QByteArray bytes(qsizetype(std::min(std::max<qint64>(file.size(), 0) + 1, cap)), Qt::Uninitialized);
    qint64 used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used >= cap)
                break;
            bytes.resize(qsizetype(std::min(used * 2, cap)));
        }
        const qint64 n = file.read(bytes.data() + used, bytes.size() - used);
        if (n < 0)
            return ImageRefusal{};
        if (n == 0)
            break;
        used += n;
    }
    bytes.truncate(qsizetype(used));
    if (bytes.size() > bounds.maxBytes)
        return ImageRefusal{tooLargeText(name, std::max(file.size(), qint64(bytes.size())), bounds)};
    return loadedFrom(std::move(bytes), bounds, upload, name);
}

// On the pictures' lane, at the program's own priority (the user has just picked, dropped or pasted
// the picture and waits for it): a list being loaded meanwhile never waits behind a picture, and the
// picture never waits behind what runs behind the window.
void deliver(QObject* context, std::function<ImageOutcome()> work, ImageDone done) {
    background::run(background::Lane::pictures, background::Urgency::userWaits, context, std::move(work),
                    [done = std::move(done)](ImageOutcome outcome) { done(std::move(outcome)); });
}

}  // namespace

ImageBounds ImageBounds::from(const ServiceConfig& config) {
    ImageBounds bounds;
    bounds.maxBytes = config.maxImageBytes;
    return bounds;
}

DecodedImage decodeBounded(const QByteArray& bytes, const ImageBounds& bounds, bool mayScaleDown) {
    DecodedImage decoded = readPicture(bytes, bounds, mayScaleDown, QString());
    if (!decoded.image.isNull())
        decoded.image = forShowing(std::move(decoded.image), bounds);
    return decoded;
}

bool endsBeforeItsFormatEnds(const QByteArray& bytes) { return pictureEnd(bytes).kind != PictureEnd::Kind::whole; }

std::optional<ImageRefusal> checkImageFile(const QString& path, const ImageBounds& bounds) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return ImageRefusal{};
    if (info.size() > bounds.maxBytes)
        return ImageRefusal{tooLargeText(info.fileName(), info.size(), bounds)};
    QImageReader reader(path);  // reads the first bytes only
    if (!reader.canRead())
        return ImageRefusal{};
    return std::nullopt;
}

void loadImageFile(const QString& path, const ImageBounds& bounds, UploadBytes upload, QObject* context, ImageDone done) {
    deliver(context, [path, bounds, upload] { return readFile(path, bounds, upload); }, std::move(done));
}

void loadImageBytes(QByteArray bytes, const ImageBounds& bounds, UploadBytes upload, QObject* context, ImageDone done) {
    deliver(
        context, [bytes = std::move(bytes), bounds, upload]() mutable { return loadedFrom(std::move(bytes), bounds, upload, {}); },
        std::move(done));
}

void loadDecodedImage(QImage image, const ImageBounds& bounds, QObject* context, ImageDone done) {
    deliver(
        context,
        [image = std::move(image), bounds]() mutable -> ImageOutcome {
            if (image.isNull())
                return ImageRefusal{};
            if (qint64(image.width()) * image.height() > bounds.maxPixels)
                return ImageRefusal{tooManyPixelsText({}, image.size(), bounds)};
            QByteArray png = pngOf(image);
            if (png.isEmpty())
                return ImageRefusal{};
            if (png.size() > bounds.maxBytes)
                return ImageRefusal{tooLargeText({}, png.size(), bounds)};
            return LoadedImage{std::move(png), forShowing(std::move(image), bounds)};
        },
        std::move(done));
}

bool loadPastedImage(const QMimeData* data, const ImageBounds& bounds, QObject* context, ImageDone done) {
    if (!data)
        return false;
    // Encoded bytes from another program are decoded on the worker; asking for the image itself
    // would decode them here.
    for (const char* type : {"image/png", "image/jpeg", "image/gif", "image/bmp", "image/webp", "image/tiff"}) {
        if (!data->hasFormat(QLatin1String(type)))
            continue;
        if (QByteArray bytes = data->data(QLatin1String(type)); !bytes.isEmpty()) {
            loadImageBytes(std::move(bytes), bounds, UploadBytes::png, context, std::move(done));
            return true;
        }
    }
    if (!data->hasImage())
        return false;
    QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return false;
    loadDecodedImage(std::move(image), bounds, context, std::move(done));
    return true;
}

void showImageRefusal(QWidget* parent, const ImageRefusal& refusal) {
    if (refusal.message.isEmpty())
        return;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Image Not Used"), refusal.message, QMessageBox::Ok,
                                parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    fitMessageBoxToTexts(box);
    box->open();
}

}  // namespace quillmoor::ui
