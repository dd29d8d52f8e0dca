// SPDX-License-Identifier: GPL-3.0-or-later
// The print module (libstar-angles-print.so, a Qt plugin): the system's
// default printer, through QPrinter and CUPS. It is the only code that uses
// Qt Print Support and CUPS, and SystemPrintServices loads it at the first
// print; both libraries come in with it then, and not at start-up.
//
// Its calls run on a worker thread. CUPS waits up to a minute for each
// answer of a server that took the connection; here every wait is bounded
// instead: the print server is asked through a connection of our own whose
// waits end after kServerAnswerSeconds of silence, and the connection that
// Qt's printer lookups use on this thread gets the same bound before they
// run. Two waits keep CUPS's own limits: a lookup that has to connect anew
// (the server closed the connection since) and the fetch of a queue's PPD
// from another host; the window does not wait for either.
//
// The page goes to the default printer through QPrinter, which lays it out
// for that printer (paper, printable area, landscape). QPrinter would hand
// the finished job to CUPS itself but ignores CUPS's answer, so a refused job
// would pass unnoticed; the job is therefore spooled to a temporary file and
// handed to CUPS here, where a refusal is seen and reported.
#include <cups/cups.h>

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "qt/print/system_printer.h"

// CUPS's own (exported, undocumented) accessor of the calling thread's
// default connection, the one Qt's lookups use. Weak: with a CUPS that does
// not export it, it is null and those lookups keep CUPS's own waits.
extern "C" http_t* _cupsConnect(void) __attribute__((weak));

namespace {

using Clock = std::chrono::steady_clock;

// CUPS options matching the page QPrinter laid out: its paper, one-sided,
// landscape.
struct JobOptions {
    std::vector<QByteArray> names, values;
    std::vector<cups_option_t> list;

    void Add(const char* name, const QByteArray& value) {
        names.emplace_back(name);
        values.push_back(value);
    }
    cups_option_t* Build() {
        list.clear();
        for (std::size_t i = 0; i < names.size(); ++i)
            list.push_back(cups_option_t{names[i].data(), values[i].data()});
        return list.data();
    }
};

// No password prompt on a worker thread: a server that wants one refuses
// the job, and the pupil is told why.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// The bound on a connection's waits. CUPS calls it after every tick of a
// wait with no data; it ends the wait once the silence has lasted the
// server's answer time, or when the program gives the print up.
class Silence {
public:
    explicit Silence(const PrintControl& control) : control_(control) {}

    void Bind(http_t* http) {
        if (http) httpSetTimeout(http, kTick, &Silence::KeepWaiting, this);
    }
    // Before each call: no silence so far.
    void Reset() {
        timedOut_ = false;
        quiet_ = false;
        calledAt_ = Clock::now();
    }
    bool TimedOut() const { return timedOut_; }

private:
    static constexpr double kTick = 0.1;
    static constexpr std::chrono::duration<double> kFirstWait{1.0};

    static int KeepWaiting(http_t*, void* data) {
        auto& self = *static_cast<Silence*>(data);
        if (self.control_.Cancelled()) return 0;
        const Clock::time_point now = Clock::now();
        const auto tick = std::chrono::duration<double>(kTick);
        // Calls a tick apart are one silence; a longer gap means data came
        // in between, and the silence began with the latest tick. The first
        // call of a request comes after CUPS's own first wait of a second,
        // which was silent too.
        if (!self.quiet_)
            self.quietSince_ = std::max(self.calledAt_, now - std::chrono::duration_cast<Clock::duration>(
                                                                   kFirstWait + tick));
        else if (now - self.lastCall_ > 3 * tick)
            self.quietSince_ = now - std::chrono::duration_cast<Clock::duration>(tick);
        self.quiet_ = true;
        self.lastCall_ = now;
        if (now - self.quietSince_ < std::chrono::duration<double>(kServerAnswerSeconds)) return 1;
        self.timedOut_ = true;
        return 0;
    }

    const PrintControl& control_;
    bool quiet_ = false;
    bool timedOut_ = false;
    Clock::time_point calledAt_, quietSince_, lastCall_;
};

// The print server as the pupil's teacher would name it.
std::string ServerName() {
    const std::string server = cupsServer();
    if (!server.empty() && server.front() == '/') return server;
    return server + ":" + std::to_string(ippPort());
}

// One connection of our own to the print server, its waits bounded.
class Link {
public:
    explicit Link(const PrintControl& control) : silence_(control) {}
    ~Link() {
        if (http_) httpClose(http_);
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Connects; on failure says whether nothing took the connection or the
    // server did not take it in time.
    bool Open(PrintOutcome* out) {
        int cancel = 0;
        const Clock::time_point start = Clock::now();
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             int(kServerAnswerSeconds * 1000), &cancel);
        if (http_) {
            silence_.Bind(http_);
            return true;
        }
        const bool slow = Clock::now() - start >= std::chrono::duration<double>(kServerAnswerSeconds);
        out->fault = slow ? PrintFault::ServerSilent : PrintFault::NoServer;
        return false;
    }
    http_t* http() {
        silence_.Reset();
        return http_;
    }
    bool TimedOut() const { return silence_.TimedOut(); }

    // A request to the server; null when it did not answer or refused.
    ipp_t* Ask(ipp_t* request, const char* resource = "/") {
        return cupsDoRequest(http(), request, resource);
    }

private:
    Silence silence_;
    http_t* http_ = nullptr;
};

std::string PrinterUri(const std::string& queue) { return "ipp://localhost/printers/" + queue; }

ipp_t* Request(ipp_op_t op, const std::string& queue, std::initializer_list<const char*> wanted) {
    ipp_t* request = ippNewRequest(op);
    if (!queue.empty())
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     PrinterUri(queue).c_str());
    const std::vector<const char*> names(wanted);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(names.size()), nullptr, names.data());
    return request;
}

std::string Text(ipp_t* response, const char* name) {
    ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_ZERO);
    const char* s = a ? ippGetString(a, 0, nullptr) : nullptr;
    return s ? s : "";
}

std::vector<std::string> Keywords(ipp_t* response, const char* name) {
    std::vector<std::string> words;
    ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_KEYWORD);
    for (int i = 0; a && i < ippGetCount(a); ++i)
        if (const char* s = ippGetString(a, i, nullptr)) words.emplace_back(s);
    return words;
}

int Number(ipp_t* response, const char* name) {
    ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_ENUM);
    return a ? ippGetInteger(a, 0) : 0;
}

class CupsPrinter : public SystemPrinter {
public:
    CupsPrinter();
    PrintOutcome Print(const QString& jobName, const PagePainter& paint,
                       const PrintControl& control) override;
    JobReport LookAtJob(const std::string& printer, int job, const PrintControl& control) override;

private:
    bool FindDefault(Link& link, PrintOutcome* out);
    std::vector<std::string> Queues(Link& link);
    bool MakeJob(const QPrinterInfo& info, const QString& jobName, const PagePainter& paint,
                 const QString& spool, JobOptions* options, PrintOutcome* out);
};

CupsPrinter::CupsPrinter() {
    // Qt's CUPS support installs its password dialog for the thread that
    // first uses it. That must be this one, the window's: a worker thread
    // may not show widgets. With this thread pointed at no server for the
    // moment, that first use answers at once.
    cupsSetServer("/nonexistent/star-angles/cups.sock");
    (void)QPrinterInfo::defaultPrinterName();
    cupsSetServer(nullptr);
}

std::vector<std::string> CupsPrinter::Queues(Link& link) {
    std::vector<std::string> names;
    ipp_t* response = link.Ask(Request(IPP_OP_CUPS_GET_PRINTERS, {}, {"printer-name"}));
    for (ipp_attribute_t* a = response ? ippFindAttribute(response, "printer-name", IPP_TAG_NAME) : nullptr;
         a; a = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME))
        if (const char* s = ippGetString(a, 0, nullptr)) names.emplace_back(s);
    if (response) ippDelete(response);
    return names;
}

// The default printer's name into out->printer; false with the fault when
// there is none or the server does not say.
bool CupsPrinter::FindDefault(Link& link, PrintOutcome* out) {
    if (const char* name = cupsGetDefault2(link.http())) {
        out->printer = name;
        return true;
    }
    if (link.TimedOut()) {
        out->fault = PrintFault::ServerSilent;
    } else if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
        out->fault = PrintFault::NoDefault;
        out->queues = Queues(link);
        if (link.TimedOut()) out->fault = PrintFault::ServerSilent;
    } else {
        out->fault = PrintFault::ServerError;
        out->reason = cupsLastErrorString() ? cupsLastErrorString() : "";
    }
    return false;
}

bool CupsPrinter::MakeJob(const QPrinterInfo& info, const QString& jobName,
                          const PagePainter& paint, const QString& spool, JobOptions* options,
                          PrintOutcome* out) {
    const auto fail = [out](const QString& why) {
        out->fault = PrintFault::Other;
        out->reason = why.toStdString();
        return false;
    };
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(jobName);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setOutputFileName(spool);
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(QStringLiteral("プリンター「%1」で印刷を始められませんでした。").arg(info.printerName()));
    paint(painter, QRect(0, 0, printer.width(), printer.height()));
    if (!painter.end() || printer.printerState() == QPrinter::Error ||
        printer.printerState() == QPrinter::Aborted || QFileInfo(spool).size() == 0)
        return fail(QStringLiteral("印刷のページを作れませんでした。"));
    options->Add("media", printer.pageLayout().pageSize().key().toUtf8());
    options->Add("sides", "one-sided");
    options->Add("landscape", "");
    return true;
}

PrintOutcome CupsPrinter::Print(const QString& jobName, const PagePainter& paint,
                                const PrintControl& control) {
    PrintOutcome out;
    cupsSetPasswordCB2(&NoPassword, nullptr);
    out.server = ServerName();
    Link link(control);
    if (!link.Open(&out) || !FindDefault(link, &out)) return out;

    // Qt's lookups of the printer, on this thread's default connection,
    // with the same bound as ours.
    Silence qtSilence(control);
    const auto bindQt = [&] {
        if (_cupsConnect) qtSilence.Bind(_cupsConnect());
        qtSilence.Reset();
    };
    bindQt();
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(out.printer));
    if (qtSilence.TimedOut()) {
        out.fault = PrintFault::ServerSilent;
        return out;
    }
    if (info.isNull()) {
        out.fault = PrintFault::NoDefault;
        out.queues = Queues(link);
        return out;
    }

    // No ".pdf" at the end: QPrinter then keeps the printer's own settings
    // and writes the finished job into this file instead of sending it.
    QTemporaryFile spool(QDir::temp().filePath(QStringLiteral("star-angles-job-XXXXXX")));
    if (!spool.open()) {
        out.fault = PrintFault::Other;
        out.reason = "印刷の準備ができませんでした（一時ファイルを作れません）。";
        return out;
    }
    spool.close();
    JobOptions options;
    bindQt();
    if (!MakeJob(info, jobName, paint, spool.fileName(), &options, &out)) {
        if (qtSilence.TimedOut()) out.fault = PrintFault::ServerSilent;
        return out;
    }
    if (control.Cancelled()) {
        out.fault = PrintFault::Other;
        out.reason = "印刷を取りやめました。";
        return out;
    }

    // The queue name without an instance ("queue/instance").
    const std::string queue = out.printer.substr(0, out.printer.find('/'));
    const int count = int(options.names.size());
    const int job = cupsPrintFile2(link.http(), queue.c_str(),
                                   QFile::encodeName(spool.fileName()).constData(),
                                   jobName.toUtf8().constData(), count, options.Build());
    if (job == 0) {
        out.fault = link.TimedOut() ? PrintFault::ServerSilent : PrintFault::Refused;
        if (out.fault == PrintFault::Refused && cupsLastErrorString())
            out.reason = cupsLastErrorString();
        return out;
    }
    out.printer = queue;
    out.job = job;
    return out;
}

JobReport CupsPrinter::LookAtJob(const std::string& printer, int job, const PrintControl& control) {
    JobReport report;
    Link link(control);
    PrintOutcome unused;
    if (!link.Open(&unused)) return report;
    ipp_t* request = Request(IPP_OP_GET_JOB_ATTRIBUTES, printer, {"job-state", "job-state-reasons"});
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ipp_t* jobAnswer = link.Ask(request);
    ipp_t* queueAnswer =
        jobAnswer ? link.Ask(Request(IPP_OP_GET_PRINTER_ATTRIBUTES, printer,
                                     {"printer-state", "printer-state-message", "printer-state-reasons"}))
                  : nullptr;
    if (jobAnswer && queueAnswer) {
        report.answered = true;
        report.job = JobState(Number(jobAnswer, "job-state"));
        report.jobReasons = Keywords(jobAnswer, "job-state-reasons");
        report.queue = QueueState(Number(queueAnswer, "printer-state"));
        report.queueMessage = Text(queueAnswer, "printer-state-message");
        report.queueReasons = Keywords(queueAnswer, "printer-state-reasons");
    }
    if (jobAnswer) ippDelete(jobAnswer);
    if (queueAnswer) ippDelete(queueAnswer);
    return report;
}

}  // namespace

// The module's one object, found by the program through Qt's plugin
// loader.
class CupsPrinterPlugin : public QObject, public SystemPrinterPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID STAR_SYSTEM_PRINTER_PLUGIN_IID)
    Q_INTERFACES(SystemPrinterPlugin)

public:
    std::unique_ptr<SystemPrinter> CreatePrinter() override {
        return std::make_unique<CupsPrinter>();
    }
};

#include "system_printer.moc"
