// SPDX-License-Identifier: GPL-3.0-or-later
// Printing and exit: "印刷" (Command6) and "終了" (Command2).
#include "window/main_window.h"

namespace {

const char* const kNameTitle = "印刷";
// Two carriage returns between the sentences; the dialog shows them as an
// empty line.
const char* const kNamePrompt = "名前を入力してください。\r\r名前を入力しないと印刷できません。";
const char* const kNamePrefix = "名前：";

// The click is one print step: what the printer says about an earlier
// print waits until it is over.
class PrintStep {
public:
    explicit PrintStep(FormHost& host) : host_(host) { host_.BeginPrintStep(); }
    ~PrintStep() { host_.EndPrintStep(); }
    PrintStep(const PrintStep&) = delete;
    PrintStep& operator=(const PrintStep&) = delete;

private:
    FormHost& host_;
};

}  // namespace

void Form1::Command6_Click() {
    const PrintStep step(host());
    // The dialogs take the pointer: a press held on the surface ends here,
    // as its release would.
    EndPress();
    // Ask for the name.
    const std::string name = host().AskName(kNamePrompt, kNameTitle);
    // No name, no print. A name of blanks is still a name.
    if (name.empty()) return;
    // The name on the surface, as plain text.
    Label7->setCaption(kNamePrefix + name);
    // The snapshot: today's marks and memo writing stay under every later clear.
    surface.MakeBackground();
    ForgetHistory();
    // Landscape, print the window, end the job: the page is taken now
    // and goes to the printer without the window waiting for it.
    host().Print(name);
}

void Form1::Command2_Click() {
    // Ends the program at once: nothing is asked.
    host().Exit(0);
}
