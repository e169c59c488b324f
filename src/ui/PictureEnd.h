#pragma once
// Where a picture ends by its own format, for a download that ended with the connection (no length,
// not chunked): nothing on the wire says whether such bytes are whole, and a decoder shows a cut JPEG
// whole, grey below the cut, a PNG cut inside its last chunk as if nothing were missing, and a cut GIF
// or BMP with its missing part blank.
//
//   - A JPEG is walked segment by segment from its start marker: each marker segment is skipped by
//     its length (an EXIF segment holds a thumbnail with start and end markers of its own, which
//     therefore never decide), each scan's coded data is read up to the next marker (a 0xFF there is
//     followed by 0x00 or a restart marker), progressive pictures having several scans, until the end
//     marker of the main picture. Whatever follows it (a phone's motion photo appends a video) is not
//     the picture's.
//   - A PNG is walked chunk by chunk, each by its length, and is whole with its IEND chunk whole:
//     length, type and checksum.
//   - A GIF is walked block by block (its colour tables, extensions and pictures, each picture's data
//     by its blocks' sizes) to its trailer.
//   - A BMP ends where the size its file header declares says.
//
// A picture in any other format (an icon, an SVG, …) cannot be judged by its end: such bytes that
// ended with the connection are no picture (bounded images: endsBeforeItsFormatEnds).
//
// QtCore only: no decoding, any thread.

#include <QByteArrayView>

namespace quillmoor::ui {

struct PictureEnd {
    enum class Kind {
        notJudged,  // not a JPEG, PNG, GIF or BMP, or one whose structure is broken: its end is unknown
        whole,      // the picture ends at `end`
        cut,        // the bytes stop before the picture's end
    };
    Kind kind = Kind::notJudged;
    qsizetype end = 0;  // whole: the offset just past the picture's last byte

    bool isCut() const { return kind == Kind::cut; }
};

PictureEnd pictureEnd(QByteArrayView bytes);

}  // namespace quillmoor::ui
