// SPDX-License-Identifier: GPL-3.0-or-later
// The window at a desktop scale factor of 2 (QT_SCALE_FACTOR=2, as on a
// projector or a 2x screen): the layout in logical pixels is the layout at
// scale 1, the window is drawn with twice the device pixels and its text and
// overlays are drawn at that resolution, the surface image shows each of its
// pixels at the right place, and pointer positions reach the same surface
// pixels, so strokes do what they do at scale 1.
//
// The scale-1 side is this program run again as a child process with
// QT_SCALE_FACTOR=1 and "--scene <scene>": it plays the scene on a fresh
// window and prints the window as text (support/window_dump.h).
#include <QProcess>
#include <QtTest>
#include <cstring>
#include <memory>
#include <vector>

#include "support/fake_print_services.h"
#include "support/pointer_support.h"
#include "support/readout_check.h"
#include "support/window_dump.h"
#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "window/main_window.h"

namespace {

constexpr unsigned kCompared = window_dump::Controls | window_dump::Overlays | window_dump::Model |
                               window_dump::Pixels;

// Where the surface pixel `p` is in the window, in logical pixels.
QPoint InWindow(const FormWindow& form, QPoint p) {
    const QWidget* gamen = form.gamenWidget();
    return gamen->mapTo(&form, gamen->contentsRect().topLeft() + p);
}

// A scene: a tool ("drag" for tip-drag mode, "memo", "line") and a stroke of
// surface points, pressed at the first, moved through the rest, released at
// the last, all as mouse events through the window system. Returns the
// window as text afterwards.
QStringList PlayScene(const QString& scene) {
    const QStringList words = scene.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    FormWindow form(std::make_unique<FakePrintServices>());
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return {QStringLiteral("the window was not shown")};
    const QString tool = words.value(0);
    if (tool == QLatin1String("memo")) pointer_support::Click(form, form.form.Command3.get());
    if (tool == QLatin1String("line")) pointer_support::Click(form, form.form.Command5.get());
    std::vector<QPoint> path;
    for (qsizetype i = 1; i + 1 < words.size(); i += 2)
        path.emplace_back(words[i].toInt(), words[i + 1].toInt());
    QWindow* window = form.windowHandle();
    if (!path.empty()) {
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, InWindow(form, path.front()));
        for (std::size_t i = 1; i < path.size(); ++i) QTest::mouseMove(window, InWindow(form, path[i]));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, InWindow(form, path.back()));
    }
    return window_dump::Dump(form, kCompared);
}

// The same scene at scale 1, from a child process.
QStringList PlaySceneAtScale1(const QString& scene) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--scene"), scene});
    // A bound for a hung child only; the result never depends on the time.
    if (!child.waitForFinished(300000)) {
        child.kill();
        child.waitForFinished();
        return {QStringLiteral("the scale-1 run did not finish")};
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {QStringLiteral("the scale-1 run failed with status %1").arg(child.exitCode())};
    return QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Compares the window at scale 1 (`a`) and at scale 2 (`b`), line by line.
// Everything must be equal, except that a label sized to its text may be
// one logical pixel wider or taller or narrower: its text is measured at the
// device resolution, where glyph advances round differently. Its place must
// not move. Returns an empty text when they agree, else the first lines
// that do not.
QString LayoutDifference(const QStringList& a, const QStringList& b) {
    static const QRegularExpression label(
        QStringLiteral("^(Label[0-9](?:\\([0-9]+\\))?): '(.*)' (-?[0-9]+),(-?[0-9]+) ([0-9]+)x([0-9]+) (.*)$"));
    if (a.size() != b.size()) return window_dump::FirstDifference(a, b);
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        const QRegularExpressionMatch x = label.match(a[i]), y = label.match(b[i]);
        const bool sizeOnly = x.hasMatch() && y.hasMatch() && x.captured(1) == y.captured(1) &&
                              x.captured(2) == y.captured(2) && x.captured(3) == y.captured(3) &&
                              x.captured(4) == y.captured(4) && x.captured(7) == y.captured(7) &&
                              std::abs(x.captured(5).toInt() - y.captured(5).toInt()) <= 1 &&
                              std::abs(x.captured(6).toInt() - y.captured(6).toInt()) <= 1;
        if (!sizeOnly) return QStringLiteral("\n  %1\n  %2").arg(a[i], b[i]);
    }
    return QString();
}

// Device pixel (x, y) of a 2x grab, as 0xFFRRGGBB.
Rgb At(const QImage& grab, int x, int y) { return Rgb(grab.pixel(x, y)) | 0xFF000000u; }

double DistanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 == 0 ? 0 : qBound(0.0, QPointF::dotProduct(p - a, ab) / len2, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::sqrt(QPointF::dotProduct(d, d));
}

// True when the device pixels of `logical` (a rectangle of the window in
// logical pixels) hold a 2 x 2 block, aligned on a logical pixel, whose four
// pixels are not all alike: something there was drawn at device resolution.
// A picture drawn at scale 1 and enlarged has only uniform blocks.
bool DrawnAtDeviceResolution(const QImage& grab, const QRect& logical) {
    for (int y = logical.top(); y <= logical.bottom(); ++y) {
        for (int x = logical.left(); x <= logical.right(); ++x) {
            const Rgb p = At(grab, 2 * x, 2 * y);
            if (At(grab, 2 * x + 1, 2 * y) != p || At(grab, 2 * x, 2 * y + 1) != p ||
                At(grab, 2 * x + 1, 2 * y + 1) != p)
                return true;
        }
    }
    return false;
}

}  // namespace

class TestScaling : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowHasTwiceTheDevicePixels();
    void layoutAsAtScale1();
    void strokesAsAtScale1_data();
    void strokesAsAtScale1();
    void textAndOverlaysAtDeviceResolution_data();
    void textAndOverlaysAtDeviceResolution();
    void surfacePixelsShownInPlace();
    void readoutsShowWhole_data();
    void readoutsShowWhole();

private:
    std::unique_ptr<FormWindow> StartedForm();
};

void TestScaling::initTestCase() {
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

std::unique_ptr<FormWindow> TestScaling::StartedForm() {
    auto form = std::make_unique<FormWindow>(std::make_unique<FakePrintServices>());
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        QTest::qFail("the window was not shown", __FILE__, __LINE__);
    return form;
}

void TestScaling::windowHasTwiceTheDevicePixels() {
    auto form = StartedForm();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(form->size(), QSize(1024, 687));
    QCOMPARE(form->windowHandle()->size(), QSize(1024, 687));
    QCOMPARE(form->devicePixelRatioF(), 2.0);
    const QPixmap grab = form->grab();
    QCOMPARE(grab.devicePixelRatio(), 2.0);
    QCOMPARE(grab.size(), QSize(2048, 1374));
    QWidget* gamen = form->gamenWidget();
    QCOMPARE(gamen->grab(gamen->contentsRect()).size(), QSize(2 * 846, 2 * 630));
}

// Every control, overlay and value after start-up is what it is at scale 1.
void TestScaling::layoutAsAtScale1() {
    const QStringList atScale1 = PlaySceneAtScale1(QStringLiteral("start"));
    const QStringList atScale2 = PlayScene(QStringLiteral("start"));
    QVERIFY2(atScale1.size() > 100, qPrintable(atScale1.join('\n')));
    const QString difference = LayoutDifference(atScale1, atScale2);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestScaling::strokesAsAtScale1_data() {
    QTest::addColumn<QString>("scene");
    QTest::newRow("drag C, grabbed 30 px to its left")
        << QStringLiteral("drag 570 200 575 203 590 230 611 261");
    QTest::newRow("drag A past the top of the surface") << QStringLiteral("drag 400 100 380 40 300 1");
    QTest::newRow("drag E into the bottom-right corner")
        << QStringLiteral("drag 660 540 700 580 845 629");
    QTest::newRow("press away from every tip, then move") << QStringLiteral("drag 300 400 310 420");
    QTest::newRow("memo stroke") << QStringLiteral("memo 100 100 101 101 150 130 151 300");
    QTest::newRow("straight line") << QStringLiteral("line 20 30 400 200 811 601");
}

// The same mouse stroke through the window moves the same tip by the same
// amount, paints the same surface pixels and places the same line as at
// scale 1.
void TestScaling::strokesAsAtScale1() {
    QFETCH(QString, scene);
    const QStringList atScale1 = PlaySceneAtScale1(scene);
    const QStringList atScale2 = PlayScene(scene);
    const QStringList untouched = PlayScene(QStringLiteral("start"));
    QVERIFY2(atScale1.size() > 100, qPrintable(atScale1.join('\n')));
    const QString difference = LayoutDifference(atScale1, atScale2);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // The stroke reached the window at all.
    QVERIFY(atScale2 != untouched);
}

void TestScaling::textAndOverlaysAtDeviceResolution_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("title label") << QStringLiteral("Label1");
    QTest::newRow("button caption") << QStringLiteral("Command1");
    QTest::newRow("tip letter") << QStringLiteral("Label2(0)");
    QTest::newRow("angle readout") << QStringLiteral("Label5(0)");
    QTest::newRow("total readout") << QStringLiteral("Label5(5)");
    QTest::newRow("star outline") << QStringLiteral("Line1(0)");
    QTest::newRow("straight line") << QStringLiteral("Line4(0)");
}

void TestScaling::textAndOverlaysAtDeviceResolution() {
    QFETCH(QString, what);
    auto form = StartedForm();
    if (QTest::currentTestFailed()) return;
    FormWindow& w = *form;
    const Form1& f = w.form;
    // Both readout rows shown, and one straight line drawn.
    pointer_support::Click(w, f.Check2(0));
    pointer_support::Click(w, f.Check2(1));
    pointer_support::Click(w, f.Command5.get());
    pointer_support::Mouse mouse(w.gamenWidget());
    mouse.Drag(QPointF(100, 560), QPointF(300, 420));

    QRect area;
    const auto inForm = [&w](const Control* c) {
        const QWidget* shown = w.widget(c);
        return QRect(shown->mapTo(&w, QPoint(0, 0)), shown->size());
    };
    const auto aroundSurfacePoint = [&w](QPointF p) {
        return QRect(InWindow(w, p.toPoint()) - QPoint(10, 10), QSize(21, 21));
    };
    if (what == QLatin1String("Label1")) area = inForm(f.Label1.get());
    if (what == QLatin1String("Command1")) area = inForm(f.Command1.get());
    if (what == QLatin1String("Label2(0)")) area = inForm(f.Label2(0));
    if (what == QLatin1String("Label5(0)")) area = inForm(f.Label5(0));
    if (what == QLatin1String("Label5(5)")) area = inForm(f.Label5(5));
    if (what == QLatin1String("Line1(0)")) {  // halfway from A to B, far from the marks
        const OverlayLine* l = f.gamen->Line1(0);
        area = aroundSurfacePoint(QPointF((l->x1() + l->x2()) / 2, (l->y1() + l->y2()) / 2));
    }
    if (what == QLatin1String("Line4(0)")) {
        const OverlayLine* l = f.gamen->Line4(0);
        area = aroundSurfacePoint(QPointF((l->x1() + l->x2()) / 2, (l->y1() + l->y2()) / 2));
    }
    QVERIFY(!area.isEmpty());
    QVERIFY(w.rect().contains(area));
    const QImage grab = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(grab.size(), QSize(2048, 1374));
    QVERIFY2(DrawnAtDeviceResolution(grab, area),
             qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 looks enlarged from scale 1")
                            .arg(what)
                            .arg(area.x())
                            .arg(area.y())
                            .arg(area.width())
                            .arg(area.height())));
}

// Each pixel of the surface image covers exactly the 2 x 2 device pixels of
// its own logical pixel, in its own color: shown in place and enlarged
// without smoothing, so that the tip marks and the memo writing stay crisp.
// Checked at every surface pixel away from the overlays above the image.
void TestScaling::surfacePixelsShownInPlace() {
    auto form = StartedForm();
    if (QTest::currentTestFailed()) return;
    FormWindow& w = *form;
    const Form1& f = w.form;
    // Some memo writing too, in thick blue.
    pointer_support::Click(w, f.Command3.get());
    pointer_support::Click(w, f.Option1(6));
    pointer_support::Mouse mouse(w.gamenWidget());
    mouse.DragPath(QPointF(300, 300), {{320, 310}, {360, 380}, {420, 390}});
    pointer_support::Click(w, f.Command3.get());
    const QImage grab = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const SurfaceImage& image = f.surface;
    const QPoint origin = InWindow(w, QPoint(0, 0));

    // The overlays in surface pixels, with a margin for their smoothed edges.
    std::vector<QRectF> boxes;
    const QWidget* gamen = w.gamenWidget();
    const QPoint contents = gamen->contentsRect().topLeft();
    for (const QWidget* child : gamen->findChildren<QWidget*>())
        if (child->isVisible())
            boxes.emplace_back(QRectF(child->geometry().translated(-contents)).adjusted(-3, -3, 3, 3));
    const auto nearOverlay = [&](QPointF p) {
        for (int i = 0; i < 5; ++i) {
            const OverlayLine* l = f.gamen->Line1(i);
            if (DistanceToSegment(p, {l->x1(), l->y1()}, {l->x2(), l->y2()}) < 5) return true;
        }
        for (const QRectF& r : boxes)
            if (r.contains(p)) return true;
        return false;
    };

    int checked = 0, wrong = 0, marks = 0;
    QString firstWrong;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (nearOverlay(QPointF(x + 0.5, y + 0.5))) continue;
            const Rgb c = image.pixel(x, y);
            ++checked;
            if (c != MakeRgb(255, 255, 255)) ++marks;
            const int gx = 2 * (origin.x() + x), gy = 2 * (origin.y() + y);
            const bool same = At(grab, gx, gy) == c && At(grab, gx + 1, gy) == c &&
                              At(grab, gx, gy + 1) == c && At(grab, gx + 1, gy + 1) == c;
            if (!same && wrong++ == 0)
                firstWrong = QStringLiteral("surface (%1, %2) is #%3, shown as #%4")
                                 .arg(x)
                                 .arg(y)
                                 .arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                 .arg(At(grab, gx, gy) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        }
    }
    QVERIFY2(checked > 400000 && marks > 1000,
             qPrintable(QStringLiteral("only %1 pixels to check, %2 of them not white").arg(checked).arg(marks)));
    QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 of %2 wrong; %3").arg(wrong).arg(checked).arg(firstWrong)));
}

void TestScaling::readoutsShowWhole_data() {
    readout_check::AddRows();
}

// Every value a readout can show, up to a mirrored star's total of 1620,
// shows whole between its caption and its degree sign at device resolution.
void TestScaling::readoutsShowWhole() {
    QFETCH(int, row);
    QFETCH(int, largest);
    auto form = StartedForm();
    if (QTest::currentTestFailed()) return;
    Form1& f = form->form;
    f.Check2(0)->setValue(1);
    f.Check2(1)->setValue(1);
    for (int v = 0; v <= largest; ++v) {
        f.Label5(row)->setCaption(" " + std::to_string(v));
        const QString problem = readout_check::Problem(*form, row);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
}

int main(int argc, char** argv) {
    // The scale-1 side: play one scene and print the window.
    if (argc == 3 && std::strcmp(argv[1], "--scene") == 0) {
        QApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
        QTextStream(stdout) << PlayScene(QString::fromUtf8(argv[2])).join(QLatin1Char('\n')) << '\n';
        return 0;
    }
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    TestScaling test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaling.moc"
