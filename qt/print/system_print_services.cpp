// SPDX-License-Identifier: GPL-3.0-or-later
// The real dialogs, the system's default printer and PDF files.
//
// The dialogs and the PDF files need only Qt Widgets and Gui, which every
// start loads anyway. The printer needs Qt Print Support and CUPS, which
// would add about 0.35 MB and 3.5 MB of peak memory to every start (1 % and
// 9 % of it) for a print that may never come; it therefore lives in the
// print module (qt/print/system_printer.cpp), loaded at the first print.
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "qt/print/print_module.h"
#include "output/print_report.h"
#include "qt/print/print_services.h"
#include "qt/print/system_printer.h"

QString DialogText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QChar(13), QChar(10));
    return shown;
}

SystemPrintServices::SystemPrintServices() : SystemPrintServices(PrintModuleFolders()) {}

SystemPrintServices::SystemPrintServices(QStringList moduleFolders)
    : moduleFolders_(std::move(moduleFolders)), poll_(std::make_unique<QTimer>()) {
    poll_->setInterval(20);
    QObject::connect(poll_.get(), &QTimer::timeout, [this] { Poll(); });
}


QString SystemPrintServices::AskName(QWidget* parent, const QString& prompt,
                                     const QString& title) {
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(DialogText(prompt));
    dialog.setTextValue(QString());
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    if (auto* label = dialog.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.textValue();
}

// One print on its worker thread, and what it has said that the window's
// thread has not taken yet.
struct SystemPrintServices::Run : PrintControl {
    std::thread worker;
    PrintNotices notices;  // the window's thread only
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<PrintNotice> said;  // under `mutex`
    bool finished = false;         // under `mutex`
    std::atomic<bool> cancelled{false};

    bool Cancelled() const override { return cancelled; }
    void Say(PrintNotice notice) {
        std::lock_guard<std::mutex> lock(mutex);
        said.push_back(std::move(notice));
    }
    void Finish() {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        wake.notify_all();
    }
    // Waits `seconds`; false when the print was given up meanwhile.
    bool Sleep(double seconds) {
        std::unique_lock<std::mutex> lock(mutex);
        return !wake.wait_for(lock, std::chrono::duration<double>(seconds),
                              [this] { return cancelled.load(); });
    }
};

// Gives every print up: its waits end within a tick, and a worker that is
// still drawing its page gets a moment to finish, as the program is ending.
// One that does not end in that time is left to end by itself.
SystemPrintServices::~SystemPrintServices() {
    for (const auto& run : runs_) {
        run->cancelled = true;
        run->wake.notify_all();
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (const auto& run : runs_) {
        std::unique_lock<std::mutex> lock(run->mutex);
        const bool ended = run->wake.wait_until(lock, until, [&] { return run->finished; });
        lock.unlock();
        if (ended)
            run->worker.join();
        else
            run->worker.detach();
    }
}

namespace {

// Looks at a handed-over job every kJobLookSeconds for kJobWatchSeconds,
// and says so once if it stops, is held or fails.
void WatchJob(SystemPrinter& printer, SystemPrintServices::Run& run, const PrintOutcome& handed) {
    JobWatch watch;
    const auto start = std::chrono::steady_clock::now();
    while (run.Sleep(kJobLookSeconds)) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > kJobWatchSeconds) return;
        const JobWatch::Verdict verdict =
            watch.Look(printer.LookAtJob(handed.printer, handed.job, run), seconds);
        if (verdict == JobWatch::Verdict::Done) return;
        if (verdict == JobWatch::Verdict::Trouble) {
            PrintNotice trouble;
            trouble.kind = PrintNotice::Kind::Trouble;
            trouble.outcome = handed;
            trouble.troubleText = watch.TroubleText(handed.printer);
            run.Say(std::move(trouble));
            return;
        }
    }
}

void Work(SystemPrinter& printer, SystemPrintServices::Run& run, const QString& jobName,
          const PagePainter& paint) {
    PrintNotice outcome;
    outcome.outcome = printer.Print(jobName, paint, run);
    run.Say(outcome);
    if (outcome.outcome.fault == PrintFault::None && outcome.outcome.job != 0)
        WatchJob(printer, run, outcome.outcome);
    run.Finish();
}

}  // namespace

void SystemPrintServices::StartPrint(const QString& jobName, const PagePainter& paint,
                                     PrintNotices notices) {
    QString error;
    if (!printer_) printer_ = LoadSystemPrinter(moduleFolders_, &error);
    if (!printer_) {
        PrintNotice failed;
        failed.outcome.fault = PrintFault::Other;
        failed.outcome.reason = error.toStdString();
        notices(failed);
        return;
    }
    auto run = std::make_shared<Run>();
    run->notices = std::move(notices);
    run->worker = std::thread([printer = printer_, run, jobName, paint] {
        Work(*printer, *run, jobName, paint);
    });
    runs_.push_back(run);
    poll_->start();
}

// Hands what the workers said to their prints, on the window's thread. A
// notice may open a message, whose event loop runs this again: that inner
// run leaves everything for the outer one.
void SystemPrintServices::Poll() {
    if (polling_) return;
    polling_ = true;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const std::shared_ptr<Run> run = runs_[i];
        std::deque<PrintNotice> said;
        {
            std::lock_guard<std::mutex> lock(run->mutex);
            said.swap(run->said);
        }
        for (const PrintNotice& notice : said) run->notices(notice);
    }
    for (auto it = runs_.begin(); it != runs_.end();) {
        std::unique_lock<std::mutex> lock((*it)->mutex);
        if (!(*it)->finished || !(*it)->said.empty()) {
            ++it;
            continue;
        }
        lock.unlock();
        (*it)->worker.join();
        it = runs_.erase(it);
    }
    if (runs_.empty()) poll_->stop();
    polling_ = false;
}

namespace {

// Icons and type names for the file dialog from the name alone. The usual
// provider reads the start of every file to tell its type, on the window's
// thread, and a file whose read blocks (a pipe, a device, much of /proc)
// would hold the window for ever.
class NameOnlyIcons : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override {
        return icon(info.isDir() ? IconType::Folder : IconType::File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) return QStringLiteral("フォルダー");
        const QMimeType mime = mimes_.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return mime.isDefault() ? QStringLiteral("ファイル") : mime.comment();
    }

private:
    QMimeDatabase mimes_;
};

}  // namespace

QString SystemPrintServices::AskPdfPath(QWidget* parent, const QString& suggested) {
    NameOnlyIcons icons;
    QFileDialog dialog(parent, QStringLiteral("PDF ファイルとして保存"),
                       QFileInfo(suggested).absolutePath(),
                       QStringLiteral("PDF ファイル (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setIconProvider(&icons);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("場所："));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("ファイル名："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("種類："));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));
    dialog.selectFile(QFileInfo(suggested).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

bool SystemPrintServices::PrintToPdf(const QString& path, const PagePainter& paint,
                                     QString* error) {
    return WritePdfPage(path, paint, error);
}

bool WritePdfPage(const QString& path, const PagePainter& paint, QString* error) {
    const auto fail = [error, &path](const QString& why) {
        if (error) *error = why.arg(QDir::toNativeSeparators(path));
        return false;
    };
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("多角形と角"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) return fail(QStringLiteral("ファイル「%1」を作れませんでした。"));
    paint(painter, QRect(0, 0, writer.width(), writer.height()));
    if (!painter.end() || QFileInfo(path).size() == 0)
        return fail(QStringLiteral("ファイル「%1」を書き終えられませんでした。"));
    return true;
}

void SystemPrintServices::ShowMessage(QWidget* parent, const QString& title,
                                      const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool SystemPrintServices::AskYesNo(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}
