// SPDX-License-Identifier: GPL-3.0-or-later
// The order of printing: pages handed over one at a time, in turn; what the
// print system says told one message at a time, once, and never in the
// middle of a print step of the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/print_desk.h"

namespace {

PrintNotice Outcome(PrintFault fault) {
    PrintNotice n;
    n.outcome.fault = fault;
    return n;
}

PrintNotice Trouble(const std::string& text) {
    PrintNotice n;
    n.kind = PrintNotice::Kind::Trouble;
    n.troubleText = text;
    return n;
}

// A desk whose hooks write what happened into `log`; `onStart` and
// `onTell` let a case answer from inside them, as a real print system and
// a real message box's event loop do.
struct Desk {
    std::vector<std::string> log;
    std::function<void(int)> onStart;
    std::function<void(int)> onTell;
    int telling = 0;
    PrintDesk desk{PrintDesk::Hooks{
        [this](int p) {
            log.push_back("start " + std::to_string(p));
            if (onStart) onStart(p);
        },
        [this](int p, const PrintNotice& n) {
            EXPECT_EQ(telling, 0) << "a message inside a message";
            ++telling;
            log.push_back("tell " + std::to_string(p) +
                          (n.kind == PrintNotice::Kind::Trouble ? " trouble" : " failure"));
            if (onTell) onTell(p);
            --telling;
        },
        [this](int p) { log.push_back("done " + std::to_string(p)); }}};
};

using Log = std::vector<std::string>;

TEST(PrintDesk, HandsPrintsOverOneAtATimeInTurn) {
    Desk d;
    d.desk.Add(1);
    d.desk.Add(2);
    d.desk.Add(3);
    EXPECT_EQ(d.log, (Log{"start 1"}));
    EXPECT_TRUE(d.desk.Busy());
    d.desk.Arrived(1, Outcome(PrintFault::None));
    d.desk.Arrived(2, Outcome(PrintFault::Refused));
    d.desk.Arrived(3, Outcome(PrintFault::None));
    EXPECT_EQ(d.log, (Log{"start 1", "done 1", "start 2", "tell 2 failure", "done 2", "start 3",
                          "done 3"}));
    EXPECT_FALSE(d.desk.Busy());
}

TEST(PrintDesk, AHandedOverJobSaysNothingATroubleLaterIsToldOnce) {
    Desk d;
    d.desk.Add(1);
    d.desk.Arrived(1, Outcome(PrintFault::None));
    d.desk.Arrived(1, Trouble("stopped"));
    EXPECT_EQ(d.log, (Log{"start 1", "done 1", "tell 1 trouble"}));
}

TEST(PrintDesk, WhatArrivesDuringAStepWaitsUntilItEnds) {
    Desk d;
    d.desk.Add(1);
    {
        const PrintDesk::Step nameDialog(d.desk);
        d.desk.Arrived(1, Outcome(PrintFault::ServerSilent));
        d.desk.Add(2);  // the second print of the step waits for the first's outcome
        d.log.push_back("step ends");
    }
    EXPECT_EQ(d.log, (Log{"start 1", "step ends", "tell 1 failure", "done 1", "start 2"}));
}

TEST(PrintDesk, AnOutcomeAtOnceIsToldAfterTheStepThatMadeThePrint) {
    // A print system that answers inside the hand-over (no printer module).
    Desk d;
    d.onStart = [&d](int p) { d.desk.Arrived(p, Outcome(PrintFault::Other)); };
    {
        const PrintDesk::Step click(d.desk);
        d.desk.Add(1);
        d.log.push_back("click ends");
    }
    EXPECT_EQ(d.log, (Log{"start 1", "click ends", "tell 1 failure", "done 1"}));
}

TEST(PrintDesk, WhatArrivesWhileAMessageShowsIsToldAfterIt) {
    Desk d;
    d.desk.Add(1);
    d.desk.Add(2);
    // While print 1's message is up, print 2 (started after print 1's
    // outcome) fails, and a trouble of an earlier job arrives.
    d.onStart = [&d](int p) {
        if (p == 2) d.desk.Arrived(2, Outcome(PrintFault::NoServer));
    };
    d.onTell = [&d](int p) {
        if (p == 1) d.desk.Arrived(7, Trouble("held"));
    };
    d.desk.Arrived(1, Outcome(PrintFault::Refused));
    EXPECT_EQ(d.log, (Log{"start 1", "tell 1 failure", "done 1", "start 2", "tell 7 trouble",
                          "tell 2 failure", "done 2"}));
}

}  // namespace
