// SPDX-License-Identifier: GPL-3.0-or-later
// The real dialogs, the system's default printer and PDF files.
//
// The dialogs and the PDF files need only Qt Widgets and Gui, which every
// start loads anyway. The printer needs Qt Print Support, which takes about
// 300 kB at every start for a print that may never come; it therefore lives
// in the print module (output/system_printer.cpp), opened at the first print.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <utility>

#include "output/print_module.h"
#include "output/print_services.h"
#include "output/system_printer.h"

// Puts printing's questions, messages and output behind SystemPrintServices. Each dialog lives on
// the stack, blocks in exec() and gives back plain values, an empty string standing for a
// cancelled name or path. Printer jobs pass through Printer(), which fills printer_ on demand,
// while PDF jobs go to WritePdfPage and never touch the module. Both kinds of job return false on
// failure and take an optional error string for the reason.
QString DialogText(const QString& text) {
    QString shown = text;
    // Pairs go first: if lone carriage returns were replaced before them, "a\r\nb" would become
    // "a\n\nb" and show a blank line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QChar(13), QChar(10));
    return shown;
}

SystemPrintServices::SystemPrintServices() : SystemPrintServices(PrintModuleFolders()) {}

SystemPrintServices::SystemPrintServices(QStringList moduleFolders)
    : moduleFolders_(std::move(moduleFolders)) {}

SystemPrintServices::~SystemPrintServices() = default;

// Cancelling and accepting an empty line both give an empty string, so a caller testing isEmpty()
// cannot tell them apart.
QString SystemPrintServices::AskName(QWidget* parent, const QString& prompt,
                                     const QString& title) {
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(DialogText(prompt));
    dialog.setTextValue(QString());
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    // A QLabel guesses its format by default, so a prompt that looks like markup would be rendered
    // instead of shown as written. The label exists by now because setLabelText made it.
    if (auto* label = dialog.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.textValue();
}

SystemPrinter* SystemPrintServices::Printer(QString* error) {
    // A failed load leaves printer_ empty, so the next call tries again. Once it is filled, the
    // same object serves later calls and error is left untouched here.
    if (!printer_) printer_ = LoadSystemPrinter(moduleFolders_, error);
    return printer_.get();
}

bool SystemPrintServices::HasDefaultPrinter() {
    // Without the module it cannot be told; the print is then attempted and
    // fails with the reason, instead of blaming a printer that may be there.
    SystemPrinter* printer = Printer(nullptr);
    return !printer || printer->HasDefaultPrinter();
}

bool SystemPrintServices::PrintOnDefaultPrinter(const QString& jobName, const PagePainter& paint,
                                                QString* error) {
    SystemPrinter* printer = Printer(error);
    // Without a printer the job stops here, and error has already been handed to the loader.
    return printer && printer->PrintOnDefaultPrinter(jobName, paint, error);
}

// The suggestion is split in two: "/home/u/star.pdf" opens the folder "/home/u" with "star.pdf" as
// the name. A relative suggestion is resolved against the current directory.
QString SystemPrintServices::AskPdfPath(QWidget* parent, const QString& suggested) {
    QFileDialog dialog(parent, QStringLiteral("PDF ファイルとして保存"),
                       QFileInfo(suggested).absolutePath(),
                       QStringLiteral("PDF ファイル (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Added only when the typed name has no suffix: "star" comes back as "star.pdf".
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("場所："));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("ファイル名："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("種類："));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));
    dialog.selectFile(QFileInfo(suggested).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

bool SystemPrintServices::PrintToPdf(const QString& path, const PagePainter& paint,
                                     QString* error) {
    return WritePdfPage(path, paint, error);
}

bool WritePdfPage(const QString& path, const PagePainter& paint, QString* error) {
    // Fills the path into the message's %1 and returns false, so a failing step can report and
    // leave in one statement. A null error is allowed.
    const auto fail = [error, &path](const QString& why) {
        if (error) *error = why.arg(QDir::toNativeSeparators(path));
        return false;
    };
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("多角形と角"));
    writer.setResolution(300);
    // The margins leave 277 by 190 mm of the landscape sheet, about 3270 by 2240 pixels at 300
    // dpi. That is the rectangle paint receives, with its origin at the margins' corner.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) return fail(QStringLiteral("ファイル「%1」を作れませんでした。"));
    paint(painter, QRect(0, 0, writer.width(), writer.height()));
    // The order matters: end() finishes the document, and only then does the size on disk mean
    // anything. A missing file also counts as size 0.
    if (!painter.end() || QFileInfo(path).size() == 0)
        return fail(QStringLiteral("ファイル「%1」を書き終えられませんでした。"));
    return true;
}

void SystemPrintServices::ShowMessage(QWidget* parent, const QString& title,
                                      const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool SystemPrintServices::AskYesNo(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setTextFormat(Qt::PlainText);
    // button() finds these two because the constructor was given both flags; dropping a flag there
    // would make it return null here.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box counts as No, the one button with that role, and so returns false.
    return box.exec() == QMessageBox::Yes;
}
