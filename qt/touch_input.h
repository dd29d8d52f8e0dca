// SPDX-License-Identifier: GPL-3.0-or-later
// A finger on the drawing surface acts as the left mouse button. Qt turns
// an unhandled touch into left-button mouse events, but a finger has no
// hover: its press comes without the move to the press point that a mouse
// always makes first, so the eraser circle (which every move centres on the
// pointer) would stay where the last stroke ended until the finger moved.
// This supplies that move, so that touch and mouse reach the surface's
// handlers as the same sequence of events. A finger's release, like the
// mouse's, moves nothing: the move that Qt makes up to a lift point away
// from the last move is dropped.
#pragma once

class GamenWidget;

// Called once by Form1's constructor, after the surface is built.
void InstallTouchInput(GamenWidget* surface);
