// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface's persistent image: plain C++, no toolkit.
//
// Pixels are 32-bit words, row-major, each color kept as StoredPixel gives
// it (palette.h): 0xFFRRGGBB, so a QImage of Format_RGB32 can wrap them
// without a copy, or in the web page's build the bytes R, G, B, A of a
// canvas's ImageData; colors given and read one at a time are 0xFFRRGGBB.
// Coordinates are surface pixels with the origin at the top-left; pixel
// (x, y) is the unit square whose top-left corner is (x, y), and drawing
// rounds coordinates to the nearest pixel.
//
// Any coordinates are accepted, including far off the image and not finite:
// drawing is clipped to the image first and costs only the visible part.
//
// The image keeps records of what drawing touched, so that neither a clear
// nor a repaint has to visit the whole image:
//  - one-pixel lines and circles wholly on the image are remembered by their
//    pixels (a few at a time), so that drawing the same shape again replays
//    it and Clear restores exactly those pixels;
//  - painted tiles (a grid of kTile x kTile pixels): touched by any other
//    drawing since the last Clear, so that Clear restores only those;
//  - changed tiles: touched since the last TakeChanged, so that the widget
//    repaints only those, leaving out tiles that were all white when last
//    taken and are all white again (a white outline drawn over a black one
//    on a white background changes nothing on the screen), and tiles that
//    are just as they were when last taken (a tip mark drawn again);
//  - edited tiles: touched since the last TakeEdited, whoever took the
//    changed ones meanwhile, so that an undo history keeps only the tiles
//    that an action touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "canvas/damage_records.h"
#include "canvas/palette.h"
#include "canvas/zeroed_buffer.h"

enum class FillMode { Transparent, Solid };

class SurfaceImage {
public:
    static constexpr int kWidth = 846;
    static constexpr int kHeight = 630;
    static constexpr int kTile = 16;

    explicit SurfaceImage(int width = kWidth, int height = kHeight);

    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels as kept (StoredPixel of each color).
    const Rgb* bits() const { return pixels_.data(); }
    // Every pixel as kept, row by row from the top-left; for tests and checks.
    std::vector<Rgb> Pixels() const;
    // The same into a buffer the caller keeps, so that copying again takes
    // no new memory.
    void Pixels(std::vector<Rgb>& into) const;
    // The background's pixels in the same order.
    std::vector<Rgb> BackgroundPixels() const;
    int bytesPerLine() const { return width_ * 4; }
    // The color of one pixel.
    Rgb pixel(int x, int y) const { return StoredPixel(pixels_[std::size_t(y) * width_ + x]); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Back to the background (white, or the picture MakeBackground took).
    void Clear();
    // The current image becomes the background.
    void MakeBackground();
    // The background's pixels (a white background is only materialised
    // when asked for).
    const std::vector<Rgb>& background() const;

    int penWidth() const { return penWidth_; }
    void setPenWidth(int w) { penWidth_ = w < 1 ? 1 : w; }
    Rgb fillColor() const { return StoredPixel(fillColor_); }
    void setFillColor(Rgb c) { fillColor_ = StoredPixel(c); }
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode m) { fillMode_ = m; }

    // While set, one-pixel lines leave out their pixels outside `box`: each
    // keeps exactly the pixels it would have, less those. Other drawing is
    // not restricted.
    void setLineClip(const Rect& box) {
        lineClip_ = box;
        lineClipOn_ = true;
    }
    void clearLineClip() { lineClipOn_ = false; }

    // A segment in the current pen width: one-pixel 8-connected for width 1,
    // round-ended for wider pens, which cover exactly their width in pixels
    // across the stroke (an even width centred on the top-left corner of the
    // end points' pixels, an odd one on the pixels themselves).
    void DrawLine(double x1, double y1, double x2, double y2, Rgb color);
    // A circle outline around (cx, cy): one-pixel 8-connected for width 1,
    // a ring of the pen's width for wider pens. A negative radius, or one
    // beyond 2^30 pixels, draws nothing.
    void DrawCircle(double cx, double cy, double radius, Rgb color);
    // Paints, in solid mode, the 4-connected area around (x, y) that is not
    // of the border color, in the fill color. Returns false and paints
    // nothing if (x, y) is off the image, has the border color, or the fill
    // mode is transparent.
    bool FloodFill(int x, int y, Rgb border);

    // Sets one pixel (clipped). For tests and hand-drawn outlines.
    void SetPixel(int x, int y, Rgb color);

    // Rectangles (tile-aligned, clipped to the image) that changed since the
    // last call, without the tiles that are just as they were then; the
    // record starts empty again.
    std::vector<Rect> TakeChanged();
    bool HasChanged() const { return changedCount_ > 0; }
    // Called when the image changes while no change was pending, so that a
    // view can schedule one repaint for everything up to TakeChanged.
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

    // ---- the tiles of an undo history ----
    const TileGrid& tileGrid() const { return grid_; }
    // Calls edited(index) for every tile touched since the last call, in
    // the order of their indexes; the record starts empty again.
    template <class Edited>
    void TakeEdited(Edited edited);
    // The pixels of tile `index`, row by row, kTile apart (a tile cut short
    // by the image's edge leaves the rest of `out` as it was).
    void ReadTile(int index, Rgb* out) const;
    // Writes them back in the same layout, as drawing would: the tile is
    // painted (so that Clear restores it), changed and edited.
    void WriteTile(int index, const Rgb* in);
    // Whether tile `index` holds just these pixels.
    bool TileEquals(int index, const Rgb* pixels) const;

private:
    // Tests and benchmarks look inside (tests/support/surface_image_probe.h).
    friend struct SurfaceImageProbe;

    // A remembered one-pixel shape: a line between two pixels of the image,
    // or a circle wholly on it, with its pixels and tiles.
    struct ThinShape {
        int kind = -1;  // kLine, kCircle, or -1 for an empty slot
        int a = 0, b = 0, c = 0, d = 0;  // line ends, or centre and radius
        std::vector<std::int32_t> pixels;  // offsets into the image
        std::vector<std::int32_t> tiles;   // the tiles of those pixels
        bool drawn = false;  // drawn since the last Clear
        Rgb lastColor = 0;   // color of its latest drawing
        unsigned lastUse = 0;
    };

    // The small helpers that drawing calls per pixel, span or tile are
    // inline (canvas/image_internals.h), so that drawing in one file
    // and keeping records in another costs no call.
    inline void MarkSpan(int y, int x0, int x1);  // inclusive x range on row y
    inline void MarkPainted(int index);
    inline void MarkTile(int index);  // painted and changed
    inline void MarkChanged(int index);
    void ForgetPainted();
    void ForgetShapes();  // drawn shapes are part of the image from now on
    void RestoreTile(int index);
    inline bool WhiteBackgroundTile(int index) const;
    bool SameAsShown(int index) const;  // equal to its copy
    void KeepShown(int index);          // copies it, when a copy is free
    void DropShown(int index);
    ThinShape* FindShape(int kind, int a, int b, int c, int d);  // null if fresh
    ThinShape& NewShape(int kind, int a, int b, int c, int d);
    void DrawShape(int slot, Rgb color);
    inline void Span(long long y, long long x0, long long x1, Rgb color);  // clipped inclusive span
    inline void SpanReal(long long y, double x0, double x1, Rgb color);  // pixels in [x0, x1], clipped
    inline void Plot(int x, int y, Rgb color);  // unclipped caller-checked
    void ThinLine(int x0, int y0, int x1, int y1, Rgb color);  // ends on the image
    void ThinLineWithin(int x0, int y0, int x1, int y1, Rgb color);  // the part in lineClip_
    void ThickLine(double x0, double y0, double x1, double y1, double radius, Rgb color);
    void ThinCircle(long long cx, long long cy, long long r, Rgb color);
    void WholeCircle(int cx, int cy, int r, Rgb color);  // circle wholly on the image
    void Ring(long long cx, long long cy, double radius, double half, Rgb color);

    int width_, height_;
    TileGrid grid_;  // of kTile x kTile pixels
    int penWidth_ = 1;
    Rgb fillColor_ = StoredPixel(0xFF000000u);  // as kept
    FillMode fillMode_ = FillMode::Transparent;
    Rect lineClip_;
    bool lineClipOn_ = false;
    std::vector<Rgb> pixels_;
    // Empty while the background is plain white (MakeBackground of an all
    // white image keeps it so); background() fills it in when asked.
    mutable std::vector<Rgb> background_;
    std::vector<std::uint8_t> whiteTile_;  // per tile: the background tile is all white
    std::vector<std::uint8_t> painted_;  // per tile
    std::vector<int> paintedList_;
    std::vector<std::uint8_t> changed_;  // per tile
    std::vector<std::uint8_t> edited_;   // per tile
    std::vector<std::uint8_t> shownWhite_;  // per tile: all white when last taken
    // Copies of some tiles that were not all white when last taken, so that
    // a tile drawn again just as it was is not reported either. Tiles beyond
    // the copies' number are always reported.
    ZeroedBuffer<Rgb> shownCopies_;        // kTile x kTile pixels each
    std::vector<std::int16_t> shownCopy_;  // per tile: index of its copy, or -1
    std::vector<std::int16_t> freeCopies_;
    std::vector<std::uint8_t> colored_;  // per tile, scratch of TakeChanged
    int paintedCount_ = 0;
    int changedCount_ = 0;
    std::function<void()> listener_;
    std::vector<ThinShape> shapes_;  // slots, reused least recently used first
    std::vector<int> drawnShapes_;   // slots drawn since the last Clear
    unsigned shapeClock_ = 0;
    // Reused by FloodFill so that a fill allocates nothing once warmed up.
    ZeroedBuffer<std::uint8_t> visited_;  // one bit per pixel: reached in this fill
    std::vector<std::int32_t> fillStack_;
};

template <class Edited>
void SurfaceImage::TakeEdited(Edited edited) {
    std::uint8_t* const flags = edited_.data();
    const std::size_t count = edited_.size();
    for (std::size_t t = 0; t < count;) {
        const void* next = std::memchr(flags + t, 1, count - t);
        if (!next) break;
        t = std::size_t(static_cast<const std::uint8_t*>(next) - flags);
        flags[t] = 0;
        edited(int(t));
        ++t;
    }
}
