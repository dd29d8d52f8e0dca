// SPDX-License-Identifier: GPL-3.0-or-later
// Form1: the applet's one window, in plain C++. It owns the star, the
// surface image, every control and the window state, grouped by the
// subsystem that owns each variable. Its handlers are spread over the
// subsystem folders:
//   window/  layout, start-up, ResetScreen, the readout toggles
//   tools/   pointer routing, the surface's tools (tip drag, straight
//            lines, memo pen) behind window/tool.h, the grid, the keys
//   output/  printing and exit
// What only a platform can do comes from the FormHost that a binding
// supplies; the binding shows the controls and hands input to the handlers.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "figure/calc_angles.h"
#include "figure/star_figure.h"
#include "window/form_host.h"
#include "window/form_state.h"
#include "window/gamen.h"
#include "window/readout_notices.h"
#include "canvas/surface_image.h"
#include "window/tool.h"
#include "window/undo_history.h"
#include "window/toolkit.h"

class Form1 {
public:
    // Builds every control; start-up (Form_Load) is the binding's to run
    // once it shows them.
    explicit Form1(FormHost& host);
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;
    ~Form1();

    // The layout's size in its own pixels, and its background.
    static constexpr int kLayoutWidth = 1024;
    static constexpr int kLayoutHeight = 687;
    static constexpr Rgb kPanel = MakeRgb(192, 255, 192);

    // ---- model and state ----
    StarFigure star;
    SurfaceImage surface;
    ReadoutTexts readouts;  // what CalcAngles last wrote onto Label5
    PointerState pointer;
    LineToolState line;
    MemoState memo;
    GridState grid;
    ReadoutState readout;
    KeyboardState keyboard;
    ReadoutNotices notices;  // what assistive technology was told of the readouts

    // ---- controls (names of the layout) ----
    std::unique_ptr<Label> Label1;          // title
    std::unique_ptr<CommandButton> Command1;  // 初期画面
    std::unique_ptr<CommandButton> Command2;  // 終了
    std::unique_ptr<CommandButton> Command3;  // メモ
    std::unique_ptr<CommandButton> Command4;  // 方眼
    std::unique_ptr<CommandButton> Command5;  // 直線
    std::unique_ptr<CommandButton> Command6;  // 印刷
    std::unique_ptr<CommandButton> Command7;  // 星型正五角形
    ControlArray<OptionButton> Option1;  // 12 memo pens
    ControlArray<OptionButton> Option2;  // 5 line colors
    ControlArray<CheckBox> Check1;       // 6 slot boxes
    ControlArray<CheckBox> Check2;       // angle, ANGLE
    std::unique_ptr<CheckBox> Check3;    // nonClear
    ControlArray<Label> Label2;  // tip letters (on gamen)
    ControlArray<Label> Label3;  // readout captions
    ControlArray<Label> Label4;  // 太字, 細字
    ControlArray<Label> Label5;  // readout values
    ControlArray<Label> Label6;  // degree signs
    std::unique_ptr<Label> Label7;  // the pupil's name (on gamen)
    std::unique_ptr<Gamen> gamen;
    // Beyond the layout, in the free corner left of 印刷 and 終了.
    std::unique_ptr<CommandButton> HelpButton;  // ？ (使い方)
    std::unique_ptr<CommandButton> UndoButton;  // ← 元に戻す
    std::unique_ptr<CommandButton> RedoButton;  // → やり直す
    OptionGroup options;  // all seventeen option buttons

    // The window's caption.
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& text);

    // Every control, in the order they lie from bottom to top within their
    // parent (the window, or gamen).
    const std::vector<Control*>& controls() const { return stack_; }

    // ---- procedures ----
    void CalcAngles();      // recomputes the star and writes Label5
    void DrawAngleMarks();  // paints the tip sectors from Label5's texts
    void ResetScreen();

    // ---- handlers ----
    void Form_Load();
    void Command1_Click();  // 初期画面
    void Command7_Click();  // 星型正五角形
    void Check2_Click(int index);  // angle / ANGLE
    // The surface's pointer in surface pixels (window/keys.h's buttons): the
    // button that went down or came up, or for a move the buttons held.
    void gamen_MouseDown(int button, double x, double y);
    void gamen_MouseMove(int held, double x, double y);
    void gamen_MouseUp(int button, double x, double y);
    void Command5_Click();  // 直線
    void Check1_Click(int index);
    void Option2_Click(int index);
    void Command3_Click();  // メモ
    void Option1_Click(int index);
    void Command4_Click();  // 方眼
    void Command6_Click();  // 印刷
    void Command2_Click();  // 終了
    // Undo and redo (window/undo.cpp): the pupil's latest action is undone,
    // or the latest undone one done again; nothing when there is none.
    void Undo();
    void Redo();
    void UndoButton_Click();  // ←
    void RedoButton_Click();  // →
    // A key anywhere in the window with the modifier keys held (both as
    // window/keys.h has them): Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo
    // (Meta for Ctrl where the platform has it). Returns whether the key was
    // one of these.
    bool Form_KeyDown(int key, int modifiers);
    const UndoHistory& history() const { return history_; }
    void HelpButton_Click();  // ？: the help page
    // A key on the focused surface with the modifier keys held (both as
    // window/keys.h has them).
    void gamen_KeyDown(int key, int modifiers);
    // The press held on the surface ends here as its release would.
    void EndPress();
    // Whether the press held on the surface holds a tip, a memo stroke or a
    // line being drawn.
    bool PressHolds() const;
    // The focus frame around the letter of the keyboard's tip, in surface
    // pixels; empty while no tip is chosen. A binding draws it above the
    // overlays while the surface has the keyboard focus; the window marks
    // its old and new places for repainting wherever it moves (MoveLetter,
    // a letter key) and when the focus comes or goes.
    Rect KeyTipFrame() const;
    // Puts tip i's letter Label2(i) at (left, top), the focus frame with it
    // when it is the keyboard's tip.
    void MoveLetter(int i, double left, double top);
    // The surface got or lost the keyboard focus: the focus frame shows or
    // goes.
    void gamen_FocusChanged();

    FormHost& host() { return host_; }

    // The surface's tools (tools/tools.h installs them). The current tool
    // is the one of the mode that memoMode and lineMode name: the tip drag
    // while neither is on, else the memo pen or the line tool; none while
    // they hold anything else.
    void InstallTool(ToolKind kind, std::unique_ptr<SurfaceTool> tool);
    SurfaceTool* CurrentTool();
    const SurfaceTool* CurrentTool() const;

    // Assistive technology hears of the new readouts and tip positions: at
    // once, or, while the pointer drags a tip, when it lets go.
    void UpdateAccessibleValues();
    void TellDragEnd();

private:
    void BuildPanel();
    void BuildReadouts();
    void BuildSurface();
    void BuildCorner();
    void ConnectHandlers();
    template <class T, class... Args>
    std::unique_ptr<T> Make(Control* parent, Args&&... args);
    template <class T, class... Args>
    T* AddTo(ControlArray<T>& array, Control* parent, Args&&... args);
    void Raise(Control* c);
    void TellValues();
    // ---- the history's actions (window/undo.cpp) ----
    // A handler that is one action: the action begins with it unless one is
    // open (the press's, or the handler's that runs it), and ends with it.
    class Action {
    public:
        explicit Action(Form1& form);
        ~Action();
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;

    private:
        Form1& form_;
        bool active_;
    };
    void OpenAction();   // a press begins one
    void OpenHandlerAction();  // a handler's that is to end with it
    void CloseAction();  // its release ends it
    void FinishAction();
    void StartHistory();
    void ForgetHistory();
    void UpdateUndoButtons();
    void Step(bool back);
    UndoParts SavedParts() const;
    void PutParts(unsigned parts, const UndoParts& values);

    // Neither memo mode nor line mode.
    bool TipDragMode() const;

    FormHost& host_;
    std::string caption_;
    std::vector<Control*> stack_;
    std::unique_ptr<SurfaceTool> tools_[kToolKinds];
    UndoHistory history_{surface};
    bool recording_ = false;  // from the end of start-up, outside undo and redo
    bool actionOpen_ = false;
    bool actionEnds_ = false;  // the open action ends when the outermost handler does
    int actionDepth_ = 0;      // handlers running as actions
};

// A key of the window and the handler it runs.
struct FormShortcut {
    int key;        // window/keys.h
    int modifiers;  // Ctrl stands for Ctrl or Meta
    void (Form1::*run)();
};
// Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo. Form_KeyDown reads them, and
// a binding whose platform has its own shortcuts may make these from them.
extern const std::array<FormShortcut, 3> kHistoryShortcuts;

// The name assistive technology reads for control `c` where its caption
// does not say what the control is: "使い方" for HelpButton's "？",
// "元に戻す" and "やり直す" for the arrows of undo and redo, "直線 1" to
// "直線 6" for the line boxes, and a readout value's sentence of its row
// ("∠Ａ 61 度"); empty where the caption is the name.
std::string AccessibleName(const Form1& form, const Control& c);

// Whether `c` is said within its readout row's sentence (the captions
// ∠Ａ...合計 and the degree signs), and so is not read on its own.
bool SaidInReadoutSentence(const Form1& form, const Control& c);

// The named groups of option buttons for assistive technology: 直線の色
// (the line colours), 太字 and 細字 (the memo pens' upper and lower rows).
// Each group's buttons lie next to each other in the stacking order.
struct OptionGroupName {
    std::string name;
    std::vector<const OptionButton*> buttons;  // in the stacking order
};
std::vector<OptionGroupName> OptionGroupNames(const Form1& form);

// The sentence of readout row `row` (0..4 the tips, 5 the total) for a
// readout text such as " 61": "∠Ａ 61 度".
std::string ReadoutSentence(const Form1& form, int row);

// What a screen reader says when the readouts are told (ValuesTold): the
// sentences of the rows in `rows` that the window shows, joined by "、";
// empty when it shows none of them.
std::string ValuesNotice(const Form1& form, const std::array<bool, kReadoutRows>& rows);

// The surface's description: the six readout sentences, the five tip
// positions in whole pixels, and the tip that the arrow keys move, if one
// is chosen.
std::string SurfaceDescription(const Form1& form);
