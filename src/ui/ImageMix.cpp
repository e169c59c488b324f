/*
 * Cross-fades 32-bit pictures channel by channel, with fixed-point weights in 256ths and a 4 × 4
 * ordered dither chosen by row and column, so each pixel rounds at its own point of the fade. Each
 * row function runs an AVX2 kernel when one is built in and hasAvx2() is true, then SSE2 four
 * pixels at a time, then a scalar loop for whatever is left, all with the same sums. mixImages
 * runs mixRow over whole pictures. mixRowFine and lerpRowDithered split a mix into a stage kept in
 * 64ths of a step and a dithered second stage. SteppedPictures keeps two pictures a step apart and
 * redraws only what a new time needs.
 */
#include "ui/ImageMix.h"
#include "ui/RowBlend.h"

#include <QImage>

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef QUILLMOOR_AVX2_KERNELS
#include <immintrin.h>
#endif

namespace quillmoor::ui {

namespace {

// A 4 × 4 ordered dither, as fractions of a step (in 256ths).
constexpr quint16 kDither[4][4] = {
    {8, 136, 40, 168},
    {200, 72, 232, 104},
    {56, 184, 24, 152},
    {248, 120, 216, 88},
};

#ifdef QUILLMOOR_AVX2_KERNELS
// Eight pixels at a time where the processor has AVX2 (the same sums as the loop in mixRow); returns
// how far it got.
__attribute__((target("avx2"))) int mixRowAvx2(const quint32* pa, const quint32* pb, quint32 w, const quint16* dither,
                                               quint32* po, int width) {
    const __m256i zero = _mm256_setzero_si256();
    // The weights are 256 − w for a and w for b, so w = 0 gives a and w = 256 gives b.
    const __m256i wa = _mm256_set1_epi16(short(256 - w));
    const __m256i wb = _mm256_set1_epi16(short(w));
    // Each half holds pixels x, x + 1 (low) and x + 2, x + 3 (high) of four: the dither's columns 0, 1
    // and 2, 3.
    const auto d = [&](int c) { return short(dither[c]); };
    const __m256i dLo = _mm256_setr_epi16(d(0), d(0), d(0), d(0), d(1), d(1), d(1), d(1), d(0), d(0), d(0), d(0), d(1), d(1), d(1), d(1));
    const __m256i dHi = _mm256_setr_epi16(d(2), d(2), d(2), d(2), d(3), d(3), d(3), d(3), d(2), d(2), d(2), d(2), d(3), d(3), d(3), d(3));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pa + x));
        const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pb + x));
        // testz of a value with itself is true only when every byte of both eight-pixel loads is
        // zero.
        if (_mm256_testz_si256(_mm256_or_si256(va, vb), _mm256_or_si256(va, vb))) {
            // Nothing in either (the dither stays below a step): nothing mixed.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(po + x), zero);
            continue;
        }
        // Each 16-bit lane holds a × (256 − w) + b × w + dither, at most 255 × 256 + 248 = 65528,
        // so the unsigned sum never wraps; the logical shift by 8 then rounds down to whole steps.
        const __m256i lo = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(va, zero), wa),
                                              _mm256_mullo_epi16(_mm256_unpacklo_epi8(vb, zero), wb)),
                             dLo),
            8);
        const __m256i hi = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(va, zero), wa),
                                              _mm256_mullo_epi16(_mm256_unpackhi_epi8(vb, zero), wb)),
                             dHi),
            8);
        // packus works within each 128-bit half: lo's pixels 0–1 join hi's 2–3, and 4–5 join 6–7.
        // The eight come out in order, saturated to 0…255, with no permute.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(po + x), _mm256_packus_epi16(lo, hi));
    }
    // x is a multiple of 8 here. mixRow carries on from it with SSE2 and the scalar loop, and
    // their dither columns still line up with x % 4.
    return x;
}
#endif

// The fine stage keeps a channel in 64ths of a step: a × (256 − w) + b × w fits 16 bits unsigned, and
// a quarter of it leaves room for the differences between two rows, doubled, in 16 bits signed.
constexpr int kFineShift = 2;
// 6: the second stage shifts right by this to turn 64ths back into whole steps.
constexpr int kFineBits = 8 - kFineShift;

// The dither in 64ths of a step, for the four pixels of a group of four.
quint16 fineDither(const quint16* dither, int x) { return quint16(dither[x % 4] >> kFineShift); }

#ifdef QUILLMOOR_AVX2_KERNELS
__attribute__((target("avx2"))) int mixRowFineAvx2(const quint32* pa, const quint32* pb, quint32 w, qint16* out, int width) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i wa = _mm256_set1_epi16(short(256 - w));
    const __m256i wb = _mm256_set1_epi16(short(w));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        // Pixels 0-1, 4-5 | 2-3, 6-7 across the halves, so that each unpack takes four in order.
        const __m256i va = _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pa + x)), 0xD8);
        const __m256i vb = _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pb + x)), 0xD8);
        // The logical shift keeps the sum, up to 65280, unsigned; after dividing by 4 it is at
        // most 16320, which fits qint16 when stored.
        const __m256i lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(va, zero), wa),
                                                               _mm256_mullo_epi16(_mm256_unpacklo_epi8(vb, zero), wb)),
                                             kFineShift);
        const __m256i hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(va, zero), wa),
                                                               _mm256_mullo_epi16(_mm256_unpackhi_epi8(vb, zero), wb)),
                                             kFineShift);
        // out holds four qint16 per pixel, so pixel x starts at 4 × x; lo fills pixels x…x+3 and
        // hi fills x+4…x+7, as the scalar loop would.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + size_t(x) * 4), lo);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + size_t(x) * 4 + 16), hi);
    }
    return x;
}

// Four pixels' channels of the second stage: (to − from) doubled times 128 t, high half, is
// (to − from) × t / 256.
__attribute__((target("avx2"))) __m256i lerpQuad(const qint16* f, const qint16* g, __m256i weight, __m256i dither) {
    const __m256i vf = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(f));
    const __m256i diff = _mm256_sub_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(g)), vf);
    // to − from lies within ±16320, so doubling it fits 16 bits signed. The weight t × 128 is at
    // most 32640 for t ≤ 255, and the high half rounds down.
    const __m256i v = _mm256_add_epi16(vf, _mm256_mulhi_epi16(_mm256_add_epi16(diff, diff), weight));
    // The dither, 2…62 in 64ths, goes in before the arithmetic shift by 6; a result below 0 or
    // above 255 is left to the caller's saturating pack. E.g. from 640, to 704, t 128: 640 + 32 =
    // 672; + 2 gives 10, + 34 gives 11.
    return _mm256_srai_epi16(_mm256_add_epi16(v, dither), kFineBits);
}

__attribute__((target("avx2"))) int lerpRowDitheredAvx2(const qint16* from, const qint16* to, quint32 t,
                                                        const quint16* dither, quint32* out, int width) {
    const __m256i weight = _mm256_set1_epi16(short(t * 128));
    const auto d = [&](int x) { return short(fineDither(dither, x)); };
    // The sixteen lanes are four pixels × four channels in pixel order, so one vector serves both
    // lerpQuad calls: x advances by 8, so pixel x + 4 has the same column x % 4 as pixel x.
    const __m256i dv = _mm256_setr_epi16(d(0), d(0), d(0), d(0), d(1), d(1), d(1), d(1), d(2), d(2), d(2), d(2), d(3), d(3), d(3), d(3));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const size_t i = size_t(x) * 4;
        const __m256i packed =
            _mm256_packus_epi16(lerpQuad(from + i, to + i, weight, dv), lerpQuad(from + i + 16, to + i + 16, weight, dv));
        // The pack works within each half: pixels 0-1, 4-5, 2-3, 6-7, put back in order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_permute4x64_epi64(packed, 0xD8));
    }
    return x;
}
#endif

}  // namespace

// Writes 4 × width qint16, each (a × (256 − w) + b × w) >> 2. The SSE2 loop starts where AVX2
// stopped, and the scalar loop finishes whatever is left.
void mixRowFine(const quint32* pa, const quint32* pb, quint32 w, qint16* out, int width) {
    int x = 0;
#ifdef QUILLMOOR_AVX2_KERNELS
    if (hasAvx2())
        x = mixRowFineAvx2(pa, pb, w, out, width);
#endif
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i wa = _mm_set1_epi16(short(256 - w));
    const __m128i wb = _mm_set1_epi16(short(w));
    // No permute is needed at 128 bits: unpacklo takes pixels x, x + 1 and unpackhi x + 2, x + 3,
    // already in order for the stores at 4 × x and 4 × x + 8.
    for (; x + 4 <= width; x += 4) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pa + x));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb + x));
        const __m128i lo = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), wa), _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wb)), kFineShift);
        const __m128i hi = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), wa), _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wb)), kFineShift);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size_t(x) * 4), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size_t(x) * 4 + 8), hi);
    }
#endif
    for (; x < width; ++x)
        for (int c = 0; c < 4; ++c)
            out[size_t(x) * 4 + size_t(c)] =
                qint16((((pa[x] >> (8 * c)) & 0xffu) * (256 - w) + ((pb[x] >> (8 * c)) & 0xffu) * w) >> kFineShift);
}

void lerpRowDithered(const qint16* from, const qint16* to, quint32 t, int y, quint32* out, int width) {
    // This is the kDither row mixRow uses for y, cut to 64ths by fineDither. Every vector loop
    // starts at a multiple of 4, so its fixed column pattern matches x % 4.
    const quint16* dither = kDither[y % 4];
    int x = 0;
#ifdef QUILLMOOR_AVX2_KERNELS
    if (hasAvx2())
        x = lerpRowDitheredAvx2(from, to, t, dither, out, width);
#endif
#ifdef __SSE2__
    const __m128i weight = _mm_set1_epi16(short(t * 128));
    const auto d = [&](int c) { return short(fineDither(dither, c)); };
    // dLo covers pixels x and x + 1 (eight channels) and dHi covers x + 2 and x + 3, matching the
    // two halves that are packed into four pixels.
    const __m128i dLo = _mm_setr_epi16(d(0), d(0), d(0), d(0), d(1), d(1), d(1), d(1));
    const __m128i dHi = _mm_setr_epi16(d(2), d(2), d(2), d(2), d(3), d(3), d(3), d(3));
    const auto half = [&](const qint16* f, const qint16* g, __m128i dv) {
        const __m128i vf = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f));
        const __m128i diff = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(g)), vf);
        const __m128i v = _mm_add_epi16(vf, _mm_mulhi_epi16(_mm_add_epi16(diff, diff), weight));
        return _mm_srai_epi16(_mm_add_epi16(v, dv), kFineBits);
    };
    for (; x + 4 <= width; x += 4) {
        const size_t i = size_t(x) * 4;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(half(from + i, to + i, dLo), half(from + i + 8, to + i + 8, dHi)));
    }
#endif
    for (; x < width; ++x) {
        quint32 pixel = 0;
        for (int c = 0; c < 4; ++c) {
            const int f = from[size_t(x) * 4 + size_t(c)];
            const int diff = to[size_t(x) * 4 + size_t(c)] - f;
            // (2 × diff × 128 t) >> 16 is the high half that mulhi takes in the vector paths, so
            // the tail rounds as they do. The clamp stands in for their saturating pack.
            const int v = (f + ((2 * diff * int(t * 128)) >> 16) + fineDither(dither, x)) >> kFineBits;
            pixel |= quint32(std::clamp(v, 0, 255)) << (8 * c);
        }
        out[x] = pixel;
    }
}

// lround, then clamp: t = 0.5 gives 128, t = 0.999 rounds to 256 (all of b), and any t outside [0,
// 1] is held at 0 or 256.
quint32 mixWeight(double t) { return quint32(std::clamp(std::lround(t * 256.0), 0L, 256L)); }

void mixRow(const quint32* pa, const quint32* pb, quint32 w, int y, quint32* po, int width) {
    // u + w = 256, so a × u + b × w is the weighted mean scaled by 256.
    const quint32 u = 256 - w;
    const quint16* dither = kDither[y % 4];
    int x = 0;
#ifdef QUILLMOOR_AVX2_KERNELS
    if (hasAvx2())
        x = mixRowAvx2(pa, pb, w, dither, po, width);
#endif
#ifdef __SSE2__
    // Two pixels' four channels a half: channels are widened to 16 bits (a × u + b × w + the dither
    // stays within 65535).
    const __m128i zero = _mm_setzero_si128();
    const __m128i wa = _mm_set1_epi16(short(u));
    const __m128i wb = _mm_set1_epi16(short(w));
    // _mm_set_epi16 lists lanes from the top. The lowest four lanes, pixel x's channels after the
    // unpack, take dither[0], and the next four take dither[1].
    const __m128i dLo = _mm_set_epi16(short(dither[1]), short(dither[1]), short(dither[1]), short(dither[1]),
                                      short(dither[0]), short(dither[0]), short(dither[0]), short(dither[0]));
    const __m128i dHi = _mm_set_epi16(short(dither[3]), short(dither[3]), short(dither[3]), short(dither[3]),
                                      short(dither[2]), short(dither[2]), short(dither[2]), short(dither[2]));
    for (; x + 4 <= width; x += 4) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pa + x));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb + x));
        const __m128i lo = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), wa), _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wb)),
                          dLo),
            8);
        const __m128i hi = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), wa), _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wb)),
                          dHi),
            8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(po + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < width; ++x) {
        const quint32 d = dither[x % 4];
        quint32 mixed = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const quint32 ca = (pa[x] >> shift) & 0xffu;
            const quint32 cb = (pb[x] >> shift) & 0xffu;
            // E.g. ca = 10, cb = 11, w = 128: 1280 + 1408 = 2688. It reaches 2816, and so 11, only
            // where the dither is at least 128; in row 0 that is columns 1 and 3 (136, 168).
            mixed |= ((ca * u + cb * w + d) >> 8) << shift;
        }
        po[x] = mixed;
    }
}

void mixImages(const QImage& a, const QImage& b, double t, QImage& out) {
    // out is reallocated only when its size or format differs from a, so a reused out keeps its
    // buffer; every pixel is overwritten below. b is read with a's height and width, so it must
    // match them.
    if (out.size() != a.size() || out.format() != a.format())
        out = QImage(a.size(), a.format());
    const quint32 w = mixWeight(t);
    // Passing y picks the dither row, so the pattern stays fixed to picture coordinates from frame
    // to frame.
    for (int y = 0; y < a.height(); ++y)
        mixRow(reinterpret_cast<const quint32*>(a.constScanLine(y)), reinterpret_cast<const quint32*>(b.constScanLine(y)), w, y,
               reinterpret_cast<quint32*>(out.scanLine(y)), a.width());
}

QImage pointMeans(const QImage& image, int repeat) {
    // Sizes round up: 10 × 7 with repeat 4 gives 3 × 2 means. The last column averages 2 source
    // columns and the last row 3 source rows.
    QImage means((image.width() + repeat - 1) / repeat, (image.height() + repeat - 1) / repeat, image.format());
    for (int y = 0; y < means.height(); ++y) {
        auto* out = reinterpret_cast<quint32*>(means.scanLine(y));
        const int rows = std::min(repeat, image.height() - y * repeat);
        for (int x = 0; x < means.width(); ++x) {
            const int columns = std::min(repeat, image.width() - x * repeat);
            quint32 sums[4] = {};
            for (int dy = 0; dy < rows; ++dy) {
                const auto* in = reinterpret_cast<const quint32*>(image.constScanLine(y * repeat + dy)) + x * repeat;
                for (int dx = 0; dx < columns; ++dx)
                    for (int c = 0; c < 4; ++c)
                        sums[c] += (in[dx] >> (8 * c)) & 0xffu;
            }
            const auto count = quint32(rows * columns);
            quint32 mean = 0;
            for (int c = 0; c < 4; ++c)
                mean |= ((sums[c] + count / 2) / count) << (8 * c);
            out[x] = mean;
        }
    }
    return means;
}

double SteppedPictures::prepare(double t, QSize size, QImage::Format format,
                                const std::function<void(QImage&, double)>& draw) {
    // A new size or format reallocates both pictures and forgets m_from, so both steps are redrawn
    // below.
    if (m_a.size() != size || m_a.format() != format) {
        m_a = QImage(size, format);
        m_b = QImage(size, format);
        m_from = -1.0;
    }
    // The step at or before t. E.g. step 0.25, t 0.6: from 0.5, pictures for 0.5 and 0.75, and a
    // result of 0.4.
    const double from = std::floor(t / m_step) * m_step;
    if (from != m_from) {
        // On a move of exactly one step, the old second picture already shows from, so it becomes
        // the first and only the new second is drawn. A jump, a step back or no earlier picture
        // draws both. The 1e-9 tolerance absorbs floating-point drift in from.
        if (m_from >= 0.0 && std::abs(from - (m_from + m_step)) < 1e-9)
            std::swap(m_a, m_b);
        else
            draw(m_a, from);
        draw(m_b, from + m_step);
        m_from = from;
    }
    return (t - from) / m_step;
}

void SteppedPictures::frame(double t, QSize size, QImage::Format format,
                            const std::function<void(QImage&, double)>& draw, QImage& out) {
    // prepare runs before mixImages reads m_a and m_b, so any reallocation or swap it makes is
    // what gets mixed.
    mixImages(m_a, m_b, prepare(t, size, format, draw), out);
}

}  // namespace quillmoor::ui
