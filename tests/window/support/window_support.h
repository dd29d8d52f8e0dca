// SPDX-License-Identifier: GPL-3.0-or-later
// A started window and pictures of it, for the window tests.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QString>
#include <memory>

class FormWindow;
class QWidget;

namespace window_support {

// Where the drawing surface's pixel (0, 0) lies in the window.
inline constexpr QPoint kSurfaceOrigin{8, 48};

// A window after start-up, with scripted print services, shown.
std::unique_ptr<FormWindow> MakeForm();

// The whole window as it paints, in window pixels, RGB32.
QImage GrabWindow(QWidget& window);

// The color of window pixel (x, y), or of surface pixel (x, y).
QRgb WindowPixel(const QImage& grab, int x, int y);
QRgb SurfacePixel(const QImage& grab, int x, int y);

// "(r, g, b)" for failure messages.
QString Describe(QRgb c);

// Saves `image` as NAME.png in the folder named by STAR_SHOT_DIR, when that
// variable is set; for looking at what a test saw.
void SaveIfAsked(const QImage& image, const QString& name);

}  // namespace window_support
