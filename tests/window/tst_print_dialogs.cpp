// SPDX-License-Identifier: GPL-3.0-or-later
// The real dialogs of printing, driven as a pupil would: the name dialog,
// the yes/no question, the PDF save dialog and the message; and the PDF
// file they lead to.
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <functional>

#include <sys/inotify.h>
#include <unistd.h>

#include "support/fake_print_services.h"
#include "qt/print/print_services.h"

namespace {

// Runs `act` on the first modal dialog of type T once it is shown, while
// the caller's blocking call runs. `seen` tells whether it came.
template <class T>
void WhenShown(const std::function<void(T*)>& act, bool* seen) {
    // A blocking call runs its own event loop, and a timer still fires inside it; that is how
    // `act` reaches a dialog while the test waits. So WhenShown has to be called before the call
    // that opens the dialog.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act, seen] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // A dialog that is already modal but not yet on screen is left for the next tick, 10
            // ms later.
            if (!dialog->isVisible()) return;
            // Stopped before `act` runs, because `act` may itself run the event loop
            // (QTest::qWait) and a further tick would act on the same dialog twice. deleteLater,
            // since the timer is still sending the signal that led here.
            timer->stop();
            timer->deleteLater();
            *seen = true;
            act(dialog);
        }
    });
    timer->start();
}

void FillPage(QPainter& painter, const QRect& page) {
    painter.fillRect(page, QColor(192, 255, 192));
}

}  // namespace

// Qt Test runs initTestCase before the other slots, and runs each test that has a matching _data
// slot once for every row.
class TestPrintDialogs : public QObject {
    Q_OBJECT
    QTemporaryDir noPrintSystem_;

private slots:
    // No print system for this process: CUPS is looked for at a socket that
    // does not exist, whatever the machine has.
    void initTestCase() {
        QVERIFY(noPrintSystem_.isValid());
        // Set before any test asks for a print. The folder is a member, so it stays in place,
        // without the socket, through all the tests.
        qputenv("CUPS_SERVER", QFile::encodeName(noPrintSystem_.filePath(QStringLiteral("cups.sock"))));
    }
    void printerPathWithoutPrintSystemFails();
    void nameDialog_data();
    void nameDialog();
    void question_data();
    void question();
    void messageIsPlainText();
    void pdfSaveDialogStartsAtSuggestion();
    void pdfSaveDialogReadsNoFileOfItsFolder();
    void pdfPageIsOneLandscapePage();
    void pdfIntoMissingFolderFails();
    void dialogTextTurnsCarriageReturnsIntoBreaks_data();
    void dialogTextTurnsCarriageReturnsIntoBreaks();
};

void TestPrintDialogs::printerPathWithoutPrintSystemFails() {
    SystemPrintServices services;
    bool painted = false;
    const PrintOutcome outcome =
        PrintAndWait(services, [&](QPainter&, const QRect&) { painted = true; });
    // The fault has to be found before a page is painted.
    QVERIFY(!painted);
    QCOMPARE(int(outcome.fault), int(PrintFault::NoServer));
    QVERIFY(QString::fromStdString(PrintFailureText(outcome)).contains(QStringLiteral("プリンター")));
}

// Blanks and markup have to come back exactly as typed. An empty name with OK and a cancelled
// dialog both expect an empty string, so the result alone does not tell them apart.
void TestPrintDialogs::nameDialog_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("returned");
    QTest::newRow("name and OK") << QStringLiteral("Taro") << true << QStringLiteral("Taro");
    QTest::newRow("blanks and OK") << QStringLiteral("  ") << true << QStringLiteral("  ");
    QTest::newRow("markup and OK") << QStringLiteral("<b>x</b>") << true << QStringLiteral("<b>x</b>");
    QTest::newRow("empty and OK") << QString() << true << QString();
    QTest::newRow("name and Cancel") << QStringLiteral("Taro") << false << QString();
}

void TestPrintDialogs::nameDialog() {
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, returned);
    SystemPrintServices services;
    QString title, label, initial;
    // Starts as a value other than the expected one, so a dialog without a label fails the last
    // comparison.
    Qt::TextFormat format = Qt::AutoText;
    bool seen = false;
    WhenShown<QInputDialog>(
        [&](QInputDialog* d) {
            // Everything is copied out while the dialog is open; the checks come after AskName has
            // returned.
            title = d->windowTitle();
            label = d->labelText();
            initial = d->textValue();
            if (auto* l = d->findChild<QLabel*>()) format = l->textFormat();
            auto* edit = d->findChild<QLineEdit*>();
            QTest::keyClicks(edit, typed);
            if (ok)
                d->accept();
            else
                d->reject();
        },
        &seen);
    // The prompt holds two carriage returns in a row, and the label has to show them as two line
    // feeds, which gives one blank line.
    const QString prompt = QStringLiteral("名前を入力してください。") + QChar(13) + QChar(13) +
                           QStringLiteral("名前を入力しないと印刷できません。");
    const QString result = services.AskName(nullptr, prompt, QStringLiteral("印刷"));
    QVERIFY(seen);
    QCOMPARE(result, returned);
    QCOMPARE(title, QStringLiteral("印刷"));
    QCOMPARE(label, QStringLiteral("名前を入力してください。\n\n名前を入力しないと印刷できません。"));
    QVERIFY(initial.isEmpty());
    QCOMPARE(format, Qt::PlainText);
}

void TestPrintDialogs::question_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("はい") << true;
    QTest::newRow("いいえ") << false;
}

void TestPrintDialogs::question() {
    QFETCH(bool, yes);
    SystemPrintServices services;
    QString yesText, noText;
    bool seen = false;
    WhenShown<QMessageBox>(
        [&](QMessageBox* box) {
            // The texts are read first, as the click ends the dialog. Buttons are found by their
            // standard role, so a wrong caption shows up in the comparison.
            yesText = box->button(QMessageBox::Yes)->text();
            noText = box->button(QMessageBox::No)->text();
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        },
        &seen);
    QCOMPARE(services.AskYesNo(nullptr, QStringLiteral("印刷できません"), QStringLiteral("PDF?")), yes);
    QVERIFY(seen);
    QCOMPARE(yesText, QStringLiteral("はい"));
    QCOMPARE(noText, QStringLiteral("いいえ"));
}

void TestPrintDialogs::messageIsPlainText() {
    SystemPrintServices services;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    bool seen = false;
    WhenShown<QMessageBox>(
        [&](QMessageBox* box) {
            text = box->text();
            format = box->textFormat();
            box->accept();
        },
        &seen);
    // Reasons can carry text from outside (a printer's name, a file name).
    services.ShowMessage(nullptr, QStringLiteral("保存できませんでした"), QStringLiteral("<b>x</b>"));
    QVERIFY(seen);
    QCOMPARE(text, QStringLiteral("<b>x</b>"));
    // text() gives back the string as it was set, even when the box would render it as markup, so
    // the format needs its own check.
    QCOMPARE(format, Qt::PlainText);
}

void TestPrintDialogs::pdfSaveDialogStartsAtSuggestion() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SystemPrintServices services;
    QString folder, file;
    bool seen = false;
    WhenShown<QFileDialog>(
        [&](QFileDialog* d) {
            folder = d->directory().absolutePath();
            file = d->selectedFiles().value(0);
            // QFileDialog makes accept() protected while QDialog has it public. The call is
            // virtual, so the file dialog's own accept still runs through the cast.
            static_cast<QDialog*>(d)->accept();
        },
        &seen);
    const QString suggested = dir.filePath(QStringLiteral("Taro_2024-05-01_1430.pdf"));
    const QString chosen = services.AskPdfPath(nullptr, suggested);
    QVERIFY(seen);
    QCOMPARE(folder, QDir(dir.path()).absolutePath());
    QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("Taro_2024-05-01_1430.pdf"));
    QCOMPARE(QFileInfo(chosen).fileName(), QStringLiteral("Taro_2024-05-01_1430.pdf"));

    // Cancel gives no path.
    seen = false;
    // Each WhenShown serves one dialog, so the second call needs its own, with `seen` back at
    // false.
    WhenShown<QFileDialog>([](QFileDialog* d) { d->reject(); }, &seen);
    QVERIFY(services.AskPdfPath(nullptr, suggested).isEmpty());
    QVERIFY(seen);
}

// The dialog lists its folder without opening a file in it: telling a
// file's type by reading its start would, on the window's thread, hang on a
// file whose read blocks (/proc/kmsg, a device). The system reports every
// opening of a file in the folder (inotify).
void TestPrintDialogs::pdfSaveDialogReadsNoFileOfItsFolder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The files are written before the watch is set, so these openings are not reported. One name
    // has no extension and so gives no hint of its type.
    for (const char* name : {"old page.pdf", "notes.txt", "no extension"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    // Non-blocking, so that the reading loop below ends once no events are left instead of waiting
    // for more.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_OPEN) >= 0);

    SystemPrintServices services;
    bool seen = false, listed = false;
    WhenShown<QFileDialog>(
        [&](QFileDialog* d) {
            // Let the folder's listing and its types come in, then close.
            auto* model = d->findChild<QFileSystemModel*>();
            const QString file = dir.filePath(QStringLiteral("old page.pdf"));
            // The model fills in while the event loop runs, so the wait goes in steps of 50 ms,
            // for at most 10 s, until the PDF has an index and a type.
            QDeadlineTimer until(std::chrono::seconds{10});
            while (!until.hasExpired() && !listed) {
                QTest::qWait(50);
                const QModelIndex index = model ? model->index(file) : QModelIndex();
                listed = index.isValid() && !model->type(index).isEmpty();
            }
            // Time for an opening that comes after the listing to be reported too.
            QTest::qWait(300);
            d->reject();
        },
        &seen);
    services.AskPdfPath(nullptr, dir.filePath(QStringLiteral("Taro.pdf")));
    QVERIFY(seen);
    // Without this, a dialog that listed nothing would pass as one that opened nothing.
    QVERIFY(listed);

    QStringList opened;
    alignas(inotify_event) char buffer[4096];
    ssize_t n;
    while ((n = read(watch, buffer, sizeof buffer)) > 0)
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            // Listing opens the folder itself, which is no fault: such events carry no name or are
            // marked as a directory.
            if (event->len > 0 && !(event->mask & IN_ISDIR)) opened << QString::fromLocal8Bit(event->name);
            // Records vary in length: a 16-byte header, then `len` bytes of name padded with
            // zeros. For "notes.txt" `len` is 16, so the next record starts 32 bytes on.
            p += sizeof(inotify_event) + event->len;
        }
    // Closed before the check, since a failing QVERIFY2 returns from the function at once.
    close(watch);
    QVERIFY2(opened.isEmpty(), qPrintable(opened.join(QStringLiteral(", "))));
}

void TestPrintDialogs::pdfPageIsOneLandscapePage() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    QRect page;
    QString error;
    QVERIFY(WritePdfPage(path, [&](QPainter& p, const QRect& r) { page = r; FillPage(p, r); }, &error));
    // Both the rectangle given to the painter and the page size in the finished file have to be
    // wider than high.
    QVERIFY(page.width() > page.height());
    const PdfPageInfo info = ReadPdfInfo(path);
    QCOMPARE(info.pages, 1);
    QVERIFY(info.width > info.height);
}

void TestPrintDialogs::pdfIntoMissingFolderFails() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("missing/page.pdf"));
    QString error;
    // The folder "missing" is never made, so the file cannot be created; the error has to name it
    // and nothing may be left at the path.
    QVERIFY(!WritePdfPage(path, FillPage, &error));
    QVERIFY(error.contains(QStringLiteral("page.pdf")));
    QVERIFY(!QFileInfo::exists(path));
}

void TestPrintDialogs::dialogTextTurnsCarriageReturnsIntoBreaks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two CR") << QStringLiteral("a\r\rb") << QStringLiteral("a\n\nb");
    // CR LF is one break: replacing each CR by itself would turn this into "a\n\nb".
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a\nb");
    QTest::newRow("LF") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
    QTest::newRow("none") << QStringLiteral("ab") << QStringLiteral("ab");
}

void TestPrintDialogs::dialogTextTurnsCarriageReturnsIntoBreaks() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(DialogText(text), shown);
}

QTEST_MAIN(TestPrintDialogs)
#include "tst_print_dialogs.moc"
