// SPDX-License-Identifier: GPL-3.0-or-later
// When assistive technology hears that the readouts and the surface's
// description changed. A key, a button or a reset is told at once. A tip
// dragged by the pointer is told once, when the pointer lets go: a screen
// reader cannot follow the hundreds of steps of one drag (each would be one
// more message to it and several questions back), and the pointer's user
// sees the steps anyway.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "figure/calc_angles.h"

class ReadoutNotices {
public:
    // The values changed; `pointerDrag` while the pointer drags a tip.
    // True when the change is to be told now.
    bool Changed(bool pointerDrag) {
        pending_ = pointerDrag;
        return !pointerDrag;
    }

    // The pointer let go of the surface: true when a change waits to be told.
    bool Released() {
        const bool waiting = pending_;
        pending_ = false;
        return waiting;
    }

    // Which of the readouts `now` differ from those told last time; `now`
    // counts as told from here on.
    std::array<bool, kReadoutRows> Tell(const ReadoutTexts& now) {
        std::array<bool, kReadoutRows> changed{};
        for (std::size_t i = 0; i < now.size(); ++i) {
            changed[i] = !told_ || (*told_)[i] != now[i];
        }
        told_ = now;
        return changed;
    }

private:
    bool pending_ = false;
    std::optional<ReadoutTexts> told_;
};
