// The real dialogs, the system's default printer and PDF files.
//
// The page goes to the default printer through QPrinter, which lays it out
// for that printer (paper, printable area, landscape). QPrinter would hand
// the finished job to CUPS itself but ignores CUPS's answer, so a refused job
// would pass unnoticed; the job is therefore spooled to a temporary file and
// handed to CUPS here, where a refusal is seen and reported.
//
// CUPS is opened when the first job is handed to it, not linked: the library
// and the dozen it brings (TLS, Kerberos, Avahi) would otherwise be loaded
// at every start, for a print that may never come.
#include <cups/cups.h>
#include <dlfcn.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryFile>
#include <vector>

#include "output/print_services.h"

QString DialogText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QChar(13), QChar(10));
    return shown;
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

bool SystemPrintServices::HasDefaultPrinter() { return !QPrinterInfo::defaultPrinter().isNull(); }

namespace {

// CUPS options matching the page QPrinter laid out: its paper, one-sided,
// landscape.
struct JobOptions {
    std::vector<QByteArray> names, values;
    std::vector<cups_option_t> list;

    void Add(const char* name, const QByteArray& value) {
        names.emplace_back(name);
        values.push_back(value);
    }
    cups_option_t* Build() {
        list.clear();
        for (std::size_t i = 0; i < names.size(); ++i)
            list.push_back(cups_option_t{names[i].data(), values[i].data()});
        return list.data();
    }
};

// The two CUPS calls the printing needs, from the library opened on first
// use; both null when it cannot be opened.
struct CupsCalls {
    int (*printFile2)(http_t*, const char*, const char*, const char*, int, cups_option_t*) = nullptr;
    const char* (*lastErrorString)() = nullptr;
};

CupsCalls OpenCups() {
    CupsCalls calls;
    void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return calls;
    calls.printFile2 = reinterpret_cast<decltype(calls.printFile2)>(dlsym(library, "cupsPrintFile2"));
    calls.lastErrorString =
        reinterpret_cast<decltype(calls.lastErrorString)>(dlsym(library, "cupsLastErrorString"));
    if (!calls.printFile2 || !calls.lastErrorString) calls = CupsCalls();
    return calls;
}

}  // namespace

bool SystemPrintServices::PrintOnDefaultPrinter(const QString& jobName, const PagePainter& paint,
                                                QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return fail(QStringLiteral("プリンターが見つかりません。"));
    const QString printerName = info.printerName();

    // No ".pdf" at the end: QPrinter then keeps the printer's own settings
    // and writes the finished job into this file instead of sending it.
    QTemporaryFile spool(QDir::temp().filePath(QStringLiteral("star-angles-job-XXXXXX")));
    if (!spool.open())
        return fail(QStringLiteral("印刷の準備ができませんでした（一時ファイルを作れません）。"));
    spool.close();

    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(jobName);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setOutputFileName(spool.fileName());
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(QStringLiteral("プリンター「%1」で印刷を始められませんでした。").arg(printerName));
    paint(painter, QRect(0, 0, printer.width(), printer.height()));
    if (!painter.end() || printer.printerState() == QPrinter::Error ||
        printer.printerState() == QPrinter::Aborted || QFileInfo(spool.fileName()).size() == 0)
        return fail(QStringLiteral("印刷のページを作れませんでした。"));

    JobOptions options;
    options.Add("media", printer.pageLayout().pageSize().key().toUtf8());
    options.Add("sides", "one-sided");
    options.Add("landscape", "");
    const int count = int(options.names.size());
    cups_option_t* list = options.Build();
    // The queue name without an instance ("queue/instance").
    const QByteArray queue = printerName.section(QLatin1Char('/'), 0, 0).toUtf8();
    const CupsCalls cups = OpenCups();
    if (!cups.printFile2)
        return fail(QStringLiteral("印刷の仕組み（CUPS）を使えませんでした。"));
    const int job = cups.printFile2(CUPS_HTTP_DEFAULT, queue.constData(),
                                    QFile::encodeName(spool.fileName()).constData(),
                                    jobName.toUtf8().constData(), count, list);
    if (job == 0)
        return fail(QStringLiteral("プリンター「%1」が印刷を受け付けませんでした。\n（%2）")
                        .arg(printerName, QString::fromUtf8(cups.lastErrorString())));
    return true;
}

QString SystemPrintServices::AskPdfPath(QWidget* parent, const QString& suggested) {
    QFileDialog dialog(parent, QStringLiteral("PDF ファイルとして保存"),
                       QFileInfo(suggested).absolutePath(),
                       QStringLiteral("PDF ファイル (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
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
