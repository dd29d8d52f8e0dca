// SPDX-License-Identifier: GPL-3.0-or-later
// The window's keyboard shortcuts: Ctrl+P runs "印刷" and Ctrl+Q runs "終了",
// from wherever the keyboard focus is in the window. They do nothing else.
// F1 opens the help page in a window beside the applet.
#pragma once

class FormWindow;

// Called once by Form1's constructor.
void InstallShortcuts(FormWindow& window);
