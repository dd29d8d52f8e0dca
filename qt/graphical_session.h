// SPDX-License-Identifier: GPL-3.0-or-later
// Without a graphical session the window cannot open. The program then says
// so in one line, in Japanese and English, and ends with status
// kNoGraphicalSessionStatus, instead of the toolkit's abort and core dump.
//
// Two checks: before the toolkit starts, the environment names no screen at
// all (plain C++, below); and while it starts, a screen that is named but
// cannot be reached (ScreenStartGuard, on Qt).
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

constexpr int kNoGraphicalSessionStatus = 1;

// Whether the environment names no screen for the platform the toolkit will
// use: QT_QPA_PLATFORM, or by default the X server or a Wayland compositor.
// X needs DISPLAY and Wayland WAYLAND_DISPLAY; a platform without a screen
// of the desktop's (offscreen, a frame buffer, VNC) is left to the toolkit.
// `getenv` reads a variable, null when unset (std::getenv).
bool GraphicalSessionMissing(const std::function<const char*(const char*)>& getenv);

// Writes the one-line message on `err` and returns kNoGraphicalSessionStatus.
int ReportNoGraphicalSession(std::FILE* err = stderr);

// Held while QApplication is constructed. If the toolkit then fails to reach
// the screen (its fatal "no Qt platform plugin could be initialized"), the
// program ends at once with the same line and status. The toolkit's other
// messages of that time are held back and written when Started() is called,
// so a failed start shows only the one line.
class ScreenStartGuard {
public:
    ScreenStartGuard();
    ~ScreenStartGuard();
    ScreenStartGuard(const ScreenStartGuard&) = delete;
    ScreenStartGuard& operator=(const ScreenStartGuard&) = delete;

    // The toolkit has started: writes what was held back, and the toolkit's
    // messages go their usual way again.
    void Started();

private:
    bool active_ = true;
    std::vector<std::string> held_;
};
