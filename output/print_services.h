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

class QPainter;
class QWidget;
class SystemPrinter;

// Draws one page. `painter` is active on the page's device and `page` is the
// printable area in the painter's coordinates.
using PagePainter = std::function<void(QPainter& painter, const QRect& page)>;

class PrintServices {
public:
    virtual ~PrintServices() = default;

    // Modal name dialog. Returns the typed text; empty when cancelled.
    virtual QString AskName(QWidget* parent, const QString& prompt, const QString& title) = 0;
    // True when the system has a default printer to print on.
    virtual bool HasDefaultPrinter() = 0;
    // Prints one landscape page, drawn by `paint`, on the default printer as
    // a job called `jobName`. Returns false, with a reason in Japanese, when
    // the job could not be started or handed to the print system.
    virtual bool PrintOnDefaultPrinter(const QString& jobName, const PagePainter& paint,
                                       QString* error) = 0;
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
// with the job handed to CUPS, QFileDialog and QMessageBox. The printer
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
    bool HasDefaultPrinter() override;
    bool PrintOnDefaultPrinter(const QString& jobName, const PagePainter& paint,
                               QString* error) override;
    QString AskPdfPath(QWidget* parent, const QString& suggested) override;
    bool PrintToPdf(const QString& path, const PagePainter& paint, QString* error) override;
    void ShowMessage(QWidget* parent, const QString& title, const QString& text) override;
    bool AskYesNo(QWidget* parent, const QString& title, const QString& text) override;

private:
    SystemPrinter* Printer(QString* error);

    QStringList moduleFolders_;
    std::unique_ptr<SystemPrinter> printer_;
};

// Writes one landscape A4 page, drawn by `paint`, to the PDF file `path`.
// Shared by the real services and by test doubles that want a real file.
bool WritePdfPage(const QString& path, const PagePainter& paint, QString* error);

// The prompt as the dialogs show it: carriage returns (alone or before a
// line feed) become line breaks.
QString DialogText(const QString& text);
