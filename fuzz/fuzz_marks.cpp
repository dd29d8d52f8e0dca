// libFuzzer harness: arbitrary tip coordinates, including NaN, infinities
// and huge values, through CalcAngles and DrawAngleMarks on a surface image.
//
// Input: a sequence of 8-byte chunks. The first ten set the tips of the
// initial star (A.x, A.y, ... E.x, E.y); each later chunk of 24 bytes is a
// drag of one tip by (dx, dy). A chunk's first byte picks how the value is
// made, so that special values are common rather than rare.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "figure/angle_marks.h"
#include "figure/calc_angles.h"
#include "figure/star_figure.h"
#include "window/surface_image.h"

namespace {

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return pos_ < size_; }

    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    double Value() {
        switch (Byte() % 12) {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return std::numeric_limits<double>::infinity();
        case 2: return -std::numeric_limits<double>::infinity();
        case 3: return 1e308;
        case 4: return -1e308;
        case 5: return std::numeric_limits<double>::denorm_min();
        case 6: return double(std::int16_t(Byte() | (Byte() << 8)));  // on or near the surface
        case 7: return double(std::int16_t(Byte() | (Byte() << 8))) / 8.0;  // fractional
        case 8: return 1e7 * double(std::int8_t(Byte()));
        default: {
            double v = 0;
            unsigned char raw[sizeof v] = {};
            for (auto& b : raw) b = Byte();
            std::memcpy(&v, raw, sizeof v);
            return v;
        }
        }
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

bool ValidReadout(const std::string& text, long long lo, long long hi) {
    if (text.size() < 2 || text[0] != ' ') return false;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    const long long v = std::atoll(text.c_str() + 1);
    return v >= lo && v <= hi;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static SurfaceImage image;
    Reader in(data, size);
    StarFigure star;
    star.Apply(InitialStar);
    for (int i = 0; i < 5 && in.more(); ++i) {
        star.Tip(i).x = in.Value();
        star.Tip(i).y = in.Value();
    }
    ReadoutTexts texts;
    image.setPenWidth(3);
    image.Clear();
    for (int step = 0; step < 64; ++step) {
        CalcAngles(star, texts);
        for (int i = 0; i < 5; ++i) Check(ValidReadout(texts[std::size_t(i)], 0, 360));
        DrawAngleMarks(star, texts, image);
        Check(image.penWidth() == 3);
        Check(image.fillMode() == FillMode::Transparent);
        if (!in.more()) break;
        Vertex& tip = star.DragTip(1 + in.Byte() % 5);
        tip.x += in.Value();
        tip.y += in.Value();
        if (in.Byte() & 1) image.Clear();
    }
    // Only the marks' temporary outlines are ever black, and each is painted
    // over in white before DrawAngleMarks returns.
    const Rgb black = PaletteColor(0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) Check(image.pixel(x, y) != black);
    return 0;
}
