#pragma once
// Where a picture ends by its own format, for a download that ended with the connection (no length,
// not chunked): nothing on the wire says whether such bytes are whole, and a decoder shows a cut JPEG
// whole, grey below the cut, and a PNG cut inside its last chunk as if nothing were missing.
//
//   - A JPEG is walked segment by segment from its start marker: each marker segment is skipped by
//     its length (an EXIF segment holds a thumbnail with start and end markers of its own, which
//     therefore never decide), each scan's coded data is read up to the next marker (a 0xFF there is
//     followed by 0x00 or a restart marker), progressive pictures having several scans, until the end
//     marker of the main picture. Whatever follows it (a phone's motion photo appends a video) is not
//     the picture's.
//   - A PNG is walked chunk by chunk, each by its length, and is whole with its IEND chunk whole:
//     length, type and checksum.
//
// QtCore only: no decoding, any thread.

#include <QByteArrayView>

namespace quillmoor::ui {

struct PictureEnd {
    enum class Kind {
        notJudged,  // not a JPEG or PNG, or one whose structure is broken: its decoder judges it
        whole,      // the picture ends at `end`
        cut,        // the bytes stop before the picture's end
    };
    Kind kind = Kind::notJudged;
    qsizetype end = 0;  // whole: the offset just past the picture's last byte

    bool isCut() const { return kind == Kind::cut; }
};

PictureEnd pictureEnd(QByteArrayView bytes);

}  // namespace quillmoor::ui
