// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/print_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "output/system_printer.h"

QStringList PrintModuleFolders() {
    const QString program = QCoreApplication::applicationDirPath();
    QStringList folders{program,
                        QDir::cleanPath(program + QLatin1Char('/') +
                                        QString::fromUtf8(STAR_PRINT_MODULE_DIR_FROM_BINDIR)),
                        QDir::cleanPath(QString::fromUtf8(STAR_PRINT_MODULE_DIR))};
    folders.removeDuplicates();
    return folders;
}

std::unique_ptr<SystemPrinter> LoadSystemPrinter(const QStringList& folders, QString* error) {
    const QString fileName = QString::fromLatin1(kPrintModuleFileName);
    QString why = QStringLiteral("%1 が見つかりません").arg(fileName);
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo::exists(path)) continue;
        QLibrary library(path);
        // Every symbol bound now: a module that does not fit the libraries
        // installed is refused here rather than failing in the middle of a
        // print.
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library.load()) {
            why = library.errorString();
            continue;
        }
        const auto create =
            reinterpret_cast<CreateSystemPrinterFunction>(library.resolve(kPrintModuleFactory));
        if (!create) {
            why = QStringLiteral("%1 は印刷の機能ではありません")
                      .arg(QDir::toNativeSeparators(path));
            library.unload();
            continue;
        }
        // QLibrary leaves the module loaded when it goes: the printer's code
        // stays there.
        return std::unique_ptr<SystemPrinter>(create());
    }
    if (error) *error = QStringLiteral("印刷の機能を読み込めませんでした。\n（%1）").arg(why);
    return nullptr;
}
