/*
 * Blends and copies rows of premultiplied 32-bit pixels in three tiers. Each public function first
 * hands the row to an AVX2 kernel when hasAvx2() says so, which returns how many pixels it did (a
 * multiple of eight). An SSE2 four-at-a-time loop and then a per-pixel loop carry on from that
 * index, so every tier must give the same bytes for a pixel. measureRuns splits a row once into
 * ordered runs, which blendRuns later walks to copy, blend per pixel or blend one colour. writeRow
 * streams rows past the caches, and rowsWritten fences those stores after the last row.
 */
#include "ui/RowBlend.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef QUILLMOOR_AVX2_KERNELS
#include <immintrin.h>
#endif

namespace quillmoor::ui {

namespace {

// Runs of one colour shorter than this are read as pixels: the run's own overhead would outweigh it.
constexpr int kShortestColourRun = 8;

// Two channels per multiply: red and blue stay in their bytes while alpha and green are shifted
// down into the same slots, each 16-bit slot holding channel × (255 − source alpha). x + (x >> 8)
// + 0x80, shifted by 8, divides by 255 with rounding: a channel of 200 under alpha 128 gives 200 ×
// 127 = 25400, then 25400 + 99 + 128 = 25627, and 25627 >> 8 = 100 (exactly 99.6).
quint32 blendPixel(quint32 d, quint32 s) {
    const quint32 rest = 255 - (s >> 24);
    quint32 rb = (d & 0xff00ffu) * rest;
    rb = ((rb + ((rb >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    quint32 ag = ((d >> 8) & 0xff00ffu) * rest;
    // Masking with 0xff00ff00 instead of shifting leaves alpha and green back in their own bytes.
    ag = (ag + ((ag >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return (rb | ag) + s;
}

#ifdef QUILLMOOR_AVX2_KERNELS
// Eight pixels at a time where the processor has AVX2 (the same sums as the four-at-a-time loops
// below); each returns how many pixels it did, the rest left to those.
__attribute__((target("avx2"))) __m256i blendQuad(__m256i d, __m256i s, __m256i rest) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(0x80);
    // Bytes of d widen to 16 bits; rest holds a pixel's 255 − alpha in both halves of its lane,
    // and unpacking it with itself repeats that over the pixel's four channels.
    __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi32(rest, rest));
    __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi32(rest, rest));
    lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), half), 8);
    hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), half), 8);
    // Same rounded division by 255 as blendPixel, then narrowed to bytes and the source added.
    return _mm256_add_epi8(_mm256_packus_epi16(lo, hi), s);
}

__attribute__((target("avx2"))) int blendOverAvx2(quint32* dst, const quint32* src, int n) {
    const __m256i full = _mm256_set1_epi32(255);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (_mm256_testz_si256(s, s))
            continue;  // nothing painted here
        __m256i rest = _mm256_sub_epi32(full, _mm256_srli_epi32(s, 24));
        rest = _mm256_or_si256(rest, _mm256_slli_epi32(rest, 16));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), blendQuad(d, s, rest));
    }
    return i;
}

// One colour, one weight: rest is built once; `under` is read and `dst` written.
__attribute__((target("avx2"))) int blendColourAvx2(quint32* dst, const quint32* under, quint32 colour, int n) {
    const quint32 weight = 255 - (colour >> 24);
    const __m256i rest = _mm256_set1_epi32(int(weight | (weight << 16)));
    const __m256i s = _mm256_set1_epi32(int(colour));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), blendQuad(d, s, rest));
    }
    return i;
}

// Streamed: pixel by pixel up to the first 32-byte boundary, then eight at a time.
__attribute__((target("avx2"))) int writeRowAvx2(quint32* dst, const quint32* src, int n) {
    int i = 0;
    // _mm256_stream_si256 needs a 32-byte aligned address; the tail under eight pixels is left to
    // writeRow's SSE2 loops.
    for (; i < n && (reinterpret_cast<quintptr>(dst + i) & 31) != 0; ++i)
        _mm_stream_si32(reinterpret_cast<int*>(dst + i), int(src[i]));
    for (; i + 8 <= n; i += 8)
        _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)));
    return i;
}

__attribute__((target("avx2"))) int sampleLineAvx2(quint32* out, int n, const uchar* bits, qsizetype stride, qint64 x,
                                                   qint64 y, qint64 stepX, qint64 stepY, bool over) {
    // Positions fit 32 bits: they lie inside a picture of fewer than 32768 pixels a side.
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Lane k starts at x + k × stepX (likewise y); each round moves every lane eight steps.
    __m256i vx = _mm256_add_epi32(_mm256_set1_epi32(int(x)), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(int(stepX))));
    __m256i vy = _mm256_add_epi32(_mm256_set1_epi32(int(y)), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(int(stepY))));
    const __m256i eightX = _mm256_set1_epi32(int(stepX * 8));
    const __m256i eightY = _mm256_set1_epi32(int(stepY * 8));
    const __m256i rowPixels = _mm256_set1_epi32(int(stride / 4));
    const __m256i full = _mm256_set1_epi32(255);
    const auto* base = reinterpret_cast<const int*>(bits);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        // Gather indices count 32-bit pixels, so a row spans stride / 4; the shifts keep each
        // 16.16 position's integer part.
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vy, 16), rowPixels), _mm256_srai_epi32(vx, 16));
        // A sample of alpha 0 is left out whatever its colour (as a painter leaves it out): taken as 0,
        // it is written as the 0 beneath or blended as nothing.
        __m256i s = _mm256_i32gather_epi32(base, at, 4);
        // Lanes with alpha byte 0 compare to all ones, and andnot clears them to 0.
        s = _mm256_andnot_si256(_mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), _mm256_setzero_si256()), s);
        if (over) {
            // An opaque sample replaces the pixel (times 0): the same sums for every sample.
            __m256i rest = _mm256_sub_epi32(full, _mm256_srli_epi32(s, 24));
            rest = _mm256_or_si256(rest, _mm256_slli_epi32(rest, 16));
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), blendQuad(d, s, rest));
        } else {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), s);
        }
        vx = _mm256_add_epi32(vx, eightX);
        vy = _mm256_add_epi32(vy, eightY);
    }
    return i;
}

__attribute__((target("avx2"))) int widenTwiceAvx2(const quint32* in, quint32* out, int width) {
    const __m256i low = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    const __m256i high = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        // Eight source pixels fill sixteen outputs; the permutes pick lanes 0,0,1,1,… and
        // 4,4,5,5,….
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x / 2));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_permutevar8x32_epi32(v, low));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x + 8), _mm256_permutevar8x32_epi32(v, high));
    }
    return x;
}
#endif

}  // namespace

bool hasAvx2() {
#ifdef QUILLMOOR_AVX2_KERNELS
    // A function-local static is set up once, on the first call, even across threads.
    static const bool has = [] {
        __builtin_cpu_init();
        return bool(__builtin_cpu_supports("avx2"));
    }();
    return has;
#else
    return false;
#endif
}

void blendOver(quint32* dst, const quint32* src, int n) {
    int i = 0;
#ifdef QUILLMOOR_AVX2_KERNELS
    if (hasAvx2())
        i = blendOverAvx2(dst, src, n);
#endif
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i full = _mm_set1_epi32(255);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff)
            continue;  // nothing painted here
        __m128i rest = _mm_sub_epi32(full, _mm_srli_epi32(s, 24));
        rest = _mm_or_si128(rest, _mm_slli_epi32(rest, 16));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(rest, rest));
        __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(rest, rest));
        lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), half), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), half), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi8(_mm_packus_epi16(lo, hi), s));
    }
#endif
    // The tail skips zero sources like the vector loops and uses blendPixel's same sums.
    for (; i < n; ++i)
        if (src[i] != 0)
            dst[i] = blendPixel(dst[i], src[i]);
}

// In place: the destination is also what lies under the colour.
void blendColour(quint32* dst, quint32 colour, int n) { blendColour(dst, colour, n, dst); }

void blendColour(quint32* dst, quint32 colour, int n, const quint32* under) {
    // An opaque colour has weight 0, so the result is the colour itself, filled without reading
    // `under`.
    if ((colour >> 24) == 255) {
        std::fill_n(dst, n, colour);
        return;
    }
    int i = 0;
#ifdef QUILLMOOR_AVX2_KERNELS
    if (hasAvx2())
        i = blendColourAvx2(dst, under, colour, n);
#endif
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    // One colour gives a single weight for every 16-bit lane, with no per-pixel weight as in
    // blendOver.
    const __m128i weight = _mm_set1_epi16(short(255 - (colour >> 24)));
    const __m128i s = _mm_set1_epi32(int(colour));
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
        __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), weight);
        __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), weight);
        lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), half), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), half), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi8(_mm_packus_epi16(lo, hi), s));
    }
#endif
    for (; i < n; ++i)
        dst[i] = blendPixel(under[i], colour);
}

// Runs come out in increasing x without overlap, which blendRuns' binary search needs. Ten equal
// pixels become one colour run; five opaque pixels of one colour then five of another are each too
// short, and become one copied run of ten.
void measureRuns(const quint32* row, int width, RowRuns& runs) {
    runs.clear();
    const auto opaque = [](quint32 pixel) { return (pixel >> 24) == 255; };
    // Pixels from `x` to `end` to blend one by one, joined to the run before where it is one too.
    const auto blendPixels = [&runs](int x, int end) {
        // Merged only into a translucent pixel run ending exactly at x; a zero pixel between, or a
        // copied or colour run before, starts a new one.
        if (!runs.empty() && runs.back().pixels && !runs.back().opaque && runs.back().x + runs.back().n == x)
            runs.back().n += end - x;
        else
            runs.push_back({x, end - x, 0u, true, false});
    };
    int x = 0;
    while (x < width) {
        // Pixels of exactly 0 change nothing under source-over and get no run.
        if (row[x] == 0) {
            ++x;
            continue;
        }
        int end = x + 1;
        while (end < width && row[end] == row[x])
            ++end;
        // Eight or more equal pixels are later blended from `colour` without reading the row.
        if (end - x >= kShortestColourRun) {
            runs.push_back({x, end - x, row[x], false, opaque(row[x])});
        } else if (opaque(row[x])) {
            // Opaque pixels of several colours (a picture's inside) cover what is under them: copied.
            while (end < width && opaque(row[end]))
                ++end;
            // A mixed opaque stretch under eight is blended per pixel, where an opaque pixel still
            // comes out as itself.
            if (end - x >= kShortestColourRun)
                runs.push_back({x, end - x, 0u, true, true});
            else
                blendPixels(x, end);
        } else {
            blendPixels(x, end);
        }
        x = end;
    }
}

// Each run is cut to [from, to): run {x 10, n 20} with from 15, to 25 gives x 15 and n = min(30,
// 25) − 15 = 10.
void blendRuns(quint32* dst, const quint32* row, const RowRuns& runs, int from, int to) {
    // The first run that reaches past `from`.
    auto run = std::partition_point(runs.begin(), runs.end(), [from](const PaintRun& r) { return r.x + r.n <= from; });
    for (; run != runs.end() && run->x < to; ++run) {
        const int x = std::max(run->x, from);
        const int n = std::min(run->x + run->n, to) - x;
        // Empty only when from >= to.
        if (n <= 0)
            continue;
        if (run->pixels && run->opaque)
            std::copy_n(row + x, n, dst + x);
        else if (run->pixels)
            blendOver(dst + x, row + x, n);
        else
            blendColour(dst + x, run->colour, n);
    }
}

void sampleLine(quint32* out, int n, const uchar* bits, qsizetype stride, qint64 x, qint64 y, qint64 stepX, qint64 stepY,
                bool over) {
    int i = 0;
#ifdef QUILLMOOR_AVX2_KERNELS
    if (hasAvx2())
        i = sampleLineAvx2(out, n, bits, stride, x, y, stepX, stepY, over);
#endif
    // Resumes where the AVX2 kernel stopped, moving the start by i steps. With x = 0x18000 (1.5)
    // and stepX = 0x8000 (0.5), pixels 0 to 3 read columns 1, 2, 2 and 3.
    for (x += i * stepX, y += i * stepY; i < n; ++i, x += stepX, y += stepY) {
        quint32 s = reinterpret_cast<const quint32*>(bits + (y >> 16) * stride)[x >> 16];
        s = (s >> 24) == 0 ? 0u : s;
        out[i] = over ? blendPixel(out[i], s) : s;
    }
}

// With repeat 3, out[0..2] take in[0] and out[3..5] take in[1]; only repeat 2 has vector loops.
void widenRow(const quint32* in, int repeat, quint32* out, int width) {
    int x = 0;
#ifdef QUILLMOOR_AVX2_KERNELS
    if (hasAvx2() && repeat == 2)
        x = widenTwiceAvx2(in, out, width);
#endif
#ifdef __SSE2__
    // x stays a multiple of eight here, so x / 2 is exact; four source pixels become eight.
    if (repeat == 2) {
        for (; x + 8 <= width; x += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x / 2));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi32(v, v));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), _mm_unpackhi_epi32(v, v));
        }
    }
#endif
    for (; x < width; ++x)
        out[x] = in[x / repeat];
}

void writeRow(quint32* dst, const quint32* src, int n) {
    int i = 0;
#ifdef QUILLMOOR_AVX2_KERNELS
    if (hasAvx2())
        i = writeRowAvx2(dst, src, n);
#endif
#ifdef __SSE2__
    // Every pixel streamed, the first and the last cache line of a row that does not start or end on one
    // too: one written through the caches is read in first, and streamed stores to it must wait for that.
    for (; i < n && (reinterpret_cast<quintptr>(dst + i) & 15) != 0; ++i)
        _mm_stream_si32(reinterpret_cast<int*>(dst + i), int(src[i]));
    // _mm_stream_si128 needs the 16-byte alignment the loop above reaches.
    for (; i + 4 <= n; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
    for (; i < n; ++i)
        _mm_stream_si32(reinterpret_cast<int*>(dst + i), int(src[i]));
#endif
    // Runs only without SSE2; otherwise i already equals n.
    for (; i < n; ++i)
        dst[i] = src[i];
}

void rowsWritten() {
#ifdef __SSE2__
    // Streamed stores are not ordered with what follows: all of them land before the picture is used.
    _mm_sfence();
#endif
}

}  // namespace quillmoor::ui
