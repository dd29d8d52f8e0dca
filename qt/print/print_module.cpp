// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/print/print_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QJsonValue>
#include <QPluginLoader>

#include "qt/print/system_printer.h"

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
        QPluginLoader loader(path);
        // Every symbol bound at the load: a module that does not fit the
        // libraries installed is refused there rather than failing in the
        // middle of a print.
        loader.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        // What the file is, from its metadata, read without loading it: a
        // file that is no Qt plugin, or a plugin of another kind or of
        // another version of the printer's classes, is never loaded.
        const QString iid = loader.metaData().value(QLatin1String("IID")).toString();
        if (iid != QLatin1String(STAR_SYSTEM_PRINTER_PLUGIN_IID)) {
            why = QStringLiteral("%1 は印刷の機能ではありません")
                      .arg(QDir::toNativeSeparators(path));
            if (iid.isEmpty()) why += QStringLiteral("（%1）").arg(loader.errorString());
            continue;
        }
        auto* plugin = qobject_cast<SystemPrinterPlugin*>(loader.instance());
        if (!plugin) {
            why = loader.errorString();
            continue;
        }
        // The loader leaves the module loaded when it goes: the printer's
        // code stays there.
        return plugin->CreatePrinter();
    }
    if (error) *error = QStringLiteral("印刷の機能を読み込めませんでした。\n（%1）").arg(why);
    return nullptr;
}
