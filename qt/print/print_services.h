// SPDX-License-Identifier: GPL-3.0-or-later
// What printing needs from the outside world: the name dialog, the printer,
// a file dialog and messages. The real implementation uses Qt's dialogs, the
// system's default printer and CUPS; tests inject their own answers.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "output/print_desk.h"

class QPainter;
class QTimer;
class QWidget;
class SystemPrinter;

// Draws one page. `painter` is active on the page's device and `page` is the
// printable area in the painter's coordinates.
using PagePainter = std::function<void(QPainter& painter, const QRect& page)>;
// Receives what the print system says about one print.
using PrintNotices = std::function<void(const PrintNotice& notice)>;

class PrintServices {
public:
    virtual ~PrintServices() = default;

    // Modal name dialog. Returns the typed text; empty when cancelled.
    virtual QString AskName(QWidget* parent, const QString& prompt, const QString& title) = 0;
    // Prints one landscape page, drawn by `paint`, on the default printer as
    // a job called `jobName`. Returns at once; `notices` is called later, on
    // this (the window's) thread: once with the outcome (handed over, or why
    // not), then at most once more if the job stops, is held or fails after
    // it was handed over. `paint` may run on another thread: it must not
    // touch widgets.
    virtual void StartPrint(const QString& jobName, const PagePainter& paint,
                            PrintNotices notices) = 0;
    // Asks for a PDF file to save the page in, starting at `suggested` (a
    // full path); empty when cancelled.
    virtual QString AskPdfPath(QWidget* parent, const QString& suggested) = 0;
    // Writes one landscape page, drawn by `paint`, to a PDF file. Returns
    // false with a reason in Japanese.
    virtual bool PrintToPdf(const QString& path, const PagePainter& paint, QString* error) = 0;
    // A modal message, shown as plain text.
    virtual void ShowMessage(QWidget* parent, const QString& title, const QString& text) = 0;
    // A yes/no question, shown as plain text; true for yes.
    virtual bool AskYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
};

// The real services: QInputDialog, QPrinter on the system's default printer
// with the job handed to CUPS, QFileDialog and QMessageBox. Each print runs
// on a worker thread of its own, which then watches the job for a while;
// the window's thread looks for their notices every few milliseconds. The printer
// comes from the print module, opened at the first print from
// `moduleFolders` (PrintModuleFolders() when not given). Without the module
// the print is still attempted and fails with the reason; the dialogs and
// the PDF files do not need it.
class SystemPrintServices : public PrintServices {
public:
    SystemPrintServices();
    explicit SystemPrintServices(QStringList moduleFolders);
    ~SystemPrintServices() override;

    QString AskName(QWidget* parent, const QString& prompt, const QString& title) override;
    void StartPrint(const QString& jobName, const PagePainter& paint,
                    PrintNotices notices) override;
    QString AskPdfPath(QWidget* parent, const QString& suggested) override;
    bool PrintToPdf(const QString& path, const PagePainter& paint, QString* error) override;
    void ShowMessage(QWidget* parent, const QString& title, const QString& text) override;
    bool AskYesNo(QWidget* parent, const QString& title, const QString& text) override;

    struct Run;

private:
    void Poll();

    QStringList moduleFolders_;
    std::shared_ptr<SystemPrinter> printer_;
    std::vector<std::shared_ptr<Run>> runs_;
    std::unique_ptr<QTimer> poll_;
    bool polling_ = false;
};

// Writes one landscape A4 page, drawn by `paint`, to the PDF file `path`.
// Shared by the real services and by test doubles that want a real file.
bool WritePdfPage(const QString& path, const PagePainter& paint, QString* error);

// The prompt as the dialogs show it: carriage returns (alone or before a
// line feed) become line breaks.
QString DialogText(const QString& text);
