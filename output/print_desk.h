// SPDX-License-Identifier: GPL-3.0-or-later
// The order of the prints of one window, in plain C++. Pages are handed to
// the print system one at a time, in the order they were made; what the
// print system says about them reaches the pupil one message at a time,
// and never while the window is in the middle of a print step (the name
// dialog, a message), where it waits for the step to end. Each word about
// a print is told once.
#pragma once

#include <deque>
#include <functional>

#include "output/print_report.h"

// What the print system says about one print: first its outcome (handed
// over, or why not), then at most one trouble of the job afterwards.
struct PrintNotice {
    enum class Kind { Outcome, Trouble };
    Kind kind = Kind::Outcome;
    PrintOutcome outcome;     // Outcome
    std::string troubleText;  // Trouble: the message, in Japanese
};

class PrintDesk {
public:
    struct Hooks {
        // Hands print `print` to the print system; its notices come back
        // through Arrived, at once or later.
        std::function<void(int print)> start;
        // Tells the pupil about print `print` (shows a message and waits).
        std::function<void(int print, const PrintNotice& notice)> tell;
        // Print `print` has had its outcome, told or not (may be empty).
        std::function<void(int print)> done;
    };

    explicit PrintDesk(Hooks hooks) : hooks_(std::move(hooks)) {}

    // While one is alive the window is in a print step: nothing is told,
    // and what arrives waits until the last one ends.
    class Step {
    public:
        explicit Step(PrintDesk& desk) : desk_(desk) { ++desk_.steps_; }
        ~Step() {
            if (--desk_.steps_ == 0) desk_.Drain();
        }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        PrintDesk& desk_;
    };

    // Print `print` (a number not used before) is ready. It is handed over
    // when the prints before it have had their outcome told.
    void Add(int print);
    // The print system's word about print `print`.
    void Arrived(int print, PrintNotice notice);
    // Prints made and not yet handed over, or handed over with no outcome
    // told yet.
    bool Busy() const { return running_ != 0 || !waiting_.empty(); }

private:
    void StartNext();
    void Drain();

    Hooks hooks_;
    int steps_ = 0;
    int running_ = 0;  // the print handed over whose outcome is not told yet
    std::deque<int> waiting_;
    std::deque<std::pair<int, PrintNotice>> arrived_;
};
