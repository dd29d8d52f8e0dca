// SPDX-License-Identifier: GPL-3.0-or-later
// The surface's tools, made and handed to the window: a binding calls this
// once, after making Form1 and before its start-up.
#pragma once

class Form1;

void InstallTools(Form1& form);
