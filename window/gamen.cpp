// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface: the persistent image as the background of every
// paint, the overlay lines and the eraser circle drawn above it, and the
// pointer events handed on as (button, x, y) in surface pixels.
#include "window/gamen.h"

#include <QBackingStore>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "window/canvas/circle_outline.h"
#include "window/canvas/damage_records.h"
#include "window/canvas/segment_clip.h"

namespace {

// Overlay coordinates are not limited (a dragged tip may leave the surface
// by any distance), so a segment is cut to this square around the surface
// before it is turned into whole pixels or handed to the painter.
constexpr double kReach = 4096;

// The square of kReach around the surface, for ClipSegment.
constexpr ClipBox kReachBox{-kReach, -kReach, kReach, kReach};

// The band of pixels within `reach` of the segment, inside `area` widened by
// `reach`, as rectangles along the segment: the box of each stretch of at
// most one tile along the longer axis, widened by `reach`. Calls `piece` for
// each until it returns true; returns whether one did.
template <class Piece>
bool ForEachBandPiece(double x1, double y1, double x2, double y2, double reach, const QRect& area,
                      Piece piece) {
    const ClipBox box{area.left() - reach, area.top() - reach, area.right() + 1 + reach,
                      area.bottom() + 1 + reach};
    if (!ClipSegment(x1, y1, x2, y2, box)) return false;
    const double length = std::max(std::fabs(x2 - x1), std::fabs(y2 - y1));
    const int pieces = std::max(1, int(std::ceil(length / SurfaceImage::kTile)));
    for (int i = 0; i < pieces; ++i) {
        const double t0 = double(i) / pieces, t1 = double(i + 1) / pieces;
        const double ax = x1 + (x2 - x1) * t0, ay = y1 + (y2 - y1) * t0;
        const double bx = x1 + (x2 - x1) * t1, by = y1 + (y2 - y1) * t1;
        const QRect box(QPoint(int(std::floor(std::min(ax, bx) - reach)),
                               int(std::floor(std::min(ay, by) - reach))),
                        QPoint(int(std::ceil(std::max(ax, bx) + reach)),
                               int(std::ceil(std::max(ay, by) + reach))));
        if (piece(box)) return true;
    }
    return false;
}

// The first of `size` whole pixels centred on `centre`: for an odd size the
// pixel the centre rounds to is the middle one, for an even size the
// centre's rounded value is the boundary between the two middle ones.
int CircleStart(double centre, int size) { return int(std::floor(centre - size / 2.0 + 0.5)); }

int ButtonNumber(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 8;  // any further button: neither left nor right
    }
}

// The buttons held during a move, as a mask of the same numbers.
int HeldButtons(Qt::MouseButtons held) {
    int mask = 0;
    if (held & Qt::LeftButton) mask |= 1;
    if (held & Qt::RightButton) mask |= 2;
    if (held & Qt::MiddleButton) mask |= 4;
    return mask;
}

const QColor kGrey(192, 192, 192);

}  // namespace

// ---- OverlayLine ----

OverlayLine::OverlayLine(Gamen* owner, QColor color, int width)
    : owner_(owner), color_(color), width_(width) {}

void OverlayLine::setEnds(double x1, double y1, double x2, double y2) {
    if (x1 == x1_ && y1 == y1_ && x2 == x2_ && y2 == y2_) return;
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

void OverlayLine::setColor(QColor c) {
    if (c == color_) return;
    color_ = c;
    Repaint();
}

void OverlayLine::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    if (owner_) owner_->RepaintLine(*this);  // shown or uncovered
}

QRect OverlayLine::bounds() const {
    double x1 = x1_, y1 = y1_, x2 = x2_, y2 = y2_;
    if (!ClipSegment(x1, y1, x2, y2, kReachBox)) return QRect();
    // The pen reaches half its width beyond the ends and to either side;
    // one more pixel covers rounding.
    const double m = width_ / 2.0 + 1;
    const int left = int(std::floor(std::min(x1, x2) - m));
    const int top = int(std::floor(std::min(y1, y2) - m));
    const int right = int(std::ceil(std::max(x1, x2) + m));
    const int bottom = int(std::ceil(std::max(y1, y2) + m));
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The band the line covers, when it shows.
void OverlayLine::Repaint() const {
    if (owner_ && visible_) owner_->RepaintLine(*this);
}

// ---- OverlayCircle ----

OverlayCircle::OverlayCircle(Gamen* owner) : owner_(owner) {}

void OverlayCircle::setBox(double left, double top, double width, double height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    const QRect before = visible_ ? bounds() : QRect();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed(before);
}

void OverlayCircle::setLeftTop(double left, double top) { setBox(left, top, width_, height_); }
void OverlayCircle::setWidth(double width) { setBox(left_, top_, width, height_); }

void OverlayCircle::setVisible(bool v) {
    if (v == visible_) return;
    const QRect before = visible_ ? bounds() : QRect();
    visible_ = v;
    Changed(before);
}

QRect OverlayCircle::bounds() const {
    if (!std::isfinite(left_) || !std::isfinite(top_) || !std::isfinite(width_) ||
        !std::isfinite(height_))
        return QRect();
    const double l = std::clamp(left_, -kReach, kReach);
    const double t = std::clamp(top_, -kReach, kReach);
    const double w = std::clamp(width_, 0.0, kReach);
    const double h = std::clamp(height_, 0.0, kReach);
    return QRect(QPoint(int(std::floor(l)) - 2, int(std::floor(t)) - 2),
                 QPoint(int(std::ceil(l + w)) + 2, int(std::ceil(t + h)) + 2));
}

QRect OverlayCircle::outlinePixels() const {
    if (bounds().isEmpty()) return QRect();  // not finite
    const double w = std::clamp(width_, 0.0, kReach), h = std::clamp(height_, 0.0, kReach);
    const int size = int(std::lround(std::min(w, h)));
    const int left = CircleStart(std::clamp(left_, -kReach, kReach) + w / 2, size);
    const int top = CircleStart(std::clamp(top_, -kReach, kReach) + h / 2, size);
    return QRect(left, top, size, size);
}

void OverlayCircle::Changed(const QRect& before) {
    if (!owner_) return;
    owner_->RepaintRect(before);
    if (visible_) owner_->RepaintRect(bounds());
}

// ---- OverlayLineArray ----

OverlayLineArray::OverlayLineArray(Gamen* owner, QColor color, int width, int count) {
    for (int i = 0; i < count; ++i) lines_.emplace_back(owner, color, width);
}

OverlayLine* OverlayLineArray::Load() {
    const OverlayLine& first = lines_.front();
    lines_.emplace_back(first.owner_, first.color_, first.width_);
    OverlayLine& added = lines_.back();
    added.x1_ = first.x1_;
    added.y1_ = first.y1_;
    added.x2_ = first.x2_;
    added.y2_ = first.y2_;
    added.visible_ = false;
    return &added;
}

// ---- Gamen ----

Gamen::Gamen(SurfaceImage* image, QWidget* parent)
    : QWidget(parent),
      Line1(this, Qt::black, 4, 5),
      Line2(this, kGrey, 1, 1),
      Line3(this, kGrey, 1, 1),
      Line4(this, QColor(255, 0, 0), 4, 6),
      Shape1(this),
      image_(image),
      view_(reinterpret_cast<const uchar*>(image->bits()), image->width(), image->height(),
            image->bytesPerLine(), QImage::Format_RGB32) {
    // Every pixel is painted by paintEvent: no background fill first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves arrive with no button held too (the eraser cursor follows them).
    setMouseTracking(true);
    // Reached by Tab and by a click, so that the keys can move the tips.
    setFocusPolicy(Qt::StrongFocus);
    Shape1.setBox(456, 440, 49, 33);
    image_->setChangeListener([this] { ScheduleFlush(); });
}

// Overlay changes and image changes are collected as tiles of the image's
// grid and repainted together, as one region of a rectangle per run of
// tiles in each tile row, when the event that made them has returned.
void Gamen::ScheduleFlush() {
    if (flushPending_) return;
    flushPending_ = true;
    QMetaObject::invokeMethod(this, [this] { FlushImageChanges(); }, Qt::QueuedConnection);
}

void Gamen::MarkDirty(const QRect& r) {
    if (!r.isEmpty()) MarkDirtyBox(r.left(), r.top(), r.right(), r.bottom());
}

// Marks the tiles that the box of pixels [left, right] x [top, bottom] meets
// on the image.
void Gamen::MarkDirtyBox(int left, int top, int right, int bottom) {
    const int tile = SurfaceImage::kTile;
    const int w = image_->width(), h = image_->height();
    left = std::max(left, 0), top = std::max(top, 0);
    right = std::min(right, w - 1), bottom = std::min(bottom, h - 1);
    if (left > right || top > bottom) return;
    const int tilesX = (w + tile - 1) / tile;
    if (dirty_.empty()) dirty_.assign(std::size_t(tilesX) * std::size_t((h + tile - 1) / tile), 0);
    const int tx0 = left / tile, tx1 = right / tile;
    for (int ty = top / tile; ty <= bottom / tile; ++ty)
        std::memset(&dirty_[std::size_t(ty * tilesX + tx0)], 1, std::size_t(tx1 - tx0 + 1));
    dirtyAny_ = true;
    ScheduleFlush();
}

void Gamen::RepaintRect(const QRect& r) {
    if (r.isEmpty()) return;
    MarkDirty(r);
    // Parts beyond the image (none while the widget has the image's size).
    const QRect image(0, 0, image_->width(), image_->height());
    if (!image.contains(r.intersected(rect()))) update(r.intersected(rect()));
}

void Gamen::RepaintLine(const OverlayLine& line) {
    // The pen reaches half its width around the line; one more pixel covers
    // rounding.
    ForEachBandPiece(line.x1(), line.y1(), line.x2(), line.y2(), line.width() / 2.0 + 1, rect(),
                     [this](const QRect& piece) {
                         MarkDirtyBox(piece.left(), piece.top(), piece.right(), piece.bottom());
                         return false;
                     });
}

void Gamen::FlushImageChanges() {
    flushPending_ = true;  // so that marking the image's changes schedules nothing
    for (const PixelRect& r : image_->TakeChanged())
        MarkDirty(QRect(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0));
    flushPending_ = false;
    if (!dirtyAny_) return;
    dirtyAny_ = false;
    runs_.clear();
    TakeTileRuns(
        dirty_.data(), TileGrid(image_->width(), image_->height(), SurfaceImage::kTile),
        [](int) { return true; },
        [this](const PixelRect& r) { runs_.push_back(QRect(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0)); });
    // The runs are sorted by row, then by column, one height per row and
    // never touching sideways: the form QRegion keeps its rectangles in.
    QRegion region;
    region.setRects(runs_.data(), int(runs_.size()));
    update(region);
}

void Gamen::paintEvent(QPaintEvent* e) {
    // Changes the image has not reported yet are taken before anything is
    // shown, so that what the image knows of the screen stays true; the
    // part of them outside this paint is painted next.
    if (flushPending_ && PaintingOnScreen()) FlushImageChanges();
    QPainter p(this);
    const QRegion& exposed = e->region();
    // Each rectangle of the region is copied under a clip of just that
    // rectangle: the painter then copies whole rows, where under the clip of
    // the whole region every pixel would go through the clip's spans.
    for (const QRect& r : exposed) {
        p.setClipRect(r);
        p.drawImage(r.topLeft(), view_, r);
    }
    p.setClipRegion(exposed);

    auto drawLines = [&](OverlayLineArray& lines) {
        for (int i = 0; i < lines.count(); ++i) {
            const OverlayLine* l = lines(i);
            if (!l->isVisible()) continue;
            const bool exposedPart =
                ForEachBandPiece(l->x1(), l->y1(), l->x2(), l->y2(), l->width() / 2.0 + 1, rect(),
                                 [&exposed](const QRect& piece) { return exposed.intersects(piece); });
            if (!exposedPart) continue;
            PaintLine(p, *l, exposed);
        }
    };
    // Grid lowest, then the straight lines, then the star's outline.
    drawLines(Line2);
    drawLines(Line3);
    drawLines(Line4);
    drawLines(Line1);

    const bool onPage = drawingPage_ && !PaintingOnScreen();
    if (Shape1.isVisible() && !onPage && exposed.intersects(Shape1.bounds())) {
        // Pixel runs rather than the painter's ellipse, which at these sizes
        // spans one pixel more than asked and leans to one side.
        const QRect square = Shape1.outlinePixels();
        ForEachCircleOutlineRun(square.width(), [&](int row, int first, int last) {
            p.fillRect(QRect(square.left() + first, square.top() + row, last - first + 1, 1), kGrey);
        });
    }

    // The keyboard's focus frame, above everything, on the screen only.
    if (FocusFrame && hasFocus() && PaintingOnScreen()) {
        const QRect frame = FocusFrame();
        if (!frame.isEmpty() && exposed.intersects(frame)) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(frame.adjusted(0, 0, -1, -1));
        }
    }
}

// A one-pixel line is drawn with the pen as it is. A wider line is filled as
// the rectangle around the segment, and each end is rounded with a disc of
// the pen's width: the look of a round-capped pen without building the
// outline of the pen's path. Both fills give the same pixels whatever the
// clip, so a partial repaint matches a full one.
void Gamen::PaintLine(QPainter& p, const OverlayLine& l, const QRegion& exposed) {
    double x1 = l.x1(), y1 = l.y1(), x2 = l.x2(), y2 = l.y2();
    if (!ClipSegment(x1, y1, x2, y2, kReachBox)) return;
    const int w = l.width();
    if (w <= 1) {
        p.setPen(QPen(l.color(), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
        return;
    }
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (length == 0) return;  // a line of no length shows nothing
    const double nx = -(y2 - y1) / length * w / 2, ny = (x2 - x1) / length * w / 2;
    const QPointF band[4] = {{x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}};
    p.setPen(Qt::NoPen);
    p.setBrush(l.color());
    p.drawConvexPolygon(band, 4);
    for (const QPointF end : {QPointF(l.x1(), l.y1()), QPointF(l.x2(), l.y2())}) {
        // An end the cut moved lies far off the surface: no disc shows there.
        if (std::fabs(end.x()) > kReach || std::fabs(end.y()) > kReach) continue;
        // A whole-pixel square, so that the painter fills the disc as rows
        // of a midpoint ellipse.
        const QRect disc(int(std::lround(end.x())) - w / 2, int(std::lround(end.y())) - w / 2, w, w);
        if (exposed.intersects(disc)) p.drawEllipse(disc);
    }
    p.setBrush(Qt::NoBrush);
}

// True while the paint goes into the window's backing store, that is onto
// the screen; false while the window is rendered into an image or onto a
// printer's page.
bool Gamen::PaintingOnScreen() const {
    QBackingStore* store = backingStore();
    return store && redirected(nullptr) == store->paintDevice();
}

// A button pressed on the surface whose release never reached it (a dialog
// took the pointer away mid-drag) is let go before the next event, so that
// no drag, stroke or line outlives its button. The pointer was not seen
// where the button came up, so the press ends where it stands: ReleaseLost
// runs once for all the buttons lost.
void Gamen::ReleaseLostButtons(const QMouseEvent* e) {
    const Qt::MouseButtons lost = pressed_ & ~e->buttons();
    if (lost == Qt::NoButton) return;
    pressed_ &= ~lost;
    if (ReleaseLost) ReleaseLost();
}

void Gamen::mousePressEvent(QMouseEvent* e) {
    ReleaseLostButtons(e);
    pressed_ |= e->button();
    const QPointF at = e->position();
    if (MouseDown) MouseDown(ButtonNumber(e->button()), at.x(), at.y());
}

void Gamen::mouseMoveEvent(QMouseEvent* e) {
    ReleaseLostButtons(e);
    const QPointF at = e->position();
    if (MouseMove) MouseMove(HeldButtons(e->buttons()), at.x(), at.y());
}

void Gamen::mouseReleaseEvent(QMouseEvent* e) {
    pressed_ &= ~e->button();
    const QPointF at = e->position();
    if (MouseUp) MouseUp(ButtonNumber(e->button()), at.x(), at.y());
}

void Gamen::keyPressEvent(QKeyEvent* e) {
    if (KeyDown)
        KeyDown(e->key(), e->modifiers());
    else
        QWidget::keyPressEvent(e);
}

// Only the focus frame depends on the focus.
void Gamen::focusInEvent(QFocusEvent* /*e*/) {
    if (FocusFrame) RepaintRect(FocusFrame());
}

void Gamen::focusOutEvent(QFocusEvent* /*e*/) {
    if (FocusFrame) RepaintRect(FocusFrame());
}
