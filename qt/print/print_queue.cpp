// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/print/print_queue.h"

#include <QDateTime>

#include "qt/print/print_page.h"
#include "qt/form_window.h"
#include "qt/gamen_widget.h"

namespace {

// Keeps a picture of the window for each print and carries it from the desk's hooks to the print
// services. Print stores the page under a new number, Start sends its image off and passes the
// notices back to the desk, and Tell shows trouble or offers a PDF. The painter holds its own
// QImage, so it does not depend on the stored page.
PagePainter PaintOf(const QImage& image) {
    return [image](QPainter& painter, const QRect& page) { PaintImageOnPage(image, painter, page); };
}

}  // namespace

// The hooks capture `this`, so the queue must stay at one address while the desk can call them.
PrintQueue::PrintQueue(FormWindow& window)
    : window_(window),
      desk_(PrintDesk::Hooks{[this](int print) { Start(print); },
                             [this](int print, const PrintNotice& notice) { Tell(print, notice); },
                             [this](int print) { pages_.erase(print); }}) {}

void PrintQueue::Print(const QString& name) {
    const int print = ++last_;
    window_.gamenWidget()->setDrawingPage(true);  // no eraser circle on paper
    pages_[print] = Page{name, WindowImage(window_)};
    window_.gamenWidget()->setDrawingPage(false);
    // The page has to be stored by now: Start reads it with at(), which throws for an unknown
    // number.
    desk_.Add(print);
}

void PrintQueue::Start(int print) {
    window_.printServices().StartPrint(
        window_.windowTitle(), PaintOf(pages_.at(print).image),
        [this, print](const PrintNotice& notice) { desk_.Arrived(print, notice); });
}

void PrintQueue::Tell(int print, const PrintNotice& notice) {
    if (notice.kind == PrintNotice::Kind::Trouble) {
        window_.printServices().ShowMessage(&window_, QStringLiteral("印刷が進みません"),
                                            QString::fromStdString(notice.troubleText));
        return;
    }
    const auto page = pages_.find(print);
    if (page != pages_.end())
        OfferPdf(page->second, QString::fromStdString(PrintFailureText(notice.outcome)));
}

// Offers to save the page as a PDF after the printer could not take it.
// `reason` says why; the page is written only if the pupil agrees and picks
// a file.
void PrintQueue::OfferPdf(const Page& page, const QString& reason) {
    // `page` refers into pages_ while the modal dialogs run; adding other prints leaves it valid,
    // but erasing this entry would not.
    PrintServices& services = window_.printServices();
    const QString question =
        reason + QStringLiteral("\n\n代わりに PDF ファイルとして保存しますか？");
    if (!services.AskYesNo(&window_, QStringLiteral("印刷できません"), question)) return;
    const QString path =
        services.AskPdfPath(&window_, SuggestedPdfPath(page.name, QDateTime::currentDateTime()));
    if (path.isEmpty()) return;
    QString error;
    if (!services.PrintToPdf(path, PaintOf(page.image), &error))
        services.ShowMessage(&window_, QStringLiteral("保存できませんでした"),
                             QStringLiteral("PDF ファイルを保存できませんでした。\n") + error);
}
