// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/print_report.h"

#include <cctype>
#include <cstddef>

namespace {

// A reason CUPS gives in English (the scheduler's answers, the backends'
// printer messages; "%s" and "%d" stand for a name and a number), in
// Japanese. `unreachable` marks the ones that mean the printer itself
// cannot be reached, so the job waits for it.
struct ReasonText {
    // A pattern for Matches, not plain text: a percent sign followed by s or d is a placeholder.
    // In kKeywords it holds a bare keyword.
    const char* english;
    const char* japanese;
    // Read only by Unreachable, which decides whether JobWatch runs its timer; the functions that
    // build messages ignore it.
    bool unreachable;
};

// An entry has to fit the whole trimmed text, with the same case and the same final full stop, so
// wordings that differ slightly need entries of their own even when they share a translation.
constexpr ReasonText kReasons[] = {
    // Answers to a job that is refused.
    {"Quota limit reached.", "印刷できる量の上限に達しています。", false},
    {"Not allowed to print.", "このプリンターで印刷することは許可されていません。", false},
    {"Too many active jobs.", "印刷を待っている仕事が多すぎます。", false},
    {"Destination \"%s\" is not accepting jobs.", "プリンターが印刷を受け付けない設定になっています。", false},
    {"Printer \"%s\" rejecting jobs (\"%s\").", "プリンターが印刷を受け付けない設定になっています。", false},
    {"The printer or class does not exist.", "そのプリンターは登録されていません。", false},
    {"The printer or class was not found.", "そのプリンターは登録されていません。", false},
    {"Unable to find printer.", "そのプリンターは登録されていません。", false},
    {"Unauthorized", "印刷するには利用者の確認（ログイン）が必要です。", false},
    {"Forbidden", "印刷する権限がありません。", false},
    {"Your account does not have the necessary privileges.", "印刷する権限がありません。", false},
    {"Unsupported document-format \"%s\".", "プリンターがこの印刷データの形式に対応していません。", false},
    {"client-error-document-format-not-supported", "プリンターがこの印刷データの形式に対応していません。", false},
    {"Printer cannot print supplied content.", "プリンターがこの印刷データの形式に対応していません。", false},
    {"Unable to connect to host.", "サーバーに接続できません。", false},
    {"Connection refused", "サーバーに接続できません。", false},
    {"Service Unavailable", "サーバーが今は使えません。", false},
    // A queue's state.
    {"Paused", "一時停止中です。", false},
    {"Rejecting Jobs", "印刷を受け付けない設定になっています。", false},
    {"Job held by user.", "利用者が保留にしました。", false},
    {"Job held by \"%s\".", "保留にされました。", false},
    {"Printer \"%s\" stopped by \"%s\".", "プリンターが止められています。", false},
    {"Filter failed", "印刷データの変換に失敗しました。", false},
    // The backends, when the printer itself does not take the job.
    {"The printer may not exist or is unavailable at this time.",
     "プリンター本体が見つからないか、今は使えません。", true},
    {"The printer is unreachable at this time.", "プリンター本体に今は接続できません。", true},
    {"The printer is not responding.", "プリンター本体が応答しません。", true},
    {"The printer did not respond.", "プリンター本体が応答しません。", true},
    {"The printer is not connected.", "プリンター本体がつながっていません。", true},
    {"The printer is in use.", "プリンター本体がほかの印刷に使われています。", true},
    {"Waiting for printer to become available.", "プリンター本体が使えるようになるのを待っています。", true},
    {"Unable to locate printer.", "プリンター本体の場所が見つかりません。", true},
    {"Unable to locate printer \"%s\".", "プリンター本体の場所が見つかりません。", true},
    {"The printer configuration is incorrect or the printer no longer exists.",
     "プリンターの設定が正しくないか、プリンター本体がもうありません。", true},
};

// printer-state-reasons and job-state-reasons keywords, without their
// "-error", "-warning" or "-report" ending.
constexpr ReasonText kKeywords[] = {
    {"paused", "一時停止中", false},
    {"media-empty", "用紙がありません", false},
    {"media-needed", "用紙がありません", false},
    {"media-jam", "紙づまりです", false},
    {"toner-empty", "トナーがありません", false},
    {"marker-supply-empty", "インクかトナーがありません", false},
    {"cover-open", "カバーが開いています", false},
    {"door-open", "扉が開いています", false},
    {"offline", "プリンター本体がオフラインです", true},
    {"connecting-to-device", "プリンター本体に接続しようとしています", true},
    {"timed-out", "プリンター本体が応答しません", true},
    {"job-hold-until-specified", "保留の指定があります", false},
    {"printer-stopped", "プリンターが止められています", false},
    {"printer-stopped-partly", "プリンターが一部止められています", false},
    {"job-canceled-by-user", "利用者が取り消しました", false},
    {"job-canceled-by-operator", "管理者が取り消しました", false},
    {"job-canceled-at-device", "プリンター本体で取り消されました", false},
    {"aborted-by-system", "印刷の仕組みが中止しました", false},
    {"document-format", "印刷データの形式に対応していません", false},
    {"unsupported-document-format", "印刷データの形式に対応していません", false},
    {"job-hold-for-authentication", "利用者の確認（ログイン）を待っています", false},
};

// Whether `text` from position `t` matches `pattern` from `p`: "%s" stands
// for any text, "%d" for one or more digits.
bool Matches(const char* pattern, const std::string& text, std::size_t t = 0) {
    for (; *pattern; ++pattern) {
        if (pattern[0] == '%' && pattern[1] == 's') {
            // Tries every end for the placeholder, from empty text up to the whole rest, and lets
            // the recursion check what follows. With the name a"b, the quote after a fails because
            // b follows it instead of the full stop, and the later quote succeeds.
            for (std::size_t end = t; end <= text.size(); ++end)
                if (Matches(pattern + 2, text, end)) return true;
            return false;
        }
        if (pattern[0] == '%' && pattern[1] == 'd') {
            // Takes the whole run of digits and never gives one back, so a pattern with a digit
            // straight after "%d" could not match. The cast keeps bytes of UTF-8 text from
            // reaching isdigit as negative values.
            std::size_t end = t;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
            if (end == t) return false;
            t = end;
            // Steps over the percent sign; the loop's own increment then steps over the d.
            ++pattern;
            continue;
        }
        if (t >= text.size() || text[t] != *pattern) return false;
        ++t;
    }
    // Text left over is a mismatch: "Paused" does not fit "Paused now".
    return t == text.size();
}

template <std::size_t N>
const ReasonText* Find(const ReasonText (&table)[N], const std::string& text) {
    // The first matching entry wins, so a broader pattern must stand after the narrower ones it
    // would cover.
    for (const ReasonText& entry : table)
        if (Matches(entry.english, text)) return &entry;
    return nullptr;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of blanks only becomes empty here; passing npos on to substr would throw.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A keyword without its severity ending.
std::string Bare(const std::string& keyword) {
    for (const char* suffix : {"-error", "-warning", "-report"}) {
        const std::string s = suffix;
        // Takes off one ending at most: "media-empty-warning" becomes "media-empty". A keyword
        // that is nothing but an ending stays whole, so the result is empty only for an empty
        // keyword.
        if (keyword.size() > s.size() && keyword.compare(keyword.size() - s.size(), s.size(), s) == 0)
            return keyword.substr(0, keyword.size() - s.size());
    }
    return keyword;
}

// The keywords that say something, in Japanese, joined; empty when none does.
std::string KeywordsText(const std::vector<std::string>& keywords) {
    static const char* const kSilent[] = {"none", "job-printing", "job-incoming", "job-queued",
                                          "processing-to-stop-point", "job-completed-successfully"};
    std::string text;
    for (const std::string& keyword : keywords) {
        bool silent = false;
        for (const char* s : kSilent) silent = silent || keyword == s;
        if (silent) continue;
        const ReasonText* entry = Find(kKeywords, Bare(keyword));
        // An unknown keyword is shown in brackets with its severity ending still on, since only
        // the lookup uses the bare form.
        const std::string part = entry ? entry->japanese : "（" + keyword + "）";
        // Different keywords can share a translation: "media-empty" and "media-needed" together
        // give one phrase, not two. The test looks for the phrase anywhere in the text so far.
        if (text.find(part) != std::string::npos) continue;
        if (!text.empty()) text += "、";
        text += part;
    }
    // The full stop is added only after real text, so an empty result still means that there is
    // nothing to say.
    return text.empty() ? text : text + "。";
}

bool Unreachable(const JobReport& report) {
    // The queue's message is tried first, and its keywords count even when the message is unknown
    // or means something else. The job's own reasons are not consulted.
    const ReasonText* message = Find(kReasons, Trimmed(report.queueMessage));
    if (message && message->unreachable) return true;
    for (const std::string& keyword : report.queueReasons) {
        const ReasonText* entry = Find(kKeywords, Bare(keyword));
        if (entry && entry->unreachable) return true;
    }
    return false;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += "、";
        text += name;
    }
    return text;
}

std::string ReasonLine(const std::string& reason) {
    // No reason gives no line at all, so the heading never stands without text after it.
    return reason.empty() ? std::string() : "\n理由：" + reason;
}

}  // namespace

std::string CupsReasonText(const std::string& english) {
    const std::string text = Trimmed(english);
    if (text.empty()) return {};
    const ReasonText* entry = Find(kReasons, text);
    // Empty input has already returned empty, which TroubleText relies on to fall back to
    // keywords; any other text yields something to show.
    return entry ? entry->japanese : "（" + text + "）";
}

std::string PrintFailureText(const PrintOutcome& o) {
    // Built once for the three server faults; an unknown server leaves the line out.
    const std::string server = o.server.empty() ? std::string() : "\n接続先：" + o.server;
    switch (o.fault) {
    case PrintFault::None:
        return {};
    case PrintFault::NoServer:
        return "プリンターのサーバーに接続できないため、印刷できません。" + server;
    case PrintFault::ServerSilent:
        // Without the conversion to int, to_string would print the seconds with six decimals.
        return "プリンターのサーバーが応答しないため、印刷できません（" +
               std::to_string(int(kServerAnswerSeconds)) + " 秒待ちました）。" + server;
    case PrintFault::ServerError:
        return "プリンターのサーバーがエラーを返したため、印刷できません。" +
               ReasonLine(CupsReasonText(o.reason)) + server;
    case PrintFault::NoDefault:
        // Three cases: no queues at all, queues but no default named, and a default named that the
        // server does not have. The last two also list the queues to choose from.
        if (o.queues.empty()) return "プリンターが見つからないため、印刷できません。";
        return (o.printer.empty()
                    ? std::string("いつも使うプリンター（既定のプリンター）が決められていないため、"
                                  "印刷できません。")
                    : "いつも使うプリンター（既定のプリンター）「" + o.printer +
                          "」がサーバーにないため、印刷できません。") +
               "\n登録されているプリンター：" + Joined(o.queues);
    case PrintFault::Refused:
        return "印刷できませんでした。\nプリンター「" + o.printer + "」が印刷を受け付けませんでした。" +
               ReasonLine(CupsReasonText(o.reason));
    case PrintFault::Other:
        // Not passed through CupsReasonText, which would put this Japanese text in brackets as an
        // unknown reason.
        return "印刷できませんでした。\n" + o.reason;
    }
    return {};
}

JobWatch::Verdict JobWatch::Look(const JobReport& report, double seconds) {
    // A look without an answer changes nothing: the last report stays for TroubleText, and an
    // unreachable period already begun keeps running.
    if (!report.answered) return Verdict::Watching;
    // Stored before any verdict, so that TroubleText describes the very report that caused the
    // trouble.
    last_ = report;
    switch (report.job) {
    case JobState::Completed:
        return Verdict::Done;
    case JobState::Held:
    case JobState::Stopped:
    case JobState::Canceled:
    case JobState::Aborted:
        return Verdict::Trouble;
    default:
        break;
    }
    // A stopped queue is trouble at the first look, without the waiting time given to an
    // unreachable printer. The job's own final state has been judged before this.
    if (report.queue == QueueState::Stopped) return Verdict::Trouble;
    if (!Unreachable(report)) {
        // One answered look without an unreachable sign ends the period, so a later one is counted
        // from its own start.
        unreachableSince_ = -1;
        return Verdict::Watching;
    }
    // A negative value means that no period is running. If the first unreachable look comes at 2
    // seconds, a look at 6 gives 4 and keeps watching, and one at 7 gives 5 and reports trouble.
    if (unreachableSince_ < 0) unreachableSince_ = seconds;
    return seconds - unreachableSince_ >= kUnreachableSeconds ? Verdict::Trouble
                                                                : Verdict::Watching;
}

std::string JobWatch::TroubleText(const std::string& printer) const {
    const std::string at = "プリンター「" + printer + "」";
    std::string what;
    // Selects whose keywords explain the trouble: the job's for a state of the job itself, the
    // queue's otherwise.
    bool jobLevel = true;
    switch (last_.job) {
    case JobState::Held:
        what = at + "への印刷が保留になっています。";
        break;
    case JobState::Stopped:
        what = at + "で印刷が止まりました。";
        break;
    case JobState::Canceled:
        what = at + "への印刷が取り消されました。";
        break;
    case JobState::Aborted:
        what = at + "への印刷が中止されました。";
        break;
    default:
        jobLevel = false;
        // Look reports trouble here only for a stopped queue or a printer unreachable for too
        // long, so a queue that is not stopped means the second. The text is meaningful only after
        // a Trouble verdict.
        what = last_.queue == QueueState::Stopped
                   ? at + "が止められているため、印刷が始まりません。"
                   : at + "の本体に接続できないため、印刷が進みません。";
        break;
    }
    // The queue's message comes first even when the job itself is in trouble, and an untranslated
    // one still counts. Keywords are used only when the message is blank.
    std::string reason = CupsReasonText(last_.queueMessage);
    if (reason.empty()) reason = KeywordsText(jobLevel ? last_.jobReasons : last_.queueReasons);
    return what + ReasonLine(reason);
}
