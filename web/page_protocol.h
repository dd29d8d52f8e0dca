// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers the page's script and web_binding.cpp exchange. The build
// writes every enumerator of this file, of the change masks of
// window/toolkit.h and of the keys of window/keys.h into the page's script
// as a constant of the same name (web/page_constants.py), so that the two
// sides cannot drift apart.
#pragma once

// What a control is, as the page makes its element (web_kind).
enum PageKind { kLabel = 0, kButton = 1, kCheck = 2, kOption = 3, kSurface = 4, kOther = 5 };

// Flags of a control's entry.
enum PageFlag {
    kVisible = 1 << 0,
    kEnabled = 1 << 1,
    kChecked = 1 << 2,
    kRightAligned = 1 << 3,
    kHasText = 1 << 4,
    kShowsMode = 1 << 5,
    kBold = 1 << 6,
    kFallback = 1 << 7,
};

// A control's entry in the change record and of web_state, in ints: what
// changed, its box, colors, font, flags and the addresses of its caption
// and font family (UTF-8).
enum PageEntry {
    kEntryId, kEntryWhat, kEntryX, kEntryY, kEntryWidth, kEntryHeight, kEntryBackground, kEntryText,
    kEntryPixelSize, kEntryStretch, kEntryFlags, kEntryCaption, kEntryFamily, kEntrySize
};

// What only the screen shows (web_screen_only), each a kind followed by its
// numbers.
enum PagePrimitive {
    kCursorRun = 4,  // left top width (one pixel high, grey)
    kFocusFrame = 5, // left top width height
};
