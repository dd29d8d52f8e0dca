// SPDX-License-Identifier: GPL-3.0-or-later
// "印刷": the name dialog, the name on the surface, the snapshot that later
// clears return to, the printed page, and what happens without a printer or
// when the printer fails. The printer and the dialogs are test doubles; the
// window, the page painting and the PDF files are real.
#include <QDir>
#include <QFileInfo>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "qt/print/print_page.h"
#include "qt/form_window.h"
#include "qt/gamen_widget.h"
#include "qt/widgets.h"
#include "support/fake_print_services.h"
#include "support/pointer_support.h"
#include "support/window_support.h"
#include "tests/support/name_cases.h"

namespace {

// Memo-like strokes in colors that no tip mark uses.
constexpr Rgb kOrange = MakeRgb(255, 128, 0);
constexpr Rgb kTeal = MakeRgb(0, 160, 160);
const QString kPrompt = QStringLiteral("名前を入力してください。") + QChar(13) + QChar(13) +
                        QStringLiteral("名前を入力しないと印刷できません。");

// A label's caption as it was set, every UTF-16 unit of it.
QString Caption(const Label& label) { return QString::fromStdU16String(Utf16(label.caption())); }

struct Window {
    std::unique_ptr<FormWindow> window;
    FakePrintServices* services;
    Form1* form;

    Window()
        : window(window_support::MakeForm()),
          services(static_cast<FakePrintServices*>(&window->printServices())),
          form(&window->form) {
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    QImage Grab() const { return window_support::GrabWindow(*window); }
    // The caption of the name label.
    QString Name() const { return Caption(*form->Label7); }
    // The widget that shows `control`.
    QWidget* Shown(const Control* control) const { return window->widget(control); }
    QWidget* Surface() const { return window->gamenWidget(); }
    // Prints with the given answer of the name dialog.
    void Print(const QString& name) {
        services->names = QStringList{name};
        form->Command6_Click();
    }
    // A memo-like stroke on the surface image, in a color no tip mark uses.
    // Tests draw them right of the star, where neither the tip marks nor the
    // edges that DrawAngleMarks paints over (under the outline) reach.
    void Stroke(double x1, double y1, double x2, double y2, Rgb color) {
        form->surface.setPenWidth(3);
        form->surface.DrawLine(x1, y1, x2, y2, color);
        window->gamenWidget()->FlushImageChanges();
    }
    int CountOnSurface(Rgb color) const {
        const SurfaceImage& s = form->surface;
        int n = 0;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) n += s.pixel(x, y) == color;
        return n;
    }
};

// The rectangle of the page that shows window pixel rectangle `r`, given
// where the window's image lies on the page.
QRect OnPage(const QRect& r, const QRect& windowOnPage, const QSize& windowSize) {
    const double sx = double(windowOnPage.width()) / windowSize.width();
    const double sy = double(windowOnPage.height()) / windowSize.height();
    return QRect(int(windowOnPage.x() + r.x() * sx), int(windowOnPage.y() + r.y() * sy),
                 int(r.width() * sx), int(r.height() * sy));
}

int CountNear(const QImage& img, const QRect& area, QColor color, int tolerance) {
    int n = 0;
    const QRect a = area.intersected(img.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) <= tolerance &&
                std::abs(c.green() - color.green()) <= tolerance &&
                std::abs(c.blue() - color.blue()) <= tolerance)
                ++n;
        }
    return n;
}

}  // namespace

class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void nameDialogAsksWithTitleAndPrompt();
    void noNameLeavesWindowAsItWas_data();
    void noNameLeavesWindowAsItWas();
    void nameShowsAtSurfaceTopLeftAndSurvivesReset();
    void resetClearsToSnapshotOfPrintTime();
    void secondSnapshotIncludesFirst();
    void pageHoldsWholeWindowScaledAndCentred_data();
    void pageHoldsWholeWindowScaledAndCentred();
    void printoutShowsOnlyWhatIsVisible_data();
    void printoutShowsOnlyWhatIsVisible();
    void nameIsPlainText_data();
    void nameIsPlainText();
    void withoutPrinterOffersPdf_data();
    void withoutPrinterOffersPdf();
    void failingPrinterIsReported();
    void unwritablePdfIsReported();
    void windowAnswersWhileThePrintWaits();
    void printsGoOneAfterAnother();
    void wordOfAnEarlierPrintWaitsForTheNameDialog();
    void jobTroubleIsToldOnce();
    void suggestedPdfNameIsOneFileInHome_data();
    void suggestedPdfNameIsOneFileInHome();
    void pdfFolderIsOneAFileCanBeMadeIn_data();
    void pdfFolderIsOneAFileCanBeMadeIn();
};

void TestPrint::nameDialogAsksWithTitleAndPrompt() {
    Window w;
    w.Print(QString());
    QCOMPARE(w.services->nameDialogs, 1);
    QCOMPARE(w.services->lastTitle, QStringLiteral("印刷"));
    QCOMPARE(w.services->lastPrompt, kPrompt);
    // The carriage returns show as the first sentence, an empty line and
    // the second sentence.
    QCOMPARE(DialogText(w.services->lastPrompt),
             QStringLiteral("名前を入力してください。\n\n名前を入力しないと印刷できません。"));
}

void TestPrint::noNameLeavesWindowAsItWas_data() {
    QTest::addColumn<bool>("printedBefore");
    QTest::addColumn<bool>("readoutsShown");
    // The dialog gives an empty text for an empty field and for Cancel.
    QTest::newRow("first print") << false << false;
    QTest::newRow("after an earlier print, readouts shown") << true << true;
}

void TestPrint::noNameLeavesWindowAsItWas() {
    QFETCH(bool, printedBefore);
    QFETCH(bool, readoutsShown);
    Window w;
    if (readoutsShown) w.form->Check2(0)->setValue(1);
    if (printedBefore) w.Print(QStringLiteral("Hanako"));
    const int pagesBefore = int(w.services->printedPages.size());
    const QString labelBefore = w.Name();
    const std::vector<Rgb> backgroundBefore = w.form->surface.BackgroundPixels();
    w.Stroke(700, 80, 820, 160, kOrange);  // drawn after any snapshot
    const QImage before = w.Grab();

    w.Print(QString());

    QCOMPARE(w.Grab(), before);
    QCOMPARE(w.Name(), labelBefore);
    QVERIFY(w.form->surface.BackgroundPixels() == backgroundBefore);
    QCOMPARE(int(w.services->printedPages.size()), pagesBefore);
    QVERIFY(w.services->questions.isEmpty());
    QVERIFY(w.services->messages.isEmpty());
    // No snapshot was taken: the next clear removes the stroke again.
    w.form->Command1_Click();
    QCOMPARE(w.CountOnSurface(kOrange), 0);
}

void TestPrint::nameShowsAtSurfaceTopLeftAndSurvivesReset() {
    Window w;
    QVERIFY(w.Name().isEmpty());
    w.Print(QStringLiteral("Taro"));

    for (const char* when : {"after the print", "after 初期画面"}) {
        QCOMPARE(w.Name(), QStringLiteral("名前：Taro"));
        QWidget* label = w.Shown(w.form->Label7.get());
        QVERIFY2(label->isVisible(), when);
        QCOMPARE(label->parentWidget(), w.Surface());
        QCOMPARE(label->pos(), QPoint(8, 8));
        // Its text shows: dark pixels inside the label on the surface.
        const QImage surface = w.Surface()->grab().toImage();
        QVERIFY2(CountNear(surface, label->geometry(), Qt::black, 100) > 20, when);
        w.form->Command1_Click();
    }
    QCOMPARE(w.services->printedPages.size(), 1);
}

void TestPrint::resetClearsToSnapshotOfPrintTime() {
    Window w;
    w.Stroke(700, 80, 820, 160, kOrange);  // memo writing before the print
    const std::vector<Rgb> atPrint = w.form->surface.Pixels();
    const int strokePixels = w.CountOnSurface(kOrange);
    QVERIFY(strokePixels > 100);
    w.Print(QStringLiteral("Taro"));
    w.Stroke(700, 300, 820, 380, kTeal);  // writing after the print

    w.form->Command1_Click();

    // The marks and writing of print time are under the new marks; what was
    // written later is gone.
    QCOMPARE(w.CountOnSurface(kOrange), strokePixels);
    QCOMPARE(w.CountOnSurface(kTeal), 0);
    QVERIFY(w.form->surface.BackgroundPixels() == atPrint);
    // The stroke is on screen too, not only in the image.
    const QImage shown = w.Surface()->grab().toImage();
    QVERIFY(CountNear(shown, QRect(700, 80, 121, 81), QColor(255, 128, 0), 0) > 100);
}

void TestPrint::secondSnapshotIncludesFirst() {
    Window w;
    w.Stroke(700, 80, 820, 160, kOrange);
    w.Print(QStringLiteral("First"));
    w.Stroke(700, 300, 820, 380, kTeal);
    w.Print(QStringLiteral("Second"));
    w.form->Command1_Click();

    QVERIFY(w.CountOnSurface(kOrange) > 100);
    QVERIFY(w.CountOnSurface(kTeal) > 100);
    QCOMPARE(w.Name(), QStringLiteral("名前：Second"));
    QCOMPARE(w.services->printedPages.size(), 2);
    // The second page differs from the first (it carries the second name
    // and the second stroke).
    QVERIFY(w.services->printedPages.at(0) != w.services->printedPages.at(1));
}

void TestPrint::pageHoldsWholeWindowScaledAndCentred_data() {
    QTest::addColumn<QSize>("pageSize");
    QTest::addColumn<QRect>("printable");
    QTest::newRow("A4 landscape, even margins") << QSize(1123, 794) << QRect(38, 38, 1047, 718);
    QTest::newRow("wide page: height decides") << QSize(1600, 600) << QRect(20, 20, 1560, 560);
    QTest::newRow("uneven margins") << QSize(1123, 794) << QRect(10, 60, 1100, 700);
}

void TestPrint::pageHoldsWholeWindowScaledAndCentred() {
    QFETCH(QSize, pageSize);
    QFETCH(QRect, printable);
    Window w;
    w.services->pageSize = pageSize;
    w.services->printable = printable;
    w.Print(QStringLiteral("Taro"));
    QCOMPARE(w.services->printedPages.size(), 1);
    const QImage page = w.services->printedPages.first();

    // The window's panel color reaches its edges, so the ink's bounds are
    // the window's place on the page.
    const QRect ink = InkBounds(page);
    QVERIFY(printable.contains(ink));
    const double aspect = 1024.0 / 687.0;
    // Fills the printable area along one side...
    QVERIFY(std::abs(ink.width() - printable.width()) <= 2 ||
            std::abs(ink.height() - printable.height()) <= 2);
    // ...keeps the window's proportions...
    QVERIFY2(std::abs(double(ink.width()) / ink.height() - aspect) < 0.01,
             qPrintable(QStringLiteral("%1 x %2").arg(ink.width()).arg(ink.height())));
    // ...and is centred.
    QVERIFY(std::abs((ink.left() - printable.left()) - (printable.right() - ink.right())) <= 2);
    QVERIFY(std::abs((ink.top() - printable.top()) - (printable.bottom() - ink.bottom())) <= 2);

    // What is on the page is the window as it shows, scaled.
    const QImage shown = w.Grab().scaled(ink.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage printed = page.copy(ink);
    qint64 diff = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = printed.pixel(x, y);
            diff += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                    std::abs(qBlue(a) - qBlue(b));
        }
    const double mean = double(diff) / (3.0 * shown.width() * shown.height());
    QVERIFY2(mean < 8, qPrintable(QString::number(mean)));
}

void TestPrint::printoutShowsOnlyWhatIsVisible_data() {
    QTest::addColumn<bool>("anglesShown");
    QTest::addColumn<bool>("gridShown");
    QTest::addColumn<bool>("lineShown");
    QTest::addColumn<bool>("cursorShown");  // the eraser circle, on the screen only
    QTest::newRow("nothing extra") << false << false << false << false;
    QTest::newRow("readouts") << true << false << false << false;
    QTest::newRow("grid") << false << true << false << false;
    QTest::newRow("straight line") << false << false << true << false;
    QTest::newRow("eraser circle") << false << false << false << true;
    QTest::newRow("all") << true << true << true << true;
}

void TestPrint::printoutShowsOnlyWhatIsVisible() {
    QFETCH(bool, anglesShown);
    QFETCH(bool, gridShown);
    QFETCH(bool, lineShown);
    QFETCH(bool, cursorShown);
    Window w;
    if (anglesShown) w.form->Check2(0)->setValue(1);
    if (gridShown) w.form->Command4_Click();
    if (cursorShown) {
        // The thin eraser's grey circle, 15 pixels across, pointed into the
        // empty corner below, between the grid's lines.
        pointer_support::Click(*w.window, w.form->Command3.get());
        pointer_support::Click(*w.window, w.form->Option1(3));
        pointer_support::Mouse(w.Surface()).Move(QPointF(712, 87));
        QVERIFY(w.form->gamen->Shape1.isVisible());
    }
    // On the screen, the circle shows (and the grid where it is shown).
    const QRect cornerOnWindow(8 + 705, 48 + 80, 15, 15);
    QCOMPARE(CountNear(w.Grab(), cornerOnWindow, QColor(192, 192, 192), 0) > 20, cursorShown);
    // A straight line in a color nothing else on the page has.
    w.form->gamen->Line4(0)->setColor(kOrange);
    w.form->gamen->Line4(0)->setEnds(420, 40, 420, 200);
    w.form->gamen->Line4(0)->setVisible(lineShown);
    QCOMPARE(w.Shown(w.form->Label5(1))->isVisible(), anglesShown);
    w.Print(QStringLiteral("Taro"));
    const QImage page = w.services->printedPages.first();
    const QRect ink = InkBounds(page);
    const QSize size = w.window->size();

    // The readout of ∠Ｂ in red, beside the panel's other readouts.
    const QRect readoutB = OnPage(w.Shown(w.form->Label3(1))->geometry(), ink, size);
    QCOMPARE(CountNear(page, readoutB, QColor(255, 0, 0), 60) > 5, anglesShown);
    // Grid lines are grey; away from the star, only the grid is grey: the
    // eraser circle is left off the page.
    const QRect emptyCorner = OnPage(QRect(8 + 600, 48 + 20, 200, 100), ink, size);
    QCOMPARE(CountNear(page, emptyCorner, QColor(192, 192, 192), 30) > 20, gridShown);
    // The line runs down the surface at x = 420.
    const QRect lineArea = OnPage(QRect(8 + 410, 48 + 60, 20, 120), ink, size);
    QCOMPARE(CountNear(page, lineArea, QColor(255, 128, 0), 60) > 20, lineShown);
}

void TestPrint::nameIsPlainText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");  // what the label shows after "名前："
    QTest::addColumn<bool>("allGlyphs");  // every shown character has a real glyph
    for (const NameCase& c : PlainTextNameCases())
        QTest::newRow(c.name.c_str()) << QString::fromStdString(c.typed)
                                      << QString::fromStdU16String(c.shown) << c.allGlyphs;
    const QString loneSurrogate = QString(QChar(0xD800)) + QStringLiteral("x");
    QTest::newRow("lone surrogate") << loneSurrogate << loneSurrogate << false;
}

// The name is shown as the plain text it is, every line of it, on the
// surface and on the page; control characters show as their pictures.
void TestPrint::nameIsPlainText() {
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(bool, allGlyphs);
    Window w;
    w.Print(name);
    const Label* control = w.form->Label7.get();
    const QLabel* label = w.window->widgetAs<QLabel>(control);
    QCOMPARE(w.Name(), QStringLiteral("名前：") + name);
    QCOMPARE(label->text(), QStringLiteral("名前：") + shown);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(w.services->printedPages.size(), 1);

    // Each line that has text shows ink in its own band of the label, on
    // the screen and on the page.
    const QStringList lines = shown.split(u'\n');
    const QFontMetrics fm(label->font());
    const int step = fm.height() + std::max(0, fm.leading());
    QVERIFY2(label->height() >= fm.height() * int(lines.size()),
             qPrintable(QStringLiteral("%1 pixels high for %2 lines").arg(label->height()).arg(lines.size())));
    const QImage screen = w.Grab();
    const QImage page = w.services->printedPages.first();
    const QRect onPage = InkBounds(page);
    const QPoint origin = w.Surface()->mapTo(w.window.get(), label->pos());
    for (int k = 0; k < int(lines.size()); ++k) {
        if (lines[k].trimmed().isEmpty()) continue;
        const QRect band(origin.x(), origin.y() + k * step, std::min(label->width(), 400), fm.height());
        const QString which = QStringLiteral("line %1 (%2)").arg(k + 1).arg(lines[k].left(20));
        QVERIFY2(CountNear(screen, band, Qt::black, 100) > 5, qPrintable(which + QStringLiteral(" on screen")));
        QVERIFY2(CountNear(page, OnPage(band, onPage, w.window->size()), Qt::black, 100) > 5,
                 qPrintable(which + QStringLiteral(" on the page")));
    }
    // Drawn with real glyphs, never the empty box of a missing one.
    if (allGlyphs) {
        for (const QString& line : lines) {
            QTextLayout layout(line, label->font());
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            for (const QGlyphRun& run : layout.glyphRuns())
                for (quint32 glyph : run.glyphIndexes())
                    QVERIFY2(glyph != 0, qPrintable(QStringLiteral("a character of '%1' has no glyph in %2")
                                                        .arg(line, run.rawFont().familyName())));
        }
    }
    // Still working: "初期画面" keeps the name, another print goes through.
    w.form->Command1_Click();
    QCOMPARE(Caption(*control), QStringLiteral("名前：") + name);
    w.Print(QStringLiteral("next"));
    QCOMPARE(w.services->printedPages.size(), 2);
}

void TestPrint::withoutPrinterOffersPdf_data() {
    QTest::addColumn<bool>("agree");
    QTest::addColumn<bool>("pickFile");
    QTest::newRow("saved as PDF") << true << true;
    QTest::newRow("save dialog cancelled") << true << false;
    QTest::newRow("offer declined") << false << false;
}

void TestPrint::withoutPrinterOffersPdf() {
    QFETCH(bool, agree);
    QFETCH(bool, pickFile);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    Window w;
    w.services->hasPrinter = false;
    w.services->answerYes = agree;
    w.services->pdfPath = pickFile ? path : QString();
    w.Stroke(700, 80, 820, 160, kOrange);
    QImage atQuestion;
    w.services->onDialog = [&] {
        if (!w.services->questions.isEmpty() && atQuestion.isNull()) atQuestion = w.Grab();
    };

    w.Print(QStringLiteral("Taro"));

    // The pupil is told in Japanese and offered a PDF.
    QCOMPARE(w.services->questions.size(), 1);
    QVERIFY(w.services->questions.first().contains(QStringLiteral("プリンターが見つからない")));
    QVERIFY(w.services->questions.first().contains(QStringLiteral("PDF")));
    QVERIFY(w.services->printedPages.isEmpty());
    QCOMPARE(w.services->suggestedPdfPaths.size(), agree ? 1 : 0);
    QCOMPARE(QFileInfo::exists(path), agree && pickFile);
    QVERIFY(w.services->messages.isEmpty());
    if (agree && pickFile) {
        const PdfPageInfo info = ReadPdfInfo(path);
        QCOMPARE(info.pages, 1);
        QVERIFY2(info.width > info.height,
                 qPrintable(QStringLiteral("%1 x %2").arg(info.width).arg(info.height)));
    }
    // The window stays as steps 3 and 4 left it.
    QCOMPARE(w.Grab(), atQuestion);
    QCOMPARE(w.Name(), QStringLiteral("名前：Taro"));
    w.form->Command1_Click();
    QVERIFY(w.CountOnSurface(kOrange) > 100);
}

void TestPrint::failingPrinterIsReported() {
    Window w;
    w.services->printerFails = true;
    w.services->printerError = QStringLiteral("プリンター「PDF」が印刷を受け付けませんでした。");
    w.services->answerYes = false;
    w.Stroke(700, 80, 820, 160, kOrange);
    QImage atMessage;
    w.services->onDialog = [&] {
        if (!w.services->questions.isEmpty() && atMessage.isNull()) atMessage = w.Grab();
    };

    w.Print(QStringLiteral("Taro"));

    // A clear message with the reason; nothing reports success.
    QCOMPARE(w.services->questions.size(), 1);
    const QString shown = w.services->questions.first();
    QVERIFY(shown.contains(QStringLiteral("印刷できませんでした")));
    QVERIFY(shown.contains(w.services->printerError));
    QVERIFY(w.services->messages.isEmpty());
    QVERIFY(w.services->printedPages.isEmpty());
    // The window is as steps 3 and 4 left it, and the program goes on: the
    // next print, with the printer back, goes through.
    QCOMPARE(w.Grab(), atMessage);
    QCOMPARE(w.Name(), QStringLiteral("名前：Taro"));
    w.form->Command1_Click();
    QVERIFY(w.CountOnSurface(kOrange) > 100);
    w.services->printerFails = false;
    w.Print(QStringLiteral("Again"));
    QCOMPARE(w.services->printedPages.size(), 1);
}

void TestPrint::unwritablePdfIsReported() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Window w;
    w.services->hasPrinter = false;
    w.services->pdfPath = dir.filePath(QStringLiteral("no such folder/page.pdf"));
    w.Print(QStringLiteral("Taro"));
    QCOMPARE(w.services->messages.size(), 1);
    QVERIFY(w.services->messages.first().contains(QStringLiteral("保存できませんでした")));
    QVERIFY(w.services->writtenPdfs.isEmpty());
    QCOMPARE(w.Name(), QStringLiteral("名前：Taro"));
}

// The print waits for the printer while the pupil goes on: every click
// counts once, and the page is the window as it was when the name was
// given, after the name label and the snapshot.
void TestPrint::windowAnswersWhileThePrintWaits() {
    Window w;
    w.services->deferred = true;
    w.Stroke(700, 80, 820, 160, kOrange);
    w.Print(QStringLiteral("Taro"));
    QCOMPARE(w.services->startedPrints, 1);
    QCOMPARE(w.services->waitingPrints(), 1);
    QCOMPARE(w.Name(), QStringLiteral("名前：Taro"));
    const QImage atPrint = w.Grab();

    // Meanwhile: 方眼 once, a stroke after the snapshot.
    QTest::mouseClick(w.Shown(w.form->Command4.get()), Qt::LeftButton);
    QCOMPARE(w.form->grid.gridShown, 1);
    w.Stroke(700, 300, 820, 380, kTeal);
    QVERIFY(w.Grab() != atPrint);

    w.services->FinishPrints();
    QCOMPARE(w.services->printedPages.size(), 1);
    QVERIFY(w.services->questions.isEmpty());
    QVERIFY(w.services->messages.isEmpty());
    // The page shows no grid and no teal stroke: they came after.
    const QImage page = w.services->printedPages.first();
    const QRect ink = InkBounds(page);
    const QRect emptyCorner = OnPage(QRect(8 + 600, 48 + 20, 200, 100), ink, w.window->size());
    QCOMPARE(CountNear(page, emptyCorner, QColor(192, 192, 192), 30), 0);
    QCOMPARE(CountNear(page, ink, QColor(0, 160, 160), 30), 0);
    QVERIFY(CountNear(page, ink, QColor(255, 128, 0), 30) > 20);
    // The click of meanwhile still counts once.
    QCOMPARE(w.form->grid.gridShown, 1);
}

void TestPrint::printsGoOneAfterAnother() {
    Window w;
    w.services->deferred = true;
    w.Print(QStringLiteral("First"));
    w.Print(QStringLiteral("Second"));
    // Both names were taken, each in its turn; the second page waits for
    // the first print's outcome before it is handed over.
    QCOMPARE(w.services->nameDialogs, 2);
    QCOMPARE(w.Name(), QStringLiteral("名前：Second"));
    QCOMPARE(w.services->startedPrints, 1);
    w.services->FinishPrints();
    QCOMPARE(w.services->startedPrints, 2);
    w.services->FinishPrints();
    QCOMPARE(w.services->printedPages.size(), 2);
    QVERIFY(w.services->printedPages.at(0) != w.services->printedPages.at(1));
    QVERIFY(w.services->questions.isEmpty());
}

// A print fails while the pupil types the next name: the message comes
// after the name dialog and after its name and snapshot are in place, not
// inside the dialog.
void TestPrint::wordOfAnEarlierPrintWaitsForTheNameDialog() {
    Window w;
    w.services->deferred = true;
    w.services->hasPrinter = false;
    w.services->answerYes = false;
    w.Print(QStringLiteral("First"));
    QString labelAtQuestion;
    int questionsInDialog = -1;
    w.services->onDialog = [&] {
        if (w.services->nameDialogs == 2 && questionsInDialog < 0) {
            w.services->FinishPrints();  // the first print's outcome arrives now
            questionsInDialog = int(w.services->questions.size());
        } else if (labelAtQuestion.isEmpty() && !w.services->questions.isEmpty()) {
            labelAtQuestion = w.Name();
        }
    };
    w.Print(QStringLiteral("Second"));
    QCOMPARE(questionsInDialog, 0);
    QCOMPARE(w.services->questions.size(), 1);
    QVERIFY(w.services->questions.first().contains(QStringLiteral("プリンターが見つからない")));
    QCOMPARE(labelAtQuestion, QStringLiteral("名前：Second"));
    // The second print was handed over after the first one's message.
    QCOMPARE(w.services->startedPrints, 2);
}

void TestPrint::jobTroubleIsToldOnce() {
    Window w;
    w.services->jobTrouble = "プリンター「PDF」が止められているため、印刷が始まりません。";
    w.Print(QStringLiteral("Taro"));
    QCOMPARE(w.services->printedPages.size(), 1);
    QCOMPARE(w.services->messages,
             QStringList{QStringLiteral("印刷が進みません\nプリンター「PDF」が止められているため、"
                                        "印刷が始まりません。")});
    QVERIFY(w.services->questions.isEmpty());
}

void TestPrint::suggestedPdfNameIsOneFileInHome_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stem");
    QTest::newRow("plain") << QStringLiteral("山田 花子") << QStringLiteral("山田 花子");
    QTest::newRow("path separators") << QStringLiteral("../a/b\\c") << QStringLiteral("abc");
    QTest::newRow("reserved characters") << QStringLiteral("a:b*c?\"d<e>f|g") << QStringLiteral("abcdefg");
    QTest::newRow("control and format characters")
        << QStringLiteral("a\tb\nc\x01\u202Ed\u200B") << QStringLiteral("abcd");
    QTest::newRow("blanks only") << QStringLiteral("   ") << QStringLiteral("印刷");
    QTest::newRow("dots only") << QStringLiteral("..") << QStringLiteral("印刷");
    QTest::newRow("long, emoji kept whole")
        << QString(39, QChar(u'a')) + QStringLiteral("😀😀") << QString(39, QChar(u'a')) + QStringLiteral("😀");
}

void TestPrint::suggestedPdfNameIsOneFileInHome() {
    QFETCH(QString, name);
    QFETCH(QString, stem);
    const QDateTime when(QDate(2024, 5, 1), QTime(14, 30));
    const QString path = SuggestedPdfPath(name, when);
    const QFileInfo info(path);
    QCOMPARE(info.absolutePath(), PdfSaveFolder());
    QCOMPARE(info.fileName(), stem + QStringLiteral("_2024-05-01_1430.pdf"));
}

void TestPrint::pdfFolderIsOneAFileCanBeMadeIn_data() {
    QTest::addColumn<QString>("home");    // relative to a scratch folder, or absolute
    QTest::addColumn<QString>("folder");  // likewise; "temp" for the temporary folder
    QTest::newRow("Documents in the home folder") << "home" << "home/Documents";
    QTest::newRow("a home folder without Documents") << "bare" << "bare";
    QTest::newRow("home is /proc") << "/proc" << "temp";
    QTest::newRow("home does not exist") << "missing" << "temp";
    QTest::newRow("home is a file") << "file" << "temp";
    QTest::newRow("Documents is a file") << "docfile" << "docfile";
}

// The folder the PDF is offered in is a real directory a file can be made
// in: never /proc, where the dialog would read files whose read blocks.
void TestPrint::pdfFolderIsOneAFileCanBeMadeIn() {
    QFETCH(QString, home);
    QFETCH(QString, folder);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QDir s(scratch.path());
    QVERIFY(s.mkpath(QStringLiteral("home/Documents")));
    QVERIFY(s.mkpath(QStringLiteral("bare")));
    QVERIFY(s.mkpath(QStringLiteral("docfile")));
    for (const char* file : {"file", "docfile/Documents"}) {
        QFile f(s.filePath(QString::fromLatin1(file)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const auto path = [&s](const QString& p) { return p.startsWith(QLatin1Char('/')) ? p : s.filePath(p); };
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(path(home)));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(s.filePath(QStringLiteral("no-config"))));
    const QString chosen = PdfSaveFolder();
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    if (oldConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(chosen, folder == QLatin1String("temp") ? QDir::tempPath() : path(folder));
    // Nothing is left behind by the trial.
    QCOMPARE(QDir(chosen).entryList(QStringList{QStringLiteral(".star-angles-*")}, QDir::Hidden | QDir::Files),
             QStringList());
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
