// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

#include <cstdio>
#include <cstring>

#include "tests/support/lost_work.h"
#include "tests/support/pixel_scan.h"
#include "tests/support/window_invariants.h"
#include "tools/line_tool.h"

namespace {

constexpr long long kWholeImageEvery = 128;

// Every change reached the binding: what it was told of each control is
// the control's state.
template <class Controls>
void CheckShadows(const HeadlessView& v, const Controls& controls, Checker& c) {
    for (const auto& entry : controls) {
        const auto& [typed, named] = entry;
        const TypedControl& control = typed;  // lambdas take references, not bindings
        const std::string& name = named;
        const ControlState* told = v.Shadow(control.control);
        c.Expect(told != nullptr, [&] { return name + ": not observed"; });
        if (!told) continue;
        c.Expect(Matches(*told, control), [&] {
            return name + ": the binding was not told of its " +
                   Differences(*told, StateOf(control));
        });
    }
}

void CheckView(HeadlessApplet& a, Checker& c) {
    const Form1& f = a.form();
    const HeadlessView& v = a.view();
    // The repaint record: on the surface, sorted by row and then column,
    // apart, and nothing left that the binding was not told of.
    const int w = f.surface.width(), h = f.surface.height();
    const std::vector<Rect>& runs = v.lastRepaint();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Rect& r = runs[i];
        c.Expect(!r.isEmpty() && r.left >= 0 && r.top >= 0 && r.endX() <= w && r.endY() <= h, [&] {
            return Format("repaint (%d, %d, %d x %d) is not on the surface", r.left, r.top, r.width,
                          r.height);
        });
        if (i == 0) continue;
        const Rect& p = runs[i - 1];
        const bool after = r.top >= p.endY() || (r.top == p.top && r.left >= p.endX());
        c.Expect(after, [&] {
            return Format("repaint (%d, %d, %d x %d) comes after (%d, %d, %d x %d)", r.left, r.top,
                          r.width, r.height, p.left, p.top, p.width, p.height);
        });
    }
    c.Expect(!f.gamen->repaintPending(),
             [] { return std::string("the surface waits for a repaint the binding was not told of"); });
    c.Expect(a.host().printStepDepth == 0,
             [&] { return Format("%d print steps left open", a.host().printStepDepth); });
}

}  // namespace

std::vector<std::string> WindowProblems(const Form1& form, const SessionModel& model) {
    Checker c(nullptr);
    CheckWindow(form, model, c);
    return c.failures;
}

std::vector<std::string> ViewProblems(HeadlessApplet& applet) {
    Checker c(nullptr);
    std::vector<std::pair<TypedControl, std::string>> controls;
    for (const auto& [control, name] : NamedControls(applet.form()))
        controls.emplace_back(Typed(*control), name);
    CheckShadows(applet.view(), controls, c);
    CheckView(applet, c);
    return c.failures;
}

// ---- the session ------------------------------------------------------------

Session::Session(HeadlessApplet& applet)
    : applet_(applet), form_(applet.form()), watch_(applet.form()), stateControls_(applet.form()) {
    for (const auto& [control, name] : NamedControls(form_)) controls_.push_back({Typed(*control), name});
    for (int k = 0; k < 6; ++k) model_.drawn[std::size_t(k)] = !Parked(form_.gamen->Line4(k));
    if (!form_.Label7->caption().empty())
        model_.name = form_.Label7->caption().substr(std::strlen(kNameLabelPrefix));
    exitsExpected_ = applet_.host().exits.size();
    helpExpected_ = applet_.host().helpShown;
    may_.imageMayChange = true;  // the first check follows start-up
}

void Session::Note(std::string what) {
    recent_.push_back("#" + std::to_string(tally_.events) + ' ' + what);
    if (recent_.size() > 24) recent_.pop_front();
    ++tally_.events;
}

std::vector<Control*> Session::Clickable() const {
    Form1& f = form_;
    std::vector<Control*> out = {f.Command1.get(), f.Command2.get(), f.Command3.get(),
                                 f.Command4.get(), f.Command5.get(), f.Command7.get(),
                                 f.Check3.get(), f.HelpButton.get(), f.UndoButton.get(),
                                 f.RedoButton.get()};
    for (CheckBox* c : f.Check1) out.push_back(c);
    for (CheckBox* c : f.Check2) out.push_back(c);
    for (OptionButton* o : f.Option1) out.push_back(o);
    for (OptionButton* o : f.Option2) out.push_back(o);
    return out;
}

void Session::EndsPressIf(bool ends) {
    if (ends && pressHeld_) {
        pressHeld_ = false;
        ++tally_.pressesEnded;
    }
}

// An undo or a redo ran: the press ended first, and the work is whatever
// the step put back, its lines drawn where they stand.
void Session::HistoryStepRan(bool back) {
    may_.imageMayChange = may_.historyStep = true;
    EndsPressIf(true);
    for (int k = 0; k < 6; ++k) model_.drawn[std::size_t(k)] = !Parked(form_.gamen->Line4(k));
    ++(back ? tally_.undos : tally_.redos);
}

void Session::Press(int button, double x, double y) {
    if (applet_.held() & button) {  // a held button cannot go down again: it comes up
        Release(button, x, y);
        return;
    }
    // Only a right press repaints the image (clear and marks).
    may_.imageMayChange = button == HeadlessApplet::kRight;
    applet_.Press(button, x, y);
    // A left press in line mode starts the line of the slot that is due,
    // once a press whose release was lost has been let go of (which fixes
    // its line where it stands and may take the due slot on).
    const int slot = button == HeadlessApplet::kLeft && form_.line.lineMode == 1 &&
                             form_.line.lineDragging == 1
                         ? form_.line.lineSlot
                         : 0;
    tally_.lines += may_.LineStarted(slot, model_);
    if (button == HeadlessApplet::kLeft) pressHeld_ = true;
    ++tally_.presses;
    Note(Format("press %d at (%.17g, %.17g)", button, x, y));
}

void Session::Release(int button, double x, double y) {
    // Any release ends the press, whether the surface sees it or not.
    pressHeld_ = false;
    if (form_.line.lineMode == 1 && form_.line.lineDragging == 1) may_.lineMayMove = form_.line.lineSlot - 1;
    applet_.Release(button, x, y);
    ++tally_.releases;
    Note(Format("release %d at (%.17g, %.17g)", button, x, y));
}

void Session::Lose(int button) {
    // A held button that comes up unseen ends the press at the surface's
    // next event; one that was not held changes nothing.
    if (applet_.held() & button) pressHeld_ = false;
    applet_.Lose(button);
    ++tally_.lostReleases;
    Note(Format("release %d, lost", button));
}

void Session::Move(double x, double y) {
    const Form1& f = form_;
    const WorkLicence::Move move = may_.PointerMove(f, pressHeld_);
    tally_.dragSteps += move.dragStep;
    tally_.strokeSegments += move.stroke;
    tally_.bareMoves += move.bare;
    // Only the line being drawn follows the pointer; a lost release fixes
    // it where it stands.
    if (f.line.lineMode == 1 && f.line.lineDragging == 1) may_.lineMayMove = f.line.lineSlot - 1;
    applet_.Move(x, y);
    ++tally_.moves;
    Note(Format("move to (%.17g, %.17g)", x, y));
}

void Session::Use(Control* control) {
    Form1& f = form_;
    const int memoMode = f.memo.memoMode, lineMode = f.line.lineMode;
    const bool enabled = control->isEnabled();
    auto* box = dynamic_cast<CheckBox*>(control);
    auto* option = dynamic_cast<OptionButton*>(control);
    auto* button = dynamic_cast<CommandButton*>(control);
    const int before = box ? box->value() : option ? int(option->isChecked()) : 0;
    std::string name = "control";
    for (const Named& n : controls_)
        if (n.control.control == control) name = n.name;

    if (button) applet_.Click(button);
    if (box) applet_.Click(box);
    if (option) applet_.Click(option);
    ++tally_.clicks;

    const bool preset = control == f.Command1.get() || control == f.Command7.get();
    if (preset) {
        // The reset repaints the image, parks every line and frees every
        // slot.
        model_.drawn.fill(false);
        may_.imageMayChange = may_.resetDone = true;
        ++tally_.presets;
    }
    if (control == f.HelpButton.get()) ++helpExpected_;
    if (enabled && (control == f.UndoButton.get() || control == f.RedoButton.get()))
        HistoryStepRan(control == f.UndoButton.get());
    if (control == f.Command2.get()) {
        ++exitsExpected_;
        ++tally_.exits;
    }
    EndsPressIf(preset || memoMode != f.memo.memoMode || lineMode != f.line.lineMode);
    const int after = box ? box->value() : option ? int(option->isChecked()) : 0;
    if (!enabled) {
        ++tally_.disabledClicks;
        may_.disabledTookClick = after != before;
    } else if (option) {
        may_.enabledMissedClick = after != 1;
    }
    Note("click " + name + (enabled ? "" : " (disabled)"));
}

void Session::Print(const std::optional<std::string>& name) {
    HeadlessHost& host = applet_.host();
    host.answers.clear();
    if (name) host.answers.push_back(*name);
    const std::size_t pagesBefore = host.pages.size();
    applet_.Click(form_.Command6.get());
    // The dialog takes the pointer: the press ends, printed or not.
    EndsPressIf(true);
    const bool printed = name && !name->empty();
    if (printed) {
        model_.name = *name;
        ++tally_.prints;
        backgroundMayChange_ = true;  // the snapshot
        wholeImageDue_ = true;
    } else {
        ++tally_.cancelledPrints;
    }
    // The fake printer took one page exactly when there was a name: that
    // name, the surface as it was, the name on Label7, inside a print step.
    const std::size_t pages = host.pages.size() - pagesBefore;
    if (pages != (printed ? 1u : 0u)) {
        printProblem_ = Format("%zu pages printed for %s", pages, printed ? "a name" : "no name");
    } else if (printed) {
        const PrintedPage& page = host.pages.back();
        const ControlState* label = page.StateOf(form_.Label7.get());
        if (page.name != *name)
            printProblem_ = "the page was printed under another name";
        else if (!page.inPrintStep)
            printProblem_ = "the page was printed outside a print step";
        else if (!label || label->caption != kNameLabelPrefix + *name)
            printProblem_ = "the page does not show the name on Label7";
        else if (page.pixels != form_.surface.Pixels())
            printProblem_ = "the page's surface is not the surface of print time";
    }
    host.pages.clear();  // a long session keeps no pages
    host.questions.clear();
    Note(Format("印刷: %s of %zu bytes", name ? "name" : "cancelled", name ? name->size() : 0));
}

void Session::Key(int key, int modifiers) {
    const Form1& f = form_;
    const bool plain = !(modifiers & (kControlModifier | kAltModifier | kMetaModifier));
    const bool arrow = key == Key_Left || key == Key_Right || key == Key_Up || key == Key_Down;
    const bool tipDrag = f.memo.memoMode == 0 && f.line.lineMode == 0;
    may_.imageMayChange = plain && arrow && tipDrag && f.keyboard.keyTip != 0;
    const bool undoOrRedo = applet_.Key(key, modifiers);
    if (undoOrRedo) HistoryStepRan(key == Key_Z && !(modifiers & kShiftModifier));
    ++tally_.keys;
    Note(Format("key %#x with %d", unsigned(key), modifiers));
}

bool Session::Check(std::string* failure) {
    Checker c(&tally_.checks);
    watch_.FreeSlots(form_, model_);
    CheckWindow(form_, model_, c);
    CheckShadows(applet_.view(), controls_, c);
    CheckView(applet_, c);

    const HeadlessView& view = applet_.view();
    const SurfaceImage& s = form_.surface;
    const int w = s.width();
    // No lost work: the image (tip marks and memo writing) changes only in
    // the events that paint it. What changed is what the repaint found
    // changed; that the record holds every change is checked on the whole
    // image below.
    const bool imageChanged = view.lastRepaintChanged();
    // No black pixel on the image: black is only ever the tip marks'
    // temporary outline.
    for (const Rect& r : view.lastRepaint()) {
        for (int y = r.top; y < r.endY() && y < s.height(); ++y) {
            if (y < 0 || r.left < 0 || r.endX() > w) break;
            const long long at =
                FindPixel(s.bits() + std::size_t(y) * std::size_t(w) + std::size_t(r.left), r.width,
                          PaletteColor(0));
            c.Expect(at < 0, [&] { return Format("black pixel at (%lld, %d)", r.left + at, y); });
            if (at >= 0) break;
        }
    }

    const bool wholeImage = wholeImageDue_ || tally_.events % kWholeImageEvery == 0;
    if (backgroundMayChange_) snapshotTaken_ = true;
    if (wholeImage) {
        ++tally_.wholeImageChecks;
        const long long count = (long long)w * s.height();
        const long long missed = FirstDifferentPixel(view.shownImage().data(), s.bits(), count);
        c.Expect(missed < 0, [&] {
            return Format("pixel (%lld, %lld) changed outside the repaint record", missed % w, missed / w);
        });
        const long long black = FindPixel(s.bits(), count, PaletteColor(0));
        c.Expect(black < 0,
                 [&] { return Format("black pixel at (%lld, %lld)", black % w, black / w); });
        // The snapshot is compared from the first print on. Before it, the
        // background is plain white, which the image keeps without a copy;
        // asking for its pixels would make one, so it is left alone.
        if (snapshotTaken_) {
            const std::vector<Rgb>& background = s.background();
            const bool changed = background_.size() != background.size() ||
                                 FirstDifferentPixel(background.data(), background_.data(),
                                                 (long long)background.size()) >= 0;
            c.Expect(backgroundMayChange_ || !changed,
                     [] { return std::string("the background changed without a print"); });
            if (changed) background_ = background;
        }
        wholeImageDue_ = false;
    }

    // A move with no press held changes nothing of the figure, the image or
    // the lines.
    watch_.Check(form_, imageChanged, may_, c);
    c.Expect(applet_.host().exits.size() == exitsExpected_ &&
                 (exitsExpected_ == 0 || applet_.host().exits.back() == 0),
             [&] { return Format("%zu exits asked, %zu expected", applet_.host().exits.size(), exitsExpected_); });
    c.Expect(applet_.host().helpShown == helpExpected_, [&] {
        return Format("the help was shown %d times, %d expected", applet_.host().helpShown, helpExpected_);
    });
    c.Expect(printProblem_.empty(), [&] { return printProblem_; });

    if (c.ok()) RoundTrips(c);

    applet_.host().calls.clear();  // a long session keeps no record of the calls
    backgroundMayChange_ = false;
    printProblem_.clear();
    if (c.ok()) return true;
    *failure = c.text();
    return false;
}

// Undo then redo, and redo then undo, by the buttons, where each has a step
// to take; both give back the whole state. Not while a button is down on
// the surface: an undo ends the press first, which would change the session.
void Session::RoundTrips(Checker& c) {
    if (applet_.presses().pressed()) return;
    const std::pair<CommandButton*, CommandButton*> trips[] = {
        {form_.UndoButton.get(), form_.RedoButton.get()},
        {form_.RedoButton.get(), form_.UndoButton.get()}};
    for (const auto& trip : trips) {
        CommandButton* const first = trip.first;
        CommandButton* const second = trip.second;
        if (!first->isEnabled()) continue;
        TakeWholeState(form_, stateControls_, before_);
        applet_.Click(first);
        applet_.Click(second);
        TakeWholeState(form_, stateControls_, after_);
        ++tally_.roundTrips;
        const std::string difference = WholeStateDifference(before_, after_, stateControls_);
        c.Expect(difference.empty(), [&] {
            return std::string(first == form_.UndoButton.get() ? "undo then redo" : "redo then undo") +
                   " changed " + difference;
        });
    }
}
