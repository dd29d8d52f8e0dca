// SPDX-License-Identifier: GPL-3.0-or-later
// Form1 in a web page: the host that the page's script stands behind, and
// the plain C functions through which the script builds one element per
// control, follows each control's changes, copies the surface's repaint
// runs out of WebAssembly memory and hands the pupil's input to the
// handlers. The script owns one WebApplet, made by web_create and passed to
// every call.
//
// The controls' changes reach the script as one record, not a call each:
// the binding collects them, tells the script once when the first arrives
// (js_pending), and the script takes the record (web_take_changes) after a
// click, a press, a key, and during a drag with the frame: one entry per
// changed control with what changed and its whole state.
//
// The name dialog: a page cannot wait for a dialog inside a click, so the
// host answers AskName at once. With no answer waiting it remembers the
// question and answers "" (the click then changes nothing, as a cancelled
// dialog does); the script shows the question in its own modal dialog and,
// once the pupil has typed a name and pressed OK, clicks the same control
// again with the name waiting, which AskName then answers.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/press_tracker.h"
#include "tools/tools.h"
#include "web/shipped_text.h"
#include "web/page_protocol.h"
#include "window/control_names.h"
#include "canvas/circle_outline.h"
#include "window/overlay_layer.h"
#include "window/form_host.h"
#include "window/keys.h"
#include "window/main_window.h"
#include "window/touch_cells.h"
#include "window/view_fit.h"

#ifndef STAR_SURFACE_RGBA
#error "the page copies the surface image's pixels as they are: build it with STAR_SURFACE_RGBA"
#endif

// ---- what the page's script does for the host (web/app.js, Module.host) ----

// Measures `count` lines (none: only the font's line), joined by '\n' in
// `text` (UTF-16), in the font; writes lineHeight, leading, then advance,
// inkLeft and inkRight of each line to `out`.
EM_JS(void, js_measure,
      (const char* family, int pixelSize, int bold, int stretch, int fallback, const char16_t* text,
       int length, int count, double* out),
      { Module.host.measure(family, pixelSize, bold, stretch, fallback, text, length, count, out); });
EM_JS(void, js_pending, (), { Module.host.pending(); });
EM_JS(void, js_print, (const char* name), { Module.host.print(UTF8ToString(name)); });
EM_JS(void, js_exit, (int status), { Module.host.exit(status); });
EM_JS(void, js_title, (const char* title), { Module.host.title(UTF8ToString(title)); });
EM_JS(void, js_values_told, (int rows), { Module.host.valuesTold(rows); });
EM_JS(void, js_show_help, (), { Module.host.showHelp(); });

namespace {

// What the page measures of text, each text in each font once: from the
// shipped fonts' table wherever it holds the text (every text of the
// layout, so no browser's metrics can move a label), else, for the
// pupil's name in the device's fonts, from the browser. A line's height is
// its first font's, which for every font of the layout is a shipped one.
class TextWidths {
public:
    TextMetrics Measure(const Font& font, const std::vector<std::u16string>& lines) {
        Known& known = known_[KeyOf(font)];
        if (!known.height) {
            if (const std::optional<LineHeight> h = ShippedLineHeight(font))
                known.height = {double(h->lineHeight), double(h->leading)};
        }
        TextMetrics m;
        m.lines.resize(lines.size());
        std::vector<std::size_t> asked;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto it = known.lines.find(lines[i]);
            if (it != known.lines.end()) {
                m.lines[i] = it->second;
            } else if (const std::optional<LineExtent> e = ShippedLineExtent(font, lines[i])) {
                m.lines[i] = *e;
                Keep(known, lines[i], *e);
            } else {
                asked.push_back(i);
            }
        }
        if (!asked.empty() || !known.height) Ask(font, lines, asked, known, m);
        m.lineHeight = known.height->first;
        m.leading = known.height->second;
        return m;
    }

    double LineHeightOf(const Font& font) { return Measure(font, {}).lineHeight; }

private:
    using Key = std::tuple<std::string, int, bool, int, bool>;
    static Key KeyOf(const Font& f) { return {f.family, f.pixelSize, f.bold, f.stretch, f.fallback}; }
    struct Known {
        std::optional<std::pair<double, double>> height;  // line height, leading
        std::unordered_map<std::u16string, LineExtent> lines;
    };
    // Enough for every value of every readout; past it the texts are
    // measured afresh, so that no text typed keeps memory.
    static constexpr std::size_t kLinesKept = 8192;

    void Keep(Known& known, const std::u16string& line, const LineExtent& e) {
        if (kept_ >= kLinesKept) {
            for (auto& [key, k] : known_) k.lines.clear();
            kept_ = 0;
        }
        known.lines.emplace(line, e);
        ++kept_;
    }

    // The lines `asked` of `lines` (and the font's line height, if not yet
    // known) from the browser, in one call.
    void Ask(const Font& font, const std::vector<std::u16string>& lines, const std::vector<std::size_t>& asked,
             Known& known, TextMetrics& m) {
        std::u16string joined;
        for (std::size_t k = 0; k < asked.size(); ++k) {
            if (k) joined += u'\n';
            joined += lines[asked[k]];
        }
        std::vector<double> out(2 + 3 * asked.size());
        js_measure(font.family.c_str(), font.pixelSize, font.bold, font.stretch, font.fallback, joined.c_str(),
                   int(joined.size()), int(asked.size()), out.data());
        // Nothing the browser failed to give reaches the layout as a number
        // that is none.
        const auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
        if (!known.height) {
            const double h = out[0] > 0 && std::isfinite(out[0]) ? out[0] : std::round(font.pixelSize * 1.25);
            known.height = {h, finite(out[1])};
        }
        for (std::size_t k = 0; k < asked.size(); ++k) {
            const LineExtent e{finite(out[2 + 3 * k]), finite(out[3 + 3 * k]), finite(out[4 + 3 * k])};
            m.lines[asked[k]] = e;
            Keep(known, lines[asked[k]], e);
        }
    }

    std::map<Key, Known> known_;
    std::size_t kept_ = 0;
};

// The flags of a control's entry.
int Flags(const Control* c) {
    int f = 0;
    if (c->isVisible()) f |= kVisible;
    if (c->isEnabled()) f |= kEnabled;
    if (c->hasTextColor()) f |= kHasText;
    if (c->font().bold) f |= kBold;
    if (c->font().fallback) f |= kFallback;
    if (auto* x = As<CheckBox>(c); x && x->isChecked()) f |= kChecked;
    if (auto* o = As<OptionButton>(c); o && o->isChecked()) f |= kChecked;
    if (auto* l = As<Label>(c); l && l->rightAligned()) f |= kRightAligned;
    if (auto* b = As<CommandButton>(c); b && b->showsMode()) f |= kShowsMode;
    return f;
}

// The caption; for a label, what it shows.
std::string Caption(const Control* c) {
    if (auto* l = As<Label>(c)) return Utf8(l->shownText());
    if (auto* b = As<CommandButton>(c)) return b->caption();
    if (auto* x = As<CheckBox>(c)) return x->caption();
    if (auto* o = As<OptionButton>(c)) return o->caption();
    return std::string();
}

}  // namespace

class WebApplet : public FormHost, public ControlObserver {
public:
    WebApplet() : form(*this) {
        InstallTools(form);
        for (Control* c : form.controls()) {
            ids_[c] = int(controls_.size());
            controls_.push_back(c);
        }
        NameControls();
        what_.assign(controls_.size(), 0u);
        captions_.assign(controls_.size(), std::string());
        record_.reserve(controls_.size() * kEntrySize);
        changedIds_.reserve(controls_.size());
    }

    // The script has made its elements: it follows the controls from now on.
    void Start() {
        for (Control* c : controls_) c->setObserver(this);
        form.Form_Load();
        if (form.gamen->repaintPending()) Changed(*form.gamen, kSurfaceChanged);
    }

    // Made before the window, whose labels measure their texts as they are made.
    TextWidths texts;
    Form1 form;
    PressTracker presses{form};  // the pointers' presses on the surface

    // ---- FormHost ----

    TextMetrics Measure(const Font& font, const std::vector<std::u16string>& lines) override {
        return texts.Measure(font, lines);
    }

    std::string AskName(const std::string& prompt, const std::string& title) override {
        if (hasAnswer_) {
            hasAnswer_ = false;
            return std::exchange(answer_, std::string());
        }
        asked_ = true;
        askedPrompt_ = prompt;
        askedTitle_ = title;
        return std::string();
    }

    void Print(const std::string& name) override { js_print(name.c_str()); }
    void Exit(int status) override { js_exit(status); }
    void TitleChanged(const std::string& title) override { js_title(title.c_str()); }
    void ShowHelp() override { js_show_help(); }
    void ValuesTold(const std::array<bool, 6>& rows) override {
        int mask = 0;
        for (int i = 0; i < 6; ++i)
            if (rows[std::size_t(i)]) mask |= 1 << i;
        js_values_told(mask);
    }

    // ---- ControlObserver ----

    void Changed(Control& control, unsigned what) override {
        const int id = Id(&control);
        if (id < 0) return;
        if (what_[std::size_t(id)] == 0) changedIds_.push_back(id);
        what_[std::size_t(id)] |= what;
        if (!recordPending_) {
            recordPending_ = true;
            js_pending();
        }
    }

    // ---- the change record ----

    // Writes control `id`'s state as an entry (PageEntry) that says `what`
    // changed; the caption is kept for the script until it next changes.
    void WriteEntry(int id, unsigned what, int* out) {
        const Control* c = control(id);
        out[kEntryId] = id;
        out[kEntryWhat] = int(what);
        out[kEntryX] = c->x();
        out[kEntryY] = c->y();
        out[kEntryWidth] = c->width();
        out[kEntryHeight] = c->height();
        out[kEntryBackground] = int(c->background() & 0xFFFFFFu);
        out[kEntryText] = int(c->textColor() & 0xFFFFFFu);
        out[kEntryPixelSize] = c->font().pixelSize;
        out[kEntryStretch] = c->font().stretch;
        out[kEntryFlags] = Flags(c);
        std::string& caption = captions_[std::size_t(id)];
        if (what & kCaptionChanged) caption = Caption(c);
        out[kEntryCaption] = int(reinterpret_cast<std::uintptr_t>(caption.c_str()));
        out[kEntryFamily] = int(reinterpret_cast<std::uintptr_t>(c->font().family.c_str()));
    }

    // The controls changed since the last take, one entry each; the record
    // starts empty again.
    int TakeChanges() {
        record_.clear();
        for (const int id : changedIds_) {
            unsigned& what = what_[std::size_t(id)];
            record_.resize(record_.size() + kEntrySize);
            WriteEntry(id, what, record_.data() + record_.size() - kEntrySize);
            what = 0;
        }
        changedIds_.clear();
        recordPending_ = false;
        return int(record_.size() / kEntrySize);
    }
    const int* changes() const { return record_.data(); }

    // ---- what the script reads ----

    int count() const { return int(controls_.size()); }
    Control* control(int id) const {
        return id >= 0 && id < count() ? controls_[std::size_t(id)] : nullptr;
    }
    int Id(const Control* c) const {
        const auto it = ids_.find(c);
        return it == ids_.end() ? -1 : it->second;
    }
    const std::string& name(int id) const { return names_[std::size_t(id)]; }
    // The named groups of option buttons, and the group of control `id`.
    const std::vector<OptionGroupName>& groups() const { return groups_; }
    int GroupOf(int id) const {
        for (std::size_t g = 0; g < groups_.size(); ++g)
            for (const OptionButton* o : groups_[g].buttons)
                if (o == control(id)) return int(g);
        return -1;
    }

    // A pupil's click on control `id`; true when it asked for a name.
    bool Click(int id) {
        asked_ = false;
        Control* c = control(id);
        if (c) c->click();
        return asked_;
    }

    // The click again, with the pupil's name waiting for its AskName.
    void Answer(int id, std::string name) {
        answer_ = std::move(name);
        hasAnswer_ = true;
        Click(id);
        hasAnswer_ = false;
        answer_.clear();
    }

    const std::string& askedPrompt() const { return askedPrompt_; }
    const std::string& askedTitle() const { return askedTitle_; }

    std::string text; // the last string handed to the script

    // The surface as the page shows it: the image with the overlay lines
    // over it, drawn as the desktop draws them, in one buffer that the page
    // copies to one canvas as it is (built for the page, the image keeps
    // the canvas's byte order). Only the image's changed tiles and the
    // places of changed lines are drawn again; returns the number of
    // rectangles whose pixels may have changed, each left, top, width,
    // height in boxes(), and the whole surface with `all`. The surface's
    // record of overlay changes is only emptied: the lines are compared
    // with their last drawing instead.
    int DrawSurface(bool all) {
        SurfaceImage& image = *form.gamen->image();
        imageChanged_ = image.TakeChanged();
        form.gamen->TakeRepaintRuns();
        CollectOverlayLines(*form.gamen, lines_);
        boxes_.clear();
        for (const Rect& r : surfaceShown_.Draw(lines_, image.width(), image.height(), all, image.bits(), imageChanged_))
            boxes_.insert(boxes_.end(), {r.left, r.top, r.width, r.height});
        return int(boxes_.size() / 4);
    }
    const std::uint32_t* shownPixels() const { return surfaceShown_.pixels().data(); }
    const int* boxes() const { return boxes_.data(); }

    // The eraser cursor and, while the surface has the focus, the focus
    // frame: what the screen shows and a page does not.
    int ScreenOnly(bool focused) {
        overlay_.clear();
        const OverlayCircle& cursor = form.gamen->Shape1;
        if (cursor.isVisible()) {
            const Rect square = cursor.outlinePixels();
            ForEachCircleOutlineRun(square.width, [&](int row, int first, int last) {
                overlay_.insert(overlay_.end(), {double(kCursorRun), double(square.left + first),
                                                 double(square.top + row), double(last - first + 1)});
            });
        }
        if (focused) {
            const Rect f = form.KeyTipFrame();
            if (!f.isEmpty())
                overlay_.insert(overlay_.end(), {double(kFocusFrame), double(f.left), double(f.top),
                                                 double(f.width), double(f.height)});
        }
        return int(overlay_.size());
    }
    const double* overlay() const { return overlay_.data(); }

private:
    void NameControls() {
        names_.assign(controls_.size(), std::string());
        for (const auto& [c, n] : ControlNames(form)) names_[std::size_t(Id(c))] = n;
    }

    std::vector<Control*> controls_;
    std::unordered_map<const Control*, int> ids_;
    std::vector<std::string> names_;
    std::vector<OptionGroupName> groups_ = OptionGroupNames(form);
    bool asked_ = false;
    std::string askedPrompt_, askedTitle_;
    bool hasAnswer_ = false;
    std::string answer_;
    std::vector<unsigned> what_;        // by control: what changed since the last take
    std::vector<int> changedIds_;       // the controls with changes, in their first change's order
    bool recordPending_ = false;        // the script has been told of them
    std::vector<std::string> captions_;  // by control: its caption as last written
    std::vector<int> record_;
    std::vector<double> overlay_;
    OverlayLayer surfaceShown_;            // the image with the lines over it
    std::vector<Rect> imageChanged_;
    std::vector<OverlayLineShape> lines_;
    std::vector<int> boxes_;
};

namespace {

PageKind KindOf(const Control* c) {
    if (!c) return kOther;
    switch (c->kind()) {
    case ControlKind::Surface: return kSurface;
    case ControlKind::CommandButton: return kButton;
    case ControlKind::CheckBox: return kCheck;
    case ControlKind::OptionButton: return kOption;
    case ControlKind::Label: return kLabel;
    }
    return kOther;
}

const char* Keep(WebApplet* app, std::string s) {
    app->text = std::move(s);
    return app->text.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE WebApplet* web_create() { return new WebApplet(); }
EMSCRIPTEN_KEEPALIVE void web_start(WebApplet* app) { app->Start(); }
EMSCRIPTEN_KEEPALIVE void web_destroy(WebApplet* app) {
    for (int i = 0; i < app->count(); ++i) app->control(i)->setObserver(nullptr);
    delete app;
}

EMSCRIPTEN_KEEPALIVE int web_count(WebApplet* app) { return app->count(); }
EMSCRIPTEN_KEEPALIVE int web_kind(WebApplet* app, int id) { return KindOf(app->control(id)); }
EMSCRIPTEN_KEEPALIVE int web_parent(WebApplet* app, int id) {
    const Control* p = app->control(id)->parent();
    return p ? app->Id(p) : -1;
}
EMSCRIPTEN_KEEPALIVE const char* web_name(WebApplet* app, int id) { return app->name(id).c_str(); }

// Control `id`'s whole state as an entry of the change record.
EMSCRIPTEN_KEEPALIVE void web_state(WebApplet* app, int id, int* out) {
    app->WriteEntry(id, ~0u, out);
}
EMSCRIPTEN_KEEPALIVE int web_take_changes(WebApplet* app) { return app->TakeChanges(); }
EMSCRIPTEN_KEEPALIVE const int* web_changes(WebApplet* app) { return app->changes(); }

// The height of a line of text in the control's font, as its box is sized.
EMSCRIPTEN_KEEPALIVE double web_line_height(WebApplet* app, int id) {
    return app->texts.LineHeightOf(app->control(id)->font());
}

EMSCRIPTEN_KEEPALIVE int web_click(WebApplet* app, int id) { return app->Click(id); }
EMSCRIPTEN_KEEPALIVE const char* web_asked_prompt(WebApplet* app) { return app->askedPrompt().c_str(); }
EMSCRIPTEN_KEEPALIVE const char* web_asked_title(WebApplet* app) { return app->askedTitle().c_str(); }
// The name arrives as UTF-16 (a text field may hold a lone surrogate) and
// goes through the controls' own conversion, which keeps it as typed.
EMSCRIPTEN_KEEPALIVE void web_answer(WebApplet* app, int id, const char16_t* name, int length) {
    app->Answer(id, Utf8(std::u16string(name, std::size_t(length))));
}

// A pointer's press, move, release and cancel on the surface, `pointer`
// being the browser's pointerId; each returns whether it reached the
// surface (tools/press_tracker.h).
EMSCRIPTEN_KEEPALIVE int web_press(WebApplet* app, int pointer, int button, int held, double x, double y) {
    return app->presses.Press(pointer, button, held, x, y);
}
EMSCRIPTEN_KEEPALIVE int web_move(WebApplet* app, int pointer, int held, double x, double y) {
    return app->presses.Move(pointer, held, x, y);
}
EMSCRIPTEN_KEEPALIVE int web_release(WebApplet* app, int pointer, int button, double x, double y) {
    return app->presses.Release(pointer, button, x, y);
}
EMSCRIPTEN_KEEPALIVE void web_cancel(WebApplet* app, int pointer) { app->presses.Cancel(pointer); }
EMSCRIPTEN_KEEPALIVE void web_key(WebApplet* app, int key, int modifiers) {
    app->form.gamen_KeyDown(key, modifiers);
}
// A key anywhere in the page: 1 when it was one of the window's (undo, redo).
EMSCRIPTEN_KEEPALIVE int web_form_key(WebApplet* app, int key, int modifiers) {
    return app->form.Form_KeyDown(key, modifiers) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void web_focus_changed(WebApplet* app) { app->form.gamen_FocusChanged(); }

// The image's pixels, the bytes R, G, B, A of each (STAR_SURFACE_RGBA).
EMSCRIPTEN_KEEPALIVE const Rgb* web_pixels(WebApplet* app) { return app->form.gamen->image()->bits(); }
EMSCRIPTEN_KEEPALIVE int web_draw_surface(WebApplet* app, int all) { return app->DrawSurface(all != 0); }
EMSCRIPTEN_KEEPALIVE const int* web_surface_boxes(WebApplet* app) { return app->boxes(); }
EMSCRIPTEN_KEEPALIVE const std::uint32_t* web_shown_pixels(WebApplet* app) { return app->shownPixels(); }
EMSCRIPTEN_KEEPALIVE int web_screen_only(WebApplet* app, int focused) { return app->ScreenOnly(focused != 0); }
EMSCRIPTEN_KEEPALIVE const double* web_overlay_data(WebApplet* app) { return app->overlay(); }

// What assistive technology calls the control where its caption does not
// say it; empty otherwise.
EMSCRIPTEN_KEEPALIVE const char* web_accessible_name(WebApplet* app, int id) {
    return Keep(app, AccessibleName(app->form, *app->control(id)));
}

// 1 where the control is said within its readout row's sentence, and not
// read on its own.
EMSCRIPTEN_KEEPALIVE int web_said_in_row(WebApplet* app, int id) {
    return SaidInReadoutSentence(app->form, *app->control(id)) ? 1 : 0;
}

// The named groups of option buttons: how many, each one's name, and the
// group of control `id` (-1 for none).
EMSCRIPTEN_KEEPALIVE int web_group_count(WebApplet* app) { return int(app->groups().size()); }
EMSCRIPTEN_KEEPALIVE const char* web_group_name(WebApplet* app, int g) {
    return app->groups()[std::size_t(g)].name.c_str();
}
EMSCRIPTEN_KEEPALIVE int web_group_of(WebApplet* app, int id) { return app->GroupOf(id); }

// What a screen reader says of the readout rows in the mask `rows` (bit i
// for row i) when they are told.
EMSCRIPTEN_KEEPALIVE const char* web_values_notice(WebApplet* app, int rows) {
    std::array<bool, kReadoutRows> told{};
    for (int i = 0; i < kReadoutRows; ++i) told[std::size_t(i)] = (rows >> i) & 1;
    return Keep(app, ValuesNotice(app->form, told));
}

EMSCRIPTEN_KEEPALIVE const char* web_title(WebApplet* app) { return app->form.caption().c_str(); }
EMSCRIPTEN_KEEPALIVE const char* web_description(WebApplet* app) {
    return Keep(app, SurfaceDescription(app->form));
}

// The touch cells of the check boxes and option buttons: up to `capacity`
// of them, each as id, left, top, width, height; returns how many.
EMSCRIPTEN_KEEPALIVE int web_touch_cells(WebApplet* app, int* out, int capacity) {
    int n = 0;
    for (const TouchCell& c : TouchCells(app->form)) {
        if (n == capacity) break;
        int* o = out + 5 * n++;
        o[0] = app->Id(c.control);
        o[1] = c.cell.left;
        o[2] = c.cell.top;
        o[3] = c.cell.width;
        o[4] = c.cell.height;
    }
    return n;
}

// The layout's fit in a viewport: scale, left, top.
EMSCRIPTEN_KEEPALIVE void web_fit(int width, int height, double devicePixelRatio, double* out) {
    const ViewFit fit = FitLayout({Form1::kLayoutWidth, Form1::kLayoutHeight}, {width, height}, devicePixelRatio);
    out[0] = fit.scale;
    out[1] = fit.left;
    out[2] = fit.top;
    out[3] = fit.natural ? 1 : 0;
}

// The layout pixel under a viewport point.
EMSCRIPTEN_KEEPALIVE void web_to_layout(int width, int height, double devicePixelRatio, double x, double y,
                                        int* out) {
    const ViewFit fit = FitLayout({Form1::kLayoutWidth, Form1::kLayoutHeight}, {width, height}, devicePixelRatio);
    const FitPoint p = ToLayout(fit, x, y);
    out[0] = p.x;
    out[1] = p.y;
}

}  // extern "C"
