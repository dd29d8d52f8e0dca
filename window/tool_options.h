// SPDX-License-Identifier: GPL-3.0-or-later
// The option buttons of the two tools that have them, one table each: what
// each button says and where the panel lays it out, and what it chooses.
// The panel builds the buttons from these tables (window/main_window.cpp)
// and the tools read what a button chooses from them (tools/).
#pragma once

#include <array>

// Option2(i), a color of the straight lines: its caption, its left edge on
// the panel's top row and the palette index of its color. The row reads
// 赤 黄 青 緑 黒 from left to right.
struct LineColorOption {
    const char* caption;
    int left;
    int paletteIndex;
};
inline constexpr std::array<LineColorOption, 5> kLineColorOptions = {{
    {"赤", 312, 12},
    {"緑", 432, 10},
    {"青", 392, 9},
    {"黒", 472, 0},
    {"黄", 352, 14},
}};
// 黒, the color that line mode starts with and start-up selects.
inline constexpr int kBlackLineOption = 3;

// Option1(i), a memo pen: its caption, its row (太字 above, 細字 below)
// and column on the panel, its palette color, its width in pixels and, for
// the two erasers, the width of the eraser cursor (0 keeps the cursor
// hidden). Erasing is painting in white (15), the surface's background.
enum class PenRow { Thick, Thin };
struct MemoPen {
    const char* caption;
    PenRow row;
    int column;  // 0..5: 赤 黄 青 緑 紫 消しゴム
    int memoColor;
    int penWidth;
    int cursorWidth;
};
inline constexpr std::array<MemoPen, 12> kMemoPens = {{
    {"赤", PenRow::Thin, 0, 12, 3, 0},           // 0
    {"黄", PenRow::Thin, 1, 14, 3, 0},           // 1
    {"青", PenRow::Thin, 2, 9, 3, 0},            // 2
    {"消しゴム", PenRow::Thin, 5, 15, 15, 15},   // 3
    {"赤", PenRow::Thick, 0, 12, 6, 0},          // 4
    {"黄", PenRow::Thick, 1, 14, 6, 0},          // 5
    {"青", PenRow::Thick, 2, 9, 6, 0},           // 6
    {"消しゴム", PenRow::Thick, 5, 15, 25, 25},  // 7
    {"緑", PenRow::Thin, 3, 10, 3, 0},           // 8
    {"紫", PenRow::Thin, 4, 13, 3, 0},           // 9
    {"緑", PenRow::Thick, 3, 10, 6, 0},          // 10
    {"紫", PenRow::Thick, 4, 13, 6, 0},          // 11
}};
// 赤 細字, the pen that memo mode starts with.
inline constexpr int kFirstMemoPen = 0;
