// SPDX-License-Identifier: GPL-3.0-or-later
// One pointer move of a tip drag through Qt, beside one full copy of the
// surface image: a mouse-move event sent to the surface widget through the
// application, handled (drag step, overlays, labels), and the changed area
// repainted into the window's backing store. The window is shown on the
// offscreen platform unless another one is asked for.
//
// The tip runs back and forth along a diagonal, one pixel per move, so
// every move really changes the star.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPaintEvent>
#include <QWindow>
#include <cstdio>
#include <memory>

#include "bench/side_by_side.h"
#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "tests/support/mouse_event.h"

namespace {

// Counts the surface's paint events and the pixels they cover.
class PaintCounter : public QObject {
public:
    long paints = 0;
    long long pixels = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                pixels += qint64(r.width()) * r.height();
        }
        return QObject::eventFilter(watched, e);
    }
};

FormWindow* form = nullptr;

// Delivers what the move posted: the surface's flush of its image changes,
// then the update request that paints the dirty region into the backing
// store.
void Repaint() {
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
}

void BM_PointerMove(benchmark::State& state) {
    const Vertex c = form->form.star.C;
    QWidget* surface = form->gamenWidget();
    SendMouseEvent(surface, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(c.x, c.y));
    Repaint();
    PaintCounter counter;
    form->gamenWidget()->installEventFilter(&counter);
    int offset = 0, direction = 1;
    for (auto _ : state) {
        offset += direction;
        if (offset == 40 || offset == 0) direction = -direction;
        SendMouseEvent(surface, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton,
                       QPointF(c.x + offset, c.y + offset));
        Repaint();
    }
    form->gamenWidget()->removeEventFilter(&counter);
    // Back to where the tip started, and let go.
    SendMouseEvent(surface, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPointF(c.x, c.y));
    SendMouseEvent(surface, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPointF(c.x, c.y));
    Repaint();
    const double moves = double(state.iterations());
    state.counters["paints/move"] = double(counter.paints) / moves;
    state.counters["pixels/move"] = double(counter.pixels) / moves;
    if (counter.paints < state.iterations()) state.SkipWithError("a move was not repainted");
}

BENCHMARK(BM_PointerMove);
BENCHMARK(side_by_side::BM_FullCopy);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the applet: every move reaches the surface.
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    auto window = std::make_unique<FormWindow>();
    form = window.get();
    // Each move is measured with its own repaint, here where the moves come
    // back to back; a drag through a real X server, its repaints paced to
    // the display, is measured by x-pointer-move.
    form->setFramePacing(false);
    form->show();
    // A window of another size than the layout's shows it scaled to fit.
    const QByteArray size = qgetenv("STAR_BENCH_WINDOW_SIZE");
    if (const int x = size.indexOf('x'); x > 0) form->resize(size.left(x).toInt(), size.mid(x + 1).toInt());
    for (int i = 0; i < 100 && !(form->windowHandle() && form->windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Repaint();
    return side_by_side::RunAndReport(argc, argv, "pointer-move", "BM_PointerMove", "move",
                                      "side_by_side::BM_FullCopy", "copy", 2);
}
