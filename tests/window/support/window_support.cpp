// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_support.h"

#include <QDir>
#include <QWidget>

#include "fake_print_services.h"
#include "qt/form_window.h"

namespace window_support {

// The window takes ownership of the print services, and the caller owns the window.
std::unique_ptr<FormWindow> MakeForm() {
    auto form = std::make_unique<FormWindow>(std::make_unique<FakePrintServices>());
    form->show();
    return form;
}

QImage GrabWindow(QWidget& window) {
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Forcing alpha to 255 lets the result compare equal to a qRgb() colour. (x, y) must lie inside
// the image.
QRgb WindowPixel(const QImage& grab, int x, int y) { return grab.pixel(x, y) | 0xFF000000u; }

// Surface pixel (100, 50) is window pixel (108, 98).
QRgb SurfacePixel(const QImage& grab, int x, int y) {
    return WindowPixel(grab, x + kSurfaceOrigin.x(), y + kSurfaceOrigin.y());
}

QString Describe(QRgb c) {
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// An empty variable counts as unset. A failed save is not reported to the caller.
void SaveIfAsked(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("STAR_SHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

}  // namespace window_support
