// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded random session on the real window: pointer presses, moves and
// releases with every button, on the surface, on its edges and far outside
// it, with fractional positions, and releases that never reach the surface
// (a dialog took them); clicks on every push button (except "終了"), check
// box and option button as a pupil makes them, and the same by keyboard
// (Tab to the control and Space, Ctrl+P for "印刷"), with the buttons let go
// first or still held on the surface; both presets; prints with all kinds
// of names. After every event the window's invariants are checked
// (readouts, modes, slots, options, readout rows, grid, name label, no
// black pixel), and that no work was lost: the image, the print snapshot
// and the straight lines change only in the events that change them. A
// move with no press held (none made, or it ended by a release, a lost
// release, a change of mode, a preset or a print) moves no tip, draws no
// stroke and moves no line.
//
//   STAR_RANDOM_EVENTS  number of events (default 100000)
//   STAR_RANDOM_SEED    seed of the session (default fixed); a failure
//                       prints the seed and the index of the failing event,
//                       so that the same session can be replayed
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "support/fake_print_services.h"
#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "support/window_dump.h"
#include "tests/support/lost_work.h"
#include "tests/support/pixel_scan.h"
#include "tests/support/random_pupil.h"
#include "tests/support/window_invariants.h"
#include "tools/line_tool.h"
#include "window/main_window.h"

namespace {

constexpr long long kDefaultEvents = 100000;
constexpr std::uint64_t kDefaultSeed = 20240611;

// Names typed into the print dialog; the empty one prints nothing.
const QStringList& Names() {
    static const QStringList names = [] {
        QStringList all;
        for (const std::string& name : PupilNames()) all << QString::fromStdString(name);
        return all;
    }();
    return names;
}

// ---- whole-image passes ----------------------------------------------------
// Every event is followed by a scan of the whole image for black and a
// comparison with the image after the event before. These are the hot
// loops of the test, so they are kept out of the sanitizers' instrumentation
// and optimised even in a debug build; they only read the image's own
// pixel range and the test's copy of it.
// Makes `kept` equal to `now`; true if they differed. The same pass
// structure as FindPixel: blocks compared branch-free, copied only where
// they differ.
STAR_FAST_SCAN bool Sync(const Rgb* now, Rgb* kept, long long count) {
    bool changed = false;
    long long i = 0;
    for (; i + 64 <= count; i += 64) {
        unsigned diff = 0;
        for (int k = 0; k < 64; ++k) diff |= unsigned(now[i + k] != kept[i + k]);
        if (diff) {
            changed = true;
            for (int k = 0; k < 64; ++k) kept[i + k] = now[i + k];
        }
    }
    for (; i < count; ++i)
        if (now[i] != kept[i]) changed = true, kept[i] = now[i];
    return changed;
}

// ---- what the test keeps track of -------------------------------------------

// What the window cannot tell by itself: whether a slot's line was drawn
// since the slot was last freed (its box unticked, or a reset), and the
// last name printed.
using Model = WindowModel;

struct Tally {
    long long events = 0, presses = 0, moves = 0, releases = 0, clicks = 0, disabledClicks = 0,
              presets = 0, prints = 0, pdfs = 0, checks = 0;
    long long lostReleases = 0, keyboardUses = 0, usesDuringPress = 0, pressesEnded = 0,
              bareMoves = 0;  // moves with no press held
    long long dragSteps = 0, lines = 0, strokeSegments = 0;  // what the moves and presses did
};

// The invariants that hold whenever a handler has returned: the window's
// own, the name label shown as plain text, and no black pixel on the
// image.
void CheckWindow(const FormWindow& w, const Model& m, Checker& c) {
    const Form1& f = w.form;
    CheckWindow(f, m, c);
    const auto* shown = qobject_cast<const QLabel*>(w.widget(f.Label7.get()));
    c.Expect(shown && shown->textFormat() == Qt::PlainText,
             [] { return std::string("the name label is not shown as plain text"); });

    // Black is only ever the tip marks' temporary outline. (A print's
    // snapshot is the image of that moment, so it has none either.)
    const SurfaceImage& s = f.surface;
    const long long count = (long long)s.width() * s.height();
    const long long at = FindPixel(s.bits(), count, PaletteColor(0));
    c.Expect(at < 0,
             [&] { return Format("black pixel at (%lld, %lld)", at % s.width(), at / s.width()); });
}

// ---- the session ------------------------------------------------------------

class Session {
public:
    Session(std::uint64_t seed, FakePrintServices* services, FormWindow& window,
            const QString& pdfPath)
        : random_(seed),
          services_(services),
          window_(window),
          form_(window.form),
          pdfPath_(pdfPath),
          watch_(window.form) {}

    // Sends one random event (or a click's preceding releases); false with a
    // message when an invariant broke.
    bool Step(QString* failure);
    // The checks that follow every event, run now; false with a message.
    bool Check(QString* failure);
    // A click on 印刷 answered with `name`; `printer` 0 none, 1 or 2 one
    // that works, 3 one that refuses; `agree` to a PDF instead.
    void PrintWith(const QString& name, int printer, bool agree, bool keyboard = false);
    const Tally& tally() const { return tally_; }
    const std::deque<QString>& recent() const { return recent_; }
    // A pointer move to `at` on the surface, with the buttons held.
    void MoveTo(QPointF at);

private:
    void Note(const QString& what) {
        recent_.push_back(QStringLiteral("#%1 %2").arg(tally_.events).arg(what));
        if (recent_.size() > 12) recent_.pop_front();
    }
    QPointF Position() {
        const PupilPoint at = random_.Position(form_, {last_.x(), last_.y()});
        return {at.x, at.y};
    }
    void SendMouse(QEvent::Type type, Qt::MouseButton button, QPointF at);
    void Press();
    void Release(Qt::MouseButton button);
    void Move();
    void ClickControl();
    void Use(const Control* control, bool keyboard);
    void Print(bool keyboard);

    RandomPupil random_;
    FakePrintServices* services_;
    FormWindow& window_;
    Form1& form_;
    QString pdfPath_;
    Model model_;
    Tally tally_;
    Qt::MouseButtons held_ = Qt::NoButton;
    // A left press on the surface that no release, lost release, change of
    // mode, preset or print has ended since: only it drags, draws or moves
    // a line.
    bool pressHeld_ = false;
    bool lostPending_ = false;  // a release was lost; the surface has not seen the pointer since
    QPointF last_{400, 300};
    std::deque<QString> recent_;
    LostWorkWatch watch_;
    // What the last event may change of the pupil's work; the rest must
    // stay as it was.
    WorkLicence may_;
    bool backgroundMayChange_ = false;
    bool snapshotTaken_ = false;  // a print made the image the background
    long long backgroundComparedAt_ = 0;
    std::vector<Rgb> image_, background_;  // as after the last event
};

void Session::SendMouse(QEvent::Type type, Qt::MouseButton button, QPointF at) {
    QWidget* g = window_.gamenWidget();
    const QPointF local = at + QPointF(g->contentsRect().topLeft());
    QMouseEvent e(type, local, local, button, held_, Qt::NoModifier,
                  QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(g, &e);
    last_ = at;
    lostPending_ = false;
}

const char* ButtonName(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return "left";
        case Qt::RightButton: return "right";
        case Qt::MiddleButton: return "middle";
        case Qt::BackButton: return "back";
        default: return "forward";
    }
}

Qt::MouseButton AnyButton(RandomPupil& r) {
    switch (r.Button()) {
        case PupilButton::Left: return Qt::LeftButton;
        case PupilButton::Right: return Qt::RightButton;
        case PupilButton::Middle: return Qt::MiddleButton;
        case PupilButton::Back: return Qt::BackButton;
        default: return Qt::ForwardButton;
    }
}

void Session::Press() {
    const Qt::MouseButton b = AnyButton(random_);
    if (held_ & b) {  // a held button cannot go down again: it comes up
        Release(b);
        return;
    }
    const QPointF at = Position();
    // A left press in line mode starts the line of the slot that is due.
    const int slot = b == Qt::LeftButton && form_.line.lineMode == 1 ? form_.line.lineSlot : 0;
    // Only a right press repaints the image (clear and marks).
    may_.imageMayChange = b == Qt::RightButton;
    tally_.lines += may_.LineStarted(slot, model_);
    held_ |= b;
    SendMouse(QEvent::MouseButtonPress, b, at);
    if (b == Qt::LeftButton) pressHeld_ = true;
    ++tally_.presses;
    Note(QStringLiteral("press %1 at (%2, %3)")
             .arg(ButtonName(b))
             .arg(at.x(), 0, 'g', 17)
             .arg(at.y(), 0, 'g', 17));
}

void Session::Release(Qt::MouseButton b) {
    // Any release ends the press, whether the surface sees it or not.
    pressHeld_ = false;
    held_ &= ~Qt::MouseButtons(b);
    if (random_.Chance(10)) {
        // The button comes up where the surface does not see it: its next
        // event carries the button no more.
        ++tally_.lostReleases;
        lostPending_ = true;
        Note(QStringLiteral("release %1, lost").arg(ButtonName(b)));
        return;
    }
    const QPointF at = random_.Chance(70) ? last_ : Position();
    // A release finishes the line being drawn, if any.
    if (form_.line.lineMode == 1 && form_.line.lineDragging == 1)
        may_.lineMayMove = form_.line.lineSlot - 1;
    SendMouse(QEvent::MouseButtonRelease, b, at);
    ++tally_.releases;
    Note(QStringLiteral("release %1 at (%2, %3)")
             .arg(ButtonName(b))
             .arg(at.x(), 0, 'g', 17)
             .arg(at.y(), 0, 'g', 17));
}

void Session::Move() { MoveTo(Position()); }

void Session::MoveTo(QPointF at) {
    const Form1& f = form_;
    const WorkLicence::Move move = may_.PointerMove(f, pressHeld_);
    tally_.dragSteps += move.dragStep;
    tally_.strokeSegments += move.stroke;
    tally_.bareMoves += move.bare;
    // Only the line being drawn follows the pointer, and only with a press
    // held.
    if (pressHeld_ && f.line.lineMode == 1 && f.line.lineDragging == 1)
        may_.lineMayMove = f.line.lineSlot - 1;
    SendMouse(QEvent::MouseMove, Qt::NoButton, at);
    ++tally_.moves;
    Note(QStringLiteral("move to (%1, %2)").arg(at.x(), 0, 'g', 17).arg(at.y(), 0, 'g', 17));
}

// Where a pupil clicks a control: the middle of a push button, the box or
// circle of a check box or option button.
QPoint ClickPoint(QAbstractButton* b) {
    if (qobject_cast<QPushButton*>(b)) return b->rect().center();
    return QPoint(7, b->height() / 2);
}

// Whether a check box is ticked or an option button selected.
bool Checked(const Control* c) {
    if (const auto* box = dynamic_cast<const CheckBox*>(c)) return box->isChecked();
    if (const auto* option = dynamic_cast<const OptionButton*>(c)) return option->isChecked();
    return false;
}

void Session::ClickControl() {
    Form1& f = form_;
    const Control* control = nullptr;
    QString name;
    const int pick = random_.Below(200);
    if (pick < 3) {
        control = f.Command1.get(), name = QStringLiteral("初期画面");
    } else if (pick < 6) {
        control = f.Command7.get(), name = QStringLiteral("星型正五角形");
    } else if (pick < 9) {
        Print(random_.Chance(30));
        return;
    } else if (pick < 27) {
        control = f.Command3.get(), name = QStringLiteral("メモ");
    } else if (pick < 50) {
        control = f.Command5.get(), name = QStringLiteral("直線");
    } else if (pick < 60) {
        control = f.Command4.get(), name = QStringLiteral("方眼");
    } else if (pick < 100) {
        const int i = random_.Below(6);
        control = f.Check1(i), name = QStringLiteral("box %1").arg(i + 1);
    } else if (pick < 115) {
        const int i = random_.Below(2);
        control = f.Check2(i), name = i == 0 ? QStringLiteral("angle") : QStringLiteral("ANGLE");
    } else if (pick < 125) {
        control = f.Check3.get(), name = QStringLiteral("nonClear");
    } else if (pick < 170) {
        const int i = random_.Below(12);
        control = f.Option1(i), name = QStringLiteral("pen %1").arg(i);
    } else {
        const int i = random_.Below(5);
        control = f.Option2(i), name = QStringLiteral("line color %1").arg(i);
    }
    const bool enabled = control->isEnabled();
    const bool checkedBefore = Checked(control);
    // Tab skips a disabled control, so only an enabled one is used by
    // keyboard.
    const bool keyboard = enabled && random_.Chance(30);
    Use(control, keyboard);
    if (control == f.Command1.get() || control == f.Command7.get()) {
        // The reset repaints the image, parks every line and frees every
        // slot.
        model_.drawn.fill(false);
        may_.imageMayChange = may_.resetDone = true;
        ++tally_.presets;
    }
    Note(QStringLiteral("%1 %2%3%4")
             .arg(keyboard ? QStringLiteral("Space on") : QStringLiteral("click"))
             .arg(name)
             .arg(enabled ? QString() : QStringLiteral(" (disabled)"))
             .arg(held_ != Qt::NoButton ? QStringLiteral(", buttons held") : QString()));
    if (!enabled) {
        ++tally_.disabledClicks;
        may_.disabledTookClick = Checked(control) != checkedBefore;
    } else if (dynamic_cast<const OptionButton*>(control)) {
        may_.enabledMissedClick = !Checked(control);
    }
}

// A click on the control, or Tab to it and Space. A change of mode (or a
// preset, or a print) ends the press held on the surface, if any.
void Session::Use(const Control* control, bool keyboard) {
    const int memoMode = form_.memo.memoMode, lineMode = form_.line.lineMode;
    const bool during = held_ != Qt::NoButton;
    // The pupil clicks, or types on, the widget that shows the control.
    auto* button = qobject_cast<QAbstractButton*>(window_.widget(control));
    if (!keyboard) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, ClickPoint(button));
    } else if (control == form_.Command6.get()) {
        QTest::keyClick(window_.windowHandle(), Qt::Key_P, Qt::ControlModifier);
    } else {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window_.windowHandle(), Qt::Key_Space);
    }
    ++tally_.clicks;
    tally_.keyboardUses += keyboard;
    tally_.usesDuringPress += during;
    const bool ends = control == form_.Command1.get() || control == form_.Command7.get() ||
                      control == form_.Command6.get() || memoMode != form_.memo.memoMode ||
                      lineMode != form_.line.lineMode;
    if (ends && pressHeld_) {
        pressHeld_ = false;
        ++tally_.pressesEnded;
    }
}

void Session::Print(bool keyboard) {
    const QStringList& names = Names();
    const QString name = names[random_.Below(int(names.size()))];
    // The printer works, is missing, or refuses the job; without it the page
    // goes into a PDF file, or the pupil declines.
    const int printer = random_.Below(4);
    PrintWith(name, printer, random_.Chance(80), keyboard);
}

void Session::PrintWith(const QString& name, int printer, bool agree, bool keyboard) {
    FakePrintServices& s = *services_;
    s.names = QStringList{name};
    s.hasPrinter = printer != 0;
    s.printerFails = printer == 3;
    s.answerYes = agree;
    s.pdfPath = pdfPath_;
    const int pdfsBefore = int(s.writtenPdfs.size());
    Use(form_.Command6.get(), keyboard);
    if (!name.isEmpty()) {
        model_.name = name.toStdString();
        ++tally_.prints;
        backgroundMayChange_ = true;  // the snapshot
    }
    tally_.pdfs += s.writtenPdfs.size() - pdfsBefore;
    Note(QStringLiteral("%1 印刷: name of %2 characters, printer %3%4")
             .arg(keyboard ? QStringLiteral("Ctrl+P") : QStringLiteral("click"))
             .arg(name.size())
             .arg(printer)
             .arg(held_ != Qt::NoButton ? QStringLiteral(", buttons held") : QString()));
    s.printedPages.clear();
    s.writtenPdfs.clear();
    s.questions.clear();
    s.messages.clear();
    s.suggestedPdfPaths.clear();
}

bool Session::Check(QString* failure) {
    watch_.FreeSlots(form_, model_);
    Checker c(&tally_.checks);
    CheckWindow(window_, model_, c);

    // No lost work: the image (tip marks and memo writing) changes only in
    // the events that paint it, the background only when a print takes
    // the snapshot, a straight line only while it is drawn or when its
    // slot is freed.
    const SurfaceImage& s = form_.surface;
    const std::size_t count = std::size_t(s.width()) * std::size_t(s.height());
    if (image_.size() != count) {
        image_.assign(s.bits(), s.bits() + count);
        watch_.TakeLines(form_);
    }
    const bool imageChanged = Sync(s.bits(), image_.data(), (long long)count);
    // The snapshot is compared from the first print on, after every print
    // and every 16th event. Before it, the background is plain white, which
    // the image keeps without a copy; asking for its pixels would make one,
    // so it is left alone, as the program leaves it.
    if (backgroundMayChange_) snapshotTaken_ = true;
    if (snapshotTaken_ && (backgroundMayChange_ || tally_.events % 16 == 0)) {
        const std::vector<Rgb>& background = s.background();
        bool changed = true;
        if (background_.size() == background.size())
            changed = Sync(background.data(), background_.data(), (long long)background.size());
        else
            background_ = background;
        c.Expect(backgroundMayChange_ || !changed, [&] {
            return Format("the background changed without a print (since event %lld)",
                          backgroundComparedAt_);
        });
        backgroundComparedAt_ = tally_.events;
    }
    // A move with no press held changes nothing of the figure, the image
    // or the lines.
    watch_.Check(form_, imageChanged, may_, c);
    backgroundMayChange_ = false;
    if (c.ok()) return true;
    *failure = QString::fromStdString(c.text());
    return false;
}

bool Session::Step(QString* failure) {
    const int pick = random_.Below(100);
    if (pick < 85) {
        switch (random_.NextPointerEvent(held_ != Qt::NoButton, lostPending_)) {
            case RandomPupil::PointerEvent::Move: Move(); break;
            case RandomPupil::PointerEvent::Press: Press(); break;
            case RandomPupil::PointerEvent::ReleaseHeld: {
                const Qt::MouseButton order[] = {Qt::LeftButton, Qt::RightButton,
                                                 Qt::MiddleButton, Qt::BackButton,
                                                 Qt::ForwardButton};
                Qt::MouseButton b = Qt::NoButton;
                while (b == Qt::NoButton) {
                    const Qt::MouseButton candidate = order[random_.Below(5)];
                    if (held_ & candidate) b = candidate;
                }
                Release(b);
                break;
            }
            case RandomPupil::PointerEvent::ReleaseNotHeld: Release(AnyButton(random_)); break;
        }
    } else {
        // A pupil mostly lets go of the mouse before using a control; the
        // rest of the time the control is clicked (with another pointer, a
        // touch) or used by keyboard while the buttons are still held.
        if (held_ != Qt::NoButton && random_.Chance(60)) {
            for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton,
                                      Qt::BackButton, Qt::ForwardButton})
                if (held_ & b) {
                    Release(b);
                    break;
                }
        } else {
            ClickControl();
        }
    }
    ++tally_.events;
    // The event loop runs between the pupil's events now and then: the
    // surface repaints, queued work runs.
    if (random_.Chance(25)) QCoreApplication::processEvents();
    return Check(failure);
}

long long EventCount() {
    bool ok = false;
    const long long n = qEnvironmentVariable("STAR_RANDOM_EVENTS").toLongLong(&ok);
    return ok && n > 0 ? n : kDefaultEvents;
}

std::uint64_t Seed() {
    bool ok = false;
    const std::uint64_t s = qEnvironmentVariable("STAR_RANDOM_SEED").toULongLong(&ok, 0);
    return ok ? s : kDefaultSeed;
}

// QTest warns about every click that a disabled control does not take;
// those are expected here.
QtMessageHandler previousHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("not accepted by receiving widget"))) return;
    previousHandler(type, context, message);
}

// Runs `events` events of the session of `seed` on a new window; the
// window as text afterwards, empty if an invariant broke.
QStringList RunSession(std::uint64_t seed, long long events, const QString& pdfPath) {
    auto fake = std::make_unique<FakePrintServices>();
    FakePrintServices* services = fake.get();
    FormWindow window(std::move(fake));
    window.show();
    Session session(seed, services, window, pdfPath);
    QString failure;
    while (session.tally().events < events)
        if (!session.Step(&failure)) return {};
    return window_dump::Dump(window, window_dump::Controls | window_dump::Overlays |
                                       window_dump::Model | window_dump::Pixels);
}

}  // namespace

class TestRandomSession : public QObject {
    Q_OBJECT
private slots:
    void checksSeeEachFault_data();
    void checksSeeEachFault();
    void seedReplaysTheSession();
    void lostWorkIsSeen_data();
    void lostWorkIsSeen();
    void randomSession();
};

// The session's own checks of the pupil's work fail when work is lost
// behind its back: a started window after a few events, then one change
// that no event made.
void TestRandomSession::lostWorkIsSeen_data() {
    QTest::addColumn<int>("loss");
    QTest::addColumn<QString>("expected");
    QTest::newRow("memo writing") << 0 << QStringLiteral("the image changed");
    QTest::newRow("print snapshot") << 1 << QStringLiteral("the background changed");
    QTest::newRow("straight line") << 2 << QStringLiteral("the line of slot 2 moved");
    // A drag, a stroke or a line left over from a press that has ended.
    QTest::newRow("tip dragged by the bare pointer")
        << 3 << QStringLiteral("a move with no press held moved tip C");
    QTest::newRow("stroke drawn by the bare pointer")
        << 4 << QStringLiteral("a move with no press held painted the image");
    QTest::newRow("line drawn by the bare pointer")
        << 5 << QStringLiteral("a move with no press held moved the line of slot 1");
}

void TestRandomSession::lostWorkIsSeen() {
    QFETCH(int, loss);
    QFETCH(QString, expected);
    auto fake = std::make_unique<FakePrintServices>();
    FakePrintServices* services = fake.get();
    FormWindow window(std::move(fake));
    Form1& form = window.form;
    Session session(3, services, window, QString());
    QString failure;
    QVERIFY2(session.Check(&failure), qPrintable(failure));
    switch (loss) {
        case 0: form.surface.DrawLine(100, 300, 200, 320, PaletteColor(12)); break;
        case 1:
            session.PrintWith(QStringLiteral("x"), 1, true);
            QVERIFY2(session.Check(&failure), qPrintable(failure));
            form.surface.DrawLine(100, 300, 200, 320, PaletteColor(12));
            form.surface.MakeBackground();
            form.surface.Clear();
            break;
        case 2: form.gamen->Line4(1)->setX2(500); break;
        case 3:
            form.pointer.dragVertex = 3;
            session.MoveTo({650, 260});
            break;
        case 4:
        case 5:
            if (loss == 4) form.Command3_Click();
            else form.Command5_Click();
            QVERIFY2(session.Check(&failure), qPrintable(failure));
            form.memo.penDown = loss == 4;
            form.line.lineDragging = loss == 5;
            session.MoveTo({300, 400});
            session.MoveTo({350, 420});
            break;
    }
    // No event has run yet, so the background is compared at this check.
    QVERIFY(!session.Check(&failure));
    QVERIFY2(failure.contains(expected), qPrintable(failure));
}

// A seed gives the same session every time, so a failure can be replayed;
// another seed gives another one.
void TestRandomSession::seedReplaysTheSession() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    previousHandler = qInstallMessageHandler(QuietHandler);
    const QStringList first = RunSession(7, 3000, pdf);
    const QStringList again = RunSession(7, 3000, pdf);
    const QStringList other = RunSession(8, 3000, pdf);
    qInstallMessageHandler(previousHandler);
    QVERIFY(!first.isEmpty() && !again.isEmpty() && !other.isEmpty());
    QVERIFY2(first == again, qPrintable(window_dump::FirstDifference(first, again)));
    QVERIFY(first != other);
}

// Each check fails on the fault it is there to see: a started window,
// broken in one way.
void TestRandomSession::checksSeeEachFault_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("expected");
    const char* faults[] = {
        "readout 2 reads",
        "readout 5 reads",
        "memoMode and lineMode both 1",
        "lineSlot 0 in line mode",
        "slot 4:",
        "pen option 7 enabled",
        "line color 1 enabled",
        "メモ bold",
        "angle ticked 1",
        "row 3 visibility",
        "grid lines disagree",
        "方眼 bold",
        "black pixel at (845, 629)",
        "name label reads",
        "the name label is not shown as plain text",
    };
    for (int i = 0; i < int(std::size(faults)); ++i)
        QTest::newRow(faults[i]) << i << QString::fromUtf8(faults[i]);
}

void TestRandomSession::checksSeeEachFault() {
    QFETCH(int, fault);
    QFETCH(QString, expected);
    FormWindow w(std::make_unique<FakePrintServices>());
    Form1& f = w.form;
    Model m;
    Tally t;
    {
        Checker c(&t.checks);
        CheckWindow(w, m, c);
        QVERIFY2(c.ok(), c.text().c_str());
    }
    switch (fault) {
        case 0: f.Label5(2)->setCaption(" 361"); break;
        case 1: f.Label5(5)->setCaption(" 181"); break;
        case 2: f.memo.memoMode = 1, f.line.lineMode = 1; break;
        case 3: f.line.lineMode = 1, f.line.lineSlot = 0; break;
        case 4: m.drawn[3] = true; break;
        case 5: f.Option1(7)->setEnabled(true); break;
        case 6: f.Option2(1)->setEnabled(true); break;
        case 7: f.Command3->setBold(true); break;
        case 8: f.Check2(0)->Click = nullptr, f.Check2(0)->setValue(1); break;  // its handler never ran
        case 9: f.Label6(3)->setVisible(true); break;
        case 10: f.gamen->Line3(20)->setVisible(true); break;
        case 11: f.Command4->setBold(true); break;
        case 12: f.surface.SetPixel(845, 629, PaletteColor(0)); break;
        case 13:
            m.name = "<b>x</b>", f.Label7->setCaption("名前：x");
            break;
        case 14:
            qobject_cast<QLabel*>(w.widget(f.Label7.get()))->setTextFormat(Qt::RichText);
            break;
    }
    Checker c(&t.checks);
    CheckWindow(w, m, c);
    QVERIFY(!c.ok());
    QVERIFY2(QString::fromStdString(c.text()).contains(expected), c.text().c_str());
}

void TestRandomSession::randomSession() {
    const long long events = EventCount();
    const std::uint64_t seed = Seed();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto fake = std::make_unique<FakePrintServices>();
    FakePrintServices* services = fake.get();
    FormWindow window(std::move(fake));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    previousHandler = qInstallMessageHandler(QuietHandler);
    Session session(seed, services, window, dir.filePath(QStringLiteral("page.pdf")));
    QString failure;
    bool ok = true;
    while (session.tally().events < events) {
        if (!session.Step(&failure)) {
            ok = false;
            break;
        }
    }
    qInstallMessageHandler(previousHandler);

    const Tally& t = session.tally();
    if (!ok) {
        QString recent;
        for (const QString& line : session.recent()) recent += QStringLiteral("\n    ") + line;
        QFAIL(qPrintable(QStringLiteral("seed %1, event %2 (replay with STAR_RANDOM_SEED=%1 "
                                        "STAR_RANDOM_EVENTS=%3):\n  %4\n  last events:%5")
                             .arg(seed)
                             .arg(t.events - 1)
                             .arg(t.events)
                             .arg(failure, recent)));
    }
    qInfo(
        "seed %llu: %lld events (%lld presses, %lld moves of which %lld with no press held, "
        "%lld releases and %lld lost ones, %lld clicks of which %lld on disabled controls, "
        "%lld by keyboard and %lld with buttons held, ending %lld presses; %lld presets, "
        "%lld prints, %lld PDF files; %lld drag steps, %lld lines, %lld stroke segments), "
        "%lld invariant checks",
        (unsigned long long)seed, t.events, t.presses, t.moves, t.bareMoves, t.releases,
        t.lostReleases, t.clicks, t.disabledClicks, t.keyboardUses, t.usesDuringPress,
        t.pressesEnded, t.presets, t.prints, t.pdfs, t.dragSteps, t.lines, t.strokeSegments,
        t.checks);
}

QTEST_MAIN(TestRandomSession)
#include "tst_random_session.moc"
