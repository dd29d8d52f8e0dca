// SPDX-License-Identifier: GPL-3.0-or-later
// Form1 on Qt: one widget per control, made in the order the controls lie
// on each other, each following its control's changes; the surface widget
// paints the image and the overlays; input goes to the handlers.
#include "qt/form_window.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QScreen>
#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "qt/print/print_queue.h"
#include "qt/accessibility.h"
#include "qt/gamen_widget.h"
#include "qt/help_window.h"
#include "qt/scaled_view.h"
#include "qt/shortcuts.h"
#include "qt/touch_input.h"
#include "qt/widgets.h"
#include "tools/tools.h"

namespace {

// One line as the font measures it. Tabs advance to the tab stops that the
// label draws them at.
LineExtent Extent(const QFontMetrics& fm, const QString& line) {
    LineExtent e;
    constexpr int kFar = 1 << 20;
    e.advance = line.contains(u'\t')
                    ? fm.boundingRect(QRect(0, 0, kFar, kFar),
                                      Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, line)
                          .width()
                    : fm.horizontalAdvance(line);
    // The ink of the glyphs after any leading blanks (a readout's leading
    // space has none, but the font's box of a text starts at its origin).
    qsizetype first = 0;
    while (first < line.size() && line.at(first).isSpace()) ++first;
    if (first < line.size()) {
        const int indent = first == 0 ? 0 : fm.horizontalAdvance(line.left(first));
        const QRect ink = fm.boundingRect(line.mid(first));
        e.inkLeft = indent + ink.left();
        e.inkRight = indent + ink.right() + 1;
    }
    return e;
}

}  // namespace

QtSetUp::QtSetUp() {
    InstallFontSubstitutions();
    InstallAccessibleInterfaces();
}

// The metrics of each layout font, made once, and the extent of each line
// measured in it: the readouts are measured on every drag step, and show
// few different texts.
struct FormWindow::FontCache {
    using Key = std::tuple<std::string, int, bool, int, bool>;
    std::map<Key, QFontMetrics> metrics;
    std::map<std::pair<Key, std::u16string>, LineExtent> extents;
    // Enough for every value of every readout; past it the extents are
    // measured afresh, so that no text typed keeps memory.
    static constexpr std::size_t kExtentsKept = 8192;

    static Key KeyOf(const Font& f) { return std::make_tuple(f.family, f.pixelSize, f.bold, f.stretch, f.fallback); }
    const QFontMetrics& Of(const Font& f) {
        const Key key = KeyOf(f);
        auto it = metrics.find(key);
        if (it == metrics.end()) it = metrics.emplace(key, QFontMetrics(ToQFont(f))).first;
        return it->second;
    }
    LineExtent ExtentOf(const Font& f, const std::u16string& line) {
        auto key = std::make_pair(KeyOf(f), line);
        const auto it = extents.find(key);
        if (it != extents.end()) return it->second;
        const LineExtent e = Extent(Of(f), QString::fromStdU16String(line));
        if (extents.size() >= kExtentsKept) extents.clear();
        extents.emplace(std::move(key), e);
        return e;
    }
};

FormWindow::FormWindow(std::unique_ptr<PrintServices> services)
    : fonts_(std::make_unique<FontCache>()), form(*this), services_(std::move(services)) {
    InstallTools(form);
    if (!services_) services_ = std::make_unique<SystemPrintServices>();
    prints_ = std::make_unique<PrintQueue>(*this);
    setWindowTitle(QString::fromStdString(form.caption()));
    // Made at the layout's size; at any other size it shows the whole
    // layout scaled (qt/scaled_view.h).
    resize(kLayoutSize);
    setMinimumSize(kLayoutSize / 4);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(Form1::kPanel));
    pal.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    setPalette(pal);
    setAutoFillBackground(true);
    // The font of every control that the layout gives none.
    setFont(ToQFont(form.Check3->font()));

    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { PaintFrame(); });

    MakeWidgets();
    // Above every control, shown only while the window is not the layout's size.
    view_ = new ScaledView(this, kLayoutSize);
    view_->setSurface(gamenWidget_);
    view_->Refit();
    InstallTouchInput(gamenWidget_);
    ConnectSurface();
    InstallShortcuts(*this);
    InstallAccessibility(*this);
    form.Form_Load();
}

FormWindow::~FormWindow() {
    // The widgets go first, while the controls they show still exist.
    for (Control* c : form.controls()) c->setObserver(nullptr);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
}

void FormWindow::MakeWidgets() {
    for (Control* c : form.controls()) {
        QWidget* parent = c->parent() ? widget(c->parent()) : this;
        QWidget* w = nullptr;
        switch (c->kind()) {
        case ControlKind::Surface: w = gamenWidget_ = new GamenWidget(As<Gamen>(c), parent); break;
        case ControlKind::CommandButton: w = new CommandButtonWidget(As<CommandButton>(c), parent); break;
        case ControlKind::CheckBox: w = new CheckBoxWidget(As<CheckBox>(c), parent); break;
        case ControlKind::OptionButton: w = new OptionButtonWidget(As<OptionButton>(c), parent); break;
        case ControlKind::Label: w = new LabelWidget(As<Label>(c), parent); break;
        }
        if (!w) continue;
        widgets_[c] = w;
        w->setFont(ToQFont(c->font()));
        ApplyColors(w, *c);
        w->setGeometry(c->x(), c->y(), c->width(), c->height());
        w->setEnabled(c->isEnabled());
        if (!c->isVisible()) w->hide();
        c->setObserver(this);
    }
}

QWidget* FormWindow::widget(const Control* control) const {
    const auto it = widgets_.find(control);
    return it == widgets_.end() ? nullptr : it->second;
}

// Brings the widget of `control` up to what changed. While a repaint is
// held back, a new caption or place waits for it: a label's text is laid
// out, and a moved widget's old and new places are worked out, once per
// frame instead of once per move.
void FormWindow::Changed(Control& control, unsigned what) {
    QWidget* w = widget(&control);
    if (!w) return;
    constexpr unsigned kHeldBack = kCaptionChanged | kGeometryChanged;
    if (frameHeld() && (what & kHeldBack)) {
        held_[&control] |= what & kHeldBack;
        what &= ~kHeldBack;
    }
    if (what & kSurfaceChanged) gamenWidget_->ScheduleFlush();
    // Each control's widget is of its kind's class (MakeWidgets).
    const ControlKind kind = control.kind();
    if ((what & kCaptionChanged) && kind == ControlKind::Label) static_cast<LabelWidget*>(w)->Sync();
    if (what & kFontChanged) {
        if (kind == ControlKind::CommandButton)
            static_cast<CommandButtonWidget*>(w)->Sync();
        else
            w->setFont(ToQFont(control.font()));
    }
    if (what & kValueChanged) {
        if (kind == ControlKind::CheckBox) static_cast<CheckBoxWidget*>(w)->Sync();
        if (kind == ControlKind::OptionButton) static_cast<OptionButtonWidget*>(w)->Sync();
    }
    if (what & kColorsChanged) ApplyColors(w, control);
    if (what & kEnabledChanged) w->setEnabled(control.isEnabled());
    if (what & kVisibleChanged) w->setVisible(control.isVisible());
    const QRect before = w->geometry();
    if (what & kGeometryChanged) {
        const QRect now(control.x(), control.y(), control.width(), control.height());
        if (now != before) w->setGeometry(now);
    }
    if (view_ && (what & ~kSurfaceChanged)) view_->ControlChanged(w, before);
}

// The frame held back during the drag is painted after the release's own
// changes, which are flushed by an event posted before this one.
void FormWindow::DragEnded() {
    if (!frameTimer_.isActive()) return;
    frameTimer_.stop();
    QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void FormWindow::ConnectSurface() {
    GamenWidget* g = gamenWidget_;
    g->MouseDown = [this](int p, int b, int held, double x, double y) { presses_.Press(p, b, held, x, y); };
    g->MouseMove = [this](int p, int held, double x, double y) { presses_.Move(p, held, x, y); };
    g->MouseUp = [this](int p, int b, double x, double y) {
        presses_.Release(p, b, x, y);
        if (!presses_.pressed()) DragEnded();
    };
    g->KeyDown = [this](int key, int modifiers) { form.gamen_KeyDown(key, modifiers); };
    g->FocusFrame = [this] { return form.KeyTipFrame(); };
    g->FocusChanged = [this] { form.gamen_FocusChanged(); };
    // What the controls' making marked waits to be shown.
    if (form.gamen->repaintPending()) g->ScheduleFlush();
}

// The window's repaint: every widget's changes since the last one are
// painted into the backing store and flushed to the screen together.
bool FormWindow::event(QEvent* e) {
    if (e->type() != QEvent::UpdateRequest) return QWidget::event(e);
    if (!HoldFrame()) PaintFrame();
    return true;
}

// While the pointer drags on the surface, a repaint less than one frame
// interval after the last waits for the interval's end; the changes made
// meanwhile join it, as Qt sends no further request until this one is
// handled.
bool FormWindow::HoldFrame() {
    if (!framePacing_ || !presses_.pressed() || !lastFrame_.isValid()) return false;
    const QScreen* s = screen();
    const double hz = s && s->refreshRate() >= 20 ? s->refreshRate() : 60;
    const qint64 left = qint64(1e9 / hz) - lastFrame_.nsecsElapsed();
    if (left <= 0) return false;
    if (!frameTimer_.isActive()) frameTimer_.start(int((left + 999999) / 1000000));
    return true;
}

// Brings the held captions and places to their widgets.
void FormWindow::ApplyHeld() {
    std::unordered_map<Control*, unsigned> held;
    held.swap(held_);
    for (const auto& [control, what] : held) Changed(*control, what);
}

void FormWindow::PaintFrame() {
    frameTimer_.stop();
    ApplyHeld();
    QEvent request(QEvent::UpdateRequest);
    const auto sync = [this, &request] { QWidget::event(&request); };
    // Scaled, the view takes the controls' repaints through its fit.
    if (view_ && view_->isVisible())
        view_->PaintFrame(sync);
    else
        sync();
    lastFrame_.start();
}

void FormWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (view_) view_->Refit();
}

void FormWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (view_) view_->Refit();
}

void FormWindow::FitToScreen() {
    const QSize room = screen()->availableGeometry().size();
    const FitSize opening = OpeningSize({kLayoutSize.width(), kLayoutSize.height()},
                                        {room.width(), room.height()});
    resize(opening.width, opening.height);
}

void FormWindow::ToggleFullScreen() {
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

// ---- FormHost ----

TextMetrics FormWindow::Measure(const Font& font, const std::vector<std::u16string>& lines) {
    // A font that lets other fonts fill in takes its line's height from its
    // own first font, and an empty text needs no other: measured without
    // them, the empty name label at start-up makes no list of fallback
    // fonts and no font engine of its own before a name is typed.
    const bool noText = std::all_of(lines.begin(), lines.end(), [](const std::u16string& l) { return l.empty(); });
    if (font.fallback && noText) {
        Font alone = font;
        alone.fallback = false;
        return Measure(alone, lines);
    }
    const QFontMetrics& fm = fonts_->Of(font);
    TextMetrics m;
    m.lineHeight = fm.height();
    m.leading = fm.leading();
    m.lines.reserve(lines.size());
    for (const std::u16string& line : lines) m.lines.push_back(fonts_->ExtentOf(font, line));
    return m;
}

std::string FormWindow::AskName(const std::string& prompt, const std::string& title) {
    // Through the controls' own conversion, which keeps whatever was typed
    // (Qt's would make a lone surrogate a question mark).
    return Utf8(printServices()
                    .AskName(this, QString::fromStdString(prompt), QString::fromStdString(title))
                    .toStdU16String());
}

void FormWindow::BeginPrintStep() { steps_.push_back(std::make_unique<PrintDesk::Step>(prints_->desk())); }

void FormWindow::EndPrintStep() {
    if (!steps_.empty()) steps_.pop_back();
}

void FormWindow::Print(const std::string& name) {
    // The page is the window as it is now, with what waits for the frame.
    ApplyHeld();
    prints().Print(QString::fromStdString(name));
}

void FormWindow::Exit(int status) {
    // The event loop returns `status` and nothing is asked.
    QCoreApplication::exit(status);
}

void FormWindow::TitleChanged(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void FormWindow::ShowHelp() { ShowHelpWindow(this); }

void FormWindow::ValuesTold(const std::array<bool, 6>& rows) { TellAccessibleValues(*this, rows); }
