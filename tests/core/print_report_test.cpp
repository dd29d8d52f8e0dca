// SPDX-License-Identifier: GPL-3.0-or-later
// What the pupil is told about a print: CUPS's reasons in Japanese, the
// message for each way a print fails to reach the printer, and the watch
// of a job after it was handed over.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "output/print_report.h"
#include "tests/support/case_name.h"

namespace {

// ---- CUPS's reasons ----

struct ReasonCase {
    const char* name;
    // The text as the print system gives it, with stray blanks, line ends and a quoted queue name
    // left in, since coping with those is part of what is tested.
    const char* english;
    // The complete result, so full-width brackets round an untranslated text count as part of it.
    const char* shown;
};
// Lets gtest show a failing case by its name; without this operator it would print the struct as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const ReasonCase& c) { return os << c.name; }

class CupsReason : public testing::TestWithParam<ReasonCase> {};

// Compares the whole result, not a piece of it, so an added bracket, blank or line end fails the
// case.
TEST_P(CupsReason, CommonOnesInJapaneseOthersKeptInBrackets) {
    EXPECT_EQ(CupsReasonText(GetParam().english), GetParam().shown);
}

// The rows mark the edges of the matching. A quoted name may be anything, even empty, so "PDF" and
// "" give the same sentence. Blanks at the ends don't count. A known sentence followed by more
// words is no match: "Quota limit reached. Call the office." comes back whole in brackets. Empty
// input gives an empty result, not an empty pair of brackets.
INSTANTIATE_TEST_SUITE_P(
    Reasons, CupsReason,
    testing::Values(
        ReasonCase{"quota", "Quota limit reached.", "印刷できる量の上限に達しています。"},
        ReasonCase{"queue rejecting, with its name", "Destination \"PDF\" is not accepting jobs.",
                   "プリンターが印刷を受け付けない設定になっています。"},
        ReasonCase{"queue paused", "Paused", "一時停止中です。"},
        ReasonCase{"backend, with a number-free message",
                   "The printer may not exist or is unavailable at this time.",
                   "プリンター本体が見つからないか、今は使えません。"},
        ReasonCase{"printer named in the middle", "Unable to locate printer \"lab-2.local\".",
                   "プリンター本体の場所が見つかりません。"},
        ReasonCase{"blanks around", "  Forbidden\n", "印刷する権限がありません。"},
        ReasonCase{"an administrator's own words", "Out of paper in the staff room",
                   "（Out of paper in the staff room）"},
        ReasonCase{"a near miss is not a match", "Quota limit reached. Call the office.",
                   "（Quota limit reached. Call the office.）"},
        ReasonCase{"an empty name where the queue's name stands",
                   "Destination \"\" is not accepting jobs.",
                   "プリンターが印刷を受け付けない設定になっています。"},
        ReasonCase{"nothing", "", ""}),
    CaseName());

// ---- the failure messages ----

PrintOutcome Outcome(PrintFault fault) {
    PrintOutcome o;
    o.fault = fault;
    // Set for every fault, so the cases whose message must name the server can look for this
    // address. Printer, reason and queues keep their defaults until a case fills them in.
    o.server = "127.0.0.1:6310";
    return o;
}

struct FailureCase {
    const char* name;
    PrintOutcome outcome;
    // Pieces are looked for one by one and in no order, so wording outside them can change without
    // breaking a case.
    std::vector<std::string> says;  // every piece appears in the message
};
std::ostream& operator<<(std::ostream& os, const FailureCase& c) { return os << c.name; }

FailureCase Failure(const char* name, PrintOutcome o, std::vector<std::string> says) {
    return FailureCase{name, std::move(o), std::move(says)};
}

// Cases are built by copying an earlier outcome and changing one field, so a change to `queues` or
// `quota` also reaches the outcomes copied from it.
std::vector<FailureCase> FailureCases() {
    PrintOutcome queues = Outcome(PrintFault::NoDefault);
    queues.queues = {"PDF", "Lab"};
    PrintOutcome missing = queues;
    // Still NoDefault with the same two queues; the printer's name alone has to turn the message
    // into the one that names the absent queue.
    missing.printer = "Gone";
    PrintOutcome quota = Outcome(PrintFault::Refused);
    quota.printer = "PDF";
    quota.reason = "Quota limit reached.";
    PrintOutcome unusual = quota;
    // Keeps the fault and printer of `quota`, so the two refusals differ only in whether the
    // reason has a translation.
    unusual.reason = "Printer on fire";
    PrintOutcome other = Outcome(PrintFault::Other);
    // Already in Japanese: the case expects it directly on the second line, with neither the 理由
    // label nor brackets. The ServerError reason below is expected translated and labelled.
    other.reason = "印刷の機能を読み込めませんでした。";
    PrintOutcome serverError = Outcome(PrintFault::ServerError);
    serverError.reason = "Forbidden";
    return {
        Failure("no server", Outcome(PrintFault::NoServer),
                {"サーバーに接続できない", "印刷できません", "127.0.0.1:6310"}),
        Failure("server silent", Outcome(PrintFault::ServerSilent),
                {"サーバーが応答しない", "5 秒", "127.0.0.1:6310"}),
        Failure("server error", serverError, {"エラーを返した", "理由：印刷する権限がありません。"}),
        Failure("no printer at all", Outcome(PrintFault::NoDefault),
                {"プリンターが見つからないため、印刷できません。"}),
        Failure("queues but no default", queues, {"既定のプリンター", "PDF、Lab"}),
        Failure("default names a queue that is not there", missing, {"「Gone」", "PDF、Lab"}),
        Failure("refused, common reason", quota,
                {"印刷できませんでした。", "プリンター「PDF」が印刷を受け付けませんでした。",
                 "理由：印刷できる量の上限に達しています。"}),
        Failure("refused, unusual reason", unusual, {"「PDF」", "理由：（Printer on fire）"}),
        Failure("other", other, {"印刷できませんでした。\n印刷の機能を読み込めませんでした。"}),
    };
}

class FailureText : public testing::TestWithParam<FailureCase> {};

TEST_P(FailureText, SaysWhatWentWrong) {
    const std::string text = PrintFailureText(GetParam().outcome);
    // A missing piece doesn't end the loop, so one run lists all that are absent, each with the
    // full text.
    for (const std::string& piece : GetParam().says)
        EXPECT_NE(text.find(piece), std::string::npos) << "«" << piece << "» not in «" << text << "»";
}

INSTANTIATE_TEST_SUITE_P(Faults, FailureText, testing::ValuesIn(FailureCases()),
                         CaseName());

// This plain test can share the name of the parameterised fixture because that suite is registered
// with its prefix, as Faults/FailureText.
TEST(FailureText, EachFaultHasItsOwnMessageAndAHandedOverJobNone) {
    EXPECT_EQ(PrintFailureText(Outcome(PrintFault::None)), "");
    std::vector<std::string> seen;
    // The outcomes differ in nothing but the fault, so different texts must come from the fault
    // itself. Each text is compared with those before it, which covers every pair once: 0 + 1 + 2
    // + 3 + 4 = 10 comparisons.
    for (PrintFault f : {PrintFault::NoServer, PrintFault::ServerSilent, PrintFault::ServerError,
                         PrintFault::NoDefault, PrintFault::Refused}) {
        const std::string text = PrintFailureText(Outcome(f));
        for (const std::string& other : seen) EXPECT_NE(text, other);
        seen.push_back(text);
    }
}

// ---- the watch of a job ----

JobReport Look(JobState job, QueueState queue, std::string message = {},
               std::vector<std::string> queueReasons = {"none"},
               std::vector<std::string> jobReasons = {"none"}) {
    // Builds a look that the server answered. The default "none" is the keyword for having no
    // reason, so a case passes only the reasons it is about.
    JobReport r;
    r.answered = true;
    r.job = job;
    r.queue = queue;
    r.queueMessage = std::move(message);
    r.queueReasons = std::move(queueReasons);
    r.jobReasons = std::move(jobReasons);
    return r;
}

using Verdict = JobWatch::Verdict;
// The same sentence as in the reason table above, so the watch's message is expected to carry that
// table's translation.
const char* const kUnreachable = "The printer may not exist or is unavailable at this time.";

struct WatchCase {
    const char* name;
    // Time of the look in seconds, then what it found, in rising order of time. Looks before the
    // last must all give Watching.
    std::vector<std::pair<double, JobReport>> looks;
    Verdict last;                   // the verdict of the last look
    std::vector<std::string> says;  // for Trouble: pieces of the message
};
std::ostream& operator<<(std::ostream& os, const WatchCase& c) { return os << c.name; }

std::vector<WatchCase> WatchCases() {
    const JobReport printing = Look(JobState::Processing, QueueState::Processing);
    // The queue's reasons stay "none" here, so only the message tells this report from `printing`.
    const JobReport unreachable = Look(JobState::Processing, QueueState::Processing, kUnreachable);
    // Left as constructed, without going through Look(), to stand for a look that got no answer.
    JobReport silent;
    // A stopped queue and a held or stopped job are trouble at the first look. An unreachable
    // printer needs time: 1 to 4 is 3 s and still Watching, 1 to 6 is 5 s and Trouble. Reaching it
    // in between restarts the count: with looks at 1, 3, 4 and 8 only the 4 s since 4 count, not
    // the 7 s since 1. Where a queue has both a message and the keyword "paused", the message is
    // the reason shown.
    return {
        {"completes after printing", {{1, printing}, {2, Look(JobState::Completed, QueueState::Idle)}},
         Verdict::Done, {}},
        {"still printing", {{1, printing}, {20, printing}}, Verdict::Watching, {}},
        {"the server does not answer a look", {{1, silent}, {2, silent}}, Verdict::Watching, {}},
        {"queue stopped by cupsdisable",
         {{1, Look(JobState::Pending, QueueState::Stopped, "Paused", {"paused"})}},
         Verdict::Trouble,
         {"プリンター「PDF」が止められているため、印刷が始まりません。", "理由：一時停止中です。"}},
        {"queue stopped with the administrator's words",
         {{1, Look(JobState::Pending, QueueState::Stopped, "Out of paper in the staff room", {"paused"})}},
         Verdict::Trouble, {"理由：（Out of paper in the staff room）"}},
        {"job held",
         {{1, Look(JobState::Held, QueueState::Idle, "", {"none"}, {"job-hold-until-specified"})}},
         Verdict::Trouble, {"保留になっています", "理由：保留の指定があります。"}},
        {"job aborted", {{1, printing}, {2, Look(JobState::Aborted, QueueState::Idle, "Filter failed")}},
         Verdict::Trouble, {"中止されました", "理由：印刷データの変換に失敗しました。"}},
        {"job stopped, unknown keyword kept",
         {{1, Look(JobState::Stopped, QueueState::Idle, "", {"none"}, {"lamp-on-fire-error"})}},
         Verdict::Trouble, {"止まりました", "理由：（lamp-on-fire-error）"}},
        {"printer unreachable, not yet for long", {{1, unreachable}, {4, unreachable}}, Verdict::Watching, {}},
        {"printer unreachable for five seconds",
         {{1, unreachable}, {3, unreachable}, {6, unreachable}},
         Verdict::Trouble,
         {"プリンター「PDF」の本体に接続できないため、印刷が進みません。",
          "理由：プリンター本体が見つからないか、今は使えません。"}},
        {"unreachable, reached, unreachable again: the time starts again",
         {{1, unreachable}, {3, printing}, {4, unreachable}, {8, unreachable}},
         Verdict::Watching, {}},
        {"connecting to the device for long, by keyword only",
         {{1, Look(JobState::Processing, QueueState::Processing, "", {"connecting-to-device"})},
          {7, Look(JobState::Processing, QueueState::Processing, "", {"connecting-to-device"})}},
         Verdict::Trouble, {"接続できない", "理由：プリンター本体に接続しようとしています。"}},
        {"connecting briefly, then done",
         {{1, Look(JobState::Processing, QueueState::Processing, "", {"connecting-to-device"})},
          {2, Look(JobState::Completed, QueueState::Idle)}},
         Verdict::Done, {}},
    };
}

class JobWatchLooks : public testing::TestWithParam<WatchCase> {};

TEST_P(JobWatchLooks, TellsOnlyWhenTheJobDoesNotGoOn) {
    const WatchCase& c = GetParam();
    // One watch takes all the looks of a case, since the time a printer has been unreachable
    // builds up from look to look.
    JobWatch watch;
    Verdict verdict = Verdict::Watching;
    for (std::size_t i = 0; i < c.looks.size(); ++i) {
        // The pair holds the time first, while Look() takes the report first.
        verdict = watch.Look(c.looks[i].second, c.looks[i].first);
        // ASSERT ends the case here, because a verdict that comes too early makes the later looks
        // meaningless. It also pins the moment: trouble told at 3 s instead of 5 s fails, even if
        // the last verdict is right.
        if (i + 1 < c.looks.size()) {
            ASSERT_EQ(verdict, Verdict::Watching) << "look " << i;
        }
    }
    EXPECT_EQ(verdict, c.last);
    // The queue's name is handed in here and is not part of the reports, so the 「PDF」 in the
    // expected pieces comes from this argument. Cases that end in Watching or Done list no pieces,
    // and their text goes unchecked.
    const std::string text = watch.TroubleText("PDF");
    for (const std::string& piece : c.says)
        EXPECT_NE(text.find(piece), std::string::npos) << "«" << piece << "» not in «" << text << "»";
}

// ValuesIn copies the cases, so the vector returned by WatchCases() need not outlive this line.
INSTANTIATE_TEST_SUITE_P(Jobs, JobWatchLooks, testing::ValuesIn(WatchCases()),
                         CaseName());

}  // namespace
