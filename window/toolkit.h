// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit behaviours the applet relies on, built once on Qt widgets:
//  - a check box whose value changes from code runs its Click handler as a
//    user's click does (setting the value it already has runs nothing);
//  - an option button selected from code runs its Click handler;
//  - all option buttons of the window form one exclusive group;
//  - control arrays by index, whose Load gives a hidden copy of member 0;
//  - labels sized to their text, always plain text;
//  - push buttons with a bold face on or off, which may show that a mode is
//    on.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <vector>


// Members by index; the array does not own them (Qt parents do).
template <class T>
class ControlArray {
public:
    T* operator()(int i) const { return items_.at(std::size_t(i)); }
    int count() const { return int(items_.size()); }
    void Add(T* item) { items_.push_back(item); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T*> items_;
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    CheckBox(const QString& caption, QWidget* parent);
    int value() const { return isChecked() ? 1 : 0; }
    // 0 unticks, anything else ticks; runs Click only if the tick changes.
    void setValue(int v) { setChecked(v != 0); }
signals:
    // After every change of the tick, by the user or by code.
    void Click();
};

class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    OptionButton(const QString& caption, QWidget* parent);
    // Selects the button (deselecting the rest of its group) and runs Click.
    void Select();
signals:
    // A user's click, or Select from code.
    void Click();
};

// The window's one exclusive group of option buttons.
// Owned by `owner` like any QObject child, so it lives as long as the window.
class OptionGroup : public QButtonGroup {
public:
    explicit OptionGroup(QObject* owner);
    void Add(OptionButton* b);
    OptionButton* selected() const;
};

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    CommandButton(const QString& caption, QWidget* parent);
    void setBold(bool on);
    bool bold() const { return font().bold(); }
    // A mode button: its bold face shows that its mode is on, and
    // assistive technology reads it as the button's checked state, told
    // whenever the face changes.
    void setShowsMode(bool on) { showsMode_ = on; }
    bool showsMode() const { return showsMode_; }

private:
    bool showsMode_ = false;
};

// A label that shows its text literally: every line of it, and control
// characters as visible symbols (ShownText in window/label_text.h). With
// autoSize it takes the size of its text whenever the text changes; a
// right-aligned autosized label keeps its right edge in place.
class Label : public QLabel {
    Q_OBJECT
public:
    Label(const QString& caption, QWidget* parent);
    void setAutoSize(bool on);
    void setCaption(const QString& text);
    // The text as it was set, before control characters were made visible.
    QString caption() const { return caption_; }
    // Left and top in the parent's pixels, as floats: fractions are kept
    // and the widget is placed at the nearest pixel.
    double left() const { return left_; }
    double top() const { return top_; }
    void setLeftTop(double left, double top);
    // For a right-aligned autosized label: its text's ink keeps right of
    // `left` (the parent's pixels), where its neighbour ends. A text too
    // wide for that room is drawn condensed, just enough to fit; one that
    // fits is drawn as the font is.
    void setInkRoom(int left);

private:
    struct Measure;
    Measure Measured(const QFont& font) const;
    void Fit();
    void Condense(int rightEdge);
    QString caption_;
    int inkRoomLeft_ = 0;
    bool hasInkRoom_ = false;
    int naturalStretch_ = 0;
    bool autoSize_ = false;
    double left_ = 0, top_ = 0;
};

// Fonts of the layout, by their Windows names, in pixels (points x 96 / 72).
QFont LayoutFont(const QString& family, double points, bool bold = false);
// Maps the layout's Windows font names to installed Japanese fonts.
void InstallFontSubstitutions();
