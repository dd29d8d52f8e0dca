// SPDX-License-Identifier: GPL-3.0-or-later
// Printing and exit: "印刷" (Command6) and "終了" (Command2).
#include <QCoreApplication>

#include "output/print_queue.h"
#include "window/main_window.h"

namespace {

const QString kNameTitle = QStringLiteral("印刷");
// Two carriage returns between the sentences; the dialog shows them as an
// empty line.
const QString kNamePrompt = QStringLiteral("名前を入力してください。") + QChar(13) + QChar(13) +
                            QStringLiteral("名前を入力しないと印刷できません。");
const QString kNamePrefix = QStringLiteral("名前：");

}  // namespace

void Form1::Command6_Click() {
    // The click is one print step: what the printer says about an earlier
    // print waits until it is over.
    const PrintDesk::Step step = prints().Step();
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
    // 5-7. Landscape, print the window, end the job: the page is taken now
    // and goes to the printer without the window waiting for it.
    prints().Print(name);
}

void Form1::Command2_Click() {
    // Ends the program at once: the event loop returns 0 and nothing is asked.
    QCoreApplication::exit(0);
}
