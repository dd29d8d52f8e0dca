// SPDX-License-Identifier: GPL-3.0-or-later
// The readout toggles: "angle" shows or hides the five tip rows, "ANGLE"
// the total row. The flags alone decide; the tick follows by itself.
#include "window/main_window.h"

namespace {

void ShowRow(Form1& f, int i, bool on) {
    f.Label3(i)->setVisible(on);  // caption
    f.Label5(i)->setVisible(on);  // value
    f.Label6(i)->setVisible(on);  // degree sign
}

}  // namespace

void Form1::Check2_Click(int index) {
    if (index == 0) {
        if (readout.anglesShown == 0) {
            for (int i = 0; i < kTipCount; ++i) ShowRow(*this, i, true);
            CalcAngles();
            readout.anglesShown = 1;
        } else {
            for (int i = 0; i < kTipCount; ++i) ShowRow(*this, i, false);
            readout.anglesShown = 0;
        }
    } else {
        if (readout.totalShown == 0) {
            ShowRow(*this, 5, true);
            CalcAngles();
            readout.totalShown = 1;
        } else {
            ShowRow(*this, 5, false);
            readout.totalShown = 0;
        }
    }
}
