// SPDX-License-Identifier: GPL-3.0-or-later
// Finding and loading the print module, libstar-angles-print.so, the Qt
// plugin that holds the system's default printer (the code that needs Qt
// Print Support and CUPS).
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class SystemPrinter;

// The folders the module is looked for in, in order: the running program's
// own folder (a build tree), the installed folder reached from the program's
// folder (bin/../lib/star-angles, wherever the package put that tree), and
// the installed folder named when the program was built.
QStringList PrintModuleFolders();

// Loads the module from the first of `folders` whose copy is the print
// plugin and loads, and makes its printer. Null, with the reason in
// Japanese in `error`, when none does. A loaded module stays loaded until
// the program ends.
std::unique_ptr<SystemPrinter> LoadSystemPrinter(const QStringList& folders, QString* error);
