// SPDX-License-Identifier: GPL-3.0-or-later
// The applet: one window, no arguments (--version and --help answer and end).
#include <QApplication>

#include "window/command_line.h"
#include "window/main_window.h"
#include "window/toolkit.h"

int main(int argc, char** argv) {
    const int answered = HandleInformationOptions(argc, argv);
    if (answered >= 0) return answered;

    // Every pointer move reaches the surface: a drag steps on each one.
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    ToolkitArguments toolkitArgs(argv[0]);
    QApplication app(toolkitArgs.argc, toolkitArgs.argv);
    InstallFontSubstitutions();

    Form1 window;  // start-up runs here, before the window is shown
    window.show();
    return app.exec();
}
