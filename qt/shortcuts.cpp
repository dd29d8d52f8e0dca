// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+P, Ctrl+Q and F1 on the main window. They run the buttons' own Click
// handlers (印刷, 終了, ？), so a shortcut does exactly what a click on the
// button does: F1 opens the help page. F11 shows the window full screen and
// back.
#include "qt/shortcuts.h"

#include <QKeySequence>
#include <QShortcut>

#include "qt/form_window.h"
#include "window/keys.h"

namespace {

template <class Handler>
void AddShortcut(FormWindow& window, QKeyCombination keys, Handler handler) {
    auto* shortcut = new QShortcut(QKeySequence(keys), &window);
    shortcut->setContext(Qt::WindowShortcut);
    // A held key runs the handler once, not once per repeat.
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, &window, handler);
}

}  // namespace

void InstallShortcuts(FormWindow& window) {
    Form1& form = window.form;
    AddShortcut(window, Qt::CTRL | Qt::Key_P, [&form] { form.Command6_Click(); });  // 印刷
    AddShortcut(window, Qt::CTRL | Qt::Key_Q, [&form] { form.Command2_Click(); });  // 終了
    AddShortcut(window, QKeyCombination(Qt::Key_F1), [&form] { form.HelpButton_Click(); });  // ？
    AddShortcut(window, QKeyCombination(Qt::Key_F11), [&window] { window.ToggleFullScreen(); });
    // Undo and redo, by the window's own list of their keys.
    for (const FormShortcut& s : kHistoryShortcuts) {
        Qt::KeyboardModifiers modifiers;
        if (s.modifiers & kControlModifier) modifiers |= Qt::ControlModifier;
        if (s.modifiers & kShiftModifier) modifiers |= Qt::ShiftModifier;
        AddShortcut(window, QKeyCombination(modifiers, Qt::Key(s.key)), [&form, s] { (form.*s.run)(); });
    }
}
