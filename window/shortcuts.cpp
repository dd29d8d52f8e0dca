// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+P and Ctrl+Q on the main window. Both run the buttons' own Click
// handlers, so a shortcut does exactly what a click on the button does.
// F1 opens the help page; F11 shows the window full screen and back.
#include "window/shortcuts.h"

#include <QKeySequence>
#include <QShortcut>

#include "window/help_window.h"
#include "window/main_window.h"

namespace {

template <class Handler>
void AddShortcut(Form1& form, QKeyCombination keys, Handler handler) {
    auto* shortcut = new QShortcut(QKeySequence(keys), &form);
    shortcut->setContext(Qt::WindowShortcut);
    // A held key runs the handler once, not once per repeat.
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, &form, [&form, handler] { (form.*handler)(); });
}

}  // namespace

void InstallShortcuts(Form1& form) {
    AddShortcut(form, Qt::CTRL | Qt::Key_P, &Form1::Command6_Click);  // 印刷
    AddShortcut(form, Qt::CTRL | Qt::Key_Q, &Form1::Command2_Click);  // 終了
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), &form);
    help->setContext(Qt::WindowShortcut);
    help->setAutoRepeat(false);
    QObject::connect(help, &QShortcut::activated, &form, [&form] { ShowHelpWindow(&form); });
    AddShortcut(form, QKeyCombination(Qt::Key_F11), &Form1::ToggleFullScreen);
}
