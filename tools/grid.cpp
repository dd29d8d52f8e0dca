// SPDX-License-Identifier: GPL-3.0-or-later
// The grid overlay: 26 horizontal and 36 vertical grey overlay lines at a
// 25-pixel spacing, made at start-up; 方眼 shows or hides them all.
#include "window/main_window.h"

namespace {

void ShowGrid(Gamen& g, bool on) {
    for (int i = 0; i < g.Line2.count(); ++i) g.Line2(i)->setVisible(on);
    for (int i = 0; i < g.Line3.count(); ++i) g.Line3(i)->setVisible(on);
}

}  // namespace

void Form1::Command4_Click() {
    const Action action(*this);
    if (grid.gridShown == 0) {
        ShowGrid(*gamen, true);
        Command4->setBold(true);
        grid.gridShown = 1;
    } else {  // any value but 0 counts as shown
        ShowGrid(*gamen, false);
        Command4->setBold(false);
        grid.gridShown = 0;
    }
}
