// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/print_desk.h"

void PrintDesk::Add(int print) {
    waiting_.push_back(print);
    Step step(*this);
    StartNext();
}

void PrintDesk::Arrived(int print, PrintNotice notice) {
    arrived_.emplace_back(print, std::move(notice));
    if (steps_ == 0) Drain();
}

void PrintDesk::StartNext() {
    if (running_ != 0 || waiting_.empty()) return;
    running_ = waiting_.front();
    waiting_.pop_front();
    hooks_.start(running_);
}

// Tells what has arrived, oldest first. Telling is a print step of its own:
// what arrives meanwhile (also from the next print, started after an
// outcome) joins the line instead of being told inside the message.
void PrintDesk::Drain() {
    if (steps_ != 0) return;
    ++steps_;
    while (!arrived_.empty()) {
        auto [print, notice] = std::move(arrived_.front());
        arrived_.pop_front();
        const bool outcome = notice.kind == PrintNotice::Kind::Outcome;
        if (!outcome || notice.outcome.fault != PrintFault::None) hooks_.tell(print, notice);
        if (outcome && hooks_.done) hooks_.done(print);
        if (outcome && print == running_) {
            running_ = 0;
            StartNext();
        }
    }
    --steps_;
}
