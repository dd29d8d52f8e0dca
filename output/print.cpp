// SPDX-License-Identifier: GPL-3.0-or-later
// Printing and exit: "印刷" (Command6) and "終了" (Command2).
#include <QCoreApplication>
#include <QDateTime>

#include "output/print_page.h"
#include "window/main_window.h"

namespace {

const QString kNameTitle = QStringLiteral("印刷");
// Two carriage returns between the sentences; the dialog shows them as an
// empty line.
const QString kNamePrompt = QStringLiteral("名前を入力してください。") + QChar(13) + QChar(13) +
                            QStringLiteral("名前を入力しないと印刷できません。");
const QString kNamePrefix = QStringLiteral("名前：");

// Offers to save the page as a PDF after the printer could not take it.
// `reason` says why; the page is written only if the pupil agrees and picks
// a file.
void OfferPdf(Form1& window, const QString& reason, const QString& name,
              const PagePainter& paint) {
    PrintServices& services = window.printServices();
    const QString question =
        reason + QStringLiteral("\n\n代わりに PDF ファイルとして保存しますか？");
    if (!services.AskYesNo(&window, QStringLiteral("印刷できません"), question)) return;
    const QString path =
        services.AskPdfPath(&window, SuggestedPdfPath(name, QDateTime::currentDateTime()));
    if (path.isEmpty()) return;
    QString error;
    if (!services.PrintToPdf(path, paint, &error))
        services.ShowMessage(&window, QStringLiteral("保存できませんでした"),
                             QStringLiteral("PDF ファイルを保存できませんでした。\n") + error);
}

// Sets the page to landscape, prints the window on it and ends the job, on
// the system's default printer. Without a printer, or when the job fails,
// the pupil is told and may save the page as a PDF instead; nothing on the
// window changes either way.
void PrintWindow(Form1& window, const QString& name) {
    PrintServices& services = window.printServices();
    const PagePainter paint = [&window](QPainter& painter, const QRect& page) {
        window.gamen->setDrawingPage(true);  // no eraser circle on paper
        PaintWindowOnPage(window, painter, page);
        window.gamen->setDrawingPage(false);
    };
    if (!services.HasDefaultPrinter()) {
        OfferPdf(window, QStringLiteral("プリンターが見つからないため、印刷できません。"), name,
                 paint);
        return;
    }
    QString error;
    if (!services.PrintOnDefaultPrinter(window.windowTitle(), paint, &error))
        OfferPdf(window, QStringLiteral("印刷できませんでした。\n") + error, name, paint);
}

}  // namespace

void Form1::Command6_Click() {
    // The dialogs take the pointer: a press held on the surface ends here,
    // as its release would.
    EndPress();
    // 1. Ask for the name.
    const QString name = printServices().AskName(this, kNamePrompt, kNameTitle);
    // 2. No name, no print. A name of blanks is still a name.
    if (name.isEmpty()) return;
    // 3. The name on the surface, as plain text.
    Label7->setCaption(kNamePrefix + name);
    // 4. The snapshot: today's marks and memo writing stay under every later clear.
    surface.MakeBackground();
    // 5-7. Landscape, print the window, end the job.
    PrintWindow(*this, name);
}

void Form1::Command2_Click() {
    // Ends the program at once: the event loop returns 0 and nothing is asked.
    QCoreApplication::exit(0);
}
