// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded random session on the headless applet: pointer presses, moves
// and releases with every button, on the surface, on its edges and far
// outside it, with fractional positions, and releases that never reach
// the surface; clicks on every push button, check box and option button,
// enabled or not, with the buttons let go first or still held; the keys of
// the surface; both presets; prints with all kinds of names, and
// cancelled ones. After every event the session's checks run
// (tests/headless/session.h).
//
//   STAR_RANDOM_EVENTS  number of events (default 100000)
//   STAR_RANDOM_SEED    seed of the session (default fixed); a failure
//                       prints the seed and the index of the failing event,
//                       so that the same session can be replayed
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "session.h"
#include "tests/support/case_name.h"
#include "tests/support/random_pupil.h"

namespace {

constexpr long long kDefaultEvents = 100000;
constexpr std::uint64_t kDefaultSeed = 20240611;

// Names typed into the print dialog: the pupil's, then two that only
// the headless binding can be given.
const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = PupilNames();
        all.push_back(std::string("x\0y", 3));
        all.push_back("\xC3\x28 \xE2\x82 \xF0\x9F\x98 \xED\xA0\x80 \xFF\xFE");  // not UTF-8
        return all;
    }();
    return names;
}

// The random pupil.
class Pupil {
public:
    Pupil(std::uint64_t seed, Session& session)
        : random_(seed), session_(session), form_(session.applet().form()),
          clickable_(session.Clickable()) {}

    // One event and its checks.
    bool Step(std::string* failure);

private:
    PupilPoint Position() { return random_.Position(form_, last_); }
    int AnyButton();
    void Press();
    void Release(int button);
    void Move();
    void ClickControl();
    void Key();

    RandomPupil random_;
    Session& session_;
    Form1& form_;
    std::vector<Control*> clickable_;
    PupilPoint last_{400, 300};
    bool lostPending_ = false;  // a release was lost; the surface has not seen the pointer since
};

int Pupil::AnyButton() {
    switch (random_.Button()) {
        case PupilButton::Left: return HeadlessApplet::kLeft;
        case PupilButton::Right: return HeadlessApplet::kRight;
        case PupilButton::Middle: return HeadlessApplet::kMiddle;
        default: return HeadlessApplet::kOther;
    }
}

void Pupil::Press() {
    const PupilPoint at = Position();
    session_.Press(AnyButton(), at.x, at.y);
    last_ = at;
    lostPending_ = false;
}

void Pupil::Release(int button) {
    if (random_.Chance(10)) {
        // The button comes up where the surface does not see it.
        session_.Lose(button);
        lostPending_ = true;
        return;
    }
    const PupilPoint at = random_.Chance(70) ? last_ : Position();
    session_.Release(button, at.x, at.y);
    last_ = at;
    lostPending_ = false;
}

void Pupil::Move() {
    const PupilPoint at = Position();
    session_.Move(at.x, at.y);
    last_ = at;
    lostPending_ = false;
}

void Pupil::ClickControl() {
    const int pick = random_.Below(220);
    if (pick >= 200) {
        session_.Use(pick < 212 ? form_.UndoButton.get() : form_.RedoButton.get());
    } else if (pick < 6) {
        session_.Use(pick < 3 ? form_.Command1.get() : form_.Command7.get());
    } else if (pick < 9) {
        const std::vector<std::string>& names = Names();
        const int i = random_.Below(int(names.size()) + 1);  // the last: cancelled
        session_.Print(i < int(names.size()) ? std::optional<std::string>(names[std::size_t(i)])
                                             : std::nullopt);
    } else if (pick < 10) {
        session_.Use(form_.Command2.get());
    } else if (pick < 27) {
        session_.Use(form_.Command3.get());
    } else if (pick < 50) {
        session_.Use(form_.Command5.get());
    } else if (pick < 60) {
        session_.Use(form_.Command4.get());
    } else if (pick < 100) {
        session_.Use(form_.Check1(random_.Below(6)));
    } else if (pick < 115) {
        session_.Use(form_.Check2(random_.Below(2)));
    } else if (pick < 125) {
        session_.Use(form_.Check3.get());
    } else if (pick < 170) {
        session_.Use(form_.Option1(random_.Below(12)));
    } else {
        session_.Use(form_.Option2(random_.Below(5)));
    }
}

void Pupil::Key() {
    static const int keys[] = {Key_A, Key_B, Key_C, Key_D, Key_E, Key_Left, Key_Right,
                               Key_Up, Key_Down, Key_Other, 'F', ' ', Key_Z, Key_Y};
    static const int modifiers[] = {kNoModifier,    kNoModifier,      kNoModifier,
                                    kShiftModifier, kShiftModifier,   kControlModifier,
                                    kAltModifier,   kMetaModifier,    kControlModifier | kShiftModifier};
    const int key = keys[random_.Below(int(std::size(keys)))];
    session_.Key(key, modifiers[random_.Below(int(std::size(modifiers)))]);
}

bool Pupil::Step(std::string* failure) {
    HeadlessApplet& a = session_.applet();
    const int pick = random_.Below(100);
    if (pick < 80) {
        switch (random_.NextPointerEvent(a.held() != 0, lostPending_)) {
            case RandomPupil::PointerEvent::Move: Move(); break;
            case RandomPupil::PointerEvent::Press: Press(); break;
            case RandomPupil::PointerEvent::ReleaseHeld: {
                int b = 0;
                while (!(a.held() & b)) b = 1 << random_.Below(4);
                Release(b);
                break;
            }
            case RandomPupil::PointerEvent::ReleaseNotHeld: Release(AnyButton()); break;
        }
    } else if (pick < 85) {
        Key();
    } else {
        // A pupil mostly lets go of the mouse before using a control.
        if (a.held() != 0 && random_.Chance(60)) {
            int b = 1;
            while (!(a.held() & b)) b <<= 1;
            Release(b);
        } else {
            ClickControl();
        }
    }
    return session_.Check(failure);
}

long long EventCount() {
    const char* text = std::getenv("STAR_RANDOM_EVENTS");
    const long long n = text ? std::atoll(text) : 0;
    return n > 0 ? n : kDefaultEvents;
}

std::uint64_t Seed() {
    const char* text = std::getenv("STAR_RANDOM_SEED");
    return text && *text ? std::strtoull(text, nullptr, 0) : kDefaultSeed;
}

// Runs `events` events of the session of `seed`; the failure, if any.
std::string RunSession(std::uint64_t seed, long long events, HeadlessApplet& applet) {
    Session session(applet);
    Pupil pupil(seed, session);
    std::string failure;
    if (!session.Check(&failure)) return "at start: " + failure;
    while (session.tally().events < events) {
        if (pupil.Step(&failure)) continue;
        std::string recent;
        for (const std::string& line : session.recent()) recent += "\n    " + line;
        return "seed " + std::to_string(seed) + ", event " + std::to_string(session.tally().events - 1) +
               " (replay with STAR_RANDOM_SEED=" + std::to_string(seed) +
               " STAR_RANDOM_EVENTS=" + std::to_string(session.tally().events) + "):\n  " + failure +
               "\n  last events:" + recent;
    }
    return std::string();
}

// The whole window as numbers and text, to tell two sessions apart.
std::string Fingerprint(const Form1& f) {
    std::string s;
    for (const auto& [control, name] : NamedControls(f)) {
        const ControlState st = StateOf(*control);
        s += name + ':' + st.caption + ':' + std::to_string(st.geometry.left) + ',' +
             std::to_string(st.geometry.top) + ',' + std::to_string(st.visible) +
             std::to_string(st.enabled) + std::to_string(st.value) + ';';
    }
    for (int i = 0; i < 5; ++i)
        s += std::to_string(f.star.Tip(i).x) + ',' + std::to_string(f.star.Tip(i).y) + ';';
    std::uint64_t hash = 1469598103934665603ull;
    for (Rgb p : f.surface.Pixels()) hash = (hash ^ p) * 1099511628211ull;
    return s + std::to_string(hash);
}

TEST(RandomSession, SeedReplaysTheSession) {
    HeadlessApplet first, again, other;
    ASSERT_EQ(RunSession(7, 3000, first), "");
    ASSERT_EQ(RunSession(7, 3000, again), "");
    ASSERT_EQ(RunSession(8, 3000, other), "");
    EXPECT_EQ(Fingerprint(first.form()), Fingerprint(again.form()));
    EXPECT_NE(Fingerprint(first.form()), Fingerprint(other.form()));
}

TEST(RandomSession, Session) {
    const long long events = EventCount();
    const std::uint64_t seed = Seed();
    HeadlessApplet applet;
    Session session(applet);
    Pupil pupil(seed, session);
    std::string failure;
    ASSERT_TRUE(session.Check(&failure)) << failure;
    const auto start = std::chrono::steady_clock::now();
    bool ok = true;
    while (ok && session.tally().events < events) ok = pupil.Step(&failure);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const SessionTally& t = session.tally();
    if (!ok) {
        std::string recent;
        for (const std::string& line : session.recent()) recent += "\n    " + line;
        FAIL() << "seed " << seed << ", event " << t.events - 1 << " (replay with STAR_RANDOM_SEED="
               << seed << " STAR_RANDOM_EVENTS=" << t.events << "):\n  " << failure
               << "\n  last events:" << recent;
    }
    std::printf(
        "seed %llu: %lld events in %.2f s (%.0f a second): %lld presses, %lld moves of which %lld "
        "with no press held, %lld releases and %lld lost ones, %lld clicks of which %lld on "
        "disabled controls, ending %lld presses; %lld keys, %lld presets, %lld prints, %lld "
        "cancelled, %lld exits asked; %lld drag steps, %lld lines, %lld stroke segments; "
        "%lld checks, %lld of the whole image; %lld repaints; %lld undos, %lld redos, %lld round "
        "trips of undo and redo\n",
        (unsigned long long)seed, t.events, seconds, t.events / std::max(seconds, 1e-9), t.presses,
        t.moves, t.bareMoves, t.releases, t.lostReleases, t.clicks, t.disabledClicks,
        t.pressesEnded, t.keys, t.presets, t.prints, t.cancelledPrints, t.exits, t.dragSteps,
        t.lines, t.strokeSegments, t.checks, t.wholeImageChecks, applet.view().repaints(), t.undos,
        t.redos, t.roundTrips);
}


// ---- the checks see the faults they are there for -----------------------------

struct FaultRow {
    std::string name;
    std::function<void(Form1&, Session&)> fault;
    std::string expected;  // part of the failure message
};

std::ostream& operator<<(std::ostream& os, const FaultRow& r) { return os << r.name; }

// Runs `change` with the window's binding deaf: the control changes, and
// nobody is told.
void Untold(Control* c, const std::function<void()>& change) {
    ControlObserver* observer = c->observer();
    c->setObserver(nullptr);
    change();
    c->setObserver(observer);
}

// A handler that does not run while `change` does.
void WithoutClick(CheckBox* box, const std::function<void()>& change) {
    auto click = std::move(box->Click);
    box->Click = nullptr;
    change();
    box->Click = std::move(click);
}

// A started window that passes the checks, then the row's fault: the next
// check (with the whole image, if `wholeImage`) fails with the row's
// message.
void ExpectSeen(const FaultRow& row, bool wholeImage) {
    HeadlessApplet a;
    Session session(a);
    std::string failure;
    ASSERT_TRUE(session.Check(&failure)) << failure;
    row.fault(a.form(), session);
    if (wholeImage) session.CheckWholeImageNext();
    EXPECT_FALSE(session.Check(&failure));
    EXPECT_NE(failure.find(row.expected), std::string::npos) << failure;
}

class WindowChecks : public testing::TestWithParam<FaultRow> {};

// A started window, broken in one way: the checks that follow every event
// report it.
TEST_P(WindowChecks, SeeTheFault) { ExpectSeen(GetParam(), true); }

INSTANTIATE_TEST_SUITE_P(
    Faults, WindowChecks,
    testing::Values(
        FaultRow{"TipReadout", [](Form1& f, Session&) { f.Label5(2)->setCaption(" 361"); },
                 "readout 2 reads"},
        FaultRow{"TotalReadout", [](Form1& f, Session&) { f.Label5(5)->setCaption(" 181"); },
                 "readout 5 reads"},
        FaultRow{"BothModes", [](Form1& f, Session&) { f.memo.memoMode = f.line.lineMode = 1; },
                 "memoMode and lineMode both 1"},
        FaultRow{"NoSlotInLineMode",
                 [](Form1& f, Session&) {
                     f.line.lineMode = 1;
                     f.line.lineSlot = 0;
                 },
                 "lineSlot 0 in line mode"},
        FaultRow{"LineLost", [](Form1&, Session& s) { s.model().drawn[3] = true; }, "slot 4:"},
        FaultRow{"PenEnabled", [](Form1& f, Session&) { f.Option1(7)->setEnabled(true); },
                 "pen option 7 enabled"},
        FaultRow{"LineColorEnabled", [](Form1& f, Session&) { f.Option2(1)->setEnabled(true); },
                 "line color 1 enabled"},
        FaultRow{"MemoBold", [](Form1& f, Session&) { f.Command3->setBold(true); }, "メモ bold"},
        FaultRow{"TickWithoutRows",
                 [](Form1& f, Session&) { WithoutClick(f.Check2(0), [&] { f.Check2(0)->setValue(1); }); },
                 "angle ticked 1"},
        FaultRow{"HalfARow", [](Form1& f, Session&) { f.Label6(3)->setVisible(true); },
                 "row 3 visibility"},
        FaultRow{"OneGridLine", [](Form1& f, Session&) { f.gamen->Line3(20)->setVisible(true); },
                 "grid lines disagree"},
        FaultRow{"GridBold", [](Form1& f, Session&) { f.Command4->setBold(true); }, "方眼 bold"},
        FaultRow{"BlackPixel",
                 [](Form1& f, Session&) { f.surface.SetPixel(845, 629, PaletteColor(0)); },
                 "black pixel at (845, 629)"},
        FaultRow{"NameLabel",
                 [](Form1& f, Session& s) {
                     s.model().name = "<b>x</b>";
                     f.Label7->setCaption("名前：x");
                 },
                 "name label reads"},
        // The binding's own checks.
        FaultRow{"CaptionUntold",
                 [](Form1& f, Session&) {
                     Untold(f.Label5(2), [&] { f.Label5(2)->setCaption(" 99"); });
                 },
                 "Label5(2): the binding was not told of its caption"},
        FaultRow{"TickUntold",
                 [](Form1& f, Session&) {
                     Untold(f.Check3.get(), [&] { f.Check3->setValue(1); });
                 },
                 "Check3: the binding was not told of its value"},
        FaultRow{"PlaceUntold",
                 [](Form1& f, Session&) {
                     Untold(f.Label2(1), [&] { f.Label2(1)->move(3, 4); });
                 },
                 "Label2(1): the binding was not told of its geometry"},
        FaultRow{"RepaintUntold",
                 [](Form1& f, Session&) {
                     Untold(f.gamen.get(), [&] { f.gamen->RepaintRect({10, 10, 20, 20}); });
                 },
                 "the surface waits for a repaint the binding was not told of"},
        FaultRow{"PixelsOutsideTheRecord",
                 [](Form1& f, Session&) {
                     // Drawn while the surface hears nothing of its image.
                     f.surface.setChangeListener({});
                     f.surface.SetPixel(500, 400, PaletteColor(12));
                     f.surface.TakeChanged();
                 },
                 "pixel (500, 400) changed outside the repaint record"}),
    CaseName());

// The session's own checks of the pupil's work fail when work is lost
// behind its back: a started window, one event or none, then one change
// that no event made.
class LostWork : public testing::TestWithParam<FaultRow> {};

// The fault's own events ran through the session; the loss is the last
// thing done.
TEST_P(LostWork, IsSeen) { ExpectSeen(GetParam(), false); }

INSTANTIATE_TEST_SUITE_P(
    Losses, LostWork,
    testing::Values(
        FaultRow{"MemoWriting",
                 [](Form1& f, Session& s) {
                     f.surface.DrawLine(100, 300, 200, 320, PaletteColor(12));
                     s.Move(5, 5);  // a move that paints nothing, with its repaint
                 },
                 "the image changed in an event that does not paint"},
        FaultRow{"StraightLine", [](Form1& f, Session&) { f.gamen->Line4(1)->setX2(500); },
                 "the line of slot 2 moved"},
        FaultRow{"TipDraggedByTheBarePointer",
                 [](Form1& f, Session& s) {
                     f.pointer.dragVertex = 3;
                     s.Move(650, 260);
                 },
                 "a move with no press held moved tip C"},
        FaultRow{"StrokeDrawnByTheBarePointer",
                 [](Form1& f, Session& s) {
                     f.Command3_Click();
                     f.memo.penDown = 1;
                     s.Move(300, 400);
                 },
                 "a move with no press held painted the image"},
        FaultRow{"LineDrawnByTheBarePointer",
                 [](Form1& f, Session& s) {
                     f.Command5_Click();
                     f.line.lineDragging = 1;
                     s.model().drawn[0] = true;
                     s.Move(300, 400);
                 },
                 "a move with no press held moved the line of slot 1"},
        FaultRow{"ExitAskedUnasked", [](Form1& f, Session&) { f.host().Exit(0); },
                 "1 exits asked, 0 expected"},
        // An undo that changes more than its step gives back: undo then
        // redo does not come back to where it started.
        FaultRow{"UndoChangesMore",
                 [](Form1& f, Session& s) {
                     f.UndoButton->Click = [&f] {
                         f.Undo();
                         f.surface.setPenWidth(f.surface.penWidth() + 1);
                     };
                     s.Use(f.Command4.get());
                 },
                 "undo then redo changed the pen width"}),
    CaseName());

}  // namespace
