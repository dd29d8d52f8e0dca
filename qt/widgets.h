// SPDX-License-Identifier: GPL-3.0-or-later
// The window's controls shown as Qt widgets. Each widget shows one plain
// C++ control (window/toolkit.h) and follows its changes; a pupil's click
// goes back to the control, which decides what changes. Qt's own check
// and selection rules are off: a click changes nothing by itself.
#pragma once

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "window/toolkit.h"

// The Qt font of a layout font: the installed fonts that stand for its
// Windows name, at its pixel size.
QFont ToQFont(const Font& font);
// Maps the layout's Windows font names to installed Japanese fonts.
void InstallFontSubstitutions();
// The widget's palette and background from the control's colors.
void ApplyColors(QWidget* w, const Control& c);

class CommandButtonWidget : public QPushButton {
    Q_OBJECT
public:
    CommandButtonWidget(CommandButton* control, QWidget* parent);
    CommandButton* control() const { return control_; }
    // The control's caption or font changed.
    void Sync();

private:
    CommandButton* control_;
};

class CheckBoxWidget : public QCheckBox {
    Q_OBJECT
public:
    CheckBoxWidget(CheckBox* control, QWidget* parent);
    CheckBox* control() const { return control_; }
    void Sync();

protected:
    void nextCheckState() override {}

private:
    CheckBox* control_;
};

class OptionButtonWidget : public QRadioButton {
    Q_OBJECT
public:
    OptionButtonWidget(OptionButton* control, QWidget* parent);
    OptionButton* control() const { return control_; }
    void Sync();

protected:
    void nextCheckState() override {}

private:
    OptionButton* control_;
};

class LabelWidget : public QLabel {
    Q_OBJECT
public:
    LabelWidget(Label* control, QWidget* parent);
    Label* control() const { return control_; }
    void Sync();

private:
    Label* control_;
};
