// SPDX-License-Identifier: GPL-3.0-or-later
// The applet's window on Qt: shows Form1's controls as real Qt widgets and
// its drawing surface from the image, forwards pointer, touch and key input
// to its handlers, measures text with Qt's font metrics, and supplies the
// name dialog, the printer and the end of the program.
#pragma once

#include <QElapsedTimer>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <unordered_map>
#include <vector>

#include "qt/print/print_services.h"
#include "tools/press_tracker.h"
#include "window/main_window.h"

class GamenWidget;
class PrintQueue;
class ScaledView;

// Installs what the widgets need before the first is made: the layout's
// fonts and the accessible interfaces of the window's own kinds of widget.
struct QtSetUp {
    QtSetUp();
};

class FormWindow : public QWidget, public FormHost, private ControlObserver {
    Q_OBJECT
public:
    // `services` answers the name dialog and talks to the printer; null
    // means the real dialogs and the system's default printer. Start-up
    // runs here, before the window is first shown.
    explicit FormWindow(std::unique_ptr<PrintServices> services = nullptr);
    ~FormWindow() override;

private:
    QtSetUp setUp_;
    struct FontCache;
    std::unique_ptr<FontCache> fonts_;

public:
    Form1 form;

    // The widget that shows `control`.
    QWidget* widget(const Control* control) const;
    template <class W>
    W* widgetAs(const Control* control) const {
        return static_cast<W*>(widget(control));
    }
    GamenWidget* gamenWidget() const { return gamenWidget_; }

    PrintServices& printServices() { return *services_; }
    // The prints made and what the printer says of them.
    PrintQueue& prints() { return *prints_; }

    // The layout's size in its own pixels; the window may show it at
    // another size (qt/scaled_view.h).
    static constexpr QSize kLayoutSize{Form1::kLayoutWidth, Form1::kLayoutHeight};
    ScaledView* scaledView() const { return view_; }
    // Before the window is first shown: the layout's size where the free
    // area of the screen has room for it, else as large as fits there.
    void FitToScreen();
    // F11: full screen and back.
    void ToggleFullScreen();
    // While a pointer drags on the surface, the window is repainted at most
    // once per frame interval of its screen; every move is still handled
    // at once, and the frame after the release is never held back. On by
    // default; off, every change is painted at the next return to the event
    // loop.
    void setFramePacing(bool on) { framePacing_ = on; }
    // True while a repaint waits for the end of its frame interval.
    bool frameHeld() const { return frameTimer_.isActive(); }

    // ---- FormHost ----
    TextMetrics Measure(const Font& font, const std::vector<std::u16string>& lines) override;
    std::string AskName(const std::string& prompt, const std::string& title) override;
    void BeginPrintStep() override;
    void EndPrintStep() override;
    void Print(const std::string& name) override;
    void Exit(int status) override;
    void TitleChanged(const std::string& title) override;
    void ShowHelp() override;
    void ValuesTold(const std::array<bool, 6>& rows) override;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Changed(Control& control, unsigned what) override;
    void MakeWidgets();
    void ConnectSurface();
    bool HoldFrame();
    void ApplyHeld();
    void PaintFrame();
    void DragEnded();

    std::unique_ptr<PrintServices> services_;
    std::unique_ptr<PrintQueue> prints_;
    std::vector<std::unique_ptr<PrintDesk::Step>> steps_;
    std::unordered_map<const Control*, QWidget*> widgets_;
    GamenWidget* gamenWidget_ = nullptr;
    ScaledView* view_ = nullptr;
    PressTracker presses_{form};  // the pointers' presses on the surface
    bool framePacing_ = true;
    QElapsedTimer lastFrame_;  // since the last repaint of the window
    QTimer frameTimer_;        // runs while a frame is held back
    std::unordered_map<Control*, unsigned> held_;  // changes waiting for it
};
