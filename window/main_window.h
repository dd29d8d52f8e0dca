// SPDX-License-Identifier: GPL-3.0-or-later
// Form1: the applet's one window. It owns the star, the surface image, every
// control and the window state, grouped by the subsystem that owns each
// variable. Its handlers are spread over the subsystem folders:
//   window/  layout, start-up, ResetScreen, the readout toggles
//   tools/   pointer routing and tip drag, straight lines, memo pen, grid
//   output/  printing and exit
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "figure/calc_angles.h"
#include "figure/star_figure.h"
#include "output/print_services.h"
#include "window/gamen.h"
#include "window/readout_notices.h"
#include "window/canvas/surface_image.h"
#include "window/toolkit.h"

class PrintQueue;
class ScaledView;

// Tip dragging and pointer routing.
struct PointerState {
    std::int16_t dragVertex = 0;  // 0 none, 1..5 for A..E
    float lastX = 0, lastY = 0;   // pointer at the latest press or move
};

// The straight-line tool.
struct LineToolState {
    int lineMode = 0;
    int lineDragging = 0;
    int lineSlot = 0;   // 1..6, 0 none
    int lineColor = 0;  // palette index
};

// The memo pen and eraser.
struct MemoState {
    int memoMode = 0;
    int penDown = 0;
    int memoColor = 0;  // palette index
};

// The grid overlay.
struct GridState {
    int gridShown = 0;
};

// The readout toggles.
struct ReadoutState {
    int anglesShown = 0;
    int totalShown = 0;
};

// Keyboard control of the surface.
struct KeyboardState {
    int keyTip = 0;  // tip the arrow keys move: 0 none, 1..5 for A..E
};

class Form1 : public QWidget {
    Q_OBJECT
public:
    // `services` answers the name dialog and talks to the printer; null
    // means the real dialogs and the system's default printer.
    explicit Form1(std::unique_ptr<PrintServices> services = nullptr);
    ~Form1() override;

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
    Label* Label1 = nullptr;  // title
    CommandButton* Command1 = nullptr;  // 初期画面
    CommandButton* Command2 = nullptr;  // 終了
    CommandButton* Command3 = nullptr;  // メモ
    CommandButton* Command4 = nullptr;  // 方眼
    CommandButton* Command5 = nullptr;  // 直線
    CommandButton* Command6 = nullptr;  // 印刷
    CommandButton* Command7 = nullptr;  // 星型正五角形
    ControlArray<OptionButton> Option1;  // 12 memo pens
    ControlArray<OptionButton> Option2;  // 5 line colours
    ControlArray<CheckBox> Check1;       // 6 slot boxes
    ControlArray<CheckBox> Check2;       // angle, ANGLE
    CheckBox* Check3 = nullptr;          // nonClear
    ControlArray<Label> Label2;  // tip letters (children of gamen)
    ControlArray<Label> Label3;  // readout captions
    ControlArray<Label> Label4;  // 太字, 細字
    ControlArray<Label> Label5;  // readout values
    ControlArray<Label> Label6;  // degree signs
    Label* Label7 = nullptr;     // the pupil's name (child of gamen)
    Gamen* gamen = nullptr;

    // ---- procedures ----
    void CalcAngles();      // recomputes the star and writes Label5
    void DrawAngleMarks();  // paints the tip sectors from Label5's texts
    void ResetScreen();

    // ---- handlers ----
    void Form_Load();
    void Command1_Click();  // 初期画面
    void Command7_Click();  // 星型正五角形
    void Check2_Click(int index);  // angle / ANGLE
    void gamen_MouseDown(int button, double x, double y);
    void gamen_MouseMove(int button, double x, double y);
    void gamen_MouseUp(int button, double x, double y);
    void Command5_Click();  // 直線
    void Check1_Click(int index);
    void Option2_Click(int index);
    void Command3_Click();  // メモ
    void Option1_Click(int index);
    void Command4_Click();  // 方眼
    void Command6_Click();  // 印刷
    void Command2_Click();  // 終了
    void gamen_KeyDown(int key, Qt::KeyboardModifiers shift);
    // The focus frame around the letter of the keyboard's tip, in surface
    // pixels; empty while no tip is chosen.
    QRect KeyTipFrame() const;

    PrintServices& printServices() { return *services_; }
    // The prints made and what the printer says of them (output/).
    PrintQueue& prints() { return *prints_; }

    // The layout's size in its own pixels; the window may show it at
    // another size (window/scaled_view.h).
    static constexpr QSize kLayoutSize{1024, 687};
    ScaledView* scaledView() const { return view_; }
    // Before the window is first shown: the layout's size where the free
    // area of the screen has room for it, else as large as fits there.
    void FitToScreen();
    // F11: full screen and back.
    void ToggleFullScreen();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void BuildPanel();
    void BuildReadouts();
    void BuildSurface();
    void ConnectHandlers();
    // tools/ helpers
    void HitTest(double x, double y);
    void DragStep(int k, double x, double y);
    void SearchLineSlot();
    void LinePress(double x, double y);
    void LineMove(double x, double y);
    void LineRelease(double x, double y);
    bool TipDragMode() const;  // neither memo mode nor line mode
    void EndPress();  // the release of a press held on the surface
    void MemoPress();
    void MemoMove(double x, double y);
    void MemoRelease();

    std::unique_ptr<PrintServices> services_;
    std::unique_ptr<PrintQueue> prints_;
    OptionGroup* options_ = nullptr;
    ScaledView* view_ = nullptr;
};
