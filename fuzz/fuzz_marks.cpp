// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer harness: arbitrary tip coordinates, including NaN, infinities
// and huge values, through CalcAngles and DrawAngleMarks on a surface image.
//
// Input, read front to back (bytes past the end read as 0):
//   - one byte: the surface's pen width before marking (1 to 32);
//   - ten values: A.x, A.y, ... E.x, E.y, put in place of the initial
//     star's tips after start-up has computed its directions;
//   - then up to 63 drag steps, each a byte choosing the tip, two values
//     (dx, dy) added to it, and a byte whose low bit clears the surface
//     first, as a drag step without "nonClear" does.
// A value starts with a byte that picks how it is made, so that the special
// values (NaN, infinities, 1e308, denormals, exact halves, far off the
// surface) are common rather than rare.
//
// After every step: the six readouts are one space and digits, each tip
// reads 0 to 360 and the total an odd multiple of 180 up to 1620; every
// direction is a number from 0 to 360; the pen width is back and the fill
// mode transparent. Before every clear and at the end: no black pixel is
// left on the image, since the marks' black outline is always painted over.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "figure/angle_marks.h"
#include "figure/calc_angles.h"
#include "figure/star_figure.h"
#include "fuzz/byte_reader.h"
#include "tests/support/readout_number.h"
#include "tests/support/star_fixtures.h"
#include "canvas/surface_image.h"

namespace {

// A value: a byte picks how it is made.
double Value(ByteReader& in) {
    switch (in.Byte() % 14) {
    case 0: return std::numeric_limits<double>::quiet_NaN();
    case 1: return std::numeric_limits<double>::infinity();
    case 2: return -std::numeric_limits<double>::infinity();
    case 3: return 1e308;
    case 4: return -1e308;
    case 5: return std::numeric_limits<double>::denorm_min();
    case 6: return double(in.Int16());  // on or near the surface
    case 7: return double(in.Int16()) / 8.0;  // fractional
    case 8: return 1e7 * double(std::int8_t(in.Byte()));  // far off, as far as a pointer goes
    case 9: return double(in.Int16()) + 0.5;  // exact halves
    case 10: return std::ldexp(1.0, int(in.Byte() % 80)) * (in.Byte() & 1 ? -1 : 1);  // near 2^31, 2^63
    default: {
        double v = 0;
        unsigned char raw[sizeof v] = {};
        for (auto& b : raw) b = in.Byte();
        std::memcpy(&v, raw, sizeof v);
        return v;
    }
    }
}

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckReadouts(const ReadoutTexts& texts) {
    for (int i = 0; i < 5; ++i) {
        const long long v = ReadoutNumber(texts[std::size_t(i)]);
        Check(v >= 0 && v <= 360);
    }
    const long long total = ReadoutNumber(texts[5]);
    Check(total == 180 || total == 540 || total == 900 || total == 1260 || total == 1620);
}

void CheckDirections(const StarFigure& s) {
    for (double d : {s.dirAB, s.dirAE, s.dirBA, s.dirBC, s.dirCB, s.dirCD, s.dirDC, s.dirDE,
                     s.dirED, s.dirEA})
        Check(d >= 0 && d <= 360);  // also false for NaN
}

// The scan of every pixel is the harness's own work, so it is kept out of
// the coverage feedback and the sanitizers' load checks, which would make
// it the slowest part of every run; the pixels are read from a copy the
// caller holds for the whole scan.
__attribute__((no_sanitize("address", "undefined", "coverage"))) bool HasBlack(const Rgb* p,
                                                                              std::size_t n) {
    const Rgb black = PaletteColor(0);
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen pixels a round, compared four at a time.
    const __m128i b = _mm_set1_epi32(int(black));
    for (; i + 16 <= n; i += 16) {
        const __m128i* q = reinterpret_cast<const __m128i*>(p + i);
        const __m128i hit = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi32(_mm_loadu_si128(q), b),
                         _mm_cmpeq_epi32(_mm_loadu_si128(q + 1), b)),
            _mm_or_si128(_mm_cmpeq_epi32(_mm_loadu_si128(q + 2), b),
                         _mm_cmpeq_epi32(_mm_loadu_si128(q + 3), b)));
        if (_mm_movemask_epi8(hit)) return true;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == black) return true;
    return false;
}

void CheckNoBlack(const SurfaceImage& image) {
    static std::vector<Rgb> pixels;  // kept from run to run: a copy then costs no new memory
    image.Pixels(pixels);
    Check(!HasBlack(pixels.data(), pixels.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static SurfaceImage image;
    ByteReader in(data, size);
    const int penWidth = 1 + in.Byte() % 32;
    // The star as start-up leaves it: the initial star with its directions
    // computed, so that every edge's two directions form a reverse pair.
    // Only then do the tips go anywhere.
    Figure start = Computed(InitialStar);
    StarFigure& star = start.star;
    ReadoutTexts& texts = start.texts;
    for (int i = 0; i < 5 && in.more(); ++i) {
        star.Tip(i).x = Value(in);
        star.Tip(i).y = Value(in);
    }
    image.setPenWidth(penWidth);
    image.Clear();
    for (int step = 0; step < 64; ++step) {
        CalcAngles(star, texts);
        CheckReadouts(texts);
        CheckDirections(star);
        DrawAngleMarks(star, texts, image);
        Check(image.penWidth() == penWidth);
        Check(image.fillMode() == FillMode::Transparent);
        if (!in.more()) break;
        Vertex& tip = star.DragTip(1 + in.Byte() % 5);
        tip.x += Value(in);
        tip.y += Value(in);
        if (in.Byte() & 1) {
            CheckNoBlack(image);
            image.Clear();
        }
    }
    CheckNoBlack(image);
    return 0;
}
