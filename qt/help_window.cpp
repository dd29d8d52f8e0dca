// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/help_window.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>

#include "qt/help_page.h"

namespace {

// Each owner has one help window, kept only as its child: this name is how ShowHelpWindow finds it
// again instead of building a second.
const char kObjectName[] = "helpWindow";

// Runs only when the window is created, so a window closed and reopened under its owner keeps the
// content it had.
void ShowPageOrWhereItWasLookedFor(QTextBrowser& browser) {
    const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
    const std::string page = FindHelpPage(programDir);
    if (!page.empty()) {
        browser.setSource(QUrl::fromLocalFile(QString::fromStdString(page)));
        return;
    }
    QStringList folders;
    for (const std::string& folder : HelpFolderCandidates(programDir))
        folders << QString::fromStdString(folder);
    browser.setPlainText(QStringLiteral("使い方のページが見つかりません。 / The help page is not installed.\n\n")
                         + folders.join(QLatin1Char('\n')));
}

}  // namespace

QWidget* ShowHelpWindow(QWidget* owner) {
    // Without an owner nothing is searched, and each call makes a new window.
    auto* browser = owner ? owner->findChild<QTextBrowser*>(QLatin1String(kObjectName)) : nullptr;
    if (!browser) {
        browser = new QTextBrowser(owner);
        browser->setObjectName(QLatin1String(kObjectName));
        // A widget with a parent would otherwise be embedded in it; the owner still deletes this
        // one.
        browser->setWindowFlag(Qt::Window);
        // With an owner, closing only hides the window, ready for the next call.
        if (!owner) browser->setAttribute(Qt::WA_DeleteOnClose);
        browser->setWindowTitle(QString::fromUtf8(kHelpWindowTitle));
        // Links to the web go to the desktop's browser; the page's own links
        // (Japanese and English) stay in this window.
        browser->setOpenExternalLinks(true);
        browser->resize(800, 720);
        // Esc and Ctrl+W close it, as they close a document's window.
        for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            auto* shortcut = new QShortcut(keys, browser);
            shortcut->setContext(Qt::WindowShortcut);
            QObject::connect(shortcut, &QShortcut::activated, browser, &QWidget::close);
        }
        ShowPageOrWhereItWasLookedFor(*browser);
    }
    browser->show();
    // show() does nothing for a window already visible but covered, so it is also raised and given
    // the focus.
    browser->raise();
    browser->activateWindow();
    return browser;
}
