// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit behaviours, once for every binding: Click for check boxes and
// option buttons whether the change comes from the pupil or from code, the
// one exclusive option group, plain-text labels sized to their text, and
// bold push buttons.
#include "window/toolkit.h"

#include <algorithm>
#include <cmath>

// ---- Control ----

void Control::setGeometry(int x, int y, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (x == x_ && y == y_ && width == width_ && height == height_) return;
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    Notify(kGeometryChanged);
}

void Control::setVisible(bool on) {
    if (on == visible_) return;
    visible_ = on;
    Notify(kVisibleChanged);
}

void Control::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    Notify(kEnabledChanged);
}

void Control::setFont(const Font& f) {
    if (f == font_) return;
    font_ = f;
    Notify(kFontChanged);
}

void Control::setColors(Rgb background) {
    background_ = background;
    hasText_ = false;
    Notify(kColorsChanged);
}

void Control::setColors(Rgb background, Rgb text) {
    background_ = background;
    text_ = text;
    hasText_ = true;
    Notify(kColorsChanged);
}

// ---- CommandButton ----

void CommandButton::setBold(bool on) {
    if (bold() == on) return;
    Font f = font();
    f.bold = on;
    setFont(f);
}

void CommandButton::click() {
    if (isEnabled() && Click) Click();
}

// ---- CheckBox ----

void CheckBox::setValue(int value) {
    const int tick = value != 0 ? 1 : 0;
    if (tick == value_) return;
    value_ = tick;
    Notify(kValueChanged);
    if (Click) Click();
}

void CheckBox::click() {
    if (!isEnabled()) return;
    if (BeforeClick) BeforeClick();
    setValue(value_ == 0 ? 1 : 0);
}

// ---- OptionButton and OptionGroup ----

void OptionButton::setChecked(bool on) {
    if (on == checked_) return;
    checked_ = on;
    Notify(kValueChanged);
    if (on && group_) group_->Selected(this);
}

void OptionButton::Select() {
    setChecked(true);
    if (Click) Click();
}

void OptionButton::click() {
    if (isEnabled()) Select();
}

void OptionGroup::Add(OptionButton* b) {
    buttons_.push_back(b);
    b->group_ = this;
    if (b->isChecked()) Selected(b);
}

OptionButton* OptionGroup::selected() const {
    for (OptionButton* b : buttons_)
        if (b->isChecked()) return b;
    return nullptr;
}

void OptionGroup::Selected(OptionButton* chosen) {
    for (OptionButton* b : buttons_)
        if (b != chosen) b->setChecked(false);
}

// ---- Label ----

namespace {

// A letter follows its tip wherever it is dragged; far beyond the window
// the control stops at a distance where it is still out of sight, so that
// the whole-pixel place never overflows.
int WholeCoordinate(double v) {
    constexpr double kFar = 1 << 24;
    if (!(v > -kFar)) return -int(kFar);  // also not a number
    if (v > kFar) return int(kFar);
    return int(std::lround(v));
}

}  // namespace

Label::Label(std::string caption, TextMeasurer* measurer) : measurer_(measurer) {
    setCaption(caption);
}

void Label::setCaption(const std::string& text) {
    if (text == caption_ && !lines_.empty()) return;
    caption_ = text;
    const std::u16string t = Utf16(text);
    shown_ = ShownAsIs(t) ? t : ShownText(t);
    lines_.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = shown_.find(u'\n', start);
        lines_.push_back(shown_.substr(start, end - start));
        if (end == std::u16string::npos) break;
        start = end + 1;
    }
    Notify(kCaptionChanged);
    if (autoSize_) Fit();
}

void Label::setRightAligned(bool on) {
    if (on == rightAligned_) return;
    rightAligned_ = on;
    Notify(kCaptionChanged);  // the text moves within the box
}

void Label::setAutoSize(bool on) {
    autoSize_ = on;
    if (on) Fit();
}

void Label::setLeftTop(double left, double top) {
    left_ = left;
    top_ = top;
    move(WholeCoordinate(left), WholeCoordinate(top));
}

// The box of the shown text in `font`, every line of it.
Label::Measure Label::Measured(const Font& font) const {
    if (!measurer_) return {};
    const TextMetrics m = measurer_->Measure(font, lines_);
    if (m.lines.empty()) return {};
    return {TextBoxSize(m.lines, m.lineHeight, m.leading), m.lines.front().inkLeft};
}

// Takes the size of the text in the current font. A right-aligned label
// grows and shrinks towards the left, so its right edge stays in place.
void Label::Fit() {
    const int oldWidth = width();
    if (rightAligned_ && hasInkRoom_) Condense(int(std::lround(left_)) + oldWidth);
    const BoxSize box = Measured(font()).box;
    resize(box.width, box.height);
    if (rightAligned_) setLeftTop(left_ + oldWidth - box.width, top_);
}

void Label::setInkRoom(int left) {
    inkRoomLeft_ = left;
    hasInkRoom_ = true;
    naturalStretch_ = font().stretch;
    if (autoSize_) Fit();
}

// Chooses the font's width for a right-aligned label whose right edge is
// `rightEdge`: as designed when the ink fits right of the room's left end,
// else condensed until it does (the measured width decides, as glyphs do
// not scale exactly).
void Label::Condense(int rightEdge) {
    Font natural = font();
    natural.stretch = naturalStretch_;
    const double room = rightEdge - inkRoomLeft_;
    const auto inkSpan = [](const Measure& m) { return m.box.width - m.inkLeft; };
    int stretch = CondensedStretch(inkSpan(Measured(natural)), room);
    Font f = natural;
    while (stretch < 100) {
        f.stretch = stretch;
        if (stretch == kNarrowestStretch || inkSpan(Measured(f)) <= room) break;
        --stretch;
    }
    if (stretch == 100) f = natural;
    setFont(f);
}

// ---- UTF-8 and UTF-16 ----

std::u16string Utf16(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned c = p[i];
        unsigned cp = 0xFFFD;
        std::size_t len = 1;
        unsigned min = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        } else {
            len = 0;  // a stray continuation byte or an invalid lead byte
        }
        if (len == 0) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        std::size_t k = 1;
        for (; k < len && i + k < n && (p[i + k] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
        // A lone surrogate written as three bytes (as Utf8 writes it) is kept.
        if (k < len || cp < min || cp > 0x10FFFF) {
            out.push_back(u'\uFFFD');
            i += k;
            continue;
        }
        i += len;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

std::string Utf8(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        // A lone surrogate is written as three bytes, as a code point, so
        // that text typed in a dialog comes back from Utf16 as it was.
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}
