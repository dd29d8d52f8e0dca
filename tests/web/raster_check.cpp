// SPDX-License-Identifier: GPL-3.0-or-later
// The overlay shapes of canvas/overlay_raster.h against Qt's own
// raster engine, as the desktop's surface paints them (no antialiasing): a
// one-pixel pen's line with round caps, a filled convex band, a filled disc
// in a whole-pixel square. Each kind is drawn for many ends, in the surface,
// far off it, on whole and half pixels and anywhere between, and must set
// exactly the pixels QPainter sets on an image of the surface's size.
// Prints the first cases that differ and exits 1 if any does.
//   web_raster_check [SHAPES_OF_EACH_KIND]
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "canvas/overlay_raster.h"

namespace {

constexpr int kW = 846, kH = 630;

enum Kind { kThinLine, kBand, kDisc };
const char* const kKindNames[] = {"line", "band", "disc"};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int shapes = argc > 1 ? std::atoi(argv[1]) : 2000;
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> far(-5000, 5000), near(-20, kW + 20);
    // An end: far off, on a whole pixel, on a half pixel, or anywhere.
    const auto end = [&]() {
        switch (rng() % 4) {
            case 0: return far(rng);
            case 1: return std::round(near(rng));
            case 2: return std::round(near(rng)) + 0.5;
            default: return near(rng);
        }
    };
    QImage qt(kW, kH, QImage::Format_RGB32), ours(kW, kH, QImage::Format_RGB32);
    int failed = 0;
    for (int kind : {kThinLine, kBand, kDisc}) {
        int differing = 0;
        for (int i = 0; i < shapes; ++i) {
            qt.fill(Qt::white);
            ours.fill(Qt::white);
            const auto run = [&ours](int y, int x0, int x1) {
                for (int x = x0; x < x1; ++x) ours.setPixel(x, y, 0xFF000000u);
            };
            double x1 = end(), y1 = end(), x2 = end(), y2 = end();
            // Level and upright lines, and lines of no length, too.
            if (i % 7 == 1) y2 = y1;
            if (i % 7 == 2) x2 = x1;
            if (i % 97 == 3) x2 = x1, y2 = y1;
            const int width = kind == kBand ? 2 + int(rng() % 24) : 1 + int(rng() % 40);
            char what[200];
            QPainter p(&qt);
            if (kind == kThinLine) {
                p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
                RasterThinLine(x1, y1, x2, y2, kW, kH, run);
                std::snprintf(what, sizeof what, "(%.17g, %.17g)-(%.17g, %.17g)", x1, y1, x2, y2);
            } else if (kind == kBand) {
                const double length = std::hypot(x2 - x1, y2 - y1);
                if (length == 0) continue;
                const double nx = -(y2 - y1) / length * width / 2, ny = (x2 - x1) / length * width / 2;
                const double band[8] = {x1 + nx, y1 + ny, x2 + nx, y2 + ny, x2 - nx, y2 - ny, x1 - nx, y1 - ny};
                const QPointF corners[4] = {{band[0], band[1]}, {band[2], band[3]}, {band[4], band[5]}, {band[6], band[7]}};
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                p.drawConvexPolygon(corners, 4);
                RasterConvexPolygon(band, 4, kW, kH, run);
                std::snprintf(what, sizeof what, "width %d (%.17g, %.17g)-(%.17g, %.17g)", width, x1, y1, x2, y2);
            } else {
                const int left = int(std::round(near(rng))) - width / 2, top = int(std::round(near(rng))) - width / 2;
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                p.drawEllipse(QRect(left, top, width, width));
                RasterEllipse(left, top, width, width, kW, kH, run);
                std::snprintf(what, sizeof what, "%d x %d at (%d, %d)", width, width, left, top);
            }
            p.end();
            if (qt == ours) continue;
            if (++differing <= 3) {
                int n = 0, fx = -1, fy = -1;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x)
                        if (qt.pixel(x, y) != ours.pixel(x, y) && n++ == 0) fx = x, fy = y;
                std::printf("%s %s: %d pixels differ, the first (%d, %d)\n", kKindNames[kind], what, n, fx, fy);
            }
        }
        std::printf("%s: %d of %d differ\n", kKindNames[kind], differing, shapes);
        failed += differing;
    }
    return failed ? 1 : 0;
}
