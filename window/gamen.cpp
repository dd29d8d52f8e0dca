// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface's overlays and its record of what needs repainting.
#include "window/gamen.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "canvas/damage_records.h"
#include "figure/star_figure.h"

namespace {

constexpr Rgb kGrey = MakeRgb(192, 192, 192);

// The first of `size` whole pixels centred on `centre`: for an odd size the
// pixel the centre rounds to is the middle one, for an even size the
// centre's rounded value is the boundary between the two middle ones.
int CircleStart(double centre, int size) { return int(std::floor(centre - size / 2.0 + 0.5)); }

// Both corners are pixels inside the box, hence the + 1: Between(3, 3, 3, 3) is one pixel wide and
// high.
Rect Between(int left, int top, int right, int bottom) {
    return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

bool ClipOverlaySegment(double& x1, double& y1, double& x2, double& y2) {
    return ClipSegment(x1, y1, x2, y2,
                       ClosedBox{-kOverlayReach, -kOverlayReach, kOverlayReach, kOverlayReach});
}

// For (0, 10) to (20, 10) at width 4 the length is 20, so the normal is (0, 2), the band's corners
// are (0, 12), (20, 12), (20, 8), (0, 8), and the first disc's square starts at (-2, 8), 4 pixels
// a side.
OverlayLineCover CoverOf(double x1, double y1, double x2, double y2, int width) {
    OverlayLineCover cover;
    // The cut below overwrites x1 to y2 in place; the discs have to be judged by the ends as
    // given, or a cut end would get a disc at the cut.
    const double firstX = x1, firstY = y1, secondX = x2, secondY = y2;
    if (!ClipOverlaySegment(x1, y1, x2, y2)) return cover;
    cover.x1 = x1, cover.y1 = y1, cover.x2 = x2, cover.y2 = y2;
    const int w = width;
    if (w <= 1) {
        cover.shows = true;
        return cover;
    }
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (length == 0) return cover;  // a wide line of no length shows nothing
    cover.shows = cover.wide = true;
    // The segment's unit normal times half the width. Dividing by `length` first keeps the whole
    // product in double, so an odd width keeps its half pixel.
    const double nx = -(y2 - y1) / length * w / 2, ny = (x2 - x1) / length * w / 2;
    cover.band = {x1 + nx, y1 + ny, x2 + nx, y2 + ny, x2 - nx, y2 - ny, x1 - nx, y1 - ny};
    for (const auto& [ex, ey] : {std::pair<double, double>(firstX, firstY), std::pair<double, double>(secondX, secondY)}) {
        if (std::fabs(ex) > kOverlayReach || std::fabs(ey) > kOverlayReach) continue;
        // Here w / 2 is an integer division: width 5 starts 2 pixels before the rounded end, which
        // is then the middle pixel; width 4 also starts 2 before and reaches 1 past it.
        cover.disc[std::size_t(cover.discs++)] = {int(std::lround(ex)) - w / 2, int(std::lround(ey)) - w / 2, w, w};
    }
    return cover;
}

// ---- OverlayLine ----

OverlayLine::OverlayLine(Gamen* owner, Rgb color, int width)
    : owner_(owner), color_(color), width_(width) {}

// Takes over owner, ends, colour and width but starts hidden, so nothing is marked for repainting
// until setVisible(true).
OverlayLine::OverlayLine(const OverlayLine& first, HiddenCopy)
    : owner_(first.owner_),
      x1_(first.x1_),
      y1_(first.y1_),
      x2_(first.x2_),
      y2_(first.y2_),
      color_(first.color_),
      width_(first.width_),
      visible_(false) {}

void OverlayLine::setEnds(double x1, double y1, double x2, double y2) {
    if (x1 == x1_ && y1 == y1_ && x2 == x2_ && y2 == y2_) return;
    // Marks the old place, so it must run before the ends are overwritten, or the line's old
    // pixels would stay on show; the second call marks the new place.
    Repaint();
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    Repaint();
}

void OverlayLine::setFirstEnd(double x, double y) { setEnds(x, y, x2_, y2_); }
void OverlayLine::setSecondEnd(double x, double y) { setEnds(x1_, y1_, x, y); }
void OverlayLine::setX1(double x) { setEnds(x, y1_, x2_, y2_); }
void OverlayLine::setX2(double x) { setEnds(x1_, y1_, x, y2_); }

void OverlayLine::setColor(Rgb color) {
    if (color == color_) return;
    color_ = color;
    Repaint();
}

void OverlayLine::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // Goes to the owner directly because Repaint() skips a hidden line, and on hiding visible_ is
    // already false here.
    if (owner_) owner_->RepaintLine(*this);  // shown or uncovered
}

Rect OverlayLine::bounds() const {
    double x1 = x1_, y1 = y1_, x2 = x2_, y2 = y2_;
    if (!ClipOverlaySegment(x1, y1, x2, y2)) return Rect();
    // The pen reaches half its width beyond the ends and to either side;
    // one more pixel covers rounding.
    const double m = width_ / 2.0 + 1;
    // A line of width 4 from (10, 10) to (20, 10) has m = 3 and gives columns 7 to 23 and rows 7
    // to 13.
    return Between(int(std::floor(std::min(x1, x2) - m)), int(std::floor(std::min(y1, y2) - m)),
                   int(std::ceil(std::max(x1, x2) + m)), int(std::ceil(std::max(y1, y2) + m)));
}

// The band the line covers, when it shows.
void OverlayLine::Repaint() const {
    if (owner_ && visible_) owner_->RepaintLine(*this);
}

// ---- OverlayCircle ----

OverlayCircle::OverlayCircle(Gamen* owner) : owner_(owner) {}

void OverlayCircle::setBox(double left, double top, double width, double height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    // Taken before the fields change, since bounds() reads them. A hidden circle leaves no old
    // place to mark.
    const Rect before = visible_ ? bounds() : Rect();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed(before);
}

void OverlayCircle::setLeftTop(double left, double top) { setBox(left, top, width_, height_); }
void OverlayCircle::setWidth(double width) { setBox(left_, top_, width, height_); }

void OverlayCircle::setVisible(bool visible) {
    if (visible == visible_) return;
    // On hiding, this is the place to uncover; on showing, it is empty and Changed() marks the new
    // bounds instead.
    const Rect before = visible_ ? bounds() : Rect();
    visible_ = visible;
    Changed(before);
}

Rect OverlayCircle::bounds() const {
    // Converting a NaN or an infinity to int is undefined, so such a box counts as covering
    // nothing; the clamps below keep finite values within int range.
    if (!std::isfinite(left_) || !std::isfinite(top_) || !std::isfinite(width_) ||
        !std::isfinite(height_))
        return Rect();
    const double l = std::clamp(left_, -kOverlayReach, kOverlayReach);
    const double t = std::clamp(top_, -kOverlayReach, kOverlayReach);
    const double w = std::clamp(width_, 0.0, kOverlayReach);
    const double h = std::clamp(height_, 0.0, kOverlayReach);
    return Between(int(std::floor(l)) - 2, int(std::floor(t)) - 2, int(std::ceil(l + w)) + 2,
                   int(std::ceil(t + h)) + 2);
}

Rect OverlayCircle::outlinePixels() const {
    if (bounds().isEmpty()) return Rect();  // not finite
    const double w = std::clamp(width_, 0.0, kOverlayReach);
    const double h = std::clamp(height_, 0.0, kOverlayReach);
    // The box 456, 440, 49, 33 gives size 33 and centre (480.5, 456.5), so the square starts at
    // (464, 440).
    const int size = int(std::lround(std::min(w, h)));
    const int left = CircleStart(std::clamp(left_, -kOverlayReach, kOverlayReach) + w / 2, size);
    const int top = CircleStart(std::clamp(top_, -kOverlayReach, kOverlayReach) + h / 2, size);
    return Rect{left, top, size, size};
}

void OverlayCircle::Changed(const Rect& before) {
    if (!owner_) return;
    owner_->RepaintRect(before);
    if (visible_) owner_->RepaintRect(bounds());
}

// ---- Gamen ----

Gamen::Gamen(SurfaceImage* image) : Shape1(this), image_(image) {
    for (int i = 0; i < kTipCount; ++i) Line1.Add(this, MakeRgb(0, 0, 0), 4);
    Line2.Add(this, kGrey, 1);
    Line3.Add(this, kGrey, 1);
    for (int i = 0; i < kLineSlots; ++i) Line4.Add(this, MakeRgb(255, 0, 0), 4);
    // The circle is visible from the start, so this already marks tiles and reads the image's
    // size; it needs image_ and the record to be initialised.
    Shape1.setBox(456, 440, 49, 33);
    image_->setChangeListener([this] { Pending(); });
}

// The listener holds `this`, so it is removed before the surface goes. The image is not owned and
// must still exist here.
Gamen::~Gamen() { image_->setChangeListener({}); }

// The first change since the binding last took them tells it once.
void Gamen::Pending() {
    if (pending_) return;
    // Set before Notify, so that a change made while the binding is being told does not tell it
    // again.
    pending_ = true;
    Notify(kSurfaceChanged);
}

void Gamen::RepaintRect(const Rect& r) {
    MarkDirtyBox(r);
}

void Gamen::RepaintLine(const OverlayLine& line) {
    // The pen reaches half its width around the line; one more pixel covers
    // rounding.
    ForEachBandPiece(line.x1(), line.y1(), line.x2(), line.y2(), line.width() / 2.0 + 1,
                     Rect{0, 0, image_->width(), image_->height()}, [this](const Rect& piece) {
                         MarkDirtyBox(piece);
                         // False carries on to the next piece. Marking piece by piece spares a
                         // long slanted line the tiles of its whole bounding box.
                         return false;
                     });
}

// Marks the tiles that `box` meets on the image.
void Gamen::MarkDirtyBox(const Rect& box) {
    const int tile = SurfaceImage::kTile;
    const int w = image_->width(), h = image_->height();
    const int left = std::max(box.left, 0), top = std::max(box.top, 0);
    // The last pixel inside, not one past it, so a box that ends exactly on a tile's edge leaves
    // the next tile unmarked.
    const int right = std::min(box.endX(), w) - 1, bottom = std::min(box.endY(), h) - 1;
    if (box.isEmpty() || left > right || top > bottom) return;
    const int tilesX = (w + tile - 1) / tile;
    // One byte per tile, row after row, allocated at the first mark and not resized here
    // afterwards: the image has to keep its size.
    if (dirty_.empty()) dirty_.assign(std::size_t(tilesX) * std::size_t((h + tile - 1) / tile), 0);
    const int tx0 = left / tile, tx1 = right / tile;
    for (int ty = top / tile; ty <= bottom / tile; ++ty)
        std::memset(&dirty_[std::size_t(ty * tilesX + tx0)], 1, std::size_t(tx1 - tx0 + 1));
    dirtyAny_ = true;
    Pending();
}

const std::vector<Rect>& Gamen::TakeRepaintRuns() {
    pending_ = true;  // so that marking the image's changes tells nobody
    // Has to come before the dirtyAny_ test, or changes made to the image alone would be missed.
    for (const Rect& r : image_->TakeChanged()) RepaintRect(r);
    // From here on the next change tells the binding again.
    pending_ = false;
    runs_.clear();
    if (!dirtyAny_) return runs_;
    dirtyAny_ = false;
    const TileGrid grid(image_->width(), image_->height(), SurfaceImage::kTile);
    TakeTileRuns(
        dirty_.data(), grid, [](int) { return true; },
        [this](const Rect& r) { runs_.push_back(r); });
    // The list is a member, reused each time: the reference holds these runs only until the next
    // call.
    return runs_;
}
