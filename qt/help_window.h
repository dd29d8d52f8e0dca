// SPDX-License-Identifier: GPL-3.0-or-later
// The help page in a window of its own. F1 on the main window opens it
// beside the applet; `star-angles --help-page` (the menu entry's "使い方"
// action) opens it alone.
#pragma once

class QWidget;

// The window's caption.
inline constexpr char kHelpWindowTitle[] = "使い方 — 多角形と角";

// Shows the help window of `owner` (nullptr: a window of its own, deleted
// when closed), creating it at the first call and raising it at the next.
// Without an installed page it says where the page was looked for. Esc and
// Ctrl+W close it.
QWidget* ShowHelpWindow(QWidget* owner);
