// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and mouse buttons as the window's handlers read them, whatever the
// platform calls them.
#pragma once

enum Key : int {
    Key_Other = 0,
    Key_A = 'A',
    Key_B = 'B',
    Key_C = 'C',
    Key_D = 'D',
    Key_E = 'E',
    Key_Y = 'Y',
    Key_Z = 'Z',
    Key_Left = 0x100,
    Key_Right,
    Key_Up,
    Key_Down,
};

// Modifier keys held with a key, as a mask.
enum KeyModifier : int {
    kNoModifier = 0,
    kShiftModifier = 1,
    kControlModifier = 2,
    kAltModifier = 4,
    kMetaModifier = 8,
};

// Mouse buttons as the surface's handlers read them, as a mask: a finger or
// a pen's tip is the left button.
enum MouseButton : int {
    kLeftButton = 1,
    kRightButton = 2,
    kMiddleButton = 4,
    kOtherButton = 8,  // any further button
};
