// SPDX-License-Identifier: GPL-3.0-or-later
// Constants of the memo pen and eraser.
#pragma once

#include <array>

// One memo pen option: its palette color, its width in pixels and, for the
// two erasers, the width of the eraser cursor (0 keeps the cursor hidden).
struct MemoPen {
    int memoColor;
    int penWidth;
    int cursorWidth;
};

// Option1(i): the lower row "細字" holds 0, 1, 2, 8, 9 and the eraser 3; the
// upper row "太字" holds 4, 5, 6, 10, 11 and the eraser 7. Erasing is
// painting in white (15), the surface's background color.
inline constexpr std::array<MemoPen, 12> kMemoPens = {{
    {12, 3, 0},    // 0  赤 細字
    {14, 3, 0},    // 1  黄 細字
    {9, 3, 0},     // 2  青 細字
    {15, 15, 15},  // 3  消しゴム 細字
    {12, 6, 0},    // 4  赤 太字
    {14, 6, 0},    // 5  黄 太字
    {9, 6, 0},     // 6  青 太字
    {15, 25, 25},  // 7  消しゴム 太字
    {10, 3, 0},    // 8  緑 細字
    {13, 3, 0},    // 9  紫 細字
    {10, 6, 0},    // 10 緑 太字
    {13, 6, 0},    // 11 紫 太字
}};
