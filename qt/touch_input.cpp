// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/touch_input.h"

#include <QCoreApplication>
#include <QInputDevice>
#include <QMouseEvent>
#include <QObject>
#include <QPointingDevice>
#include <optional>

#include "qt/gamen_widget.h"

namespace {

// Watches the mouse events of the surface. Before a press that comes from a
// touch screen at a place where the pointer was not, it sends the surface a
// move there with no button held, as the hovering mouse would have.
//
// A release needs the opposite. When a finger leaves the glass away from
// its last move, Qt makes up a move to the lift point before the release,
// with the button still held; it would take one more drag step or draw one
// more stroke piece there, where a release moves no tip and draws nothing.
// That move is not the finger's own (it comes from the core pointer, not
// the touch screen), so while a finger is down such moves are dropped. The
// release itself still carries the lift point, where a straight line ends.
class TouchHover : public QObject {
public:
    explicit TouchHover(GamenWidget* surface) : QObject(surface), surface_(surface) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != surface_) return false;
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        const auto* e = static_cast<QMouseEvent*>(event);
        const QPointF at = e->position();
        const bool fromTouch = e->pointingDevice() != nullptr &&
                               e->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
        const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        if (type == QEvent::MouseMove && fingerDown_ && !fromTouch &&
            e->source() == Qt::MouseEventSynthesizedByQt && e->buttons() != Qt::NoButton)
            return true;  // made up before the release: the finger did not move there
        if (press) fingerDown_ = fromTouch;
        if (type == QEvent::MouseButtonRelease) fingerDown_ = false;
        if (press && fromTouch && last_ != at) {
            last_ = at;
            // The buttons held before the press.
            QMouseEvent hover(QEvent::MouseMove, at, e->scenePosition(), e->globalPosition(),
                              Qt::NoButton, e->buttons() & ~e->button(), e->modifiers(),
                              e->pointingDevice());
            QCoreApplication::sendEvent(surface_, &hover);
        }
        last_ = at;
        return false;
    }

private:
    GamenWidget* surface_;
    std::optional<QPointF> last_;  // where the surface last saw the pointer
    bool fingerDown_ = false;      // the latest press came from a touch screen, no release yet
};

}  // namespace

void InstallTouchInput(GamenWidget* surface) { surface->installEventFilter(new TouchHover(surface)); }
