// SPDX-License-Identifier: GPL-3.0-or-later
// The applet: one window, no arguments (--version and --help answer and end,
// --help-page opens the help page alone). Without a graphical session it
// says so in one line and ends.
#include <QApplication>
#include <cstdlib>

#include "qt/command_line.h"
#include "qt/graphical_session.h"
#include "qt/help_window.h"
#include "qt/form_window.h"
#include "qt/widgets.h"

int main(int argc, char** argv) {
    const int answered = HandleInformationOptions(argc, argv);
    if (answered >= 0) return answered;
    if (GraphicalSessionMissing(std::getenv)) return ReportNoGraphicalSession();

    // Every pointer move reaches the surface: a drag steps on each one.
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    ToolkitArguments toolkitArgs(argv[0]);
    ScreenStartGuard guard;
    QApplication app(toolkitArgs.argc, toolkitArgs.argv);
    guard.Started();
    InstallFontSubstitutions();

    if (WantsHelpPageAlone(argc, argv)) {
        ShowHelpWindow(nullptr);
        return app.exec();
    }
    FormWindow window;  // start-up runs here, before the window is shown
    window.FitToScreen();
    window.show();
    return app.exec();
}
