#pragma once
// Blending premultiplied rows of pixels by hand, the way the raster engine blends source over: for
// pictures composed straight into a window every frame, where a painter's per-draw set-up, its
// reading of transparent pixels and its scaled draws would cost more than the blend itself.
//
// A picture that stays as it is (a form over a moving backdrop) is measured once into runs per row:
// transparent stretches left out, stretches of one colour blended as that colour without reading the
// picture, the rest blended pixel by pixel.

#include <QtGlobal>

#include <vector>

// The kernels here and in the sign-in screen's backdrop and the image mix have eight-pixels-at-a-time
// loops for processors with AVX2 (compiled for it function by function, chosen at run time).
#if defined(__x86_64__) && defined(__GNUC__)
#define QUILLMOOR_AVX2_KERNELS 1
#endif

namespace quillmoor::ui {

// Whether the processor has AVX2, asked once.
bool hasAvx2();

// `n` pixels of a row from `x`: all of `colour`, or (`pixels`) as the row holds them, `opaque` where
// each of them is (they cover what lies under them).
struct PaintRun {
    int x = 0;
    int n = 0;
    quint32 colour = 0;
    bool pixels = false;
    bool opaque = false;
};
using RowRuns = std::vector<PaintRun>;

// Blends `n` premultiplied pixels of `src` over `dst`: each channel of the destination times the
// source's remaining alpha, rounded, plus the source (what QPainter's source-over gives).
void blendOver(quint32* dst, const quint32* src, int n);
// Blends the premultiplied `colour` over `n` pixels of `dst`, as blendOver does for a source of that
// colour throughout.
void blendColour(quint32* dst, quint32 colour, int n);
// The same over `n` pixels of `under`, written to `dst` (which may be `under`).
void blendColour(quint32* dst, quint32 colour, int n, const quint32* under);
// `row` (`width` premultiplied pixels) as runs, in order.
void measureRuns(const quint32* row, int width, RowRuns& runs);
// Blends `row`, as measured into `runs`, over `dst` (both indexed from the row's start), only where
// from <= x < to.
void blendRuns(quint32* dst, const quint32* row, const RowRuns& runs, int from = 0, int to = 1 << 30);

// `n` pixels of `out` sampled, without filtering, from a picture (`bits`, `stride` bytes a row) along a
// straight line: pixel i from the picture's pixel at (x >> 16, y >> 16), where x = `x` + i × `stepX`
// and y = `y` + i × `stepY` (16.16 fixed point), every one of them inside the picture. Written as they
// are, or (`over`) blended over what `out` holds; a sample of alpha 0 is taken as 0 (transparent)
// whatever its colour, as a painter leaves it out.
void sampleLine(quint32* out, int n, const uchar* bits, qsizetype stride, qint64 x, qint64 y, qint64 stepX, qint64 stepY,
                bool over);

// `width` pixels of `out` from `in` at one pixel of it a `repeat` pixels (each repeated `repeat` times).
void widenRow(const quint32* in, int repeat, quint32* out, int width);

// Writes `n` pixels of `src` to `dst`, a row of a picture that is not read again before it is shown
// (a window's backing store), past the caches: a row written through them first reads in what it
// overwrites. rowsWritten() after the last row, before the picture is handed on.
void writeRow(quint32* dst, const quint32* src, int n);
void rowsWritten();

}  // namespace quillmoor::ui
