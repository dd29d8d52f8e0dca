// SPDX-License-Identifier: GPL-3.0-or-later
// What the print system said about a print, and what the pupil is told of
// it, in Japanese. Plain C++ (UTF-8 strings), shared by the window, the
// print module and the tests.
#pragma once

#include <string>
#include <vector>

// How long the print server has to answer, in seconds of silence: a
// connection that is not taken, or a request with no byte of answer, for
// this long is given up. A healthy server answers in milliseconds (a
// school's server on the network in well under a second, a cupsd that
// socket activation starts on a slow machine in one or two); five seconds
// is more than twice the slowest of those, and short enough that the
// pupil is told while still at the desk.
inline constexpr double kServerAnswerSeconds = 5;

// How long a job is watched after it was handed over, and how often it is
// looked at. A job on a working printer leaves the queue within seconds;
// one that is still waiting for its printer after this long is left alone.
inline constexpr double kJobWatchSeconds = 30;
inline constexpr double kJobLookSeconds = 1;
// A queue that keeps reporting that its printer cannot be reached for
// this long while our job waits: the pupil is told.
inline constexpr double kUnreachableSeconds = 5;

enum class PrintFault {
    None,          // the job was handed over
    NoServer,      // nothing takes the connection where the print server should be
    ServerSilent,  // the server takes the connection but does not answer
    ServerError,   // the server answered with an error before any printer was chosen
    NoDefault,     // the server answers but names no default printer
    Refused,       // the printer's queue refused the job
    Other,         // anything else; `reason` is already in Japanese
};

struct PrintOutcome {
    PrintFault fault = PrintFault::None;
    std::string server;               // the print server asked ("localhost:631", a socket path)
    std::string printer;              // the default printer, once known
    std::vector<std::string> queues;  // the printers the server has (NoDefault)
    std::string reason;               // CUPS's own words, or the Japanese reason (Other)
    int job = 0;                      // the job's number once handed over
};

// IPP's job and printer states, by their numbers.
enum class JobState {
    Unknown = 0,
    Pending = 3,
    Held = 4,
    Processing = 5,
    Stopped = 6,
    Canceled = 7,
    Aborted = 8,
    Completed = 9
};
enum class QueueState { Unknown = 0, Idle = 3, Processing = 4, Stopped = 5 };

// One look at a job and at its queue.
struct JobReport {
    bool answered = false;  // false when the server did not answer
    JobState job = JobState::Unknown;
    std::vector<std::string> jobReasons;  // job-state-reasons keywords
    QueueState queue = QueueState::Unknown;
    std::string queueMessage;               // printer-state-message (English)
    std::vector<std::string> queueReasons;  // printer-state-reasons keywords
};

// A reason from CUPS in Japanese: the common ones translated, any other
// kept as it came, in brackets.
std::string CupsReasonText(const std::string& english);

// The message for a print that did not reach the printer; empty for
// PrintFault::None.
std::string PrintFailureText(const PrintOutcome& outcome);

// Follows one job through the looks taken at it after it was handed over
// and says when the pupil must be told.
class JobWatch {
public:
    enum class Verdict { Watching, Done, Trouble };

    // `report` was taken `seconds` after the job was handed over.
    Verdict Look(const JobReport& report, double seconds);
    // The message for the trouble last seen, for the job on `printer`.
    std::string TroubleText(const std::string& printer) const;

private:
    JobReport last_;
    double unreachableSince_ = -1;  // when the queue began to say its printer is unreachable
};
