// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of the window as plain C++ objects, each holding its own
// state (caption, place, size, visibility, enabled, font, tick, selection),
// and the toolkit behaviours the applet relies on, applied here once:
//  - a check box whose value changes from code runs its Click handler as a
//    user's click does (setting the value it already has runs nothing);
//  - an option button selected from code runs its Click handler;
//  - all option buttons of the window form one exclusive group;
//  - control arrays by index, whose Load gives a hidden copy of member 0;
//  - labels sized to their text, always plain text;
//  - push buttons with a bold face on or off, which may show that a mode is
//    on.
// A binding shows these controls with the widgets of its platform. It is
// told of every change through the control's observer, and hands the
// pupil's clicks back through click().
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "canvas/rect.h"
#include "window/label_text.h"

using Rgb = std::uint32_t;

// A font of the layout: the family by its Windows name (a binding maps it
// to an installed font), the size in pixels, bold, and the horizontal
// stretch in percent (100 as designed).
struct Font {
    std::string family;
    int pixelSize = 12;
    bool bold = false;
    int stretch = 100;
    // Characters the font lacks are taken from other installed fonts (the
    // pupil's name); otherwise the font alone is used, as every caption of
    // the layout is in it.
    bool fallback = false;
    bool operator==(const Font& o) const {
        return family == o.family && pixelSize == o.pixelSize && bold == o.bold &&
               stretch == o.stretch && fallback == o.fallback;
    }
    bool operator!=(const Font& o) const { return !(*this == o); }
};

// How a platform measures text: every line of a label's shown text in the
// given font.
struct TextMetrics {
    std::vector<LineExtent> lines;
    double lineHeight = 0;
    double leading = 0;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // `lines` holds at least one line (possibly empty), without line breaks.
    virtual TextMetrics Measure(const Font& font, const std::vector<std::u16string>& lines) = 0;
};

class Control;

// The kind of each control class, so that a binding can tell them apart
// without trying each class in turn: one for each class below and the
// drawing surface (window/gamen.h).
enum class ControlKind { Label, CommandButton, CheckBox, OptionButton, Surface };

// What changed on a control, as a mask.
enum Change : unsigned {
    kCaptionChanged = 1u << 0,
    kGeometryChanged = 1u << 1,
    kVisibleChanged = 1u << 2,
    kEnabledChanged = 1u << 3,
    kFontChanged = 1u << 4,
    kValueChanged = 1u << 5,   // a tick or a selection
    kSurfaceChanged = 1u << 6, // the drawing surface has parts to repaint
    kColorsChanged = 1u << 7,
};

// The binding's side of one control: told after each change.
class ControlObserver {
public:
    virtual ~ControlObserver() = default;
    virtual void Changed(Control& control, unsigned what) = 0;
};

// What every control has: a place and size in its parent's pixels,
// visibility, enabled, a font and colors.
class Control {
public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    virtual ControlKind kind() const = 0;
    // A pupil's click on the control: buttons, check boxes and option
    // buttons answer it; labels and the surface take none.
    virtual void click() {}

    // The control that holds this one (the window's panel when null).
    Control* parent() const { return parent_; }
    void setParent(Control* p) { parent_ = p; }

    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Rect geometry() const { return {x_, y_, width_, height_}; }
    void setGeometry(int x, int y, int width, int height);
    void move(int x, int y) { setGeometry(x, y, width_, height_); }
    void resize(int width, int height) { setGeometry(x_, y_, width, height); }

    bool isVisible() const { return visible_; }
    bool isHidden() const { return !visible_; }
    void setVisible(bool on);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);

    const Font& font() const { return font_; }
    void setFont(const Font& f);

    // Background and caption colors; `hasText` is false where the
    // platform's own caption color is kept.
    Rgb background() const { return background_; }
    Rgb textColor() const { return text_; }
    bool hasTextColor() const { return hasText_; }
    void setColors(Rgb background);
    void setColors(Rgb background, Rgb text);

    ControlObserver* observer() const { return observer_; }
    void setObserver(ControlObserver* o) { observer_ = o; }

protected:
    void Notify(unsigned what) {
        if (observer_) observer_->Changed(*this, what);
    }

private:
    Control* parent_ = nullptr;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    Font font_;
    Rgb background_ = 0xFFFFFFFFu;
    Rgb text_ = 0xFF000000u;
    bool hasText_ = false;
    ControlObserver* observer_ = nullptr;
};

// Members by index, owned by the array; addresses stay put as members are
// added.
template <class T>
class ControlArray {
public:
    T* operator()(int i) { return &items_.at(std::size_t(i)); }
    const T* operator()(int i) const { return &items_.at(std::size_t(i)); }
    int count() const { return int(items_.size()); }
    template <class... Args>
    T* Add(Args&&... args) {
        items_.emplace_back(std::forward<Args>(args)...);
        return &items_.back();
    }
    // A new member, hidden, with member 0's other properties.
    T* Load() {
        items_.emplace_back(items_.front(), typename T::HiddenCopy{});
        return &items_.back();
    }

    template <class A, class P>
    class Iterator {
    public:
        Iterator(A* a, int i) : a_(a), i_(i) {}
        P operator*() const { return (*a_)(i_); }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return i_ != o.i_; }

    private:
        A* a_;
        int i_;
    };
    using iterator = Iterator<ControlArray, T*>;
    using const_iterator = Iterator<const ControlArray, const T*>;
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, count()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, count()); }

private:
    std::deque<T> items_;
};

// The control as the class T, or null when it is of another kind.
template <class T>
T* As(Control* c) {
    return c && c->kind() == T::kKind ? static_cast<T*>(c) : nullptr;
}
template <class T>
const T* As(const Control* c) {
    return c && c->kind() == T::kKind ? static_cast<const T*>(c) : nullptr;
}

// A push button. Click runs on a pupil's click (click()).
class CommandButton : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::CommandButton;
    ControlKind kind() const override { return kKind; }
    explicit CommandButton(std::string caption) : caption_(std::move(caption)) {}
    const std::string& caption() const { return caption_; }
    bool bold() const { return font().bold; }
    void setBold(bool on);
    // A mode button: its bold face shows that its mode is on, and assistive
    // technology reads it as the button's checked state.
    void setShowsMode(bool on) { showsMode_ = on; }
    bool showsMode() const { return showsMode_; }
    // A pupil's click: runs Click while the button is enabled.
    void click() override;
    std::function<void()> Click;

private:
    std::string caption_;
    bool showsMode_ = false;
};

// A check box: value 0 unticked, 1 ticked.
class CheckBox : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::CheckBox;
    ControlKind kind() const override { return kKind; }
    explicit CheckBox(std::string caption) : caption_(std::move(caption)) {}
    const std::string& caption() const { return caption_; }
    int value() const { return value_; }
    bool isChecked() const { return value_ != 0; }
    // 0 unticks, anything else ticks; runs Click only if the tick changes.
    void setValue(int value);
    // A pupil's click: the tick turns over (while enabled).
    void click() override;
    // Before a pupil's click turns the tick over.
    std::function<void()> BeforeClick;
    // After every change of the tick, by the pupil or by code.
    std::function<void()> Click;

private:
    std::string caption_;
    int value_ = 0;
};

class OptionGroup;

// An option button of the window's one exclusive group.
class OptionButton : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::OptionButton;
    ControlKind kind() const override { return kKind; }
    explicit OptionButton(std::string caption) : caption_(std::move(caption)) {}
    const std::string& caption() const { return caption_; }
    bool isChecked() const { return checked_; }
    // Selects the button (deselecting the rest of its group) and runs Click.
    void Select();
    // Selects it without running Click (how a button is made selected).
    void setChecked(bool on);
    // A pupil's click: Select, while enabled.
    void click() override;
    // A pupil's click, or Select from code.
    std::function<void()> Click;

private:
    friend class OptionGroup;
    std::string caption_;
    bool checked_ = false;
    OptionGroup* group_ = nullptr;
};

// The window's one exclusive group of option buttons: selecting one
// deselects the others.
class OptionGroup {
public:
    void Add(OptionButton* b);
    OptionButton* selected() const;
    const std::vector<OptionButton*>& buttons() const { return buttons_; }

private:
    friend class OptionButton;
    void Selected(OptionButton* b);
    std::vector<OptionButton*> buttons_;
};

// A label that shows its text literally: every line of it, and control
// characters as visible symbols (ShownText). With autoSize it takes the size
// of its text whenever the text or the font changes; a right-aligned
// autosized label keeps its right edge in place.
class Label : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Label;
    ControlKind kind() const override { return kKind; }
    Label(std::string caption, TextMeasurer* measurer);
    // The text as it was set, before control characters were made visible.
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& text);
    // What the label shows.
    const std::u16string& shownText() const { return shown_; }

    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    bool rightAligned() const { return rightAligned_; }
    void setRightAligned(bool on);

    // Left and top in the parent's pixels, as floats: fractions are kept
    // and the control is placed at the nearest pixel.
    double left() const { return left_; }
    double top() const { return top_; }
    void setLeftTop(double left, double top);

    // For a right-aligned autosized label: its text's ink keeps right of
    // `left` (the parent's pixels), where its neighbour ends. A text too
    // wide for that room is drawn condensed, just enough to fit; one that
    // fits is drawn as the font is.
    void setInkRoom(int left);

private:
    struct Measure {
        BoxSize box;
        double inkLeft = 0;  // where the first line's ink begins
    };
    Measure Measured(const Font& font) const;
    void Fit();
    void Condense(int rightEdge);

    TextMeasurer* measurer_;
    std::string caption_;
    std::u16string shown_;
    std::vector<std::u16string> lines_;
    bool autoSize_ = false;
    bool rightAligned_ = false;
    bool hasInkRoom_ = false;
    int inkRoomLeft_ = 0;
    int naturalStretch_ = 100;
    double left_ = 0, top_ = 0;
};

// UTF-8 to UTF-16 and back; malformed UTF-8 becomes U+FFFD. A lone
// surrogate (text from a platform's text field may hold one) goes both ways
// as three bytes, so that it comes back as it was.
std::u16string Utf16(const std::string& utf8);
std::string Utf8(const std::u16string& utf16);
