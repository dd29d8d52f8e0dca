// SPDX-License-Identifier: GPL-3.0-or-later
// The whole applet on the headless binding, without any toolkit: start-up,
// the presets and the reset, the pointer and the tip drag with the
// readouts and marks it gives, the straight lines, the memo pen and
// eraser, the grid, the readout toggles, the surface's keys, printing with
// the fake printer, and exit (the initial star: A (400,100), B (150,500),
// C (600,200), D (100,250), E (650,550)).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <ostream>
#include <utility>
#include <functional>
#include <string>
#include <vector>

#include "headless/headless_applet.h"
#include "tests/support/case_name.h"
#include "tests/support/expected_star.h"
#include "tests/support/name_cases.h"
#include "tests/support/pixels.h"
#include "tests/support/star_fixtures.h"
#include "tools/line_tool.h"
#include "tools/memo_pen.h"
#include "window/keys.h"
#include "window/touch_cells.h"

namespace {

// The button codes are taken from the headless binding itself, so a press made here carries
// exactly the number that the binding hands on to the window.
constexpr int kLeft = HeadlessApplet::kLeft;
constexpr int kRight = HeadlessApplet::kRight;
constexpr int kMiddle = HeadlessApplet::kMiddle;
constexpr int kOther = HeadlessApplet::kOther;

// Label7's caption is this prefix followed directly by the typed name, so expected captions are
// built by plain concatenation. The prompt below is compared character for character, including
// the two carriage returns that part its sentences.
const std::string kNamePrefix = "名前：";
const std::string kPrompt = "名前を入力してください。\r\r名前を入力しないと印刷できません。";

// TipDrag is the state with both tools off. It has no button of its own: it is what remains when
// memo mode and line mode are both 0.
enum class Mode { TipDrag, Memo, Line };

const char* ModeName(Mode m) { return m == Mode::TipDrag ? "TipDrag" : m == Mode::Memo ? "Memo" : "Line"; }

// Command3 and Command5 are toggles, so this expects an applet with both tools off; called with
// Mode::Memo while memo mode is on, it would switch it off and the assertion would fail. A failing
// ASSERT here leaves only this helper, and the calling test goes on.
void EnterMode(HeadlessApplet& a, Mode mode) {
    if (mode == Mode::Memo) a.Click(a.form().Command3.get());
    if (mode == Mode::Line) a.Click(a.form().Command5.get());
    ASSERT_EQ(a.form().memo.memoMode, mode == Mode::Memo ? 1 : 0);
    ASSERT_EQ(a.form().line.lineMode, mode == Mode::Line ? 1 : 0);
}

// Samples one pixel per mark, the seed point of the expected mark, and compares it with that tip's
// color. This shows that the mark is there and in the right color, not that its outline is right.
void ExpectMarks(const Form1& f, const Expected& e) {
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(SeedPixel(f, e.marks[std::size_t(i)]), kTipColors[std::size_t(i)])
            << "mark of tip " << char('A' + i);
}

// Slots are counted from 1 as on the check boxes, while Line4 is indexed from 0. An unused line is
// not hidden but moved to kParkedX at both ends. Only x is looked at, because parking leaves the y
// coordinates as they were.
bool Parked(const Form1& f, int k) {
    const OverlayLine* l = f.gamen->Line4(k - 1);
    return l->x1() == kParkedX && l->x2() == kParkedX;
}

// Passing false asks whether every option is disabled, which is stricter than "not all are
// enabled": one enabled button among five disabled ones gives false for either argument.
bool AllEnabled(const ControlArray<OptionButton>& options, bool enabled) {
    for (int i = 0; i < options.count(); ++i)
        if (options(i)->isEnabled() != enabled) return false;
    return true;
}

// Answers from the caption label alone, but also checks that the value and the degree sign agree
// with it. Calling it is therefore a check in itself, and a half-shown row fails the test
// whichever answer the caller expects.
bool RowShown(const Form1& f, int i) {
    const bool caption = f.Label3(i)->isVisible();
    // The three labels of a row always go together.
    EXPECT_EQ(f.Label5(i)->isVisible(), caption) << "row " << i;
    EXPECT_EQ(f.Label6(i)->isVisible(), caption) << "row " << i;
    return caption;
}

// The binding was told of every change: what it shows is what the window
// holds.
void ExpectViewAgrees(HeadlessApplet& a) {
    // The shadow is the binding's own record of a control, compared here with the state read
    // straight from the control. A setter that changes a control without telling the binding
    // leaves the two different, and Differences then names what is out of step. A control the
    // binding never heard of ends the helper at once.
    for (const auto& [control, name] : NamedControls(a.form())) {
        const ControlState* told = a.view().Shadow(control);
        ASSERT_NE(told, nullptr) << name;
        EXPECT_EQ(Differences(*told, StateOf(*control)), "") << name;
    }
    // The image is held to the same rule: all 846 x 630 pixels that the binding shows must equal
    // the surface, so a changed area that was never passed on is noticed even when no control is
    // wrong.
    EXPECT_TRUE(a.view().shownImage() == a.form().surface.Pixels());
}

// A pupil's line of slot k (1..6): the ends it was drawn with.
struct Ends {
    double x1, y1, x2, y2;
};

// The number k only picks the coordinates, so that each line of a test differs from the others: k
// = 1 runs from (120, 310) to (415, 400), k = 6 from (220, 360) to (490, 300). Which slot takes
// the line is up to the window, and line mode must already be on.
Ends DrawLineBy(HeadlessApplet& a, int k) {
    const Ends e{100.0 + 20 * k, 300.0 + 10 * k, 400.0 + 15 * k, 420.0 - 20 * k};
    a.Drag(e.x1, e.y1, e.x2, e.y2, 3);
    return e;
}

// A finished line has two signs, its ends and its ticked box, and both are checked. Exact
// comparison works because the tests draw with whole-number coordinates.
void ExpectLine(const Form1& f, int k, const Ends& e) {
    const OverlayLine* l = f.gamen->Line4(k - 1);
    EXPECT_EQ(l->x1(), e.x1);
    EXPECT_EQ(l->y1(), e.y1);
    EXPECT_EQ(l->x2(), e.x2);
    EXPECT_EQ(l->y2(), e.y2);
    EXPECT_EQ(f.Check1(k - 1)->value(), 1);
}

// Adds up the comparisons themselves, each worth 1 on a match and 0 otherwise.
int Count(const std::vector<Rgb>& pixels, Rgb color) {
    int n = 0;
    for (Rgb p : pixels) n += p == color;
    return n;
}

// The grid's state is held in three places that have to agree: the overlay lines, the gridShown
// flag that the next click decides on, and the bold caption of the button.
void ExpectGrid(const Form1& f, bool shown) {
    EXPECT_EQ(GridLines(f), shown ? 1 : 0);
    EXPECT_EQ(f.grid.gridShown, shown ? 1 : 0);
    EXPECT_EQ(f.Command4->bold(), shown);
}

// A row of a table prints as its name.
template <class Row, class = decltype(std::declval<const Row&>().name)>
std::ostream& operator<<(std::ostream& os, const Row& row) {
    // The second template argument removes this overload for types without a name member, so it
    // takes part only for the rows of the parameter tables and leaves other streamable types
    // alone.
    return os << row.name;
}

// GoogleTest builds a new fixture for every test and every parameter, so each one begins with a
// window fresh from start-up. Tests that loop over several cases make further applets of their
// own, since the fixture's window would carry the state of one case into the next.
class Applet : public testing::Test {
protected:
    HeadlessApplet a;
    // Refers into the applet above and must stay declared after it, because members are
    // initialised in the order of their declaration.
    Form1& f = a.form();
};

// ---- start-up ---------------------------------------------------------------

TEST_F(Applet, StartUpTellsTheTitleAndEverythingShown) {
    EXPECT_EQ(f.caption(), "多角形と角 (by Velmora)");
    EXPECT_EQ(a.host().title, "多角形と角 (by Velmora)");
    // The count catches what the text cannot: a title set twice at start-up would still read
    // correctly.
    EXPECT_EQ(a.host().titleChanges, 1);
    ExpectViewAgrees(a);
    // The readouts were told to assistive technology once, all six new.
    EXPECT_EQ(a.host().valuesTold, 1);
    EXPECT_EQ(a.host().rowsTold, (std::array<int, 6>{1, 1, 1, 1, 1, 1}));
}

TEST_F(Applet, StartUpStateValues) {
    // Everything is turned into double so that int, float and double fields fit one table, and
    // each row fails on its own under its name. The direction is rounded to thousandths before the
    // comparison, so differences in its last bits do not matter.
    const struct {
        const char* name;
        double actual, expected;
    } rows[] = {
        {"dragVertex", double(f.pointer.dragVertex), 0},
        {"lastX", double(f.pointer.lastX), 0},
        {"lastY", double(f.pointer.lastY), 0},
        {"memoMode", double(f.memo.memoMode), 0},
        {"penDown", double(f.memo.penDown), 0},
        {"memoColor", double(f.memo.memoColor), 12},
        {"lineMode", double(f.line.lineMode), 0},
        {"lineSlot", double(f.line.lineSlot), 0},
        {"lineDragging", double(f.line.lineDragging), 0},
        {"lineColor", double(f.line.lineColor), 0},
        {"gridShown", double(f.grid.gridShown), 0},
        {"anglesShown", double(f.readout.anglesShown), 0},
        {"totalShown", double(f.readout.totalShown), 0},
        {"keyTip", double(f.keyboard.keyTip), 0},
        {"pen width", double(f.surface.penWidth()), 3},
        {"A.x", f.star.A.x, 400}, {"A.y", f.star.A.y, 100},
        {"B.x", f.star.B.x, 150}, {"B.y", f.star.B.y, 500},
        {"C.x", f.star.C.x, 600}, {"C.y", f.star.C.y, 200},
        {"D.x", f.star.D.x, 100}, {"D.y", f.star.D.y, 250},
        {"E.x", f.star.E.x, 650}, {"E.y", f.star.E.y, 550},
        {"dirAB, computed", std::round(f.star.dirAB * 1000) / 1000, 238.024},
    };
    for (const auto& r : rows) EXPECT_EQ(r.actual, r.expected) << r.name;
}

TEST_F(Applet, StartUpControlPlacesAndCaptions) {
    // A place is given as left, top, width and height, not as two corners: Command5 at {248, 8,
    // 57, 33} ends at x = 305 and y = 41.
    struct Row {
        std::string name;
        const Control* control;
        std::string caption;
        Rect place;
        int pixels;  // font size
    };
    std::vector<Row> rows = {
        {"Command5", f.Command5.get(), "直線", {248, 8, 57, 33}, 16},
        {"Command3", f.Command3.get(), "メモ", {544, 8, 57, 33}, 16},
        {"Command1", f.Command1.get(), "初期画面", {936, 8, 81, 41}, 16},
        {"Command4", f.Command4.get(), "方眼", {864, 56, 57, 41}, 16},
        {"Command7", f.Command7.get(), "星型正五角形", {936, 56, 81, 41}, 11},
        {"Check2(0)", f.Check2(0), "angle", {880, 120, 57, 25}, 12},
        {"Check2(1)", f.Check2(1), "ANGLE", {944, 120, 65, 25}, 12},
        {"Check3", f.Check3.get(), "nonClear", {880, 552, 73, 25}, 12},
        {"Command6", f.Command6.get(), "印刷", {936, 592, 65, 33}, 16},
        {"Command2", f.Command2.get(), "終了", {912, 640, 89, 33}, 16},
        {"gamen", f.gamen.get(), "", {8, 48, 846, 630}, 12},
        {"UndoButton", f.UndoButton.get(), "←", {858, 592, 36, 33}, 16},
        {"RedoButton", f.RedoButton.get(), "→", {897, 592, 36, 33}, 16},
        {"HelpButton", f.HelpButton.get(), "？", {858, 640, 50, 33}, 16},
    };
    // The index of a line color is not its place in the row. From left to right the buttons are 0,
    // 4, 2, 1 and 3, at x = 312, 352, 392, 432 and 472, so captions and left edges are listed by
    // index here.
    const char* lineCaptions[5] = {"赤", "緑", "青", "黒", "黄"};
    const int lineLefts[5] = {312, 432, 392, 472, 352};
    for (int i = 0; i < 5; ++i)
        rows.push_back({"Option2(" + std::to_string(i) + ")", f.Option2(i), lineCaptions[i],
                        {lineLefts[i], 8, 33, 17}, 12});
    for (int i = 0; i < 6; ++i)
        rows.push_back({"Check1(" + std::to_string(i) + ")", f.Check1(i), std::to_string(i + 1),
                        {312 + 32 * i, 24, 25, 17}, 12});
    // Both lists give Option1 indices from left to right, so k is the column. Column 3 holds the
    // green pens: Option1(10) at y = 8 and Option1(8) below it at y = 24, both at x = 640 + 40 * 3
    // = 760. The boxes are up to 57 wide on a step of 40, so neighbours overlap.
    const int thick[6] = {4, 5, 6, 10, 11, 7}, thin[6] = {0, 1, 2, 8, 9, 3};
    const char* penCaptions[6] = {"赤", "黄", "青", "緑", "紫", "消しゴム"};
    const int penWidths[6] = {57, 57, 57, 57, 41, 65};
    for (int k = 0; k < 6; ++k) {
        rows.push_back({"Option1(" + std::to_string(thick[k]) + ")", f.Option1(thick[k]),
                        penCaptions[k], {640 + 40 * k, 8, penWidths[k], 17}, 12});
        rows.push_back({"Option1(" + std::to_string(thin[k]) + ")", f.Option1(thin[k]),
                        penCaptions[k], {640 + 40 * k, 24, penWidths[k], 17}, 12});
    }
    const int tops[6] = {160, 224, 288, 352, 416, 496};
    for (int i = 0; i < 6; ++i)
        rows.push_back({"Label6(" + std::to_string(i) + ")", f.Label6(i), "°", {1008, tops[i], 9, 25}, 24});
    // Places are compared as they stand after start-up. A null parent matters for reading them:
    // coordinates of controls on the panel count from the client area, those of children of the
    // surface from the surface.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ControlState s = StateOf(*r.control);
        EXPECT_EQ(r.control->parent(), nullptr);  // on the window's panel
        EXPECT_EQ(s.geometry, r.place);
        EXPECT_EQ(s.caption, r.caption);
        EXPECT_EQ(s.font.pixelSize, r.pixels);
    }
}

// Labels sized to their text take the size the platform measures: here
// the headless model's (half-width characters half the pixel size, others
// the whole, lines 1.25 x the pixel size).
TEST_F(Applet, StartUpLabelsAreSizedToTheirText) {
    // The expected sizes follow from the headless text model. Label1 has seven full-width
    // characters of 29 pixels, so it is 203 wide, and a line of that font is 29 x 1.25 = 36.25,
    // taken as 36. The empty Label7 is 0 wide but still one line of 15 high.
    struct Row {
        std::string name;
        const Label* label;
        const Control* parent;
        std::string caption;
        Rect place;
    };
    std::vector<Row> rows = {
        {"Label1", f.Label1.get(), nullptr, "星形の先端の角", {8, 10, 7 * 29, 36}},
        {"Label4(0)", f.Label4(0), nullptr, "太字", {608, 10, 24, 15}},
        {"Label4(1)", f.Label4(1), nullptr, "細字", {608, 27, 24, 15}},
        {"Label7", f.Label7.get(), f.gamen.get(), "", {8, 8, 0, 15}},
    };
    const char* captions[6] = {"∠Ａ", "∠Ｂ", "∠Ｃ", "∠Ｄ", "∠Ｅ", "合計"};
    const char* values[6] = {" 61", " 24", " 28", " 34", " 32", " 180"};
    const int tops[6] = {160, 224, 288, 352, 416, 496};
    for (int i = 0; i < 6; ++i) {
        // Each caption has two full-width characters of 29 pixels, hence 58 wide. Its right edge
        // at 864 + 58 = 922 is what limits how far a value may grow to the left.
        rows.push_back({"Label3(" + std::to_string(i) + ")", f.Label3(i), nullptr, captions[i],
                        {864, tops[i], 58, 36}});
        // The value's right edge stays where the 48-pixel design box ends.
        const int width = (i < 5 ? 3 : 4) * 24;
        // A half-width character of the 48-pixel font is 24 wide. " 61" has three, so it is 72
        // wide and starts at 936; " 180" has four, so it is 96 wide and starts at 912. Both end at
        // 1008, where the degree sign begins.
        rows.push_back({"Label5(" + std::to_string(i) + ")", f.Label5(i), nullptr, values[i],
                        {1008 - width, tops[i] - 8, width, 60}});
    }
    // The letters: full-width ones 29 pixels wide, the half-width "D" 15.
    const char* letters[5] = {"Ａ", "Ｂ", "Ｃ", "D", "Ｅ"};
    // Each letter stands at a fixed offset from its tip, and the offsets differ per tip: A (-10,
    // -60), B (-40, +20), C (+30, -25), D (-50, -20), E (+15, +25). With B at (150, 500), for
    // example, its letter's corner is (110, 520). The places are relative to the surface.
    const int letterLefts[5] = {390, 110, 630, 50, 665}, letterTops[5] = {40, 520, 175, 230, 575};
    for (int i = 0; i < 5; ++i)
        rows.push_back({"Label2(" + std::to_string(i) + ")", f.Label2(i), f.gamen.get(), letters[i],
                        {letterLefts[i], letterTops[i], i == 3 ? 15 : 29, 36}});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.label->parent(), r.parent);
        EXPECT_EQ(r.label->caption(), r.caption);
        EXPECT_EQ(r.label->geometry(), r.place);
        EXPECT_EQ(r.label->font().stretch, 100);  // nothing needs condensing
    }
}

// A readout value grows leftwards from the design box's right edge; one
// too wide for the room right of its caption is condensed, just enough
// that its digits keep clear of the caption.
TEST_F(Applet, ReadoutValuesKeepClearOfTheirCaptions) {
    // The limit lies between three and four digits: four digits of 24 pixels need 96, but only
    // 1008 - (864 + 58 + 3) = 83 pixels are free right of the caption. Three digits need 72 and
    // keep the normal font.
    const struct {
        int row;
        const char* text;
        bool condensed;
    } rows[] = {{0, " 0", false},    {0, " 360", false},  {5, " 180", false},
                {5, " 540", false},  {5, " 1260", true},  {5, " 1620", true},
                {5, " 180", false}};  // and back to the font as designed
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.row) + ":" + r.text);
        Label* value = f.Label5(r.row);
        // Setting the caption alone has to refit the label, since no computation or preset runs in
        // between. The rows share the window, so each one starts from the font and width that the
        // row before it left.
        value->setCaption(r.text);
        const Font& font = value->font();
        const int room = f.Label3(r.row)->x() + f.Label3(r.row)->width() + 3;
        EXPECT_EQ(value->x() + value->width(), 1008);
        // The ink begins after the leading space.
        EXPECT_GE(value->x() + HeadlessHost::HalfAdvance(font), room);
        EXPECT_EQ(font.stretch < 100, r.condensed);
        if (!r.condensed) continue;
        // One percent wider would not fit.
        const int digits = int(std::string(r.text).size()) - 1;
        // Repeats the fitting sum with a stretch one percent larger. At a stretch of 85 it tries
        // 86: a character is 20.64 wide, five make 104 when rounded up, and without the leading
        // space 83.36 remain, more than the 83 free. So 85 is the widest that fits, and a smaller
        // stretch fails here.
        const double half = font.pixelSize / 2.0 * (font.stretch + 1) / 100.0;
        const double width = std::ceil((digits + 1) * half);
        EXPECT_GT(width - half, 1008 - room);
    }
}

// A hidden readout row, a parked line and a hidden cursor are three different ways of not showing,
// so each is asked for in its own way.
TEST_F(Applet, StartUpHiddenEnabledAndSelected) {
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(RowShown(f, i)) << "row " << i;
    EXPECT_FALSE(f.gamen->Shape1.isVisible());
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(Parked(f, k)) << "slot " << k;
    EXPECT_TRUE(f.Label7->isVisible());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(f.Label2(i)->isVisible());
    for (int i = 0; i < 12; ++i) {
        EXPECT_FALSE(f.Option1(i)->isEnabled()) << "pen " << i;
        EXPECT_FALSE(f.Option1(i)->isChecked()) << "pen " << i;
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(f.Option2(i)->isEnabled()) << "line color " << i;
        // Black is already ticked although the whole group is disabled, which matches the line
        // color of 0 at start-up.
        EXPECT_EQ(f.Option2(i)->isChecked(), i == 3) << "line color " << i;
    }
    // This list leaves out the undo and redo buttons, so the test says nothing about whether those
    // two are enabled at start-up.
    for (const CommandButton* b : {f.Command1.get(), f.Command2.get(), f.Command3.get(),
                                   f.Command4.get(), f.Command5.get(), f.Command6.get(),
                                   f.Command7.get(), f.HelpButton.get()}) {
        EXPECT_TRUE(b->isEnabled()) << b->caption();
        EXPECT_TRUE(b->isVisible()) << b->caption();
        EXPECT_FALSE(b->bold()) << b->caption();
    }
    EXPECT_TRUE(f.Command3->showsMode() && f.Command4->showsMode() && f.Command5->showsMode());
    std::vector<const CheckBox*> boxes = {f.Check3.get()};
    for (int i = 0; i < f.Check1.count(); ++i) boxes.push_back(f.Check1(i));
    for (int i = 0; i < f.Check2.count(); ++i) boxes.push_back(f.Check2(i));
    for (const CheckBox* c : boxes) {
        EXPECT_TRUE(c->isEnabled()) << c->caption();
        EXPECT_EQ(c->value(), 0) << c->caption();
    }
}

TEST_F(Applet, StartUpOverlays) {
    const Gamen& g = *f.gamen;
    ASSERT_EQ(g.Line2.count(), 26);
    ASSERT_EQ(g.Line3.count(), 36);
    // The 26 horizontal lines lie 25 pixels apart from y = 0 to 625 and end at x = 840.
    for (int i = 0; i < 26; ++i) {
        const OverlayLine* l = g.Line2(i);
        EXPECT_FALSE(l->isVisible());
        EXPECT_EQ((std::array<double, 4>{l->x1(), l->y1(), l->x2(), l->y2()}),
                  (std::array<double, 4>{0, 25.0 * i, 840, 25.0 * i}));
        EXPECT_EQ(l->color(), MakeRgb(192, 192, 192));
        EXPECT_EQ(l->width(), 1);
    }
    // The 36 vertical lines run on to x = 875, so the last two, at 850 and 875, lie beyond the
    // 846-pixel surface.
    for (int i = 0; i < 36; ++i) {
        const OverlayLine* l = g.Line3(i);
        EXPECT_FALSE(l->isVisible());
        EXPECT_EQ((std::array<double, 4>{l->x1(), l->y1(), l->x2(), l->y2()}),
                  (std::array<double, 4>{25.0 * i, 0, 25.0 * i, 625}));
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g.Line1(i)->color(), PaletteColor(0));
        EXPECT_EQ(g.Line1(i)->width(), 4);
        EXPECT_TRUE(g.Line1(i)->isVisible());
    }
    for (int i = 0; i < 6; ++i) EXPECT_EQ(g.Line4(i)->width(), 4);
    // The eraser cursor keeps its laid-out box, hidden.
    EXPECT_EQ(g.Shape1.left(), 456.0);
    EXPECT_EQ(g.Shape1.top(), 440.0);
    EXPECT_EQ(g.Shape1.width(), 49.0);
    EXPECT_EQ(g.Shape1.height(), 33.0);
    // The marks of the initial star are on the image.
    ExpectMarks(f, ExpectedFor(f.star));
}

// ---- presets and the reset ------------------------------------------------

struct PresetRow {
    std::string name;
    const PresetFixture* preset;
    std::array<Vertex, 5> letters;  // top-left corners
};

// Runs once per preset and compares everything derived from the tips with the fixture: star,
// outline, letters, readouts and marks.
class Presets : public Applet, public testing::WithParamInterface<PresetRow> {};

TEST_P(Presets, StarOutlineLettersReadoutsAndMarks) {
    const PresetRow& r = GetParam();
    const bool regular = r.preset == &kRegularFixture;
    // Each after the other one.
    a.Click(regular ? f.Command1.get() : f.Command7.get());
    // The other preset was clicked just before, so for the initial star the window really has to
    // come back from the regular one. Without that step the start-up figure alone would satisfy
    // the checks.
    a.Click(regular ? f.Command7.get() : f.Command1.get());
    const StarPreset& tips = r.preset->tips;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(std::string("tip ") + char('A' + i));
        // Edge i joins tip i to the next one, and the remainder closes the outline: edge 4 runs
        // from E back to A, since (4 + 1) % 5 is 0.
        const Vertex tip = tips[std::size_t(i)], next = tips[std::size_t((i + 1) % 5)];
        EXPECT_EQ(f.star.Tip(i).x, tip.x);
        EXPECT_EQ(f.star.Tip(i).y, tip.y);
        const OverlayLine* edge = f.gamen->Line1(i);
        EXPECT_EQ((std::array<double, 4>{edge->x1(), edge->y1(), edge->x2(), edge->y2()}),
                  (std::array<double, 4>{tip.x, tip.y, next.x, next.y}));
        EXPECT_EQ(f.Label2(i)->left(), r.letters[std::size_t(i)].x);
        EXPECT_EQ(f.Label2(i)->top(), r.letters[std::size_t(i)].y);
        const TipMarkFixture& mark = r.preset->marks[std::size_t(i)];
        // Reads the surface at the fixture's own seed point instead of one computed from the star,
        // so a mistake shared by the drawing and the computed expectation would still show here.
        EXPECT_EQ(f.surface.pixel(int(mark.seedX), int(mark.seedY)), kTipColors[std::size_t(i)]);
    }
    // Row 5 is the total, so the fixture holds six readouts for its five tips.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f.Label5(i)->caption(), ReadoutText(r.preset->readouts[std::size_t(i)])) << "row " << i;
    // A's letter stands fully inside the surface.
    const Rect letter = f.Label2(0)->geometry();
    EXPECT_TRUE(letter.left >= 0 && letter.top >= 0 && letter.endX() <= 846 && letter.endY() <= 630);
    ExpectViewAgrees(a);
}

INSTANTIATE_TEST_SUITE_P(
    Both, Presets,
    testing::Values(PresetRow{"Initial",
                              &kInitialFixture,
                              {{{390, 40}, {110, 520}, {630, 175}, {50, 230}, {665, 575}}}},
                    PresetRow{"Regular",
                              &kRegularFixture,
                              {{{390, 40}, {222, 545}, {651, 235}, {129, 240}, {553, 550}}}}),
    CaseName());

// The window already shows the initial star, so the click has to clear, compute and draw its way
// back to identical readouts and pixels.
TEST_F(Applet, InitialScreenAgainChangesNothing) {
    const std::vector<Rgb> pixels = f.surface.Pixels();
    const ReadoutTexts readouts = f.readouts;
    a.Click(f.Command1.get());
    EXPECT_EQ(f.readouts, readouts);
    EXPECT_TRUE(f.surface.Pixels() == pixels);
}

TEST_F(Applet, ShownReadoutsStayShownThroughAPreset) {
    a.Click(f.Check2(0));
    a.Click(f.Check2(1));
    // A preset changes the captions of the rows but not which rows show. Every tip of the regular
    // star reads 36, and five of them make the total of 180.
    a.Click(f.Command7.get());
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(RowShown(f, i));
        EXPECT_EQ(f.Label5(i)->caption(), i < 5 ? " 36" : " 180");
    }
    EXPECT_EQ(f.readout.anglesShown, 1);
    EXPECT_EQ(f.readout.totalShown, 1);
    EXPECT_EQ(f.Check2(0)->value(), 1);
    EXPECT_EQ(f.Check2(1)->value(), 1);
    a.Click(f.Command1.get());
    EXPECT_EQ(f.Label5(0)->caption(), " 61");
    EXPECT_TRUE(RowShown(f, 0));
}

// A left stroke on the surface through the binding.
void Stroke(HeadlessApplet& a, double x1, double y1, double x2, double y2) {
    // The pointer reaches the end point with a move before the button goes up, because a release
    // adds no segment to a memo stroke. The stop halfway gives the window two moves to work with.
    a.Press(kLeft, x1, y1);
    a.Move((x1 + x2) / 2, (y1 + y2) / 2);
    a.Move(x2, y2);
    a.Release(kLeft, x2, y2);
}

// One way to leave the window in disorder. The action is kept as a function so that a table row
// can drive the applet through any clicks and strokes it needs.
struct MessRow {
    std::string name;
    std::function<void(HeadlessApplet&)> make;
};

class ResetFromAnyState : public Applet, public testing::WithParamInterface<MessRow> {};

// The surface is recorded before the disorder is made and compared at the end. That comparison
// holds because none of the rows prints or takes a background snapshot, so clearing still leads to
// the start-up background.
TEST_P(ResetFromAnyState, EveryToolOffAndTheStartUpSurface) {
    const std::vector<Rgb> start = f.surface.Pixels();
    GetParam().make(a);
    a.Click(f.Command1.get());

    EXPECT_EQ(f.memo.memoMode, 0);
    EXPECT_EQ(f.line.lineMode, 0);
    EXPECT_EQ(f.line.lineSlot, 0);
    // Matters for the MidDrag row, where the button is still down when the reset comes: the tip
    // has to be let go, or the next move would drag the figure just restored.
    EXPECT_EQ(f.pointer.dragVertex, 0);
    EXPECT_EQ(f.grid.gridShown, 0);
    EXPECT_EQ(f.surface.penWidth(), 3);
    EXPECT_TRUE(AllEnabled(f.Option1, false));
    EXPECT_TRUE(AllEnabled(f.Option2, false));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.Check1(i)->value(), 0);
    EXPECT_FALSE(f.Command3->bold() || f.Command4->bold() || f.Command5->bold());
    EXPECT_FALSE(f.gamen->Shape1.isVisible());
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(Parked(f, k)) << "slot " << k;
    EXPECT_EQ(GridLines(f), 0);
    EXPECT_TRUE(f.surface.Pixels() == start);
    ExpectViewAgrees(a);
}

INSTANTIATE_TEST_SUITE_P(
    Messes, ResetFromAnyState,
    testing::Values(
        MessRow{"MemoWriting",
                [](HeadlessApplet& a) {
                    a.Click(a.form().Command3.get());
                    a.Click(a.form().Option1(6));  // thick blue
                    Stroke(a, 200, 300, 300, 360);
                }},
        MessRow{"EraserShown",
                [](HeadlessApplet& a) {
                    // The eraser row brings the cursor onto the surface as well, so the reset has
                    // to hide the circle besides giving back the pen width.
                    a.Click(a.form().Command3.get());
                    a.Click(a.form().Option1(7));
                    a.Move(400, 120);
                    Stroke(a, 380, 110, 420, 140);
                }},
        MessRow{"LineModeWithTwoLines",
                [](HeadlessApplet& a) {
                    a.Click(a.form().Command5.get());
                    Stroke(a, 100, 100, 500, 400);
                    a.Click(a.form().Option2(0));
                    Stroke(a, 50, 600, 800, 50);
                }},
        MessRow{"AllSixSlotsUsed",
                [](HeadlessApplet& a) {
                    a.Click(a.form().Command5.get());
                    // The sixth line ends line mode by itself, so here the reset meets used slots
                    // and ticked boxes with no tool switched on.
                    for (int k = 0; k < 6; ++k) Stroke(a, 100.0 + 20 * k, 80, 300.0 + 20 * k, 580);
                }},
        MessRow{"GridShown", [](HeadlessApplet& a) { a.Click(a.form().Command4.get()); }},
        MessRow{"DraggedWithTrail",
                [](HeadlessApplet& a) {
                    // With "nonClear" ticked, the drag leaves the old marks of C on the image, and
                    // the reset has to remove these too. The box is unticked again before the
                    // reset.
                    a.Click(a.form().Check3.get());
                    Stroke(a, 600, 200, 640, 300);  // tip C
                    a.Click(a.form().Check3.get());
                }},
        MessRow{"MidDrag",
                [](HeadlessApplet& a) {
                    // No release follows: the reset arrives while tip C is still held, 50 pixels
                    // right of and 60 below its first place.
                    a.Press(kLeft, 600, 200);
                    a.Move(650, 260);
                }},
        MessRow{"BoldButtonsAndTickedBoxes",
                [](HeadlessApplet& a) {
                    a.Click(a.form().Command4.get());
                    a.Click(a.form().Command3.get());
                    // These boxes are ticked by hand with no line drawn, so their slots count as
                    // used while their lines are still parked.
                    a.Click(a.form().Check1(1));
                    a.Click(a.form().Check1(4));
                }}),
    CaseName());

TEST_F(Applet, UntickingRunsTheSlotHandlersInIndexOrder) {
    // The two boxes are ticked before the handlers are wrapped, so these clicks do not enter the
    // record.
    a.Click(f.Check1(1));
    a.Click(f.Check1(4));
    std::vector<int> clicked;
    for (int i = 0; i < 6; ++i) {
        CheckBox* box = f.Check1(i);
        // Each wrapper keeps a copy of the handler it replaces and calls it after noting its
        // index, so the boxes work as before. The index is captured by value, since the loop
        // variable is gone when the handler runs.
        box->Click = [box, i, &clicked, handler = box->Click] {
            clicked.push_back(i);
            handler();
        };
    }
    // Only boxes that are ticked get a click, so the record is 1 and 4 and not all six. The order
    // matters to anything a slot's handler does after another one.
    f.ResetScreen();
    EXPECT_EQ(clicked, (std::vector<int>{1, 4}));
}

TEST_F(Applet, ResetLeavesTheRestAlone) {
    a.Click(f.Command3.get());
    a.Click(f.Option1(1));  // thin yellow
    Stroke(a, 700, 500, 780, 560);
    // Makes the yellow stroke part of the background, so that the clearing done by the preset
    // brings it back instead of wiping it.
    f.surface.MakeBackground();
    // Choosing the eraser also sets the memo color to 15. That value and the cursor's width must
    // still stand after line mode and the preset have ended the tool.
    a.Click(f.Option1(7));  // thick eraser: the cursor is 25 wide
    a.Click(f.Command5.get());
    a.Click(f.Option2(2));  // blue lines
    a.Click(f.Check3.get());
    a.Click(f.Check2(1));
    a.host().answers = {"たろう"};
    a.Click(f.Command6.get());
    // Comes last before the preset, so that no later pointer event replaces the last position
    // checked below.
    a.Move(123, 456);
    // The middle of the stroke from (700, 500) to (780, 560), so the pixel lies on it whatever its
    // width.
    const Rgb strokePixel = f.surface.pixel(740, 530);
    ASSERT_EQ(strokePixel, PaletteColor(14));

    a.Click(f.Command7.get());
    EXPECT_EQ(f.memo.memoColor, 15);
    EXPECT_EQ(f.line.lineColor, 9);
    EXPECT_TRUE(f.Option2(2)->isChecked());
    EXPECT_EQ(f.gamen->Shape1.width(), 25.0);
    EXPECT_EQ(f.gamen->Shape1.height(), 33.0);
    EXPECT_EQ(f.Check3->value(), 1);
    EXPECT_EQ(f.Check2(1)->value(), 1);
    EXPECT_EQ(f.readout.totalShown, 1);
    EXPECT_TRUE(RowShown(f, 5));
    EXPECT_FALSE(RowShown(f, 0));
    EXPECT_EQ(f.Label7->caption(), kNamePrefix + "たろう");
    EXPECT_EQ(f.pointer.lastX, 123.0f);
    EXPECT_EQ(f.pointer.lastY, 456.0f);
    // The cleared surface shows the snapshot, with the new marks over it.
    EXPECT_EQ(f.surface.pixel(740, 530), strokePixel);
}

// ---- the pointer and the tip drag ----------------------------------------

struct HitRow {
    std::string name;
    double x, y;
    int grabbed;
};

// The catch area is a square with its edges included: 50 pixels or less in x and in y. The corner
// (650, 250) grabs C at (600, 200) although it is about 70.7 pixels away, while (651, 200) misses
// it by one pixel.
class HitTest : public Applet, public testing::WithParamInterface<HitRow> {};

TEST_P(HitTest, PressGrabsTheTipWithinFiftyPixels) {
    const HitRow& r = GetParam();
    const auto before = Tips(f);
    a.Press(kLeft, r.x, r.y);
    EXPECT_EQ(f.pointer.dragVertex, r.grabbed);
    EXPECT_EQ(f.pointer.lastX, float(r.x));
    EXPECT_EQ(f.pointer.lastY, float(r.y));
    // A drag moves the grabbed tip, and only that one.
    a.Move(r.x + 7, r.y - 5);
    // The tip moves by the pointer's displacement and does not jump to the pointer. Pressed at
    // (650, 250) and moved to (657, 245), C goes from (600, 200) to (607, 195). A press that grabs
    // nothing has to leave all five tips alone.
    auto expected = before;
    if (r.grabbed != 0) {
        expected[std::size_t(r.grabbed - 1)].x += 7;
        expected[std::size_t(r.grabbed - 1)].y -= 5;
    }
    EXPECT_TRUE(SameTips(Tips(f), expected));
    a.Release(kLeft, r.x + 7, r.y - 5);
    EXPECT_EQ(f.pointer.dragVertex, 0);
    // A further move after the release shows that the tip was really let go and not only that
    // dragVertex was set to 0.
    a.Move(r.x + 40, r.y + 40);
    EXPECT_TRUE(SameTips(Tips(f), expected));
}

INSTANTIATE_TEST_SUITE_P(Places, HitTest,
                         testing::Values(HitRow{"OnC", 600, 200, 3},
                                         HitRow{"CPlus50Plus50Corner", 650, 250, 3},
                                         HitRow{"CMinus50Minus50", 550, 150, 3},
                                         HitRow{"CPlus51InX", 651, 200, 0},
                                         HitRow{"CMinus51InY", 600, 149, 0},
                                         HitRow{"CPlus50InXPlus51InY", 650, 251, 0},
                                         HitRow{"APlus50InY", 400, 150, 1},
                                         HitRow{"BMinus50InX", 100, 500, 2},
                                         HitRow{"DPlus50InY", 100, 300, 4},
                                         HitRow{"EMinus50Minus50", 600, 500, 5},
                                         HitRow{"AwayFromEveryTip", 300, 400, 0}),
                         CaseName());

TEST_F(Applet, OverlappingCatchAreasGrabTheLaterTip) {
    a.Drag(150, 500, 130, 300);  // B, now overlapping D's catch square
    ASSERT_EQ(f.star.B.x, 130.0);
    ASSERT_EQ(f.star.B.y, 300.0);
    // The point lies 15 and 25 pixels from B at (130, 300) and just as far from D at (100, 250),
    // so nearness cannot decide. The tip with the higher number wins, here D as 4 over B as 2.
    a.Press(kLeft, 115, 275);
    EXPECT_EQ(f.pointer.dragVertex, 4);
    a.Move(120, 280);
    EXPECT_EQ(f.star.D.x, 105.0);
    EXPECT_EQ(f.star.D.y, 255.0);
    EXPECT_EQ(f.star.B.x, 130.0);
}

struct PathRow {
    std::string name;
    std::vector<Vertex> path;
};

// Follows one grab along a whole path and checks every position on the way, including points far
// off the surface, where the tip is not held back at the edge.
class DragKeepsGrabOffset : public Applet, public testing::WithParamInterface<PathRow> {};

// C grabbed 30 pixels to its left stays 30 pixels right of the pointer;
// its letter and both outline ends follow it.
TEST_P(DragKeepsGrabOffset, TipLetterAndEdgesFollow) {
    const Vertex A = f.star.A, B = f.star.B, D = f.star.D, E = f.star.E;
    a.Press(kLeft, 570, 200);
    ASSERT_EQ(f.pointer.dragVertex, 3);
    for (const Vertex& p : GetParam().path) {
        a.Move(p.x, p.y);
        // lastX / lastY are single precision; so is the displacement.
        const Vertex& C = f.star.C;
        // The paths use coordinates that single precision holds exactly, so the comparison can be
        // exact. Even on the far path the steps stay whole: 1e7 - 570 = 9999430 is below 2^24 =
        // 16777216, and the step of -2e7 is representable too. A path with a value such as 0.1
        // would need a tolerance.
        EXPECT_EQ(C.x, double(float(p.x)) + 30);
        EXPECT_EQ(C.y, double(float(p.y)));
        EXPECT_EQ(f.Label2(2)->left(), C.x + 30);
        EXPECT_EQ(f.Label2(2)->top(), C.y - 25);
        EXPECT_EQ(f.gamen->Line1(2)->x1(), C.x);
        EXPECT_EQ(f.gamen->Line1(2)->y1(), C.y);
        // C is the second end of edge 1 (B to C) and the first end of edge 2 (C to D). Both must
        // follow, while the other ends of the two edges stay at B and D.
        EXPECT_EQ(f.gamen->Line1(1)->x2(), C.x);
        EXPECT_EQ(f.gamen->Line1(1)->y2(), C.y);
        EXPECT_EQ(f.gamen->Line1(1)->x1(), B.x);
        EXPECT_EQ(f.gamen->Line1(2)->x2(), D.x);
        EXPECT_EQ(f.gamen->Line1(2)->y2(), D.y);
    }
    a.Release(kLeft, GetParam().path.back().x, GetParam().path.back().y);
    EXPECT_EQ(f.pointer.dragVertex, 0);
    // The first pair fixes the element type, so the others can be written in short form. Each pair
    // joins a tip as it is now with its copy from before the press.
    for (const auto& [tip, before] : {std::pair(f.star.A, A), {f.star.B, B}, {f.star.D, D}, {f.star.E, E}}) {
        EXPECT_EQ(tip.x, before.x);
        EXPECT_EQ(tip.y, before.y);
    }
    EXPECT_EQ(f.Label2(0)->left(), f.star.A.x - 10);
    ExpectViewAgrees(a);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DragKeepsGrabOffset,
    testing::Values(PathRow{"DownAndRight", {{575, 203}, {590, 230}, {610, 260}, {611, 261}}},
                    PathRow{"OffTheTopLeft", {{500, 120}, {200, -40}, {-30, -60}}},
                    PathRow{"BeyondTheBottomRight", {{700, 400}, {900, 700}}},
                    PathRow{"FarAway", {{1e7, -1e7}, {-1e7, 1e7}, {570, 200}}},
                    PathRow{"Fractional", {{570.25, 200.5}, {580.75, 190.25}}}),
    CaseName());

TEST_F(Applet, DragGivesReadoutsAndMarksOfTheMovedStar) {
    const Expected initial = ExpectedFor(f.star);
    ExpectMarks(f, initial);
    // The expectation comes from a copy of the star with C already in its final place, computed
    // apart from the window. The two assertions below make sure that the move changes readouts and
    // directions; otherwise a window that ignored the drag could pass.
    StarFigure moved = f.star;
    moved.C = {640, 260};
    const Expected e = ExpectedFor(moved);
    ASSERT_NE(e.texts, initial.texts);
    ASSERT_NE(e.star.dirCB, initial.star.dirCB);

    a.Drag(600, 200, 640, 260, 3);
    EXPECT_EQ(f.star.C.x, 640.0);
    EXPECT_EQ(f.star.C.y, 260.0);
    // The four directions along the two edges that meet in C, two seen from C and two from its
    // neighbours.
    EXPECT_EQ(f.star.dirCB, e.star.dirCB);
    EXPECT_EQ(f.star.dirCD, e.star.dirCD);
    EXPECT_EQ(f.star.dirBC, e.star.dirBC);
    EXPECT_EQ(f.star.dirDC, e.star.dirDC);
    EXPECT_EQ(Shown(f), e.texts);
    ExpectMarks(f, e);
    // The old mark of C was cleared away.
    EXPECT_EQ(SeedPixel(f, initial.marks[2]), kWhite);
    ExpectViewAgrees(a);
}

TEST_F(Applet, DragIsToldToAssistiveTechnologyOnceWhenItLetsGo) {
    const int before = a.host().valuesTold;
    // The pointer goes through five moves to (640, 230), each of which may change the readouts.
    // The count must stand still until the release and then rise by one only, unlike a key press,
    // which is told at once.
    a.Press(kLeft, 600, 200);
    for (int i = 1; i <= 5; ++i) a.Move(600 + 8 * i, 200 + 6 * i);
    EXPECT_EQ(a.host().valuesTold, before);
    a.Release(kLeft, 640, 230);
    EXPECT_EQ(a.host().valuesTold, before + 1);
}

// What assistive technology is told: the rows whose readouts changed, and
// the surface's description with the tips where they are and the tip the
// keys move.
TEST_F(Applet, ChangedReadoutsAndTheDescriptionAreTold) {
    const Expected initial = ExpectedFor(f.star);
    StarFigure moved = f.star;
    moved.C = {640, 260};
    const Expected e = ExpectedFor(moved);
    const std::array<int, 6> before = a.host().rowsTold;
    a.Drag(600, 200, 640, 260, 3);
    // Whether a row should be told again is worked out from its text before and after, so a row
    // whose rounded value stays the same must not be counted even though the figure moved.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(a.host().rowsTold[i] - before[i], e.texts[i] != initial.texts[i] ? 1 : 0) << "row " << i;
    const std::string description = SurfaceDescription(f);
    EXPECT_NE(description.find(ReadoutSentence(f, 2)), std::string::npos) << description;
    EXPECT_NE(description.find("Ｃ (640, 260)"), std::string::npos) << description;
    // The description mentions the arrow keys only once a tip has been chosen for them, so the
    // phrase must be missing before the C key and present after it.
    EXPECT_EQ(description.find("矢印キー"), std::string::npos) << description;
    a.Key(Key_C);
    EXPECT_NE(SurfaceDescription(f).find("矢印キーで動かす頂点 Ｃ"), std::string::npos);
    // A key tells at once; choosing a tip changes no readout.
    EXPECT_EQ(a.host().calls.back(), "ValuesTold");
    EXPECT_EQ(a.host().rowsTold[2] - before[2], e.texts[2] != initial.texts[2] ? 1 : 0);
}

class NonClear : public Applet, public testing::WithParamInterface<int> {};

TEST_P(NonClear, TrailOfTheDraggedTip) {
    const int nonClear = GetParam();
    if (nonClear) a.Click(f.Check3.get());
    ASSERT_EQ(f.Check3->value(), nonClear);
    // Collects the expected mark of C for its starting place and for each point of the path, three
    // in all. The tip is grabbed exactly at its own place below, so path points and positions of C
    // are the same.
    std::vector<AngleMark> cMarks{ExpectedFor(f.star).marks[2]};
    StarFigure s = f.star;
    const std::vector<Vertex> path{{720, 350}, {760, 200}};
    for (const Vertex& p : path) {
        s.C = p;
        cMarks.push_back(ExpectedFor(s).marks[2]);
    }
    a.Press(kLeft, 600, 200);
    for (const Vertex& p : path) a.Move(p.x, p.y);
    a.Release(kLeft, 760, 200);

    const Rgb magenta = PaletteColor(13);
    // Stops before the last mark, which is the current one and has to show either way. A new path
    // must keep the seed of an older mark out from under the later marks, or the unticked case
    // would find color where it expects white.
    for (std::size_t step = 0; step + 1 < cMarks.size(); ++step)
        EXPECT_EQ(SeedPixel(f, cMarks[step]), nonClear ? magenta : kWhite) << "step " << step;
    EXPECT_EQ(SeedPixel(f, cMarks.back()), magenta);
    // The overlays are untouched either way.
    EXPECT_EQ(f.gamen->Line1(0)->x1(), 400.0);
    EXPECT_EQ(f.gamen->Line1(0)->y2(), 500.0);
    EXPECT_TRUE(f.gamen->Line1(0)->isVisible());
    EXPECT_EQ(f.Label2(0)->left(), 390.0);
}

INSTANTIATE_TEST_SUITE_P(Ticks, NonClear, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& i) {
                             return std::string(i.param ? "Ticked" : "Unticked");
                         });

// Runs its tests once in each pointer mode. They are spread over several sections, and one
// instantiation further down covers them all.
class InEveryMode : public Applet, public testing::WithParamInterface<Mode> {};

std::string ModeRowName(const testing::TestParamInfo<Mode>& i) { return ModeName(i.param); }

// A right press wipes the memo strokes and old marks and redraws the
// current marks; the readouts stay and no tip or line is started.
TEST_P(InEveryMode, RightPressRefreshes) {
    const Mode mode = GetParam();
    const Expected e = ExpectedFor(f.star);
    a.Click(f.Command3.get());
    a.Drag(300, 380, 360, 380);
    ASSERT_EQ(f.surface.pixel(330, 380), PaletteColor(12));
    // Memo mode is switched off again before the mode under test is entered, because EnterMode
    // clicks a toggle and expects to start with both tools off. The stroke stays on the surface
    // meanwhile.
    a.Click(f.Command3.get());
    EnterMode(a, mode);
    const ReadoutTexts shown = Shown(f);

    // The press is placed on a tip so that a right button wrongly treated like the left one would
    // grab C, put the pen down or start a line, depending on the mode.
    a.Press(kRight, 600, 200);  // on tip C
    EXPECT_EQ(f.surface.pixel(330, 380), kWhite);
    ExpectMarks(f, e);
    EXPECT_EQ(Shown(f), shown);
    EXPECT_EQ(f.pointer.dragVertex, 0);
    EXPECT_EQ(f.memo.penDown, 0);
    EXPECT_EQ(f.line.lineDragging, 0);
    EXPECT_EQ(f.pointer.lastX, 600.0f);
    a.Move(650, 260);
    a.Release(kRight, 650, 260);
    EXPECT_EQ(f.star.C.x, 600.0);
    EXPECT_TRUE(Parked(f, 1));
    EXPECT_EQ(f.Check1(0)->value(), 0);
    EXPECT_EQ(f.memo.memoMode, mode == Mode::Memo ? 1 : 0);
    EXPECT_EQ(f.line.lineMode, mode == Mode::Line ? 1 : 0);
}

// A left press whose release never reaches the surface: the next move,
// with no button held, lets go first.
TEST_P(InEveryMode, LostReleaseEndsDragStrokeAndLine) {
    const Mode mode = GetParam();
    EnterMode(a, mode);
    a.Press(kLeft, 600, 200);
    a.Move(610, 210);
    const std::vector<Rgb> before = f.surface.Pixels();
    const StarFigure star = f.star;
    // Drops the button without sending a release to the surface, so the window learns of it only
    // from the next move, which reports no button held.
    a.Lose(kLeft);
    a.Move(700, 300);
    EXPECT_EQ(f.pointer.dragVertex, 0);
    EXPECT_EQ(f.memo.penDown, 0);
    EXPECT_EQ(f.line.lineDragging, 0);
    EXPECT_EQ(f.star.C.x, star.C.x);
    EXPECT_EQ(f.star.C.y, star.C.y);
    EXPECT_TRUE(f.surface.Pixels() == before);  // the move drew nothing
    // The interrupted line ends at the last place reported while the button was down, (610, 210),
    // not at the place of the move that revealed the loss. It counts as drawn, so its box is
    // ticked.
    if (mode == Mode::Line) {
        EXPECT_EQ(f.Check1(0)->value(), 1);  // finished where it was
        EXPECT_EQ(f.gamen->Line4(0)->x2(), 610.0);
        EXPECT_EQ(f.gamen->Line4(0)->y2(), 210.0);
    }
}

// The middle and further buttons change nothing but the last position.
TEST_P(InEveryMode, OtherButtonsChangeOnlyTheLastPosition) {
    EnterMode(a, GetParam());
    for (int button : {kMiddle, kOther}) {
        SCOPED_TRACE(button);
        const auto tips = Tips(f);
        const std::vector<Rgb> pixels = f.surface.Pixels();
        // Pressed on tip C, where a left button would start something in each of the modes. The
        // move and the release afterwards show that nothing was started unnoticed.
        a.Press(button, 600, 200);
        EXPECT_EQ(f.pointer.lastX, 600.0f);
        EXPECT_EQ(f.pointer.lastY, 200.0f);
        a.Move(640, 240);
        a.Release(button, 640, 240);
        EXPECT_TRUE(SameTips(Tips(f), tips));
        EXPECT_TRUE(f.surface.Pixels() == pixels);
        EXPECT_EQ(f.pointer.dragVertex, 0);
        EXPECT_EQ(f.memo.penDown, 0);
        EXPECT_EQ(f.line.lineDragging, 0);
        EXPECT_TRUE(Parked(f, 1));
    }
}

// The eraser cursor is centred on the pointer at every move, with a button
// held or none, shown (the thin and the thick eraser) or hidden.
TEST_P(InEveryMode, CursorCentredOnEveryMove) {
    const Mode mode = GetParam();
    // Pens 3 and 7 are the two erasers and the only pens that show the cursor. The value -1 stands
    // for choosing no pen, which leaves the circle hidden at its laid-out width of 49.
    const std::vector<int> pens = mode == Mode::Memo ? std::vector<int>{3, 7} : std::vector<int>{-1};
    for (int pen : pens)
        for (bool held : {false, true}) {
            SCOPED_TRACE(testing::Message() << "pen " << pen << (held ? ", held" : ", no button"));
            HeadlessApplet b;
            EnterMode(b, mode);
            if (pen >= 0) b.Click(b.form().Option1(pen));
            const OverlayCircle& cursor = b.form().gamen->Shape1;
            EXPECT_EQ(cursor.isVisible(), pen >= 0);
            if (held) b.Press(kLeft, 600, 200);
            // The last point lies off the surface, and the cursor follows it there as well. For
            // the thick eraser at (300, 200) the corner is 300 - 12.5 = 287.5 and 200 - 16.5 =
            // 183.5.
            for (const Vertex p : {Vertex{300, 200}, Vertex{301, 180}, Vertex{-20, 700}}) {
                b.Move(p.x, p.y);
                EXPECT_EQ(cursor.left(), p.x - cursor.width() / 2);
                EXPECT_EQ(cursor.top(), p.y - cursor.height() / 2);
            }
            EXPECT_EQ(cursor.height(), 33.0);
            EXPECT_EQ(cursor.width(), pen == 3 ? 15.0 : pen == 7 ? 25.0 : 49.0);
        }
}

// ---- touch cells ----

// Each check box and option button answers a touch in its cell: its box and
// half of the free gap to each neighbour, or to the client area's edge.
TEST_F(Applet, TouchCellsTakeInHalfOfEachGap) {
    std::vector<TouchCell> cells = TouchCells(f);
    // A control without a cell gives an empty rectangle, which then fails the comparisons below
    // under the row's name.
    const auto cellOf = [&cells](const Control* c) {
        for (const TouchCell& t : cells)
            if (t.control == c) return t.cell;
        return Rect{};
    };
    const struct {
        const char* name;
        const Control* control;
        Rect cell;
    } rows[] = {
        // 直線 ends at 305, 黄 begins at 352; the client area's edge is 8
        // above; the box below lies on top from 24.
        {"赤 of the lines, first in its row", f.Option2(0), {308, 4, 40, 20}},
        // メモ begins at 544.
        {"黒 of the lines, last in its row", f.Option2(3), {468, 4, 56, 20}},
        // The surface begins at 48, seven below the row of boxes.
        {"box 3, between the colours above and the surface", f.Check1(2), {372, 24, 32, 20}},
        // The boxes of a row of pen colours overlap: the later one lies on
        // top, and the cell under it stops where it begins.
        {"太字 黄, between two overlapping neighbours", f.Option1(5), {680, 4, 40, 20}},
        {"細字 消しゴム, before 初期画面 and above 方眼", f.Option1(3), {840, 24, 80, 20}},
        // The surface ends at 854; 方眼 and 星型正五角形 end at 97. (Below
        // lie the readouts, sized to their text: no height is given.)
        {"angle, beside the surface", f.Check2(0), {867, 108, 73, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Halves are rounded down on both sides, so that cells meet without a gap or an overlap.
        // Box 3 covers x 376 to 401; its neighbours end at 369 and begin at 408. The middles are
        // 372.5 and 404.5, so the cell runs from 372 to 404 and is 32 wide.
        const Rect got = cellOf(row.control);
        EXPECT_EQ(got.left, row.cell.left);
        EXPECT_EQ(got.top, row.cell.top);
        EXPECT_EQ(got.width, row.cell.width);
        // A height of 0 in the table means that the row does not state one, so only the other
        // three values are compared.
        if (row.cell.height != 0) {
            EXPECT_EQ(got.height, row.cell.height);
        }
    }
    // Every check box and option button has one, in the client area.
    std::size_t answering = 0;
    for (const Control* c : f.controls())
        answering += dynamic_cast<const CheckBox*>(c) != nullptr || dynamic_cast<const OptionButton*>(c) != nullptr;
    EXPECT_EQ(cells.size(), answering);
    // No point outside every control's box lies in two cells: a touch there
    // is never in doubt.
    std::vector<int> inCells(std::size_t(Form1::kLayoutWidth * Form1::kLayoutHeight), 0);
    // Adds to a counter per pixel of the layout and does no clipping, so each rectangle passed in
    // must lie within the layout.
    const auto mark = [&inCells](const Rect& r, int by) {
        for (int y = r.top; y < r.top + r.height; ++y)
            for (int x = r.left; x < r.left + r.width; ++x) inCells[std::size_t(y * Form1::kLayoutWidth + x)] += by;
    };
    for (const TouchCell& t : cells) {
        EXPECT_TRUE(t.cell.left >= 0 && t.cell.top >= 0 && t.cell.endX() <= Form1::kLayoutWidth &&
                    t.cell.endY() <= Form1::kLayoutHeight);
        mark(t.cell, 1);
    }
    // Only controls directly on the panel are marked, since the coordinates of the surface's
    // children count from the surface. Whether a control is visible is not asked.
    for (const Control* c : f.controls())
        if (c->parent() == nullptr) mark(c->geometry(), 1000);
    int doubtful = 0;
    // Cells add 1 and control boxes add 1000, so the sum tells both apart. A pixel with 2 lies in
    // two cells and in no box, which is in doubt; one with 1002 lies inside a box, so it is not
    // counted.
    for (int n : inCells) doubtful += n >= 2 && n < 1000;
    EXPECT_EQ(doubtful, 0);
}

// ---- several pointers at once ----

// The pointers of the tests below, as a binding would number them.
constexpr int kMouse = HeadlessApplet::kMouse, kFinger = 1, kOtherFinger = 2, kPen = 3;

// Everything a press, move or release on the surface can change.
struct PointerOutcome {
    // A copy of the state taken at one moment, so two applets, or one applet at two moments, can
    // be compared as a whole.
    std::array<Vertex, 5> tips;
    ReadoutTexts readouts;
    std::vector<Rgb> pixels;
    std::vector<std::array<double, 4>> lines;
    std::vector<int> boxes;
    std::array<double, 2> cursor;
    int dragVertex, penDown, lineDragging;
    float lastX, lastY;

    static PointerOutcome Of(const Form1& f) {
        // The values follow the order in which the fields are declared; a field added in the
        // middle has to be added here in the same place. Lines and boxes start empty and are
        // filled by the loop, one entry per slot.
        PointerOutcome o{Tips(f), Shown(f), f.surface.Pixels(), {}, {}, {f.gamen->Shape1.left(), f.gamen->Shape1.top()},
                         f.pointer.dragVertex, f.memo.penDown, f.line.lineDragging, f.pointer.lastX, f.pointer.lastY};
        for (int i = 0; i < 6; ++i) {
            const OverlayLine* l = f.gamen->Line4(i);
            o.lines.push_back({l->x1(), l->y1(), l->x2(), l->y2()});
            o.boxes.push_back(f.Check1(i)->value());
        }
        return o;
    }
    // Every field is compared by hand, so a new one that is left out here would differ without any
    // test noticing.
    bool operator==(const PointerOutcome& b) const {
        return SameTips(tips, b.tips) && readouts == b.readouts && pixels == b.pixels && lines == b.lines &&
               boxes == b.boxes && cursor == b.cursor && dragVertex == b.dragVertex && penDown == b.penDown &&
               lineDragging == b.lineDragging && lastX == b.lastX && lastY == b.lastY;
    }
};

// While one pointer's press holds tip C, a stroke or a line, a second
// pointer hovers, presses on tip D, drags and lets go: all of it is
// ignored, and the first pointer's drag ends exactly as it would alone.
TEST_P(InEveryMode, OnePointerAtATimeOwnsAPress) {
    const Mode mode = GetParam();
    const struct {
        const char* name;
        int holder, other;
    } rows[] = {
        {"mouse holds, finger comes", kMouse, kFinger},
        {"finger holds, mouse comes", kFinger, kMouse},
        {"finger holds, another finger comes", kFinger, kOtherFinger},
        {"pen holds, mouse comes", kPen, kMouse},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both applets get the same gestures from the holding pointer, and only one of them is
        // disturbed by the second pointer. Comparing the two avoids writing down an expected
        // result for each mode.
        HeadlessApplet both, alone;
        EnterMode(both, mode);
        EnterMode(alone, mode);
        const auto holder = [&row](HeadlessApplet& x, char what, double px, double py) {
            if (what == 'p') x.Press(kLeft, px, py, row.holder);
            if (what == 'm') x.Move(px, py, row.holder);
            if (what == 'r') x.Release(kLeft, px, py, row.holder);
        };
        for (HeadlessApplet* x : {&both, &alone}) {
            holder(*x, 'p', 600, 200);
            holder(*x, 'm', 640, 240);
        }
        both.Move(90, 240, row.other);  // a hover, no button held
        both.Press(kLeft, 100, 250, row.other);
        both.Move(150, 300, row.other);
        // The holder moves while the other pointer is down. Had the other press or its moves
        // replaced the last position, this step would be measured from the wrong place and the
        // figures would part.
        for (HeadlessApplet* x : {&both, &alone}) holder(*x, 'm', 680, 260);
        both.Release(kLeft, 200, 320, row.other);
        both.Press(kRight, 200, 320, row.other);  // a right press refreshes: not now
        both.Release(kRight, 200, 320, row.other);
        for (HeadlessApplet* x : {&both, &alone}) {
            holder(*x, 'm', 690, 270);
            holder(*x, 'r', 690, 270);
        }
        EXPECT_TRUE(PointerOutcome::Of(both.form()) == PointerOutcome::Of(alone.form()));
        // Neither the ignored pointer nor the holder may leave a press on record, or the next
        // gesture would find the surface taken.
        EXPECT_FALSE(both.presses().pressed());
    }
}

// A pointer that was taken away without its release (the browser took the
// touch over) ends its own press; another pointer's cancel changes nothing.
TEST_P(InEveryMode, ACancelledPointerEndsItsPressWhereItStands) {
    EnterMode(a, GetParam());
    a.Press(kLeft, 600, 200, kFinger);
    a.Move(610, 210, kFinger);
    a.Cancel(kMouse);
    // This move still has to count after the mouse's cancel. It brings the line's end to x = 620,
    // the value checked at the end.
    a.Move(620, 220, kFinger);
    const PointerOutcome held = PointerOutcome::Of(f);
    EXPECT_TRUE(f.PressHolds());
    a.Cancel(kFinger);
    EXPECT_FALSE(f.PressHolds());
    EXPECT_FALSE(a.presses().pressed());
    // Nothing moves after the cancel, and a line ends where it stood.
    a.Move(700, 300, kFinger);
    a.Move(710, 310, kMouse);
    EXPECT_TRUE(SameTips(Tips(f), held.tips));
    EXPECT_TRUE(f.surface.Pixels() == held.pixels);
    // Only line mode has a line to end. In the other modes slot 1 must simply be where it was
    // before the cancel.
    EXPECT_EQ(f.gamen->Line4(0)->x2(), GetParam() == Mode::Line ? 620.0 : held.lines[0][2]);
}

INSTANTIATE_TEST_SUITE_P(Modes, InEveryMode, testing::Values(Mode::TipDrag, Mode::Memo, Mode::Line),
                         ModeRowName);

// A press that holds nothing (the mouse down beside every tip) keeps no
// other pointer out: a finger then drags tip D, and while it holds D the
// mouse's moves and release are ignored.
TEST_F(Applet, APressHoldingNothingKeepsNoPointerOut) {
    a.Press(kLeft, 300, 400, kMouse);
    EXPECT_EQ(f.pointer.dragVertex, 0);
    a.Press(kLeft, 100, 250, kFinger);
    EXPECT_EQ(f.pointer.dragVertex, 4);
    a.Move(130, 290, kFinger);
    // Were this move taken for the finger's, D would be dragged along and the next step measured
    // from (500, 500). D ends 40 right of and 50 below its place, exactly as far as the finger
    // went.
    a.Move(500, 500, kMouse);
    a.Release(kLeft, 500, 500, kMouse);
    a.Move(140, 300, kFinger);
    a.Release(kLeft, 140, 300, kFinger);
    EXPECT_EQ(f.star.D.x, 140.0);
    EXPECT_EQ(f.star.D.y, 300.0);
    EXPECT_FALSE(a.presses().pressed());
}

TEST_F(Applet, RightReleaseEndsALeftDrag) {
    a.Press(kLeft, 600, 200);
    a.Move(610, 210);
    ASSERT_EQ(f.star.C.x, 610.0);
    a.Press(kRight, 610, 210);
    EXPECT_EQ(f.pointer.dragVertex, 3);  // a right press does not end it
    a.Release(kRight, 610, 210);
    EXPECT_EQ(f.pointer.dragVertex, 0);
    // The left button is still down here, but a drag that was ended does not start again without a
    // new press.
    a.Move(650, 250);  // left still held
    EXPECT_EQ(f.star.C.x, 610.0);
    EXPECT_EQ(f.star.C.y, 210.0);
}

TEST_F(Applet, NoTipIsGrabbedInMemoOrLineMode) {
    for (Mode mode : {Mode::Memo, Mode::Line}) {
        SCOPED_TRACE(ModeName(mode));
        HeadlessApplet b;
        EnterMode(b, mode);
        const auto tips = Tips(b.form());
        b.Press(kLeft, 600, 200);
        EXPECT_EQ(b.form().pointer.dragVertex, 0);
        b.Move(650, 260);
        b.Release(kLeft, 650, 260);
        EXPECT_TRUE(SameTips(Tips(b.form()), tips));
        EXPECT_EQ(b.form().gamen->Line1(2)->x1(), 600.0);
        if (mode == Mode::Memo) {
            // The middle of the stroke from (600, 200) to (650, 260), which shows that the press
            // on the tip was used by the pen instead.
            EXPECT_EQ(b.form().surface.pixel(625, 230), PaletteColor(12));
        } else {
            EXPECT_EQ(b.form().gamen->Line4(0)->x2(), 650.0);
        }
    }
}

// ---- the straight lines ---------------------------------------------------

TEST_F(Applet, LineFollowsThePointerAndIsFixedOnRelease) {
    a.Click(f.Command5.get());
    ASSERT_EQ(f.line.lineSlot, 1);
    a.Press(kLeft, 100, 120);
    EXPECT_EQ(f.line.lineDragging, 1);
    const OverlayLine* l = f.gamen->Line4(0);
    for (const Vertex p : {Vertex{150, 130}, Vertex{-40, 700}, Vertex{300, 250}}) {
        a.Move(p.x, p.y);
        EXPECT_EQ(l->x1(), 100.0);
        EXPECT_EQ(l->y1(), 120.0);
        EXPECT_EQ(l->x2(), p.x);
        EXPECT_EQ(l->y2(), p.y);
        // The slot counts as used only from the release on; until then its box stays unticked
        // while the line already follows the pointer.
        EXPECT_EQ(f.Check1(0)->value(), 0);  // not used before the release
    }
    a.Release(kLeft, 310, 260);
    ExpectLine(f, 1, {100, 120, 310, 260});
    EXPECT_EQ(f.line.lineDragging, 0);
    EXPECT_EQ(f.line.lineSlot, 2);
    EXPECT_EQ(f.line.lineMode, 1);
    // With the button up, a further move must change neither the finished line nor the one of the
    // next slot, which waits at its parking place until a press.
    a.Move(500, 500);
    EXPECT_EQ(l->x2(), 310.0);
    EXPECT_TRUE(Parked(f, 2));
    ExpectViewAgrees(a);
}

TEST_F(Applet, SlotSearchSkipsTickedBoxes) {
    a.Click(f.Check1(0));
    a.Click(f.Check1(1));
    EXPECT_TRUE(Parked(f, 1) && Parked(f, 2));
    a.Click(f.Command5.get());
    EXPECT_EQ(f.line.lineSlot, 3);
    const Ends e = DrawLineBy(a, 3);
    ExpectLine(f, 3, e);
    EXPECT_EQ(f.line.lineSlot, 4);
    EXPECT_TRUE(Parked(f, 1) && Parked(f, 2));
}

TEST_F(Applet, TheSixthLineEndsLineMode) {
    a.Click(f.Command5.get());
    for (int k = 1; k <= 5; ++k) DrawLineBy(a, k);
    // The next slot is chosen at the release, so after five lines it is already 6 and the mode is
    // still on. Only when the sixth line leaves nothing to choose does the mode end, with the slot
    // back at 0.
    EXPECT_EQ(f.line.lineSlot, 6);
    EXPECT_EQ(f.line.lineMode, 1);
    const Ends e = DrawLineBy(a, 6);
    ExpectLine(f, 6, e);
    EXPECT_EQ(f.line.lineMode, 0);
    EXPECT_EQ(f.line.lineSlot, 0);
    EXPECT_FALSE(f.Command5->bold());
    EXPECT_TRUE(AllEnabled(f.Option2, false));
    // Back in tip-drag mode: a press on C grabs it.
    a.Press(kLeft, 600, 200);
    EXPECT_EQ(f.pointer.dragVertex, 3);
    a.Release(kLeft, 600, 200);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(f.Check1(k - 1)->value(), 1);
    ExpectViewAgrees(a);
}

TEST_F(Applet, AllSixUsedRefusesLineModeSilently) {
    for (bool memo : {false, true}) {
        SCOPED_TRACE(memo ? "memo mode, thick eraser" : "tip-drag mode");
        HeadlessApplet b;
        Form1& g = b.form();
        for (int k = 0; k < 6; ++k) b.Click(g.Check1(k));
        if (memo) {
            b.Click(g.Command3.get());
            b.Click(g.Option1(7));
        }
        // The states of all controls are compared as a whole, so any side effect of the refused
        // click shows, such as a bold button or an option enabled for a moment and left so. The
        // values that no control carries are kept separately below.
        std::vector<ControlState> before;
        for (const Control* c : g.controls()) before.push_back(StateOf(*c));
        const int memoMode = g.memo.memoMode, memoColor = g.memo.memoColor;
        const int lineSlot = g.line.lineSlot, lineColor = g.line.lineColor, penWidth = g.surface.penWidth();
        b.Click(g.Command5.get());
        std::vector<ControlState> after;
        for (const Control* c : g.controls()) after.push_back(StateOf(*c));
        EXPECT_TRUE(after == before);
        EXPECT_EQ(g.line.lineMode, 0);
        EXPECT_EQ(g.memo.memoMode, memoMode);
        EXPECT_EQ(g.memo.memoColor, memoColor);
        EXPECT_EQ(g.line.lineSlot, lineSlot);
        EXPECT_EQ(g.line.lineColor, lineColor);
        EXPECT_EQ(g.surface.penWidth(), penWidth);
        // The cursor must be as before the click: shown in the memo case, where the thick eraser
        // is in use, and hidden otherwise.
        EXPECT_EQ(g.gamen->Shape1.isVisible(), memo);
        for (int k = 1; k <= 6; ++k) EXPECT_TRUE(Parked(g, k));
    }
}

TEST_F(Applet, ZeroLengthLineTicksItsBox) {
    a.Click(f.Command5.get());
    // A press and a release with no move in between still make a line. It has no length but uses
    // up slot 1, so the next line goes to slot 2.
    a.Press(kLeft, 300, 300);
    a.Release(kLeft, 300, 300);
    ExpectLine(f, 1, {300, 300, 300, 300});
    EXPECT_EQ(f.line.lineSlot, 2);
}

// Unticking box 3 while slot 5 is due: line 3 goes, the next line still
// goes into slot 5 and the one after it into slot 3.
TEST_F(Applet, UntickingABoxFreesItsSlotAfterTheDueOne) {
    a.Click(f.Command5.get());
    for (int k = 1; k <= 4; ++k) DrawLineBy(a, k);
    ASSERT_EQ(f.line.lineSlot, 5);
    const double y1 = f.gamen->Line4(2)->y1(), y2 = f.gamen->Line4(2)->y2();
    a.Click(f.Check1(2));
    EXPECT_EQ(f.Check1(2)->value(), 0);
    EXPECT_TRUE(Parked(f, 3));
    EXPECT_EQ(f.gamen->Line4(2)->y1(), y1);  // parking keeps the y
    EXPECT_EQ(f.gamen->Line4(2)->y2(), y2);
    EXPECT_EQ(f.line.lineSlot, 5);
    const Ends fifth = DrawLineBy(a, 5);
    ExpectLine(f, 5, fifth);
    EXPECT_EQ(f.line.lineSlot, 3);
    a.Drag(700, 80, 720, 600);
    ExpectLine(f, 3, {700, 80, 720, 600});
    EXPECT_EQ(f.line.lineSlot, 6);
    EXPECT_EQ(f.line.lineMode, 1);
}

// While slot 1's line is drawn, its box is ticked and unticked by hand:
// the line goes with its slot and follows the pointer no more.
TEST_F(Applet, UntickingTheBoxOfTheLineBeingDrawnTakesItAway) {
    a.Click(f.Command5.get());
    a.Press(kLeft, 200, 300);
    a.Move(260, 330);
    // The first click ticks the box while the line is still being drawn, and the second unticks
    // it, which frees the slot and parks the line. The moves and the release that follow must not
    // bring it back or tick the box.
    a.Click(f.Check1(0));
    a.Click(f.Check1(0));
    EXPECT_EQ(f.Check1(0)->value(), 0);
    EXPECT_TRUE(Parked(f, 1));
    a.Move(400, 420);
    EXPECT_TRUE(Parked(f, 1));
    a.Release(kLeft, 400, 420);
    EXPECT_TRUE(Parked(f, 1));
    EXPECT_EQ(f.Check1(0)->value(), 0);
    // Slot 1 stays due and the mode stays on, so the next stroke draws into the same slot as if
    // nothing had happened.
    EXPECT_EQ(f.line.lineSlot, 1);
    EXPECT_EQ(f.line.lineMode, 1);
    const Ends e = DrawLineBy(a, 1);
    ExpectLine(f, 1, e);
}

// Pairs the index of an Option2 button with the palette color it stands for; the two orders are
// unrelated.
struct ColorRow {
    std::string name;
    int option, palette;
};

class LineColors : public Applet, public testing::WithParamInterface<ColorRow> {};

TEST_P(LineColors, ChosenColorAndBlackOnEveryStart) {
    const ColorRow& r = GetParam();
    a.Click(f.Command5.get());
    a.Click(f.Option2(r.option));
    EXPECT_EQ(f.line.lineColor, r.palette);
    DrawLineBy(a, 1);
    EXPECT_EQ(f.gamen->Line4(0)->color(), PaletteColor(r.palette));
    // Switching the mode off keeps the chosen color, and only switching it on again sets black. A
    // line drawn earlier holds its own color, so it does not change with either.
    a.Click(f.Command5.get());
    EXPECT_EQ(f.line.lineColor, r.palette);
    a.Click(f.Command5.get());
    EXPECT_TRUE(f.Option2(3)->isChecked());
    EXPECT_EQ(f.line.lineColor, 0);
    DrawLineBy(a, 2);
    EXPECT_EQ(f.gamen->Line4(1)->color(), PaletteColor(0));
    EXPECT_EQ(f.gamen->Line4(0)->color(), PaletteColor(r.palette));
}

INSTANTIATE_TEST_SUITE_P(Colors, LineColors,
                         testing::Values(ColorRow{"Red", 0, 12}, ColorRow{"Green", 1, 10},
                                         ColorRow{"Blue", 2, 9}, ColorRow{"Black", 3, 0},
                                         ColorRow{"Yellow", 4, 14}),
                         CaseName());

TEST_F(Applet, LinesSurviveClearingTheEraserAndDrags) {
    a.Click(f.Command5.get());
    a.Drag(250, 350, 450, 350);
    a.Click(f.Command3.get());  // memo mode ends line mode
    EXPECT_EQ(f.line.lineMode, 0);
    a.Click(f.Option1(7));
    // The thick eraser passes over the whole line. The line survives because it is an overlay
    // above the image, and erasing paints white into the image only.
    a.Drag(240, 350, 460, 350, 6);
    a.Press(kRight, 350, 350);
    a.Release(kRight, 350, 350);
    a.Click(f.Command3.get());
    a.Drag(600, 200, 620, 230);
    ExpectLine(f, 1, {250, 350, 450, 350});
    EXPECT_TRUE(f.gamen->Line4(0)->isVisible());
    EXPECT_EQ(f.surface.pixel(350, 350), kWhite);  // a line is no drawing
}

// ---- the memo pen and eraser ----------------------------------------------

struct MemoStartRow {
    std::string name;
    bool fromLine;
    int pen;  // chosen in an earlier memo session, -1 none
};

class MemoStart : public Applet, public testing::WithParamInterface<MemoStartRow> {};

TEST_P(MemoStart, SelectsThinRed) {
    const MemoStartRow& r = GetParam();
    // The earlier session leaves its pen ticked, so the checks below can tell whether a new start
    // really goes back to pen 0 or just keeps what was chosen last.
    if (r.pen >= 0) {
        a.Click(f.Command3.get());
        a.Click(f.Option1(r.pen));
        a.Click(f.Command3.get());
        EXPECT_TRUE(f.Option1(r.pen)->isChecked());  // memo off keeps the pen
    }
    if (r.fromLine) {
        a.Click(f.Command5.get());
        a.Click(f.Option2(2));
    }
    a.Click(f.Command3.get());
    EXPECT_TRUE(f.Option1(0)->isChecked());
    EXPECT_EQ(f.memo.memoColor, 12);
    EXPECT_EQ(f.surface.penWidth(), 3);
    EXPECT_FALSE(f.gamen->Shape1.isVisible());
    EXPECT_TRUE(AllEnabled(f.Option1, true));
    EXPECT_TRUE(AllEnabled(f.Option2, false));
    // Starting the memo tool takes the tick from every line color, also from the blue chosen in
    // line mode a moment before.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(f.Option2(i)->isChecked());
    EXPECT_TRUE(f.Command3->bold());
    EXPECT_FALSE(f.Command5->bold());
    ExpectViewAgrees(a);
}

INSTANTIATE_TEST_SUITE_P(Starts, MemoStart,
                         testing::Values(MemoStartRow{"FirstStart", false, -1},
                                         MemoStartRow{"AfterTheThickEraser", false, 7},
                                         MemoStartRow{"AfterThickYellow", false, 5},
                                         MemoStartRow{"AfterThinPurple", false, 9},
                                         MemoStartRow{"FromLineModeWithBlue", true, 7}),
                         CaseName());

class PenStrokes : public Applet, public testing::WithParamInterface<int> {};

// Each pen paints its color in its width; the erasers also show the
// cursor circle at their width, and any other pen hides it.
TEST_P(PenStrokes, ColorWidthAndCursor) {
    const int pen = GetParam();
    const MemoPen& expected = kMemoPens.at(std::size_t(pen));
    a.Click(f.Command3.get());
    // The thick eraser is chosen first so that the circle is visible; a pen without a cursor then
    // has to hide it, which could not be seen from a hidden start.
    a.Click(f.Option1(7));  // the circle shows before the choice
    // A wide grey band, no pen's color, for the erasers' white.
    f.surface.setPenWidth(60);
    // White strokes could not be measured on a white surface, so the erasers get this band to cut
    // through. It is 60 wide around y = 330, and choosing the pen afterwards has to replace that
    // width.
    f.surface.DrawLine(200, 330, 400, 330, PaletteColor(8));

    a.Click(f.Option1(pen));
    EXPECT_EQ(f.memo.memoColor, expected.memoColor);
    EXPECT_EQ(f.surface.penWidth(), expected.penWidth);
    EXPECT_EQ(f.gamen->Shape1.isVisible(), expected.cursorWidth != 0);
    if (expected.cursorWidth != 0) {
        EXPECT_EQ(f.gamen->Shape1.width(), double(expected.cursorWidth));
    }
    // The level stroke is measured across at x = 300 and the upright one at x = 215, so the width
    // is right in both directions. Even at 25 wide they stay apart: one begins at about 237.5 and
    // the other ends at about 227.5.
    a.Drag(250, 330, 350, 330, 5);
    a.Drag(215, 305, 215, 355, 5);
    const Rgb color = PaletteColor(expected.memoColor);
    EXPECT_EQ(RunThrough(f.surface, 300, 330, color), expected.penWidth);
    EXPECT_EQ(RowRunThrough(f.surface, 215, 330, color), expected.penWidth);
    ExpectViewAgrees(a);
}

INSTANTIATE_TEST_SUITE_P(Pens, PenStrokes, testing::Range(0, 12));

// The pens by caption: the width and color of each against its place.
TEST_F(Applet, PensMatchTheirCaptions) {
    // The stroke test takes its expectations from kMemoPens, so a wrong entry there would pass it
    // unnoticed. These rows state color and width as numbers of their own and tie them to the
    // captions.
    struct Row {
        int pen;
        const char* caption;
        int color, width;
    } rows[] = {{0, "赤", 12, 3},       {1, "黄", 14, 3},  {2, "青", 9, 3},  {3, "消しゴム", 15, 15},
                {4, "赤", 12, 6},       {5, "黄", 14, 6},  {6, "青", 9, 6},  {7, "消しゴム", 15, 25},
                {8, "緑", 10, 3},       {9, "紫", 13, 3},  {10, "緑", 10, 6}, {11, "紫", 13, 6}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pen);
        EXPECT_EQ(f.Option1(r.pen)->caption(), r.caption);
        EXPECT_EQ(kMemoPens.at(std::size_t(r.pen)).memoColor, r.color);
        EXPECT_EQ(kMemoPens.at(std::size_t(r.pen)).penWidth, r.width);
        // The thick pens lie in the upper row.
        EXPECT_EQ(f.Option1(r.pen)->y(), r.width == 3 || r.width == 15 ? 24 : 8);
    }
}

TEST_F(Applet, StrokeRunsFromThePressPointThroughEachMove) {
    a.Click(f.Command3.get());
    const Rgb red = PaletteColor(12);
    a.Press(kLeft, 300, 300);
    EXPECT_EQ(f.surface.pixel(300, 300), kWhite);  // nothing at the press
    EXPECT_EQ(f.memo.penDown, 1);
    a.Move(340, 300);
    EXPECT_EQ(f.surface.pixel(300, 300), red);
    EXPECT_EQ(f.surface.pixel(320, 300), red);
    a.Move(340, 360);
    EXPECT_EQ(f.surface.pixel(340, 330), red);
    // The release is 60 pixels away from the last move. The point (310, 360) halfway between them
    // stays white, which shows that a stroke ends at its last move.
    a.Release(kLeft, 280, 360);  // adds no segment
    EXPECT_EQ(f.memo.penDown, 0);
    EXPECT_EQ(f.surface.pixel(310, 360), kWhite);
    ExpectViewAgrees(a);
}

struct NoStrokeRow {
    std::string name;
    bool strokeFirst;
    bool press;
    double releaseX, releaseY;
};

// A memo stroke needs a move with the button held. These cases leave out one part each: the move,
// the button, or the button after an earlier stroke.
class NothingDrawnWithoutADraggedMove : public Applet,
                                        public testing::WithParamInterface<NoStrokeRow> {};

TEST_P(NothingDrawnWithoutADraggedMove, PixelsStay) {
    const NoStrokeRow& r = GetParam();
    a.Click(f.Command3.get());
    a.Click(f.Option1(4));  // thick red
    if (r.strokeFirst) a.Drag(200, 300, 260, 320);
    const std::vector<Rgb> before = f.surface.Pixels();
    // Rows without a press ignore the release point, which is why theirs is given as 0, 0.
    if (r.press) {
        a.Press(kLeft, 300, 300);
        a.Release(kLeft, r.releaseX, r.releaseY);
    }
    for (const Vertex p : {Vertex{310, 300}, Vertex{350, 340}, Vertex{300, 380}}) a.Move(p.x, p.y);
    EXPECT_EQ(f.memo.penDown, 0);
    EXPECT_TRUE(f.surface.Pixels() == before);
}

INSTANTIATE_TEST_SUITE_P(Cases, NothingDrawnWithoutADraggedMove,
                         testing::Values(NoStrokeRow{"PressAndRelease", false, true, 300, 300},
                                         NoStrokeRow{"ReleaseElsewhere", false, true, 360, 320},
                                         NoStrokeRow{"MovesWithNoButton", false, false, 0, 0},
                                         NoStrokeRow{"MovesAfterAStroke", true, false, 0, 0}),
                         CaseName());

// The thick eraser paints white 25 pixels wide over pen strokes and tip
// marks and leaves the overlays; the erased marks come back at the next
// right-press refresh.
TEST_F(Applet, ThickEraserLeavesTheOverlays) {
    a.Click(f.Command5.get());
    a.Drag(200, 320, 360, 320);
    a.Click(f.Command4.get());
    a.Click(f.Command3.get());
    a.Click(f.Option1(4));
    // Strokes 6 wide on a step of 4 overlap and make a solid red area from y = 280 to 320, so the
    // eraser's trace through it can be measured.
    for (int y = 280; y <= 320; y += 4) a.Drag(200, y, 360, y, 2);
    ASSERT_EQ(f.surface.pixel(300, 300), PaletteColor(12));
    a.Click(f.Option1(7));
    const OverlayCircle& cursor = f.gamen->Shape1;
    EXPECT_TRUE(cursor.isVisible());
    a.Move(200, 300);
    // Half the cursor's size is taken off the pointer's place: 200 - 25 / 2 = 187.5 and 300 - 33 /
    // 2 = 283.5.
    EXPECT_EQ(cursor.left(), 187.5);
    EXPECT_EQ(cursor.top(), 283.5);
    a.Drag(200, 300, 360, 300, 8);
    a.Drag(560, 203, 620, 203, 3);  // across C's mark, seed (591, 203)
    // The erased run is 25 pixels high and centred on row 300, so it reaches 12 to either side.
    // Row 287, 13 above, is the first that must still be red.
    EXPECT_EQ(RunThrough(f.surface, 300, 300, kWhite), 25);
    EXPECT_EQ(f.surface.pixel(300, 300 - 13), PaletteColor(12));
    EXPECT_EQ(f.surface.pixel(591, 203), kWhite);
    EXPECT_EQ(f.gamen->Line4(0)->x2(), 360.0);
    EXPECT_EQ(f.gamen->Line1(0)->x2(), 150.0);
    ExpectGrid(f, true);
    // The refresh clears the image and draws the marks again from the star. C's mark is back,
    // while the red area is gone for good because memo strokes are kept nowhere but in the image.
    a.Press(kRight, 600, 400);
    a.Release(kRight, 600, 400);
    EXPECT_EQ(f.surface.pixel(591, 203), PaletteColor(13));
    EXPECT_EQ(f.surface.pixel(300, 290), kWhite);
}

class MemoOff : public Applet, public testing::WithParamInterface<int> {};

TEST_P(MemoOff, KeepsTheDrawingUntilTheNextClear) {
    const int nonClear = GetParam();
    if (nonClear) a.Click(f.Check3.get());
    a.Click(f.Command3.get());
    a.Click(f.Option1(10));  // thick green
    a.Drag(300, 300, 380, 300);
    a.Click(f.Command3.get());
    EXPECT_EQ(f.memo.memoMode, 0);
    EXPECT_FALSE(f.Command3->bold());
    EXPECT_TRUE(f.Option1(10)->isChecked());
    EXPECT_TRUE(AllEnabled(f.Option1, false));
    EXPECT_EQ(f.surface.pixel(340, 300), PaletteColor(10));
    a.Drag(300, 350, 380, 350);  // away from the tips: nothing drawn
    EXPECT_EQ(f.surface.pixel(340, 350), kWhite);
    // Only this drag grabs a tip, so only it clears the surface before drawing the marks anew.
    // With "nonClear" ticked there is no clearing, and the green stroke outlives the drag.
    a.Drag(600, 200, 610, 215);
    EXPECT_EQ(f.surface.pixel(340, 300), nonClear ? PaletteColor(10) : kWhite);
}

INSTANTIATE_TEST_SUITE_P(Ticks, MemoOff, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& i) {
                             return std::string(i.param ? "NonClearTicked" : "NonClearUnticked");
                         });

// ---- the grid ---------------------------------------------------------------

TEST_F(Applet, GridShowsAndHidesAllItsLines) {
    ExpectGrid(f, false);
    const std::vector<Rgb> pixels = f.surface.Pixels();
    a.Click(f.Command4.get());
    ExpectGrid(f, true);
    // The grid lies over the image: the image itself is untouched.
    EXPECT_TRUE(f.surface.Pixels() == pixels);
    // The binding was asked to repaint where the lines are.
    bool coversLine = false;
    // Looks for a repainted area that takes in row 50, where the third horizontal line lies (25 *
    // 2).
    for (const Rect& r : a.view().lastRepaint()) coversLine |= r.top <= 50 && r.endY() > 50;
    EXPECT_TRUE(coversLine);
    a.Click(f.Command4.get());
    ExpectGrid(f, false);
}

TEST_F(Applet, GridClickDecidesOnZeroExactly) {
    const struct {
        int gridShown;
        bool shows;
    } rows[] = {{0, true}, {1, false}, {2, false}, {-1, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.gridShown);
        HeadlessApplet b;
        // For every value but 0 the grid is shown first and then the flag is overwritten, so that
        // there are lines to hide. The click shows the grid at 0 and hides it at any other value,
        // also at 2 and -1.
        if (r.gridShown != 0) b.Click(b.form().Command4.get());
        b.form().grid.gridShown = r.gridShown;
        b.Click(b.form().Command4.get());
        ExpectGrid(b.form(), r.shows);
    }
}

TEST_F(Applet, GridSurvivesDragsRefreshesAndModes) {
    a.Click(f.Command4.get());
    a.Drag(600, 200, 640, 250);
    a.Press(kRight, 300, 300);
    a.Release(kRight, 300, 300);
    ExpectGrid(f, true);
    a.Click(f.Command3.get());
    a.Click(f.Option1(4));
    // The stroke runs along the grid line at y = 50. The image takes the red there because the
    // grid is an overlay and not part of the pixels.
    a.Drag(180, 50, 230, 50);
    EXPECT_EQ(f.surface.pixel(205, 50), PaletteColor(12));
    a.Click(f.Command5.get());
    ExpectGrid(f, true);
    a.Click(f.Command4.get());  // and off in line mode
    ExpectGrid(f, false);
}

TEST_F(Applet, PresetsHideTheGrid) {
    for (bool regular : {false, true}) {
        SCOPED_TRACE(regular ? "星型正五角形" : "初期画面");
        HeadlessApplet b;
        b.Click(b.form().Command4.get());
        b.Click(regular ? b.form().Command7.get() : b.form().Command1.get());
        ExpectGrid(b.form(), false);
        // A single click has to show the grid again, so the preset must have reset the flag along
        // with the lines; a flag left at 1 would make this click hide it instead.
        b.Click(b.form().Command4.get());
        ExpectGrid(b.form(), true);
    }
}

// ---- the readout toggles --------------------------------------------------

struct ToggleRow {
    std::string name;
    std::vector<int> boxes;  // Check2 index of each click
    bool tips, total;
};

class ReadoutToggles : public Applet, public testing::WithParamInterface<ToggleRow> {};

// Each click flips its own box, so what counts is whether a box was clicked an odd number of
// times, and the two boxes do not affect each other. The texts are computed even while their rows
// are hidden.
TEST_P(ReadoutToggles, RowsFlagsAndTicksAgree) {
    const ToggleRow& r = GetParam();
    for (int b : r.boxes) a.Click(f.Check2(b));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(RowShown(f, i), r.tips) << "row " << i;
    EXPECT_EQ(RowShown(f, 5), r.total);
    EXPECT_EQ(f.readout.anglesShown, r.tips ? 1 : 0);
    EXPECT_EQ(f.readout.totalShown, r.total ? 1 : 0);
    EXPECT_EQ(f.Check2(0)->value(), r.tips ? 1 : 0);
    EXPECT_EQ(f.Check2(1)->value(), r.total ? 1 : 0);
    EXPECT_EQ(Shown(f), (ReadoutTexts{" 61", " 24", " 28", " 34", " 32", " 180"}));
    ExpectViewAgrees(a);
}

INSTANTIATE_TEST_SUITE_P(Clicks, ReadoutToggles,
                         testing::Values(ToggleRow{"NoClick", {}, false, false},
                                         ToggleRow{"Angle", {0}, true, false},
                                         ToggleRow{"AngleTwice", {0, 0}, false, false},
                                         ToggleRow{"Total", {1}, false, true},
                                         ToggleRow{"TotalTwice", {1, 1}, false, false},
                                         ToggleRow{"Both", {0, 1}, true, true},
                                         ToggleRow{"BothThenAngle", {0, 1, 0}, false, true},
                                         ToggleRow{"BothThenTotal", {1, 0, 1}, true, false},
                                         ToggleRow{"AngleThreeTimes", {0, 0, 0}, true, false}),
                         CaseName());

TEST_F(Applet, ShowingReadoutsComputesTheFigureAsItIs) {
    f.star.Apply(RegularStar);  // behind the readouts' back
    // The click on the total computes the whole figure, so A's text becomes 36 although its row is
    // not shown. Before the click the texts still belonged to the initial star.
    a.Click(f.Check2(1));
    EXPECT_EQ(f.Label5(5)->caption(), " 180");
    EXPECT_EQ(f.Label5(0)->caption(), " 36");
    EXPECT_FALSE(f.Label5(0)->isVisible());
    f.star.Apply(InitialStar);
    // Puts A at (400, 100) and B at (400, 500) on one upright line, where the difference in x is
    // 0. The readouts still have to add up: 29 + 34 + 51 + 34 + 32 = 180.
    f.star.B = {400, 500};  // straight below A
    a.Click(f.Check2(0));
    EXPECT_EQ(Shown(f), (ReadoutTexts{" 29", " 34", " 51", " 34", " 32", " 180"}));
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(RowShown(f, i));
}

TEST_F(Applet, ReadoutFlagsDecideNotTheTicks) {
    // Sets the flag against the unticked box and the hidden rows. The click ticks the box, but the
    // handler finds the flag at 1 and hides the rows, so in the end box and flag disagree.
    f.readout.anglesShown = 1;
    a.Click(f.Check2(0));
    EXPECT_EQ(f.readout.anglesShown, 0);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(RowShown(f, i));
    EXPECT_EQ(f.Check2(0)->value(), 1);
}

TEST_F(Applet, ReadoutTogglesRedrawNothing) {
    // The pen width of 1 is no pen's width, so a toggle that drew the marks again or set the pen
    // would leave a trace in the pixels or in this value.
    f.surface.setPenWidth(1);
    f.surface.DrawLine(20, 20, 60, 20, PaletteColor(12));
    const std::vector<Rgb> before = f.surface.Pixels();
    a.Click(f.Check2(0));
    a.Click(f.Check2(1));
    a.Click(f.Check2(0));
    EXPECT_TRUE(f.surface.Pixels() == before);
    EXPECT_EQ(f.surface.penWidth(), 1);
}

// ---- the surface's keys -------------------------------------------------------

struct KeyRun {
    // One key with its modifiers, pressed count times in a row.
    int key, modifiers, count;
};

struct ArrowRow {
    std::string name;
    char tip;
    std::vector<KeyRun> keys;
    bool nonClear;
};

class Arrows : public testing::TestWithParam<ArrowRow> {};

// The figure as numbers: tips, letters and outline ends.
std::vector<double> FigureNumbers(const Form1& f) {
    // Eight numbers per tip, 40 in all, in a fixed order, so two figures can be compared with a
    // single check.
    std::vector<double> v;
    for (int i = 0; i < 5; ++i) {
        const Vertex& t = f.star.Tip(i);
        const OverlayLine* l = f.gamen->Line1(i);
        v.insert(v.end(), {t.x, t.y, f.Label2(i)->left(), f.Label2(i)->top(), l->x1(), l->y1(),
                           l->x2(), l->y2()});
    }
    return v;
}

// One applet takes the keys, another a mouse drag through the same points:
// they end with the same figure, readouts and image.
TEST_P(Arrows, TakeTheDragStepOfTheMouse) {
    const ArrowRow& r = GetParam();
    HeadlessApplet byKeys, byMouse;
    if (r.nonClear) {
        byKeys.Click(byKeys.form().Check3.get());
        byMouse.Click(byMouse.form().Check3.get());
    }
    // Relies on the letter keys having consecutive codes, so E is Key_A + 4. The keyboard's tip is
    // counted from 1, with 0 meaning that none is chosen.
    byKeys.Key(Key_A + (r.tip - 'A'));
    EXPECT_EQ(byKeys.form().keyboard.keyTip, r.tip - 'A' + 1);
    const Vertex start = byMouse.form().star.Tip(r.tip);
    Vertex at = start;
    // The mouse takes the tip exactly at its own place, so pointer and tip have the same
    // coordinates for the whole drag and the variable at describes both.
    byMouse.Press(kLeft, start.x, start.y);
    for (const KeyRun& k : r.keys)
        for (int i = 0; i < k.count; ++i) {
            byKeys.Key(k.key, k.modifiers);
            // An arrow moves the tip by 1 pixel, with Shift by 10. C at (600, 200) therefore
            // reaches (640, 170) by 40 and 30 plain presses as well as by 4 and 3 with Shift.
            const double step = (k.modifiers & kShiftModifier) ? 10 : 1;
            at.x += k.key == Key_Left ? -step : k.key == Key_Right ? step : 0;
            at.y += k.key == Key_Up ? -step : k.key == Key_Down ? step : 0;
            byMouse.Move(at.x, at.y);
        }
    byMouse.Release(kLeft, at.x, at.y);
    EXPECT_EQ(byKeys.form().star.Tip(r.tip).x, at.x);
    EXPECT_EQ(byKeys.form().star.Tip(r.tip).y, at.y);
    EXPECT_EQ(FigureNumbers(byKeys.form()), FigureNumbers(byMouse.form()));
    EXPECT_EQ(Shown(byKeys.form()), Shown(byMouse.form()));
    EXPECT_TRUE(byKeys.form().surface.Pixels() == byMouse.form().surface.Pixels());
    // Each key was told at once: the letter and every arrow.
    int presses = 1;
    for (const KeyRun& k : r.keys) presses += k.count;
    // One telling at start-up, one for the letter and one per arrow: 40 + 30 arrows give 1 + 1 +
    // 70 = 72.
    EXPECT_EQ(byKeys.host().valuesTold, 1 + presses);
    ExpectViewAgrees(byKeys);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Arrows,
    testing::Values(
        ArrowRow{"CRight40Up30", 'C', {{Key_Right, kNoModifier, 40}, {Key_Up, kNoModifier, 30}}, false},
        ArrowRow{"CShiftRight4ShiftUp3",
                 'C',
                 {{Key_Right, kShiftModifier, 4}, {Key_Up, kShiftModifier, 3}},
                 false},
        ArrowRow{"ELeft25ShiftDownDown3",
                 'E',
                 {{Key_Left, kNoModifier, 25}, {Key_Down, kShiftModifier, 1}, {Key_Down, kNoModifier, 3}},
                 false},
        ArrowRow{"NonClearTrailOfA",
                 'A',
                 {{Key_Up, kNoModifier, 6}, {Key_Left, kShiftModifier, 2}},
                 true}),
    CaseName());

// A key press is no pointer move: the pointer's next move measures from
// where the pointer really was.
TEST_F(Applet, KeysDuringAMouseDragAddToIt) {
    a.Key(Key_C);
    a.Press(kLeft, 600, 200);  // grabs C
    a.Move(610, 200);
    a.Key(Key_Right);
    a.Key(Key_Down, kShiftModifier);
    // The pointer was last at (610, 200), so this adds 10 and 5 to a tip that the keys have
    // meanwhile moved to (611, 210), giving (621, 215). Had the keys changed the last position,
    // the step would come out different.
    a.Move(620, 205);
    a.Release(kLeft, 620, 205);
    EXPECT_EQ(f.star.C.x, 600.0 + 10 + 1 + 10);
    EXPECT_EQ(f.star.C.y, 200.0 + 10 + 5);
    EXPECT_EQ(f.pointer.lastX, 620.0f);
    EXPECT_EQ(f.pointer.lastY, 205.0f);
}

struct IdleKeysRow {
    std::string name;
    Mode mode;
    bool chooseC;
    std::vector<KeyRun> keys;
};

class KeysDoNothing : public Applet, public testing::WithParamInterface<IdleKeysRow> {};

TEST_P(KeysDoNothing, FigureStays) {
    const IdleKeysRow& r = GetParam();
    if (r.chooseC) a.Key(Key_C);
    EnterMode(a, r.mode);
    const std::vector<double> figure = FigureNumbers(f);
    const std::vector<Rgb> pixels = f.surface.Pixels();
    const int chosen = f.keyboard.keyTip;
    // The letter D among the keys must not change the choice either: in memo and line mode all of
    // these keys are ignored, not just the arrows.
    ASSERT_EQ(chosen, r.chooseC ? 3 : 0);
    for (const KeyRun& k : r.keys)
        for (int i = 0; i < k.count; ++i) a.Key(k.key, k.modifiers);
    EXPECT_EQ(FigureNumbers(f), figure);
    EXPECT_TRUE(f.surface.Pixels() == pixels);
    EXPECT_EQ(f.keyboard.keyTip, chosen);
    if (r.mode == Mode::TipDrag) return;
    // The same keys work again once the tool is off.
    a.Click(r.mode == Mode::Memo ? f.Command3.get() : f.Command5.get());
    // Moves C from 600 to 601, so a row with a tool mode has to set chooseC; without a chosen tip
    // this arrow would do nothing.
    a.Key(Key_Right);
    EXPECT_EQ(f.star.C.x, 601.0);
}

const std::vector<KeyRun> kLetterAndArrows = {
    {Key_D, kNoModifier, 1}, {Key_Right, kNoModifier, 5}, {Key_Up, kShiftModifier, 2}, {Key_Left, kNoModifier, 1}};

INSTANTIATE_TEST_SUITE_P(
    Cases, KeysDoNothing,
    testing::Values(IdleKeysRow{"MemoMode", Mode::Memo, true, kLetterAndArrows},
                    IdleKeysRow{"LineMode", Mode::Line, true, kLetterAndArrows},
                    IdleKeysRow{"NoTipChosen",
                                Mode::TipDrag,
                                false,
                                {{Key_Right, kNoModifier, 3}, {Key_Down, kShiftModifier, 1}}},
                    IdleKeysRow{"WithCtrlAltOrMeta",
                                Mode::TipDrag,
                                true,
                                {{Key_Right, kControlModifier, 2},
                                 {Key_Up, kAltModifier, 2},
                                 {Key_Left, kMetaModifier, 1},
                                 {Key_D, kControlModifier, 1}}},
                    IdleKeysRow{"OtherKeys", Mode::TipDrag, true, {{Key_Other, kNoModifier, 3}, {'F', kNoModifier, 1}}}),
    CaseName());

// Choosing a tip repaints the frames of the old and the new letter, and
// draws nothing on the image.
// Every pixel of `want` on the surface lies in one of the runs of the
// view's last repaint.
bool Repainted(HeadlessApplet& a, const Rect& want) {
    // The wanted area is first cut to the 846 x 630 surface, then each pixel is looked up in the
    // runs. Only the view's latest repaint is known, so this must be asked right after the action.
    // An area wholly outside the surface counts as repainted.
    for (int y = std::max(want.top, 0); y < std::min(want.endY(), 630); ++y)
        for (int x = std::max(want.left, 0); x < std::min(want.endX(), 846); ++x) {
            bool in = false;
            for (const Rect& r : a.view().lastRepaint()) in |= r.contains(x, y);
            if (!in) return false;
        }
    return true;
}

TEST_F(Applet, ChoosingATipRepaintsItsFrameOnly) {
    const std::vector<Rgb> pixels = f.surface.Pixels();
    a.Key(Key_C);
    const Rect frame = f.KeyTipFrame();
    // An empty frame has no pixels to look up and would pass every repaint check below, so it is
    // ruled out first.
    ASSERT_FALSE(frame.isEmpty());
    // The frame stands 3 pixels outside the letter on all sides, so repainting the letter's own
    // box would leave parts of an old frame behind.
    EXPECT_EQ(frame, f.Label2(2)->geometry().adjusted(-3, -3, 3, 3));
    EXPECT_TRUE(Repainted(a, frame));
    a.Key(Key_E);
    EXPECT_TRUE(Repainted(a, frame));  // the old frame goes
    EXPECT_TRUE(Repainted(a, f.KeyTipFrame()));
    EXPECT_TRUE(f.surface.Pixels() == pixels);
}

// The frame goes with the letter of the keyboard's tip, however the tip
// moves: its old place and its new one are repainted (with "nonClear"
// ticked, so that no clearing of the surface repaints them anyway).
TEST_F(Applet, TheFocusFrameGoesWithItsLetter) {
    const struct {
        const char* name;
        std::function<void(HeadlessApplet&)> move;
    } rows[] = {
        {"a drag of the tip", [](HeadlessApplet& b) {
             b.Press(kLeft, 600, 200);
             b.Move(300, 420);
         }},
        {"Shift+Right", [](HeadlessApplet& b) { b.Key(Key_Right, kShiftModifier); }},
        {"Down", [](HeadlessApplet& b) { b.Key(Key_Down); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        HeadlessApplet b;
        b.Click(b.form().Check3.get());
        b.Key(Key_C);
        const Rect before = b.form().KeyTipFrame();
        r.move(b);
        // Makes sure that the action moved the frame; otherwise the old and the new place would be
        // one and the two checks below would say the same thing.
        ASSERT_NE(b.form().KeyTipFrame(), before);
        EXPECT_TRUE(Repainted(b, before));
        EXPECT_TRUE(Repainted(b, b.form().KeyTipFrame()));
    }
}

// ---- printing -------------------------------------------------------------

TEST_F(Applet, PrintAsksForTheNameWithTitleAndPrompt) {
    // No answer has been prepared, so the dialog counts as cancelled. The question is recorded all
    // the same, and this test needs nothing more.
    a.Click(f.Command6.get());
    ASSERT_EQ(a.host().questions.size(), 1u);
    EXPECT_EQ(a.host().questions[0].title, "印刷");
    EXPECT_EQ(a.host().questions[0].prompt, kPrompt);
}

struct NoNameRow {
    std::string name;
    bool answer;  // the dialog gives an empty text; otherwise no answer (cancelled)
    bool printedBefore;
};

class NoName : public Applet, public testing::WithParamInterface<NoNameRow> {};

TEST_P(NoName, PrintsNothingAndLeavesTheWindow) {
    const NoNameRow& r = GetParam();
    if (r.printedBefore) {
        a.host().answers = {"Hanako"};
        a.Click(f.Command6.get());
    }
    // Taken as a starting value because one of the rows has already printed a page. The label is
    // compared with its earlier caption for the same reason.
    const std::size_t pages = a.host().pages.size();
    const std::string label = f.Label7->caption();
    const std::vector<Rgb> background = f.surface.BackgroundPixels();
    f.surface.setPenWidth(3);
    // This orange is none of the sixteen palette colors, so counting it later finds pixels of this
    // stroke only.
    f.surface.DrawLine(700, 80, 820, 160, MakeRgb(255, 128, 0));
    a.Move(10, 10);  // the binding repaints
    std::vector<ControlState> before;
    for (const Control* c : f.controls()) before.push_back(StateOf(*c));

    // Without a prepared answer the dialog is cancelled; an empty text is the other way of giving
    // no name. Both must end the same way.
    a.host().answers.clear();
    if (r.answer) a.host().answers.push_back("");
    a.Click(f.Command6.get());

    std::vector<ControlState> after;
    for (const Control* c : f.controls()) after.push_back(StateOf(*c));
    EXPECT_TRUE(after == before);
    EXPECT_EQ(f.Label7->caption(), label);
    EXPECT_TRUE(f.surface.BackgroundPixels() == background);
    EXPECT_EQ(a.host().pages.size(), pages);
    EXPECT_EQ(a.host().printStepDepth, 0);
    // No snapshot was taken: the next clear removes the stroke.
    a.Click(f.Command1.get());
    // Had the click taken a snapshot, the stroke would now belong to the background and come back
    // with this clear.
    EXPECT_EQ(Count(f.surface.Pixels(), MakeRgb(255, 128, 0)), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoName,
                         testing::Values(NoNameRow{"Cancelled", false, false},
                                         NoNameRow{"EmptyName", true, false},
                                         NoNameRow{"CancelledAfterAPrint", false, true}),
                         CaseName());

// The click is one print step around the dialog and the print, whether it
// prints or not.
TEST_F(Applet, PrintRunsInsideOnePrintStep) {
    for (bool named : {true, false}) {
        SCOPED_TRACE(named ? "named" : "cancelled");
        // Each round is judged by its own calls only, since the applet and its record are shared
        // by both. The pages are not cleared, so the one page expected at the end comes from the
        // named round.
        a.host().calls.clear();
        if (named) a.host().answers = {"Taro"};
        a.Click(f.Command6.get());
        std::vector<std::string> expected = {"BeginPrintStep", "AskName"};
        if (named) expected.push_back("Print");
        expected.push_back("EndPrintStep");
        EXPECT_EQ(a.host().calls, expected);
        EXPECT_EQ(a.host().printStepDepth, 0);
    }
    ASSERT_EQ(a.host().pages.size(), 1u);
    EXPECT_TRUE(a.host().pages[0].inPrintStep);
}

// The names every binding prints, then what only this one can be typed:
// bytes that are not UTF-8.
std::vector<NameCase> NameCases() {
    std::vector<NameCase> all = PlainTextNameCases();
    // The literal is split because a hex escape takes every hex digit that follows, and the b
    // would be read as part of \x28. The byte C3 announces a second byte that does not come, so it
    // alone becomes U+FFFD and the bracket is kept. FF is never valid in UTF-8.
    all.push_back({"malformed UTF-8", "a\xC3\x28" "b\xFF", u"a\uFFFD(b\uFFFD", true});
    // A lone surrogate written as three bytes is kept as typed.
    all.push_back({"lone surrogate in UTF-8", "\xED\xA0\x80x", std::u16string{char16_t(0xD800), u'x'}, false});
    return all;
}

class PlainTextNames : public Applet, public testing::WithParamInterface<NameCase> {};

// The name is shown as the plain text it is, on the surface and on the
// printed page; control characters show as their pictures, malformed
// UTF-8 as U+FFFD.
TEST_P(PlainTextNames, OnLabel7AndThePage) {
    const NameCase& r = GetParam();
    a.host().answers = {r.typed};
    a.Click(f.Command6.get());
    // The caption keeps the bytes as typed, and only the shown text has its control characters and
    // malformed bytes replaced. Both are checked, on the window and on the page.
    const std::string caption = kNamePrefix + r.typed;
    const std::u16string shown = u"名前：" + r.shown;
    EXPECT_EQ(f.Label7->caption(), caption);
    EXPECT_EQ(f.Label7->shownText(), shown);
    ASSERT_EQ(a.host().pages.size(), 1u);
    const PrintedPage& page = a.host().pages[0];
    EXPECT_EQ(page.name, r.typed);
    const ControlState* label = page.StateOf(f.Label7.get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->caption, caption);
    EXPECT_EQ(label->shown, shown);
    EXPECT_TRUE(label->visible);
    // As high as its lines, at the surface's top-left.
    int lines = 1;
    for (char16_t c : shown) lines += c == u'\n';
    EXPECT_EQ(f.Label7->geometry().top, 8);
    EXPECT_EQ(f.Label7->geometry().left, 8);
    // A line of the 12-pixel font is 15 high, and each line feed left in the shown text adds one:
    // a name with one line feed makes the label 30 high.
    EXPECT_EQ(f.Label7->height(), 15 * lines);
    ExpectViewAgrees(a);
    // Still working: 初期画面 keeps the name, another print goes through.
    a.Click(f.Command1.get());
    EXPECT_EQ(f.Label7->caption(), caption);
    a.host().answers = {"next"};
    a.Click(f.Command6.get());
    EXPECT_EQ(a.host().pages.size(), 2u);
    EXPECT_EQ(f.Label7->caption(), kNamePrefix + "next");
}

INSTANTIATE_TEST_SUITE_P(Names, PlainTextNames, testing::ValuesIn(NameCases()), CaseName());

TEST_F(Applet, PageHoldsTheSurfaceAndControlsOfPrintTime) {
    a.Click(f.Check2(0));
    a.Click(f.Command4.get());
    f.surface.setPenWidth(3);
    f.surface.DrawLine(700, 80, 820, 160, MakeRgb(255, 128, 0));
    const std::vector<Rgb> atPrint = f.surface.Pixels();
    a.host().answers = {"Taro"};
    a.Click(f.Command6.get());
    ASSERT_EQ(a.host().pages.size(), 1u);
    const PrintedPage& page = a.host().pages[0];
    EXPECT_TRUE(page.pixels == atPrint);
    EXPECT_EQ(page.title, "多角形と角 (by Velmora)");
    ASSERT_EQ(page.controls.size(), f.controls().size());
    // The comparison works only here, before anything else is clicked: the page keeps the states
    // of print time, while StateOf reads the controls as they are now.
    for (const auto& [control, state] : page.controls) EXPECT_EQ(state, StateOf(*control));
    EXPECT_TRUE(page.StateOf(f.Label5(0))->visible);
    EXPECT_TRUE(page.StateOf(f.Command4.get())->font.bold);
    // Later work does not reach the page.
    a.Click(f.Command3.get());
    a.Drag(100, 400, 300, 420);
    a.Click(f.Check2(0));
    // The page has its own copy of the image and of the control states, so neither the new stroke
    // nor the hidden row shows up on it.
    EXPECT_TRUE(page.pixels == atPrint);
    EXPECT_TRUE(page.StateOf(f.Label5(0))->visible);
}

TEST_F(Applet, ResetClearsToTheSnapshotOfPrintTime) {
    const Rgb orange = MakeRgb(255, 128, 0), teal = MakeRgb(0, 160, 160);
    f.surface.setPenWidth(3);
    f.surface.DrawLine(700, 80, 820, 160, orange);
    const std::vector<Rgb> atPrint = f.surface.Pixels();
    const int strokePixels = Count(atPrint, orange);
    // A count of zero before and after would also be equal, so this makes sure that the stroke is
    // there to be kept.
    ASSERT_GT(strokePixels, 100);
    a.host().answers = {"Taro"};
    a.Click(f.Command6.get());
    // Drawn after the print and therefore not part of the snapshot. The reset below has to remove
    // this stroke and keep the orange one.
    f.surface.DrawLine(700, 300, 820, 380, teal);
    a.Click(f.Command1.get());
    EXPECT_EQ(Count(f.surface.Pixels(), orange), strokePixels);
    EXPECT_EQ(Count(f.surface.Pixels(), teal), 0);
    EXPECT_TRUE(f.surface.BackgroundPixels() == atPrint);
    ExpectViewAgrees(a);
}

TEST_F(Applet, SecondSnapshotIncludesTheFirst) {
    const Rgb orange = MakeRgb(255, 128, 0), teal = MakeRgb(0, 160, 160);
    f.surface.setPenWidth(3);
    f.surface.DrawLine(700, 80, 820, 160, orange);
    // The prepared answers are used in order, one per dialog, so the first print is named First
    // and the second one Second.
    a.host().answers = {"First", "Second"};
    a.Click(f.Command6.get());
    f.surface.DrawLine(700, 300, 820, 380, teal);
    // This print takes the image as it is, with the orange stroke still on it, so the new snapshot
    // holds both strokes though it replaces the earlier one.
    a.Click(f.Command6.get());
    a.Click(f.Command1.get());
    EXPECT_GT(Count(f.surface.Pixels(), orange), 100);
    EXPECT_GT(Count(f.surface.Pixels(), teal), 100);
    EXPECT_EQ(f.Label7->caption(), kNamePrefix + "Second");
    ASSERT_EQ(a.host().pages.size(), 2u);
    EXPECT_FALSE(a.host().pages[0].pixels == a.host().pages[1].pixels);
    EXPECT_EQ(a.host().pages[1].name, "Second");
}

// The dialog takes the pointer: a drag held on the surface ends at the
// click, whether the print goes ahead or not.
TEST_F(Applet, PrintEndsAHeldDrag) {
    for (bool named : {true, false}) {
        SCOPED_TRACE(named ? "named" : "cancelled");
        HeadlessApplet b;
        Form1& g = b.form();
        b.Press(kLeft, 600, 200);
        b.Move(620, 210);
        if (named) b.host().answers = {"Taro"};
        b.Click(g.Command6.get());
        // The drag is over although no release was sent. The move that follows, with the button
        // still down, must leave C where it stood at the click, at (620, 210).
        EXPECT_EQ(g.pointer.dragVertex, 0);
        b.Move(700, 300);  // the left button is still held
        EXPECT_EQ(g.star.C.x, 620.0);
        EXPECT_EQ(g.star.C.y, 210.0);
    }
}

// ---- help ------------------------------------------------------------------

// ？ lies after every control of the layout and asks the host for the help
// page, touching nothing of the window.
TEST_F(Applet, HelpButtonShowsTheHelpAndChangesNothing) {
    EXPECT_EQ(f.controls().back(), f.HelpButton.get());
    EXPECT_EQ(AccessibleName(f, *f.HelpButton), "使い方");
    EXPECT_EQ(AccessibleName(f, *f.Command6), "");  // 印刷 is named by its caption
    std::vector<ControlState> before;
    for (const Control* c : f.controls()) before.push_back(StateOf(*c));
    const std::vector<Rgb> image = f.surface.Pixels();
    // Forgets the calls made at start-up, so that the record shows the two requests for help and
    // nothing else, such as values told again.
    a.host().calls.clear();
    a.Click(f.HelpButton.get());
    a.Click(f.HelpButton.get());
    EXPECT_EQ(a.host().helpShown, 2);
    EXPECT_EQ(a.host().calls, (std::vector<std::string>{"ShowHelp", "ShowHelp"}));
    std::vector<ControlState> after;
    for (const Control* c : f.controls()) after.push_back(StateOf(*c));
    EXPECT_TRUE(after == before);
    EXPECT_TRUE(f.surface.Pixels() == image);
}

// ---- what assistive technology reads -----------------------------------------

// The names every binding gives where a caption does not say what a control
// is, the readout parts said within their rows' sentences, and the named
// groups of option buttons.
TEST_F(Applet, AccessibleNamesAndGroups) {
    for (int i = 0; i < 6; ++i) EXPECT_EQ(AccessibleName(f, *f.Check1(i)), "直線 " + std::to_string(i + 1));
    // What is told says only the rows that show.
    const std::array<bool, 6> all = {true, true, true, true, true, true};
    const std::array<bool, 6> bAndTotal = {false, true, false, false, false, true};
    EXPECT_EQ(ValuesNotice(f, all), "");
    a.Click(f.Check2(1));
    EXPECT_EQ(ValuesNotice(f, all), "合計 180 度");
    a.Click(f.Check2(0));
    EXPECT_EQ(ValuesNotice(f, bAndTotal), "∠Ｂ 24 度、合計 180 度");
    EXPECT_EQ(ValuesNotice(f, all), "∠Ａ 61 度、∠Ｂ 24 度、∠Ｃ 28 度、∠Ｄ 34 度、∠Ｅ 32 度、合計 180 度");
    EXPECT_EQ(AccessibleName(f, *f.Label5(0)), "∠Ａ 61 度");
    EXPECT_EQ(AccessibleName(f, *f.Label5(5)), "合計 180 度");
    for (const Control* c : f.controls()) {
        // The caption and the degree sign count as spoken within the row's sentence. The value
        // label does not, since it is the one that carries the sentence as its name.
        bool inRow = false;
        for (int i = 0; i < 6; ++i) inRow = inRow || c == f.Label3(i) || c == f.Label6(i);
        EXPECT_EQ(SaidInReadoutSentence(f, *c), inRow);
    }

    const std::vector<OptionGroupName> groups = OptionGroupNames(f);
    ASSERT_EQ(groups.size(), 3u);
    // The buttons are listed from left to right as they lie in the window, not by index; thin pen
    // 3, the eraser, therefore comes last after 8 and 9.
    const std::pair<std::string, std::vector<const OptionButton*>> expected[3] = {
        {"直線の色", {f.Option2(0), f.Option2(1), f.Option2(2), f.Option2(3), f.Option2(4)}},
        {"太字", {f.Option1(4), f.Option1(5), f.Option1(6), f.Option1(10), f.Option1(11), f.Option1(7)}},
        {"細字", {f.Option1(0), f.Option1(1), f.Option1(2), f.Option1(8), f.Option1(9), f.Option1(3)}},
    };
    for (int g = 0; g < 3; ++g) {
        SCOPED_TRACE(expected[g].first);
        EXPECT_EQ(groups[std::size_t(g)].name, expected[g].first);
        EXPECT_EQ(groups[std::size_t(g)].buttons, expected[g].second);
        // Next to each other in the stacking order, where a binding that
        // wraps them keeps the order the buttons lie in.
        const auto& order = f.controls();
        // Finds the group's first button in the window's control order. The others must follow it
        // directly and in the same sequence, which the loop checks one by one.
        const auto first = std::find(order.begin(), order.end(), groups[std::size_t(g)].buttons.front());
        ASSERT_NE(first, order.end());
        for (std::size_t k = 0; k < groups[std::size_t(g)].buttons.size(); ++k)
            EXPECT_EQ(first[std::ptrdiff_t(k)], groups[std::size_t(g)].buttons[k]) << k;
    }
}

// ---- exit -----------------------------------------------------------------

TEST_F(Applet, ExitEndsAtOnceWithoutAsking) {
    a.host().calls.clear();
    a.Click(f.Command2.get());
    // The host only records the exit with its code, so the test can go on and look at what was
    // called. Exit must be the one call: no question comes first and no page is printed.
    EXPECT_EQ(a.host().exits, std::vector<int>{0});
    EXPECT_EQ(a.host().calls, std::vector<std::string>{"Exit"});
    EXPECT_TRUE(a.host().questions.empty());
    EXPECT_TRUE(a.host().pages.empty());
}

}  // namespace
