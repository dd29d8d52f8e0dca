// SPDX-License-Identifier: GPL-3.0-or-later
// The system's default printer: the one part of printing that needs Qt
// Print Support. It lives in a module of its own, libstar-angles-print.so,
// which SystemPrintServices opens at the first print: Print Support is then
// not loaded at every start, for a print that may never come.
#pragma once

#include <QString>

#include "output/print_services.h"

class SystemPrinter {
public:
    virtual ~SystemPrinter() = default;

    // As PrintServices::HasDefaultPrinter.
    virtual bool HasDefaultPrinter() = 0;
    // As PrintServices::PrintOnDefaultPrinter.
    virtual bool PrintOnDefaultPrinter(const QString& jobName, const PagePainter& paint,
                                       QString* error) = 0;
};

// The module's file name.
inline constexpr char kPrintModuleFileName[] = "libstar-angles-print.so";

// The module's one export: a new printer, owned by the caller. The name
// carries the version of the class above, so that a module built against
// another layout of it is refused instead of called.
inline constexpr char kPrintModuleFactory[] = "StarAnglesCreateSystemPrinterV1";
using CreateSystemPrinterFunction = SystemPrinter* (*)();
