// SPDX-License-Identifier: GPL-3.0-or-later
// The value a readout label shows: one space, then decimal digits.
#pragma once

#include <limits>
#include <string>

// The number, or -1 if the text is not one space and 1 to 19 digits; a
// number too large for a long long reads as the largest one, which no
// readout may show either.
inline long long ReadoutNumber(const std::string& text) {
    if (text.size() < 2 || text.size() > 20 || text[0] != ' ') return -1;
    constexpr long long kMax = std::numeric_limits<long long>::max();
    long long v = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        const int digit = text[i] - '0';
        v = v > (kMax - digit) / 10 ? kMax : v * 10 + digit;
    }
    return v;
}
