// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer harness of whole sessions: the bytes are a stream of a pupil's
// events on the headless applet, and after every event the session's
// checks run (tests/headless/session.h): the window's invariants, that the
// binding was told of every change and was asked to repaint everything
// that changed, and that no work was lost. A failed check prints the
// failure and the last events, and aborts.
//
// Input, read front to back as events until it ends; each event starts
// with a byte whose value picks it:
//   press, move, release    a button byte (left, right, middle, another)
//                           and a position;
//   lose                    a button that comes up unseen;
//   click                   a byte choosing any push button (but 印刷;
//                           ← and → among them), check box or option
//                           button;
//   mode                    メモ, 直線, 方眼 or a preset;
//   print                   a length byte, then that many bytes as the
//                           name typed (any bytes, not only UTF-8); length
//                           255 cancels the dialog;
//   key                     a key byte and a modifier byte (Ctrl+Z, Ctrl+Y
//                           and Ctrl+Shift+Z among them: undo and redo).
// After every event with no button down, the session undoes and redoes,
// and redoes and undoes, and checks that the whole state came back.
// A position starts with a byte that picks how it is made: near a tip, on
// the surface (in whole pixels or eighths), on its edges, or far off it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz/byte_reader.h"
#include "tests/headless/session.h"
#include "window/keys.h"

namespace {

int Button(ByteReader& in) {
    static const int buttons[] = {HeadlessApplet::kLeft, HeadlessApplet::kLeft, HeadlessApplet::kRight,
                                  HeadlessApplet::kMiddle, HeadlessApplet::kOther};
    return buttons[in.Byte() % 5];
}

double Coordinate(ByteReader& in, double tipAt, double size) {
    switch (in.Byte() % 6) {
    case 0: return tipAt + double(std::int8_t(in.Byte()));                // within reach of a tip
    case 1: return tipAt + double(std::int8_t(in.Byte())) / 4;            // fractional, near it
    case 2: return double(in.Int16() % 1000);                             // on or near the surface
    case 3: return double(in.Int16()) / 8;                                // eighths
    case 4: {
        const double edges[] = {-1, -0.5, -0.001, 0, 0.5, size - 1, size - 0.5, size, size + 1};
        return edges[in.Byte() % 9];
    }
    default: return 1e7 * double(std::int8_t(in.Byte())) / 128;  // far off, as far as a pointer goes
    }
}

void Position(ByteReader& in, const Form1& f, double& x, double& y) {
    const Vertex& tip = f.star.Tip(in.Byte() % 5);
    x = Coordinate(in, tip.x, SurfaceImage::kWidth);
    y = Coordinate(in, tip.y, SurfaceImage::kHeight);
    // A line that ends at the parking place is not told apart from a
    // parked one.
    if (x == kParkedX) x += 0.5;
}

void Event(ByteReader& in, Session& s) {
    HeadlessApplet& a = s.applet();
    Form1& f = a.form();
    double x = 0, y = 0;
    const int pick = in.Byte() % 16;
    switch (pick) {
    case 0:
    case 1:
    case 2: {
        const int button = Button(in);
        Position(in, f, x, y);
        s.Press(button, x, y);
        break;
    }
    case 3:
    case 4:
    case 5:
    case 6:
        Position(in, f, x, y);
        s.Move(x, y);
        break;
    case 7: {
        const int button = Button(in);
        Position(in, f, x, y);
        s.Release(button, x, y);
        break;
    }
    case 8: s.Lose(Button(in)); break;
    case 9:
    case 10: {
        const std::vector<Control*> controls = s.Clickable();
        s.Use(controls[in.Byte() % controls.size()]);
        break;
    }
    case 11: {
        Control* const modes[] = {f.Command3.get(), f.Command5.get(), f.Command4.get(),
                                  f.Command1.get(), f.Command7.get()};
        s.Use(modes[in.Byte() % 5]);
        break;
    }
    case 12: {
        const int length = in.Byte();
        if (length == 255) {
            s.Print(std::nullopt);
            break;
        }
        std::string name;
        for (int i = 0; i < length && in.more(); ++i) name += char(in.Byte());
        s.Print(name);
        break;
    }
    default: {
        static const int keys[] = {Key_A, Key_B, Key_C, Key_D, Key_E,   Key_Left, Key_Right,
                                   Key_Up, Key_Down, Key_Other, Key_Z, Key_Y};
        const int key = keys[in.Byte() % 12];
        s.Key(key, in.Byte() & 15);
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader in(data, size);
    HeadlessApplet applet;
    Session session(applet);
    std::string failure;
    bool ok = session.Check(&failure);
    while (ok && in.more()) {
        Event(in, session);
        ok = session.Check(&failure);
    }
    if (ok) return 0;
    std::fprintf(stderr, "session check failed at event %lld:\n  %s\n  last events:\n",
                 session.tally().events - 1, failure.c_str());
    for (const std::string& line : session.recent()) std::fprintf(stderr, "    %s\n", line.c_str());
    std::abort();
}
