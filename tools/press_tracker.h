// SPDX-License-Identifier: GPL-3.0-or-later
// The presses on the drawing surface as the pupil's pointers make them,
// handed on to gamen's handlers under two rules that every binding shares:
//
// - One pointer at a time owns a press. While the press of one pointer (the
//   mouse, a finger, a pen) holds a tip, a stroke or a line being drawn,
//   every event of any other pointer is ignored until that press lets go.
//   Two pointers at once would otherwise share one drag: the second's press
//   grabs a tip, and the first's next move drags it.
// - A release that never arrives ends the press. A button pressed on the
//   surface whose release never reached it (a dialog took the pointer away
//   mid-drag) is let go before its pointer's next event, so that no drag,
//   stroke or line outlives its button: the press ends where it stands, once
//   for all the buttons lost.
//
// A binding names each pointer by any number it keeps for it while it is
// down, and gives with each press and move the buttons that pointer holds
// as the event reports them (1 left, and a finger or a pen's tip; 2 right;
// 4 middle; 8 any further button).
#pragma once

class Form1;

class PressTracker {
public:
    explicit PressTracker(Form1& form) : form_(form) {}

    // Each returns whether the event reached the surface's handlers.
    bool Press(int pointer, int button, int held, double x, double y);
    bool Move(int pointer, int held, double x, double y);
    bool Release(int pointer, int button, double x, double y);
    // The pointer is gone without its release (the browser or the toolkit
    // took it over): its press ends where it stands.
    void Cancel(int pointer);

    // Whether a button pressed on the surface is held, its release not yet
    // seen.
    bool pressed() const { return pressed_ != 0; }
    // The pointer of the press, while pressed().
    int owner() const { return owner_; }

private:
    bool Ignored(int pointer) const;
    void EndLost(int lost);

    Form1& form_;
    int owner_ = 0;
    int pressed_ = 0;  // buttons of the owner pressed here, release not yet seen
};
