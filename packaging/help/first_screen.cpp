// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the applet's first screen, as the program shows it right after
// start-up, into a PNG file: the picture on the help page. The build runs it
// on the offscreen platform, so the picture always shows the program of the
// same build (tests/e2e/help_page.sh compares it with the real window).
//   star-angles-first-screen OUTPUT.png
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <cstdio>

#include "qt/command_line.h"
#include "qt/form_window.h"
#include "qt/widgets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    ToolkitArguments toolkitArgs(argv[0]);
    QApplication app(toolkitArgs.argc, toolkitArgs.argv);
    InstallFontSubstitutions();

    FormWindow window;
    window.show();
    QCoreApplication::processEvents();
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "star-angles-first-screen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
