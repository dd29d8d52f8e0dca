// SPDX-License-Identifier: GPL-3.0-or-later
// The print module (libstar-angles-print.so): the system's default printer,
// through QPrinter and CUPS. It is the only code that uses Qt Print Support,
// and SystemPrintServices opens it at the first print.
//
// The page goes to the default printer through QPrinter, which lays it out
// for that printer (paper, printable area, landscape). QPrinter would hand
// the finished job to CUPS itself but ignores CUPS's answer, so a refused job
// would pass unnoticed; the job is therefore spooled to a temporary file and
// handed to CUPS here, where a refusal is seen and reported.
//
// CUPS is opened when the first job is handed to it, not linked: the library
// and the dozen it brings (TLS, Kerberos, Avahi) would otherwise be loaded
// with the module, before a job is there to hand over.
#include <cups/cups.h>
#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <QtGlobal>
#include <type_traits>
#include <vector>

#include "output/system_printer.h"

namespace {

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

// The two CUPS calls the printing needs, from the library opened on first
// use; both null when it cannot be opened.
struct CupsCalls {
    int (*printFile2)(http_t*, const char*, const char*, const char*, int, cups_option_t*) = nullptr;
    const char* (*lastErrorString)() = nullptr;
};

CupsCalls OpenCups() {
    CupsCalls calls;
    void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return calls;
    calls.printFile2 = reinterpret_cast<decltype(calls.printFile2)>(dlsym(library, "cupsPrintFile2"));
    calls.lastErrorString =
        reinterpret_cast<decltype(calls.lastErrorString)>(dlsym(library, "cupsLastErrorString"));
    if (!calls.printFile2 || !calls.lastErrorString) calls = CupsCalls();
    return calls;
}

class CupsPrinter : public SystemPrinter {
public:
    bool HasDefaultPrinter() override { return !QPrinterInfo::defaultPrinter().isNull(); }
    bool PrintOnDefaultPrinter(const QString& jobName, const PagePainter& paint,
                               QString* error) override;
};

bool CupsPrinter::PrintOnDefaultPrinter(const QString& jobName, const PagePainter& paint,
                                        QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return fail(QStringLiteral("プリンターが見つかりません。"));
    const QString printerName = info.printerName();

    // No ".pdf" at the end: QPrinter then keeps the printer's own settings
    // and writes the finished job into this file instead of sending it.
    QTemporaryFile spool(QDir::temp().filePath(QStringLiteral("star-angles-job-XXXXXX")));
    if (!spool.open())
        return fail(QStringLiteral("印刷の準備ができませんでした（一時ファイルを作れません）。"));
    spool.close();

    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(jobName);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setOutputFileName(spool.fileName());
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(QStringLiteral("プリンター「%1」で印刷を始められませんでした。").arg(printerName));
    paint(painter, QRect(0, 0, printer.width(), printer.height()));
    if (!painter.end() || printer.printerState() == QPrinter::Error ||
        printer.printerState() == QPrinter::Aborted || QFileInfo(spool.fileName()).size() == 0)
        return fail(QStringLiteral("印刷のページを作れませんでした。"));

    JobOptions options;
    options.Add("media", printer.pageLayout().pageSize().key().toUtf8());
    options.Add("sides", "one-sided");
    options.Add("landscape", "");
    const int count = int(options.names.size());
    cups_option_t* list = options.Build();
    // The queue name without an instance ("queue/instance").
    const QByteArray queue = printerName.section(QLatin1Char('/'), 0, 0).toUtf8();
    const CupsCalls cups = OpenCups();
    if (!cups.printFile2)
        return fail(QStringLiteral("印刷の仕組み（CUPS）を使えませんでした。"));
    const int job = cups.printFile2(CUPS_HTTP_DEFAULT, queue.constData(),
                                    QFile::encodeName(spool.fileName()).constData(),
                                    jobName.toUtf8().constData(), count, list);
    if (job == 0)
        return fail(QStringLiteral("プリンター「%1」が印刷を受け付けませんでした。\n（%2）")
                        .arg(printerName, QString::fromUtf8(cups.lastErrorString())));
    return true;
}

}  // namespace

// Named by kPrintModuleFactory.
extern "C" Q_DECL_EXPORT SystemPrinter* StarAnglesCreateSystemPrinterV1() {
    return new CupsPrinter;
}
static_assert(std::is_same_v<decltype(&StarAnglesCreateSystemPrinterV1), CreateSystemPrinterFunction>);
