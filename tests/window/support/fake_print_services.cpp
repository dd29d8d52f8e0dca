// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_print_services.h"

#include <QFile>
#include <QPainter>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTest>

// The call is recorded before Dialog() runs, so onDialog can look at the prompt and title. The
// answer is taken after it, so the hook can still add one to `names`.
QString FakePrintServices::AskName(QWidget*, const QString& prompt, const QString& title) {
    ++nameDialogs;
    lastPrompt = prompt;
    lastTitle = title;
    Dialog();
    return names.isEmpty() ? QString() : names.takeFirst();
}

// The name and the count are recorded even for a job that is then refused. Unless `deferred` is
// set, the notices arrive before this call returns. A deferred job keeps its own copy of `paint`,
// which runs only in FinishPrints, so whatever it refers to must live until then.
void FakePrintServices::StartPrint(const QString& jobName, const PagePainter& paint,
                                   PrintNotices notices) {
    lastJobName = jobName;
    ++startedPrints;
    if (deferred)
        waiting_.push_back(Waiting{paint, std::move(notices)});
    else
        Finish(paint, notices);
}

void FakePrintServices::FinishPrints() {
    while (!waiting_.empty()) {
        // The job is copied and taken off the queue before it is finished, because its notices may
        // start another deferred print or call FinishPrints again. A print added that way is
        // finished by this same loop.
        const Waiting w = waiting_.front();
        waiting_.pop_front();
        Finish(w.paint, w.notices);
    }
}

void FakePrintServices::Finish(const PagePainter& paint, const PrintNotices& notices) {
    PrintNotice notice;
    PrintOutcome& o = notice.outcome;
    o.server = "localhost:631";
    o.printer = printerName.toStdString();
    // The first case that holds wins: a scripted outcome replaces everything, server and printer
    // name included, then a missing printer, then a refusal.
    if (outcome) {
        o = *outcome;
    } else if (!hasPrinter) {
        o.fault = PrintFault::NoDefault;
        o.printer.clear();
    } else if (printerFails) {
        o.fault = PrintFault::Refused;
        o.reason = printerError.toStdString();
    }
    // The clip is set in page coordinates, before the origin moves. With the default sizes `paint`
    // gets a 1047 x 718 area whose (0, 0) lands on page pixel (38, 38), and whatever it draws
    // outside is cut off, leaving 38 white pixels on each side.
    if (o.fault == PrintFault::None) {
        QImage page(pageSize, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.setClipRect(printable);
        painter.translate(printable.topLeft());
        paint(painter, QRect(QPoint(0, 0), printable.size()));
        painter.end();
        printedPages.append(page);
        // The job number is the count of pages kept so far, 1 for the first; it also replaces a
        // number given in a scripted outcome.
        o.job = int(printedPages.size());
    }
    // Sent after the page is stored, so the receiver already finds it in printedPages.
    notices(notice);
    // Trouble follows as a second notice, for printed jobs only, and carries the same outcome and
    // job number.
    if (o.fault == PrintFault::None && !jobTrouble.empty()) {
        PrintNotice trouble;
        trouble.kind = PrintNotice::Kind::Trouble;
        trouble.outcome = o;
        trouble.troubleText = jobTrouble;
        notices(trouble);
    }
}

QString FakePrintServices::AskPdfPath(QWidget*, const QString& suggested) {
    suggestedPdfPaths.append(suggested);
    Dialog();
    return pdfPath;
}

bool FakePrintServices::PrintToPdf(const QString& path, const PagePainter& paint,
                                   QString* error) {
    // A real file is written; its path is listed only on success.
    const bool ok = WritePdfPage(path, paint, error);
    if (ok) writtenPdfs.append(path);
    return ok;
}

void FakePrintServices::ShowMessage(QWidget*, const QString& title, const QString& text) {
    messages.append(title + QLatin1Char('\n') + text);
    Dialog();
}

bool FakePrintServices::AskYesNo(QWidget*, const QString& title, const QString& text) {
    questions.append(title + QLatin1Char('\n') + text);
    Dialog();
    return answerYes;
}

// Only an Outcome notice ends the wait; a Trouble notice is ignored. When the service answers
// inside StartPrint, as the fake does unless deferred, the loop is not entered.
PrintOutcome PrintAndWait(PrintServices& services, const PagePainter& paint, int seconds) {
    std::optional<PrintOutcome> outcome;
    services.StartPrint(QStringLiteral("job"), paint, [&outcome](const PrintNotice& notice) {
        if (notice.kind == PrintNotice::Kind::Outcome) outcome = notice.outcome;
    });
    QDeadlineTimer until(std::chrono::seconds{seconds});
    while (!outcome && !until.hasExpired()) QTest::qWait(10);
    if (outcome) return *outcome;
    PrintOutcome none;
    none.fault = PrintFault::Other;
    none.reason = "no outcome";
    return none;
}

PdfPageInfo ReadPdfInfo(const QString& path) {
    PdfPageInfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return info;
    // Latin-1 gives one character for each byte, so binary parts of the file cannot upset the
    // decoding. A file that does not open leaves all fields 0.
    const QString text = QString::fromLatin1(file.readAll());
    // The lookahead keeps the page tree's "/Type /Pages" out of the count.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    info.pages = int(text.count(page));
    static const QRegularExpression box(QStringLiteral(
        "/MediaBox\\s*\\[\\s*([-0-9.]+)\\s+([-0-9.]+)\\s+([-0-9.]+)\\s+([-0-9.]+)\\s*\\]"));
    const auto m = box.match(text);
    if (m.hasMatch()) {
        // The box holds two corners, so [0 0 842 595] gives 842 by 595.
        info.width = m.captured(3).toDouble() - m.captured(1).toDouble();
        info.height = m.captured(4).toDouble() - m.captured(2).toDouble();
    }
    return info;
}

QRect InkBounds(const QImage& page) {
    const QImage img = page.convertToFormat(QImage::Format_RGB32);
    // The bounds start inside out, so the first inked pixel sets all four. On a blank page x1
    // stays -1, and the result is a null rectangle.
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if ((row[x] & 0xFFFFFF) == 0xFFFFFF) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // Both corners belong to the rectangle: a single inked pixel gives a width and height of 1.
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}
