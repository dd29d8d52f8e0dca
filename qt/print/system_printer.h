// SPDX-License-Identifier: GPL-3.0-or-later
// The system's default printer: the one part of printing that needs Qt
// Print Support and CUPS. It lives in a Qt plugin of its own,
// libstar-angles-print.so, which SystemPrintServices loads at the first
// print: Print Support and CUPS (with the TLS, Kerberos and Avahi libraries
// it brings) are then not loaded at every start, for a print that may never
// come.
//
// Its calls run on a worker thread, never on the window's: each wait for
// the print server ends after kServerAnswerSeconds of silence, or as soon
// as the program gives the print up.
#pragma once

#include <QString>
#include <QtPlugin>
#include <memory>
#include <string>

#include "output/print_report.h"
#include "qt/print/print_services.h"

// The program's side of a print that runs on a worker thread.
class PrintControl {
public:
    virtual ~PrintControl() = default;
    // True once the program gives the print up (it is ending): every wait
    // ends and nothing more is handed over.
    virtual bool Cancelled() const = 0;
};

class SystemPrinter {
public:
    virtual ~SystemPrinter() = default;

    // Finds the default printer, lays the page out for it (landscape),
    // draws it with `paint` as the job `jobName` and hands the job to CUPS.
    // The outcome says which printer took which job, or why none did.
    virtual PrintOutcome Print(const QString& jobName, const PagePainter& paint,
                               const PrintControl& control) = 0;
    // One look at job `job` and at the queue `printer` it is in.
    virtual JobReport LookAtJob(const std::string& printer, int job,
                                const PrintControl& control) = 0;
};

// The print module's one object: it makes printers.
class SystemPrinterPlugin {
public:
    virtual ~SystemPrinterPlugin() = default;
    virtual std::unique_ptr<SystemPrinter> CreatePrinter() = 0;
};

// The interface's name carries the version of the classes above, so that a
// module built against another layout of them is refused, from its
// metadata, before it is loaded.
#define STAR_SYSTEM_PRINTER_PLUGIN_IID "net.velmora.star_angles.SystemPrinterPlugin/3"
Q_DECLARE_INTERFACE(SystemPrinterPlugin, STAR_SYSTEM_PRINTER_PLUGIN_IID)

// The module's file name.
inline constexpr char kPrintModuleFileName[] = "libstar-angles-print.so";
