// SPDX-License-Identifier: GPL-3.0-or-later
// Constants of the straight-line tool.
#pragma once

#include <array>

// Palette index of the line color chosen by Option2(i):
// 赤, 緑, 青, 黒, 黄.
inline constexpr std::array<int, 5> kLineColors = {12, 10, 9, 0, 14};

