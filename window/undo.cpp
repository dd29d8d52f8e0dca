// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo: the buttons ← and →, the keys Ctrl+Z, Ctrl+Y and
// Ctrl+Shift+Z, and the actions that the history keeps. An action is a
// press on the surface up to its release (a stroke, a line, a tip's drag,
// the right button's refresh), or one handler that changes the work: an
// arrow key's move, 方眼, 初期画面, 星型正五角形, a slot's box. A handler
// that runs inside another action (ResetScreen's boxes, the box that a
// finished line ticks) belongs to that action.
#include "window/keys.h"
#include "window/main_window.h"

Form1::Action::Action(Form1& form) : form_(form), active_(form.recording_) {
    if (!active_) return;
    ++form_.actionDepth_;
    form_.OpenHandlerAction();
}

Form1::Action::~Action() {
    if (active_ && --form_.actionDepth_ == 0 && form_.actionEnds_) form_.FinishAction();
}

void Form1::OpenAction() {
    if (!recording_ || actionOpen_) return;
    actionOpen_ = true;
    actionEnds_ = false;
    history_.Begin(SavedParts());
}

void Form1::OpenHandlerAction() {
    if (!recording_ || actionOpen_) return;
    OpenAction();
    actionEnds_ = true;
}

// The press's action ends; inside a handler, when the handler does.
void Form1::CloseAction() {
    if (!actionOpen_) return;
    if (actionDepth_ > 0)
        actionEnds_ = true;
    else
        FinishAction();
}

void Form1::FinishAction() {
    actionOpen_ = false;
    actionEnds_ = false;
    history_.End(SavedParts());
    UpdateUndoButtons();
}

// From here on the pupil's actions are kept; what stands now is where undo
// stops.
void Form1::StartHistory() {
    history_.Reset();
    recording_ = true;
    UpdateUndoButtons();
}

// A print makes the surface as it stands its background, and the printed
// page holds it with the name: no step before the print is undone across
// it.
void Form1::ForgetHistory() {
    if (!recording_) return;
    history_.Reset();
    UpdateUndoButtons();
}

void Form1::UpdateUndoButtons() {
    UndoButton->setEnabled(history_.canUndo());
    RedoButton->setEnabled(history_.canRedo());
}

void Form1::Undo() { Step(true); }
void Form1::Redo() { Step(false); }

void Form1::Step(bool back) {
    // A press held on the surface ends first, as its release would: its
    // action is the latest.
    EndPress();
    if (!recording_ || actionOpen_) return;
    recording_ = false;  // what putting the parts back runs is no new action
    auto swap = [this](unsigned parts, UndoParts& values) {
        UndoParts now = SavedParts();
        PutParts(parts, values);
        values = std::move(now);
    };
    if (back)
        history_.Undo(swap);
    else
        history_.Redo(swap);
    recording_ = true;
    UpdateUndoButtons();
}

void Form1::UndoButton_Click() { Undo(); }
void Form1::RedoButton_Click() { Redo(); }

const std::array<FormShortcut, 3> kHistoryShortcuts = {{
    {Key_Z, kControlModifier, &Form1::UndoButton_Click},
    {Key_Y, kControlModifier, &Form1::RedoButton_Click},
    {Key_Z, kControlModifier | kShiftModifier, &Form1::RedoButton_Click},
}};

bool Form1::Form_KeyDown(int key, int modifiers) {
    // Meta is the Ctrl of some keyboards (the Command key); Alt makes
    // another key.
    if (modifiers & kMetaModifier) modifiers = (modifiers & ~kMetaModifier) | kControlModifier;
    modifiers &= kControlModifier | kShiftModifier | kAltModifier;
    for (const FormShortcut& s : kHistoryShortcuts) {
        if (s.key == key && s.modifiers == modifiers) {
            (this->*s.run)();
            return true;
        }
    }
    return false;
}

UndoParts Form1::SavedParts() const {
    UndoParts p;
    p.star.star = star;
    for (int i = 0; i < kTipCount; ++i) {
        p.star.letters[std::size_t(2 * i)] = Label2(i)->left();
        p.star.letters[std::size_t(2 * i + 1)] = Label2(i)->top();
        const OverlayLine* e = gamen->Line1(i);
        p.star.edges[std::size_t(i)] = {e->x1(), e->y1(), e->x2(), e->y2()};
    }
    for (int i = 0; i < kLineSlots; ++i) {
        const OverlayLine* l = gamen->Line4(i);
        p.lines.ends[std::size_t(i)] = {l->x1(), l->y1(), l->x2(), l->y2()};
        p.lines.colors[std::size_t(i)] = l->color();
        p.lines.boxes[std::size_t(i)] = Check1(i)->value();
    }
    for (const OverlayLine* l : gamen->Line2) p.grid.shown.push_back(l->isVisible());
    for (const OverlayLine* l : gamen->Line3) p.grid.shown.push_back(l->isVisible());
    p.grid.gridShown = grid.gridShown;
    p.grid.bold = Command4->bold();
    UndoParts::Modes& m = p.modes;
    m.memoMode = memo.memoMode;
    m.lineMode = line.lineMode;
    m.lineSlot = line.lineSlot;
    m.lineColor = line.lineColor;
    m.memoColor = memo.memoColor;
    m.memoBold = Command3->bold();
    m.lineBold = Command5->bold();
    const std::vector<OptionButton*>& group = options.buttons();
    for (std::size_t i = 0; i < group.size(); ++i) {
        m.optionsEnabled.push_back(group[i]->isEnabled());
        if (group[i]->isChecked()) m.selected = int(i);
    }
    m.penWidth = surface.penWidth();
    m.cursorShown = gamen->Shape1.isVisible();
    m.cursorWidth = gamen->Shape1.width();
    m.cursorHeight = gamen->Shape1.height();
    return p;
}

void Form1::PutParts(unsigned parts, const UndoParts& p) {
    if (parts & kStarPart) {
        star = p.star.star;
        for (int i = 0; i < kTipCount; ++i) {
            MoveLetter(i, p.star.letters[std::size_t(2 * i)], p.star.letters[std::size_t(2 * i + 1)]);
            const LineEnds& e = p.star.edges[std::size_t(i)];
            gamen->Line1(i)->setEnds(e.x1, e.y1, e.x2, e.y2);
        }
        CalcAngles();  // the readouts of the star put back
    }
    if (parts & kLinesPart) {
        // A box unticked here parks its line, which is then put back.
        for (int i = 0; i < kLineSlots; ++i) Check1(i)->setValue(p.lines.boxes[std::size_t(i)]);
        for (int i = 0; i < kLineSlots; ++i) {
            OverlayLine* l = gamen->Line4(i);
            const LineEnds& e = p.lines.ends[std::size_t(i)];
            l->setColor(p.lines.colors[std::size_t(i)]);
            l->setEnds(e.x1, e.y1, e.x2, e.y2);
        }
    }
    if (parts & kGridPart) {
        std::size_t k = 0;
        for (OverlayLine* l : gamen->Line2) l->setVisible(p.grid.shown.at(k++) != 0);
        for (OverlayLine* l : gamen->Line3) l->setVisible(p.grid.shown.at(k++) != 0);
        grid.gridShown = p.grid.gridShown;
        Command4->setBold(p.grid.bold);
    }
    if (parts & kModesPart) {
        const UndoParts::Modes& m = p.modes;
        memo.memoMode = m.memoMode;
        line.lineMode = m.lineMode;
        line.lineSlot = m.lineSlot;
        line.lineColor = m.lineColor;
        memo.memoColor = m.memoColor;
        Command3->setBold(m.memoBold);
        Command5->setBold(m.lineBold);
        const std::vector<OptionButton*>& group = options.buttons();
        for (std::size_t i = 0; i < group.size(); ++i) {
            group[i]->setEnabled(m.optionsEnabled.at(i) != 0);
            if (m.selected < 0) group[i]->setChecked(false);
        }
        if (m.selected >= 0) group.at(std::size_t(m.selected))->setChecked(true);
        surface.setPenWidth(m.penWidth);
        OverlayCircle& cursor = gamen->Shape1;
        cursor.setBox(cursor.left(), cursor.top(), m.cursorWidth, m.cursorHeight);
        cursor.setVisible(m.cursorShown);
    }
}
