// SPDX-License-Identifier: GPL-3.0-or-later
// Form1's layout, its start-up sequence, and the two procedures that join
// the star's computations to the window: CalcAngles writes the readouts
// onto Label5, DrawAngleMarks paints the tip sectors from Label5's texts.
#include "window/main_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "figure/angle_marks.h"
#include "window/tool_options.h"

namespace {

const char* const kGothic = "ＭＳ Ｐゴシック";
const char* const kMincho = "ＭＳ Ｐ明朝";

constexpr Rgb kWhite = MakeRgb(255, 255, 255);
constexpr Rgb kBlack = MakeRgb(0, 0, 0);

// Fonts of the layout, by their Windows names, in pixels (points x 96 / 72).
Font LayoutFont(const char* family, double points, bool bold = false) {
    Font f;
    f.family = family;
    f.pixelSize = int(std::lround(points * 96.0 / 72.0));
    f.bold = bold;
    return f;
}

}  // namespace

Form1::Form1(FormHost& host) : host_(host) {
    caption_ = "Form1";
    BuildPanel();
    BuildReadouts();
    BuildSurface();
    BuildCorner();
    ConnectHandlers();
}

Form1::~Form1() {
    // Handlers hold this window: none runs while the controls go.
    for (Control* c : stack_) c->setObserver(nullptr);
}

void Form1::setCaption(const std::string& text) {
    if (text == caption_) return;
    caption_ = text;
    host_.TitleChanged(caption_);
}

// A control of the window or of gamen, in the window's default font, above
// those made before it.
template <class T, class... Args>
std::unique_ptr<T> Form1::Make(Control* parent, Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->setParent(parent);
    c->setFont(LayoutFont(kGothic, 9));
    stack_.push_back(c.get());
    return c;
}

template <class T, class... Args>
T* Form1::AddTo(ControlArray<T>& array, Control* parent, Args&&... args) {
    T* c = array.Add(std::forward<Args>(args)...);
    c->setParent(parent);
    c->setFont(LayoutFont(kGothic, 9));
    stack_.push_back(c);
    return c;
}

void Form1::Raise(Control* c) {
    stack_.erase(std::find(stack_.begin(), stack_.end(), c));
    stack_.push_back(c);
}

void Form1::BuildPanel() {
    const Font title = LayoutFont(kGothic, 21.75, true);
    const Font button = LayoutFont(kGothic, 12);
    const Font small = LayoutFont(kGothic, 8.25);
    auto makeButton = [&](const char* caption, int left, int top, int width, int height,
                          const Font& font) {
        auto b = Make<CommandButton>(nullptr, caption);
        b->setFont(font);
        b->setGeometry(left, top, width, height);
        return b;
    };

    Label1 = Make<Label>(nullptr, "星形の先端の角", &host_);
    Label1->setColors(MakeRgb(0, 128, 0), MakeRgb(0, 255, 0));
    Label1->setFont(title);
    Label1->setLeftTop(8, 10);
    Label1->resize(210, 29);
    Label1->setAutoSize(true);

    Command5 = makeButton("直線", 248, 8, 57, 33, button);

    for (const LineColorOption& color : kLineColorOptions) {
        OptionButton* o = AddTo(Option2, nullptr, color.caption);
        o->setColors(kPanel);
        o->setGeometry(color.left, 8, 33, 17);
    }
    for (int i = 0; i < kLineSlots; ++i) {
        CheckBox* c = AddTo(Check1, nullptr, std::to_string(i + 1));
        c->setColors(kPanel);
        c->setGeometry(312 + 32 * i, 24, 25, 17);
    }

    Command3 = makeButton("メモ", 544, 8, 57, 33, button);
    for (const auto& [caption, top] : {std::pair{"太字", 10}, std::pair{"細字", 27}}) {
        Label* l = AddTo(Label4, nullptr, caption, &host_);
        l->setColors(kPanel);
        l->setLeftTop(608, top);
        l->resize(24, 12);
        l->setAutoSize(true);
    }

    // Memo pens. Each row runs 赤 黄 青 緑 紫 消しゴム from x = 640 in steps
    // of 40; a button overlaps its right neighbour, which lies above it in
    // the stacking order and so above the blank end of the one before.
    const int columnWidths[6] = {57, 57, 57, 57, 41, 65};
    for (const MemoPen& pen : kMemoPens) {
        OptionButton* o = Option1.Add(pen.caption);
        o->setFont(LayoutFont(kGothic, 9));
        o->setColors(kPanel);
        o->setGeometry(640 + 40 * pen.column, pen.row == PenRow::Thick ? 8 : 24,
                       columnWidths[pen.column], 17);
    }
    // The array is indexed by pen, but the buttons lie row by row, 太字
    // first, each row from left to right.
    for (const PenRow row : {PenRow::Thick, PenRow::Thin})
        for (int column = 0; column < 6; ++column)
            for (int i = 0; i < Option1.count(); ++i)
                if (kMemoPens.at(std::size_t(i)).row == row && kMemoPens.at(std::size_t(i)).column == column)
                    stack_.push_back(Option1(i));
    // All seventeen option buttons are one exclusive group.
    for (OptionButton* o : Option1) options.Add(o);
    for (OptionButton* o : Option2) options.Add(o);
    // Created selected; start-up selects 黒 among the line colors instead.
    Option1(0)->setChecked(true);

    Command1 = makeButton("初期画面", 936, 8, 81, 41, button);
    Command4 = makeButton("方眼", 864, 56, 57, 41, button);
    Command7 = makeButton("星型正五角形", 936, 56, 81, 41, small);

    const char* angleCaptions[2] = {"angle", "ANGLE"};
    const int angleLefts[2] = {880, 944};
    const int angleWidths[2] = {57, 65};
    for (int i = 0; i < 2; ++i) {
        CheckBox* c = AddTo(Check2, nullptr, angleCaptions[i]);
        c->setColors(kPanel);
        c->setGeometry(angleLefts[i], 120, angleWidths[i], 25);
    }

    Check3 = Make<CheckBox>(nullptr, "nonClear");
    Check3->setColors(kPanel);
    Check3->setGeometry(880, 552, 73, 25);

    Command6 = makeButton("印刷", 936, 592, 65, 33, button);
    Command2 = makeButton("終了", 912, 640, 89, 33, button);
    // The mode buttons: bold while their mode is on.
    for (CommandButton* b : {Command3.get(), Command4.get(), Command5.get()}) b->setShowsMode(true);
}

void Form1::BuildReadouts() {
    const Font caption = LayoutFont(kGothic, 21.75);
    const Font value = LayoutFont(kGothic, 36);
    const Font degree = LayoutFont(kGothic, 18, true);

    struct Row {
        const char* caption;
        int width;
        Rgb text;
        int top;  // of the caption and the degree sign; the value sits 8 higher
    };
    const Row rows[kReadoutRows] = {
        {"∠Ａ", 50, MakeRgb(192, 192, 0), 160}, {"∠Ｂ", 52, MakeRgb(255, 0, 0), 224},
        {"∠Ｃ", 51, MakeRgb(255, 0, 255), 288}, {"∠Ｄ", 51, MakeRgb(0, 0, 255), 352},
        {"∠Ｅ", 50, MakeRgb(0, 128, 0), 416},   {"合計", 58, kBlack, 496},
    };
    for (const Row& r : rows) {
        Label* c = AddTo(Label3, nullptr, r.caption, &host_);
        c->setColors(kPanel, r.text);
        c->setFont(caption);
        c->setLeftTop(864, r.top);
        c->resize(r.width, 29);
        c->setAutoSize(true);
        Label* v = AddTo(Label5, nullptr, "33", &host_);
        v->setColors(kPanel, kBlack);
        v->setFont(value);
        v->setLeftTop(960, r.top - 8);
        v->resize(48, 48);
        v->setRightAligned(true);
        v->setAutoSize(true);
        Label* d = AddTo(Label6, nullptr, "°", &host_);
        d->setColors(kPanel, kBlack);
        d->setFont(degree);
        d->setLeftTop(1008, r.top);
        d->resize(9, 25);
    }
    // A value that grows leftwards passes under its caption with its
    // leading space only: the captions lie above the values, and the digits
    // keep clear of the caption, condensed where four of them would not.
    for (int i = 0; i < kReadoutRows; ++i) {
        Raise(Label3(i));
        Label5(i)->setInkRoom(Label3(i)->x() + Label3(i)->width() + 3);
    }
}

void Form1::BuildSurface() {
    gamen = Make<Gamen>(nullptr, &surface);
    gamen->setColors(kWhite);
    gamen->setGeometry(8, 48, SurfaceImage::kWidth, SurfaceImage::kHeight);

    const Font letter = LayoutFont(kMincho, 21.75, true);
    for (const char* text : {"Ａ", "Ｂ", "Ｃ", "D", "Ｅ"}) {
        Label* l = AddTo(Label2, gamen.get(), text, &host_);
        l->setColors(kWhite, kBlack);
        l->setFont(letter);
        l->resize(29, 29);
        l->setAutoSize(true);
    }
    Label7 = Make<Label>(gamen.get(), "", &host_);
    Label7->setColors(kWhite, kBlack);
    // A typed name may hold characters the layout's font lacks: other
    // installed fonts fill those in.
    Font name = Label7->font();
    name.fallback = true;
    Label7->setFont(name);
    Label7->setLeftTop(8, 8);
    Label7->resize(0, 0);
    Label7->setAutoSize(true);
}

// The controls beyond the layout come after all of its own, in the free
// corner of the panel between the surface and 印刷, 終了.
void Form1::BuildCorner() {
    const Font button = LayoutFont(kGothic, 12);
    // Undo and redo side by side, greyed while there is nothing to undo or
    // redo; the help below them.
    UndoButton = Make<CommandButton>(nullptr, "←");
    RedoButton = Make<CommandButton>(nullptr, "→");
    UndoButton->setGeometry(858, 592, 36, 33);
    RedoButton->setGeometry(897, 592, 36, 33);
    for (CommandButton* b : {UndoButton.get(), RedoButton.get()}) {
        b->setFont(button);
        b->setEnabled(false);
    }
    HelpButton = Make<CommandButton>(nullptr, "？");
    HelpButton->setFont(button);
    HelpButton->setGeometry(858, 640, 50, 33);
}

void Form1::HelpButton_Click() { host_.ShowHelp(); }

void Form1::ConnectHandlers() {
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    Command7->Click = [this] { Command7_Click(); };
    for (int i = 0; i < Check1.count(); ++i) {
        Check1(i)->Click = [this, i] { Check1_Click(i); };
        // The pupil's tick or untick is an action from before it turns.
        Check1(i)->BeforeClick = [this] { OpenHandlerAction(); };
    }
    UndoButton->Click = [this] { UndoButton_Click(); };
    RedoButton->Click = [this] { RedoButton_Click(); };
    HelpButton->Click = [this] { HelpButton_Click(); };
    for (int i = 0; i < Check2.count(); ++i) Check2(i)->Click = [this, i] { Check2_Click(i); };
    for (int i = 0; i < Option1.count(); ++i) Option1(i)->Click = [this, i] { Option1_Click(i); };
    for (int i = 0; i < Option2.count(); ++i) Option2(i)->Click = [this, i] { Option2_Click(i); };
    // Check3 "nonClear" has no handler: the drag reads its tick.
}

// Start-up, once, before the window is first shown.
void Form1::Form_Load() {
    // The caption.
    setCaption("多角形と角 (by Velmora)");
    // Window and surface work in pixels throughout: nothing to set.
    // The surface's pen.
    surface.setPenWidth(3);
    // Horizontal grid lines, hidden.
    gamen->Line2(0)->setEnds(0, 0, 840, 0);
    gamen->Line2(0)->setVisible(false);
    for (int i = 1; i <= 25; ++i) gamen->Line2.Load()->setEnds(0, 25 * i, 840, 25 * i);
    // Vertical grid lines, hidden.
    gamen->Line3(0)->setEnds(0, 0, 0, 625);
    gamen->Line3(0)->setVisible(false);
    for (int i = 1; i <= 35; ++i) gamen->Line3.Load()->setEnds(25 * i, 0, 25 * i, 625);
    // Every readout row hidden.
    for (int i = 0; i < kReadoutRows; ++i) {
        Label3(i)->setVisible(false);
        Label5(i)->setVisible(false);
        Label6(i)->setVisible(false);
    }
    // Both readout toggles off.
    readout.anglesShown = 0;
    readout.totalShown = 0;
    // The pen starts red.
    memo.memoColor = 12;
    // 黒: runs the line-color choice (cursor hidden, lineColor 0).
    Option2(kBlackLineOption)->Select();
    // The action of 初期画面.
    Command1_Click();
    // The pupil's actions are kept from here; start-up is not one of them.
    StartHistory();
}

void Form1::InstallTool(ToolKind kind, std::unique_ptr<SurfaceTool> tool) {
    tools_[int(kind)] = std::move(tool);
}

bool Form1::TipDragMode() const { return memo.memoMode == 0 && line.lineMode == 0; }

SurfaceTool* Form1::CurrentTool() {
    return const_cast<SurfaceTool*>(static_cast<const Form1*>(this)->CurrentTool());
}

const SurfaceTool* Form1::CurrentTool() const {
    if (TipDragMode()) return tools_[int(ToolKind::TipDrag)].get();
    if (memo.memoMode == 1) return tools_[int(ToolKind::Memo)].get();
    if (line.lineMode == 1) return tools_[int(ToolKind::Line)].get();
    return nullptr;
}

void Form1::CalcAngles() {
    ::CalcAngles(star, readouts);
    for (int i = 0; i < kReadoutRows; ++i) Label5(i)->setCaption(readouts[std::size_t(i)]);
    UpdateAccessibleValues();
}

void Form1::DrawAngleMarks() {
    // The marks follow what the readouts say, shown or hidden.
    ReadoutTexts texts;
    for (int i = 0; i < kReadoutRows; ++i) texts[std::size_t(i)] = Label5(i)->caption();
    ::DrawAngleMarks(star, texts, surface);
}
