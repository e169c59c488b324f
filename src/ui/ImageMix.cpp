#include "ui/ImageMix.h"

#include <QImage>

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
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

}  // namespace

void mixImages(const QImage& a, const QImage& b, double t, QImage& out) {
    if (out.size() != a.size() || out.format() != a.format())
        out = QImage(a.size(), a.format());
    const quint32 w = quint32(std::clamp(std::lround(t * 256.0), 0L, 256L));
    const quint32 u = 256 - w;
    const int width = a.width();
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const quint32*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const quint32*>(b.constScanLine(y));
        auto* po = reinterpret_cast<quint32*>(out.scanLine(y));
        const quint16* dither = kDither[y % 4];
        int x = 0;
#ifdef __SSE2__
        // Two pixels' four channels a half: channels are widened to 16 bits (a × u + b × w + the
        // dither stays within 65535).
        const __m128i zero = _mm_setzero_si128();
        const __m128i wa = _mm_set1_epi16(short(u));
        const __m128i wb = _mm_set1_epi16(short(w));
        const __m128i dLo = _mm_set_epi16(short(dither[1]), short(dither[1]), short(dither[1]), short(dither[1]),
                                          short(dither[0]), short(dither[0]), short(dither[0]), short(dither[0]));
        const __m128i dHi = _mm_set_epi16(short(dither[3]), short(dither[3]), short(dither[3]), short(dither[3]),
                                          short(dither[2]), short(dither[2]), short(dither[2]), short(dither[2]));
        for (; x + 4 <= width; x += 4) {
            const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pa + x));
            const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb + x));
            const __m128i lo = _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), wa),
                                            _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wb)),
                              dLo),
                8);
            const __m128i hi = _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), wa),
                                            _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wb)),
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
                mixed |= ((ca * u + cb * w + d) >> 8) << shift;
            }
            po[x] = mixed;
        }
    }
}

void SteppedPictures::frame(double t, QSize size, QImage::Format format,
                            const std::function<void(QImage&, double)>& draw, QImage& out) {
    if (m_a.size() != size || m_a.format() != format) {
        m_a = QImage(size, format);
        m_b = QImage(size, format);
        m_from = -1.0;
    }
    const double from = std::floor(t / m_step) * m_step;
    if (from != m_from) {
        if (m_from >= 0.0 && std::abs(from - (m_from + m_step)) < 1e-9)
            std::swap(m_a, m_b);
        else
            draw(m_a, from);
        draw(m_b, from + m_step);
        m_from = from;
    }
    mixImages(m_a, m_b, (t - from) / m_step, out);
}

}  // namespace quillmoor::ui
