// SPDX-License-Identifier: GPL-3.0-or-later
// The command line. The applet takes no arguments; like other desktop
// programs it answers --version and --help (-h) and then ends, and
// --help-page (the menu entry's "使い方" action) opens the help page alone.
// Every other argument is ignored, and none of them is handed to the toolkit.
#pragma once

#include <cstdio>

// Scans the arguments after argv[0], up to a "--". On --version or --help
// (the first of them wins) it prints the answer on `out` and returns the
// program's exit status: 0, or 1 when the answer could not be written.
// Otherwise it prints nothing and returns -1: the program goes on.
int HandleInformationOptions(int argc, const char* const* argv, std::FILE* out = stdout);

// Whether --help-page comes before any "--": the help page is opened alone,
// without the applet's window.
bool WantsHelpPageAlone(int argc, const char* const* argv);

// argc and argv for the toolkit: the program's name alone, so that no
// argument can change the window (-reverse, -style, -qwindowtitle, ...) or
// stop the start (-platform, -display with a bad value).
struct ToolkitArguments {
    explicit ToolkitArguments(char* program) : argv{program, nullptr} {}
    int argc = 1;
    char* argv[2];
};
