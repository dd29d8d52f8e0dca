// What printing needs from the outside world: the name dialog, the printer,
// a file dialog and messages. The real implementation uses Qt's dialogs and
// the system's default printer; tests inject their own answers.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class QPagedPaintDevice;

class PrintServices {
public:
    virtual ~PrintServices() = default;

    // Modal name dialog. Returns the typed text; empty when cancelled.
    virtual QString AskName(QWidget* parent, const QString& prompt, const QString& title) = 0;
    // True when the system has a default printer to print on.
    virtual bool HasDefaultPrinter() = 0;
    // Prints one landscape page on the default printer; `paint` draws the
    // page onto the device. Returns false, with a reason, when the job
    // could not be started or finished.
    virtual bool PrintOnDefaultPrinter(const std::function<void(QPagedPaintDevice&)>& paint,
                                       QString* error) = 0;
    // Asks for a PDF file to save the page in; empty when cancelled.
    virtual QString AskPdfPath(QWidget* parent, const QString& suggested) = 0;
    // Writes one landscape page to a PDF file. Returns false with a reason.
    virtual bool PrintToPdf(const QString& path, const std::function<void(QPagedPaintDevice&)>& paint,
                            QString* error) = 0;
    // A modal message in Japanese.
    virtual void ShowMessage(QWidget* parent, const QString& title, const QString& text) = 0;
    // Asks a yes/no question; true for yes.
    virtual bool AskYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
};

// The real services: QInputDialog, QPrinter on the default CUPS printer,
// QFileDialog and QMessageBox.
class SystemPrintServices : public PrintServices {
public:
    QString AskName(QWidget* parent, const QString& prompt, const QString& title) override;
    bool HasDefaultPrinter() override;
    bool PrintOnDefaultPrinter(const std::function<void(QPagedPaintDevice&)>& paint,
                               QString* error) override;
    QString AskPdfPath(QWidget* parent, const QString& suggested) override;
    bool PrintToPdf(const QString& path, const std::function<void(QPagedPaintDevice&)>& paint,
                    QString* error) override;
    void ShowMessage(QWidget* parent, const QString& title, const QString& text) override;
    bool AskYesNo(QWidget* parent, const QString& title, const QString& text) override;
};
