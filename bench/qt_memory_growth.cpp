// SPDX-License-Identifier: GPL-3.0-or-later
// Resident memory over a long drag: the window on the offscreen platform, a
// tip dragged back and forth by mouse moves sent through the application,
// each move repainted, and VmRSS read from /proc/self/status after 1,000
// and after 100,000 drag steps. Prints
//   memory-growth kb=G target=1024 rss@1000=A kB rss@100000=B kB
// where G = B - A. Exits 1 if a move did not take a drag step.
#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "tests/support/mouse_event.h"

namespace {

long ResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    auto form = std::make_unique<FormWindow>();
    form->show();
    QCoreApplication::processEvents();

    const long total = argc > 1 ? std::atol(argv[1]) : 100000;
    const long early = std::min(total, 1000L);
    QWidget* surface = form->gamenWidget();
    Vertex& c = form->form.star.C;
    const QPointF grab(c.x, c.y);
    SendMouseEvent(surface, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, grab);
    long rssEarly = -1, steps = 0;
    int offset = 0, direction = 1;
    for (long move = 1; move <= total; ++move) {
        offset += direction;
        if (offset == 60 || offset == 0) direction = -direction;
        const double beforeX = c.x;
        SendMouseEvent(surface, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton,
                       grab + QPointF(offset, offset / 2));
        if (c.x != beforeX) ++steps;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        if (move == early) rssEarly = ResidentKb();
    }
    SendMouseEvent(surface, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton,
                   grab + QPointF(offset, offset / 2));
    const long rssLate = ResidentKb();
    if (steps != total) {
        std::fprintf(stderr, "memory-growth: %ld moves gave %ld drag steps\n", total, steps);
        return 1;
    }
    std::printf("memory-growth kb=%ld target=1024 rss@%ld=%ld kB rss@%ld=%ld kB\n",
                rssLate - rssEarly, early, rssEarly, total, rssLate);
    return 0;
}
