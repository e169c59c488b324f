// Where a picture ends by its format (ui/PictureEnd): never reads past the bytes, a whole picture's
// end lies within them, anything after that end changes nothing, and the bytes cut anywhere before
// it are a cut; bytes that are a cut stay one however much less of them there is.
#include "FuzzSupport.h"
#include "ui/PictureEnd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillmoor;
    using Kind = ui::PictureEnd::Kind;
    const QByteArray bytes = fuzz::bytes(data, size);
    const ui::PictureEnd found = ui::pictureEnd(bytes);
    // The signature's bytes (a JPEG's three, a PNG's eight, a GIF's six, a BMP's two) say the format:
    // shorter bytes are no cut.
    const qsizetype signature = bytes.startsWith('\x89') ? 8 : bytes.startsWith('G') ? 6 : bytes.startsWith('B') ? 2 : 3;
    if (found.kind == Kind::whole) {
        fuzz::require(found.end > 0 && found.end <= bytes.size(), "a whole picture ends within its bytes");
        const QByteArray picture = bytes.first(found.end);
        const ui::PictureEnd alone = ui::pictureEnd(picture);
        fuzz::require(alone.kind == Kind::whole && alone.end == found.end, "what follows the end changes nothing");
        const QByteArray followed = picture + QByteArray("\xFF\xD9\x00IEND", 7);
        const ui::PictureEnd more = ui::pictureEnd(followed);
        fuzz::require(more.kind == Kind::whole && more.end == found.end, "bytes added after the end change nothing");
        for (const qsizetype keep : {found.end - 1, found.end / 2, signature})
            if (keep >= signature && keep < found.end)
                fuzz::require(ui::pictureEnd(picture.first(keep)).isCut(), "bytes cut before the end are a cut",
                              QString::number(keep));
    } else if (found.kind == Kind::cut) {
        for (const qsizetype keep : {bytes.size() - 1, bytes.size() / 2, signature})
            if (keep >= signature && keep < bytes.size())
                fuzz::require(ui::pictureEnd(bytes.first(keep)).isCut(), "less of a cut is a cut", QString::number(keep));
    }
    return 0;
}
