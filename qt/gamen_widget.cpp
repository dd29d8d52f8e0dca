// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface on Qt: the persistent image as the background of
// every paint, the overlay lines and the eraser circle drawn above it, and
// the pointer events handed on as (button, x, y) in surface pixels.
#include "qt/gamen_widget.h"

#include <QBackingStore>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointingDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>

#include "canvas/circle_outline.h"
#include "window/keys.h"

namespace {

QRect Q(const Rect& r) { return QRect(r.left, r.top, r.width, r.height); }

int ButtonNumber(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return kLeftButton;
    case Qt::RightButton:
        return kRightButton;
    case Qt::MiddleButton:
        return kMiddleButton;
    default:
        return kOtherButton;
    }
}

// The buttons held, as a mask of the same numbers.
int HeldButtons(Qt::MouseButtons held) {
    int mask = 0;
    for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (held & b) mask |= ButtonNumber(b);
    if (held & ~(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) mask |= kOtherButton;
    return mask;
}

// The pointer of a mouse event: the kind of device it came from. Qt makes
// mouse events of one touch point at a time, so a touch screen is one
// pointer, as the mouse is. The move that Qt makes up to a touch point
// before the press it makes of the touch comes from the core pointer, but
// is the finger's.
int PointerOf(const QMouseEvent* e) {
    const QPointingDevice* d = e->pointingDevice();
    const auto type = d ? d->type() : QInputDevice::DeviceType::Mouse;
    if (type == QInputDevice::DeviceType::Mouse && e->source() == Qt::MouseEventSynthesizedByQt)
        return int(QInputDevice::DeviceType::TouchScreen);
    return int(type);
}

int KeyOf(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_E) return Key_A + (qtKey - Qt::Key_A);
    switch (qtKey) {
    case Qt::Key_Left: return Key_Left;
    case Qt::Key_Right: return Key_Right;
    case Qt::Key_Up: return Key_Up;
    case Qt::Key_Down: return Key_Down;
    default: return Key_Other;
    }
}

int ModifiersOf(Qt::KeyboardModifiers m) {
    int mask = kNoModifier;
    if (m & Qt::ShiftModifier) mask |= kShiftModifier;
    if (m & Qt::ControlModifier) mask |= kControlModifier;
    if (m & Qt::AltModifier) mask |= kAltModifier;
    if (m & Qt::MetaModifier) mask |= kMetaModifier;
    return mask;
}

const QColor kGrey(192, 192, 192);

}  // namespace

GamenWidget::GamenWidget(Gamen* gamen, QWidget* parent)
    : QWidget(parent),
      gamen_(gamen),
      view_(reinterpret_cast<const uchar*>(gamen->image()->bits()), gamen->image()->width(),
            gamen->image()->height(), gamen->image()->bytesPerLine(), QImage::Format_RGB32) {
    // Every pixel is painted by paintEvent: no background fill first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves arrive with no button held too (the eraser cursor follows them).
    setMouseTracking(true);
    // Reached by Tab and by a click, so that the keys can move the tips.
    setFocusPolicy(Qt::StrongFocus);
}

// Overlay changes and image changes are collected by gamen as tiles of the
// image's grid and repainted together, as one region of a rectangle per run
// of tiles in each tile row, when the event that made them has returned.
void GamenWidget::ScheduleFlush() {
    if (flushPending_) return;
    flushPending_ = true;
    QMetaObject::invokeMethod(this, [this] { FlushImageChanges(); }, Qt::QueuedConnection);
}

void GamenWidget::FlushImageChanges() {
    flushPending_ = false;
    if (ShowScaled) {
        const std::vector<Rect> image = gamen_->image()->TakeChanged();
        const std::vector<Rect>& overlays = gamen_->TakeRepaintRuns();
        if (!image.empty() || !overlays.empty()) ShowScaled(image, overlays);
        return;
    }
    const std::vector<Rect>& runs = gamen_->TakeRepaintRuns();
    if (runs.empty()) return;
    runs_.clear();
    for (const Rect& r : runs) runs_.push_back(Q(r));
    // The runs are sorted by row, then by column, one height per row and
    // never touching sideways: the form QRegion keeps its rectangles in.
    QRegion region;
    region.setRects(runs_.data(), int(runs_.size()));
    update(region);
}

void GamenWidget::paintEvent(QPaintEvent* e) {
    // Changes the image has not reported yet are taken before anything is
    // shown, so that what the image knows of the screen stays true; the
    // part of them outside this paint is painted next. Shown scaled, the
    // view takes them before it paints, and draws the image itself.
    const bool onScreen = PaintingOnScreen();
    if (flushPending_ && onScreen && !ShowScaled) FlushImageChanges();
    QPainter p(this);
    const QRegion& exposed = e->region();
    // Each rectangle of the region is copied under a clip of just that
    // rectangle: the painter then copies whole rows, where under the clip of
    // the whole region every pixel would go through the clip's spans.
    if (!ShowScaled || !onScreen) {
        for (const QRect& r : exposed) {
            p.setClipRect(r);
            p.drawImage(r.topLeft(), view_, r);
        }
    }
    p.setClipRegion(exposed);

    const Rect area{0, 0, width(), height()};
    gamen_->ForEachShownLine([&](const OverlayLine& l) {
        const bool exposedPart =
            ForEachBandPiece(l.x1(), l.y1(), l.x2(), l.y2(), l.width() / 2.0 + 1, area,
                             [&exposed](const Rect& piece) { return exposed.intersects(Q(piece)); });
        if (exposedPart) PaintLine(p, l, exposed);
    });

    const bool onPage = drawingPage_ && !onScreen;
    const OverlayCircle& cursor = gamen_->Shape1;
    if (cursor.isVisible() && !onPage && exposed.intersects(Q(cursor.bounds()))) {
        // Pixel runs rather than the painter's ellipse, which at these sizes
        // spans one pixel more than asked and leans to one side.
        const QRect square = Q(cursor.outlinePixels());
        ForEachCircleOutlineRun(square.width(), [&](int row, int first, int last) {
            p.fillRect(QRect(square.left() + first, square.top() + row, last - first + 1, 1), kGrey);
        });
    }

    // The keyboard's focus frame, above everything, on the screen only.
    if (FocusFrame && hasFocus() && onScreen) {
        const QRect frame = Q(FocusFrame());
        if (!frame.isEmpty() && exposed.intersects(frame)) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(frame.adjusted(0, 0, -1, -1));
        }
    }
}

// The line's cover (CoverOf): a one-pixel line with the pen as it is, a
// wider one as its band and its end discs, each disc's whole-pixel square
// filled by the painter as rows of a midpoint ellipse.
void GamenWidget::PaintLine(QPainter& p, const OverlayLine& l, const QRegion& exposed) {
    const OverlayLineCover cover = CoverOf(l.x1(), l.y1(), l.x2(), l.y2(), l.width());
    if (!cover.shows) return;
    if (!cover.wide) {
        p.setPen(QPen(QColor::fromRgb(l.color()), l.width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(cover.x1, cover.y1), QPointF(cover.x2, cover.y2));
        return;
    }
    const std::array<double, 8>& b = cover.band;
    const QPointF band[4] = {{b[0], b[1]}, {b[2], b[3]}, {b[4], b[5]}, {b[6], b[7]}};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(l.color()));
    p.drawConvexPolygon(band, 4);
    for (int k = 0; k < cover.discs; ++k) {
        const QRect disc = Q(cover.disc[std::size_t(k)]);
        if (exposed.intersects(disc)) p.drawEllipse(disc);
    }
    p.setBrush(Qt::NoBrush);
}

// True while the paint goes into the window's backing store, that is onto
// the screen; false while the window is rendered into an image or onto a
// printer's page.
bool GamenWidget::PaintingOnScreen() const {
    QBackingStore* store = backingStore();
    return store && redirected(nullptr) == store->paintDevice();
}

void GamenWidget::mousePressEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    if (MouseDown) MouseDown(PointerOf(e), ButtonNumber(e->button()), HeldButtons(e->buttons()), at.x(), at.y());
}

void GamenWidget::mouseMoveEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    if (MouseMove) MouseMove(PointerOf(e), HeldButtons(e->buttons()), at.x(), at.y());
}

void GamenWidget::mouseReleaseEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    if (MouseUp) MouseUp(PointerOf(e), ButtonNumber(e->button()), at.x(), at.y());
}

void GamenWidget::keyPressEvent(QKeyEvent* e) {
    if (KeyDown)
        KeyDown(KeyOf(e->key()), ModifiersOf(e->modifiers()));
    else
        QWidget::keyPressEvent(e);
}

// Only the focus frame depends on the focus.
void GamenWidget::focusInEvent(QFocusEvent* /*e*/) {
    if (FocusChanged) FocusChanged();
}

void GamenWidget::focusOutEvent(QFocusEvent* /*e*/) {
    if (FocusChanged) FocusChanged();
}
