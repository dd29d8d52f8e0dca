// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_dump.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>

#include "qt/form_window.h"
#include "qt/gamen_widget.h"

namespace window_dump {

namespace {

// Seventeen significant digits tell any two different doubles apart, so a difference in the last
// bit still shows as different text. The price is that 0.1 reads 0.10000000000000001, while a
// whole number such as 400 stays "400".
QString Num(double v) { return QString::number(v, 'g', 17); }

// The position is relative to the parent widget and in whole pixels.
QString Geometry(const QWidget* w) {
    const QRect g = w->geometry();
    return QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

// Visibility is asked relative to the window, so a control counts as shown while the window itself
// is not on screen; isVisible() would report every control of such a window as hidden. A control
// inside a disabled parent reads "disabled" too.
QString Flags(const QWidget* w) {
    return QStringLiteral("%1 %2")
        .arg(w->isVisibleTo(w->window()) ? "shown" : "hidden")
        .arg(w->isEnabled() ? "enabled" : "disabled");
}

// What the window shows of each control: its widget.
struct Dumper {
    // Both are references: the window and the list must outlive the Dumper. The const methods can
    // still append to `out`, since constness does not reach through a reference.
    const FormWindow& w;
    QStringList& out;

    void Button(const QString& name, const Control* c) const {
        // The cast is unchecked, so `c` must be a control whose widget is a QAbstractButton.
        // Labels have to go through Text() instead.
        const auto* b = static_cast<const QAbstractButton*>(w.widget(c));
        out << QStringLiteral("%1: '%2' %3 %4 %5 %6")
                   .arg(name, b->text(), Geometry(b), Flags(b))
                   .arg(b->isChecked() ? "ticked" : "unticked")
                   .arg(b->font().bold() ? "bold" : "normal");
    }

    // The caption and the last two numbers come from the Label object, the geometry and flags from
    // its widget. A fraction in left or top that whole widget pixels cannot hold is therefore
    // still compared. All six values go in with one arg() call, so a percent sign in a caption is
    // not taken for a placeholder.
    void Text(const QString& name, const Label* l) const {
        const QWidget* widget = w.widget(l);
        out << QStringLiteral("%1: '%2' %3 %4 at %5,%6")
                   .arg(name, QString::fromStdString(l->caption()), Geometry(widget), Flags(widget),
                        Num(l->left()), Num(l->top()));
    }

    // Elements are named by index from 0, as in "Option1(7)", the same form NameOf() gives for the
    // focus line.
    template <class T>
    void Buttons(const QString& name, const ControlArray<T>& a) const {
        for (int i = 0; i < a.count(); ++i) Button(QStringLiteral("%1(%2)").arg(name).arg(i), a(i));
    }

    void Texts(const QString& name, const ControlArray<Label>& a) const {
        for (int i = 0; i < a.count(); ++i) Text(QStringLiteral("%1(%2)").arg(name).arg(i), a(i));
    }
};

// Hidden lines are written with their coordinates, color and width as well, so two windows that
// look alike still differ when a hidden line has moved.
void AddLines(QStringList& out, const QString& name, const ControlArray<OverlayLine>& a) {
    for (int i = 0; i < a.count(); ++i) {
        const OverlayLine* l = a(i);
        out << QStringLiteral("%1(%2): (%3, %4)-(%5, %6) %7 w%8 %9")
                   .arg(name)
                   .arg(i)
                   .arg(Num(l->x1()), Num(l->y1()), Num(l->x2()), Num(l->y2()))
                   .arg(QColor::fromRgb(l->color()).name())
                   .arg(l->width())
                   .arg(l->isVisible() ? "shown" : "hidden");
    }
}

// SHA-1 as 40 hex digits. The view does not copy, so `data` must stay valid during the call.
// Unequal digests say that the bytes differ, not where.
QString Digest(const void* data, std::size_t bytes) {
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(static_cast<const char*>(data), qsizetype(bytes)),
                                 QCryptographicHash::Sha1)
            .toHex());
}

// The name of a control of the window, for the focus line.
QString NameOf(const FormWindow& window, const QWidget* w) {
    // No widget of the application may have the focus; the fallback at the end dereferences `w`,
    // so null has to leave here.
    if (w == nullptr) return QStringLiteral("none");
    const Form1& f = window.form;
    // Widgets are matched by address, not by object name. The window itself is in the table, for
    // when it holds the focus.
    const std::pair<const char*, const QWidget*> singles[] = {
        {"Command1", window.widget(f.Command1.get())}, {"Command2", window.widget(f.Command2.get())},
        {"Command3", window.widget(f.Command3.get())}, {"Command4", window.widget(f.Command4.get())},
        {"Command5", window.widget(f.Command5.get())}, {"Command6", window.widget(f.Command6.get())},
        {"Command7", window.widget(f.Command7.get())}, {"Check3", window.widget(f.Check3.get())},
        {"UndoButton", window.widget(f.UndoButton.get())}, {"RedoButton", window.widget(f.RedoButton.get())},
        {"HelpButton", window.widget(f.HelpButton.get())},
        {"gamen", window.gamenWidget()},               {"Form1", &window}};
    for (const auto& [name, widget] : singles)
        if (widget == w) return QString::fromLatin1(name);
    for (int i = 0; i < f.Option1.count(); ++i)
        if (window.widget(f.Option1(i)) == w) return QStringLiteral("Option1(%1)").arg(i);
    for (int i = 0; i < f.Option2.count(); ++i)
        if (window.widget(f.Option2(i)) == w) return QStringLiteral("Option2(%1)").arg(i);
    for (int i = 0; i < f.Check1.count(); ++i)
        if (window.widget(f.Check1(i)) == w) return QStringLiteral("Check1(%1)").arg(i);
    for (int i = 0; i < f.Check2.count(); ++i)
        if (window.widget(f.Check2(i)) == w) return QStringLiteral("Check2(%1)").arg(i);
    // Reached by widgets not searched above, such as a label or a widget of another window.
    return QStringLiteral("%1 '%2'").arg(QString::fromLatin1(w->metaObject()->className()),
                                         w->objectName());
}

}  // namespace

// `parts` is a mask of Part bits: Controls | Focus is 17, and 0 gives an empty list. The sections
// come in the order of the code below, and FirstDifference() pairs lines by position, so compare
// only dumps made with the same parts.
QStringList Dump(const FormWindow& window, unsigned parts) {
    QStringList out;
    const Form1& f = window.form;
    if (parts & Controls) {
        // `d` appends to the same list as the direct writes below, so the order of the statements
        // is the order of the lines.
        const Dumper d{window, out};
        out << QStringLiteral("Form1: '%1' %2x%3").arg(window.windowTitle()).arg(window.width()).arg(window.height());
        d.Text(QStringLiteral("Label1"), f.Label1.get());
        const std::pair<const char*, const CommandButton*> commands[] = {
            {"Command1", f.Command1.get()}, {"Command2", f.Command2.get()}, {"Command3", f.Command3.get()},
            {"Command4", f.Command4.get()}, {"Command5", f.Command5.get()}, {"Command6", f.Command6.get()},
            {"Command7", f.Command7.get()}, {"UndoButton", f.UndoButton.get()},
            {"RedoButton", f.RedoButton.get()}, {"HelpButton", f.HelpButton.get()}};
        for (const auto& [name, b] : commands) d.Button(QString::fromLatin1(name), b);
        d.Buttons(QStringLiteral("Option1"), f.Option1);
        d.Buttons(QStringLiteral("Option2"), f.Option2);
        d.Buttons(QStringLiteral("Check1"), f.Check1);
        d.Buttons(QStringLiteral("Check2"), f.Check2);
        d.Button(QStringLiteral("Check3"), f.Check3.get());
        d.Texts(QStringLiteral("Label2"), f.Label2);
        d.Texts(QStringLiteral("Label3"), f.Label3);
        d.Texts(QStringLiteral("Label4"), f.Label4);
        d.Texts(QStringLiteral("Label5"), f.Label5);
        d.Texts(QStringLiteral("Label6"), f.Label6);
        d.Text(QStringLiteral("Label7"), f.Label7.get());
        // The contents rectangle is the area inside the frame, so a changed frame shows even when
        // the outer geometry stays the same.
        const QWidget* g = window.gamenWidget();
        out << QStringLiteral("gamen: %1 contents %2,%3 %4x%5")
                   .arg(Geometry(g))
                   .arg(g->contentsRect().x())
                   .arg(g->contentsRect().y())
                   .arg(g->contentsRect().width())
                   .arg(g->contentsRect().height());
    }
    if (parts & Overlays) {
        AddLines(out, QStringLiteral("Line1"), f.gamen->Line1);
        AddLines(out, QStringLiteral("Line2"), f.gamen->Line2);
        AddLines(out, QStringLiteral("Line3"), f.gamen->Line3);
        AddLines(out, QStringLiteral("Line4"), f.gamen->Line4);
        const OverlayCircle& c = f.gamen->Shape1;
        out << QStringLiteral("Shape1: %1,%2 %3x%4 %5")
                   .arg(Num(c.left()), Num(c.top()), Num(c.width()), Num(c.height()))
                   .arg(c.isVisible() ? "shown" : "hidden");
    }
    if (parts & Model) {
        for (int i = 0; i < 5; ++i)
            out << QStringLiteral("tip %1: %2, %3")
                       .arg(QChar('A' + i))
                       .arg(Num(f.star.Tip(i).x), Num(f.star.Tip(i).y));
        const StarFigure& s = f.star;
        out << QStringLiteral("directions: %1")
                   .arg(QStringList{Num(s.dirAB), Num(s.dirAE), Num(s.dirBA), Num(s.dirBC),
                                    Num(s.dirCB), Num(s.dirCD), Num(s.dirDC), Num(s.dirDE),
                                    Num(s.dirED), Num(s.dirEA)}
                            .join(' '));
        // The quotes keep leading and trailing spaces visible, and the texts are not trimmed, so
        // padding counts as a difference.
        for (std::size_t i = 0; i < f.readouts.size(); ++i)
            out << QStringLiteral("readout %1: '%2'").arg(i).arg(QString::fromStdString(f.readouts[i]));
        // From here on comes state that may not show on screen: windows that look the same can
        // differ in it.
        out << QStringLiteral("pointer: dragVertex %1 last %2, %3")
                   .arg(f.pointer.dragVertex)
                   .arg(Num(f.pointer.lastX), Num(f.pointer.lastY));
        out << QStringLiteral("line: mode %1 dragging %2 slot %3 color %4")
                   .arg(f.line.lineMode)
                   .arg(f.line.lineDragging)
                   .arg(f.line.lineSlot)
                   .arg(f.line.lineColor);
        out << QStringLiteral("memo: mode %1 penDown %2 color %3")
                   .arg(f.memo.memoMode)
                   .arg(f.memo.penDown)
                   .arg(f.memo.memoColor);
        out << QStringLiteral("grid: %1").arg(f.grid.gridShown);
        out << QStringLiteral("readouts shown: angles %1 total %2")
                   .arg(f.readout.anglesShown)
                   .arg(f.readout.totalShown);
        out << QStringLiteral("pen width: %1").arg(f.surface.penWidth());
    }
    if (parts & Pixels) {
        // The local vector keeps the pixels alive while Digest() reads them through a raw pointer.
        const std::vector<Rgb> pixels = f.surface.Pixels();
        out << QStringLiteral("surface: %1").arg(Digest(pixels.data(), pixels.size() * sizeof(pixels[0])));
        const std::vector<Rgb> bg = f.surface.BackgroundPixels();
        out << QStringLiteral("background: %1").arg(Digest(bg.data(), bg.size() * sizeof(bg[0])));
    }
    // The focus belongs to the application, not to `window`: of two open windows, at most one can
    // have its own control named here.
    if (parts & Focus) out << QStringLiteral("focus: %1").arg(NameOf(window, QApplication::focusWidget()));
    return out;
}

// Lines are compared by index, so one extra line in the middle shifts all that follow, and the
// pair reported may then be two different items.
QString FirstDifference(const QStringList& a, const QStringList& b) {
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
        // The shorter list is filled up: with 3 lines against 2 equal ones, the third is reported
        // against "(nothing)".
        const QString x = i < a.size() ? a[i] : QStringLiteral("(nothing)");
        const QString y = i < b.size() ? b[i] : QStringLiteral("(nothing)");
        if (x != y) return QStringLiteral("\n  %1\n  %2").arg(x, y);
    }
    return QString();
}

}  // namespace window_dump
