// SPDX-License-Identifier: GPL-3.0-or-later
// Print services for tests: scripted answers for the dialogs, a printer that
// draws its pages into images, and real PDF files.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "qt/print/print_services.h"

class FakePrintServices : public PrintServices {
public:
    // ---- answers ----
    // Answers of the name dialog, in order; an empty text is what the dialog
    // gives for an empty field and for Cancel alike. When they run out, the
    // dialog is cancelled.
    QStringList names;
    // The default printer's name; without a printer the server has none.
    bool hasPrinter = true;
    QString printerName = QStringLiteral("PDF");
    // The printer refuses the job with this reason (nothing is printed).
    bool printerFails = false;
    QString printerError = QStringLiteral("プリンターが応答しません。");
    // When set, the print ends with this outcome instead (nothing is
    // printed unless it is PrintFault::None).
    std::optional<PrintOutcome> outcome;
    // When not empty, the job is told to be in this trouble afterwards.
    std::string jobTrouble;
    // When true, a print waits until FinishPrints() instead of ending at
    // once, as a real printer does while the window goes on.
    bool deferred = false;
    // Answer to every yes/no question.
    bool answerYes = true;
    // Answer of the PDF save dialog; empty for Cancel.
    QString pdfPath;
    // The page: A4 landscape at 96 dpi with 10 mm margins.
    QSize pageSize{1123, 794};
    QRect printable{38, 38, 1047, 718};
    // Runs whenever a dialog or message would show, with the window as the
    // pupil sees it then.
    std::function<void()> onDialog;

    // ---- what happened ----
    int nameDialogs = 0;
    QString lastPrompt, lastTitle;
    QString lastJobName;
    QList<QImage> printedPages;
    QStringList suggestedPdfPaths;
    QStringList writtenPdfs;
    QStringList questions;  // title + "\n" + text
    QStringList messages;   // title + "\n" + text

    int startedPrints = 0;

    // Ends the prints that wait (deferred), oldest first, as the print
    // system's word arrives for them.
    void FinishPrints();
    int waitingPrints() const { return int(waiting_.size()); }

    int dialogCount() const {
        return nameDialogs + int(questions.size() + messages.size() + suggestedPdfPaths.size());
    }

    QString AskName(QWidget* parent, const QString& prompt, const QString& title) override;
    void StartPrint(const QString& jobName, const PagePainter& paint,
                    PrintNotices notices) override;
    QString AskPdfPath(QWidget* parent, const QString& suggested) override;
    bool PrintToPdf(const QString& path, const PagePainter& paint, QString* error) override;
    void ShowMessage(QWidget* parent, const QString& title, const QString& text) override;
    bool AskYesNo(QWidget* parent, const QString& title, const QString& text) override;

private:
    struct Waiting {
        PagePainter paint;
        PrintNotices notices;
    };
    void Finish(const PagePainter& paint, const PrintNotices& notices);
    void Dialog() {
        if (onDialog) onDialog();
    }
    std::deque<Waiting> waiting_;
};

// Prints on `services` and waits (up to `seconds`, with the event loop
// running) for the outcome; PrintFault::Other with reason "no outcome" when
// none came.
PrintOutcome PrintAndWait(PrintServices& services, const PagePainter& paint, int seconds = 60);

// Pages and PDF files: what a test reads back from them.
struct PdfPageInfo {
    int pages = 0;         // page objects in the file
    double width = 0;      // of the first page's MediaBox, in points
    double height = 0;
};
PdfPageInfo ReadPdfInfo(const QString& path);

// The bounding box of the pixels on `page` that are not white.
QRect InkBounds(const QImage& page);
