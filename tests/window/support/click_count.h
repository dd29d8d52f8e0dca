// SPDX-License-Identifier: GPL-3.0-or-later
// Counts the runs of a control's Click handler, for the window tests.
#pragma once

#include <functional>
#include <utility>

namespace window_support {

// Counts the runs of `click`, whose handler still runs as before; `also`,
// when given, runs first on every run and sees what the handler sees. The
// handler is put back when the count goes.
class ClickCount {
public:
    explicit ClickCount(std::function<void()>& click, std::function<void()> also = {})
        : click_(click), handler_(click), also_(std::move(also)) {
        click_ = [this] {
            ++count_;
            if (also_) also_();
            if (handler_) handler_();
        };
    }
    ~ClickCount() { click_ = handler_; }
    ClickCount(const ClickCount&) = delete;
    ClickCount& operator=(const ClickCount&) = delete;
    int count() const { return count_; }

private:
    std::function<void()>& click_;
    std::function<void()> handler_;
    std::function<void()> also_;
    int count_ = 0;
};

}  // namespace window_support
