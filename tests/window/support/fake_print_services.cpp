// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_print_services.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>

QString FakePrintServices::AskName(QWidget*, const QString& prompt, const QString& title) {
    ++nameDialogs;
    lastPrompt = prompt;
    lastTitle = title;
    Dialog();
    return names.isEmpty() ? QString() : names.takeFirst();
}

bool FakePrintServices::PrintOnDefaultPrinter(const QString& jobName, const PagePainter& paint,
                                              QString* error) {
    lastJobName = jobName;
    if (printerFails) {
        if (error) *error = printerError;
        return false;
    }
    QImage page(pageSize, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setClipRect(printable);
    painter.translate(printable.topLeft());
    paint(painter, QRect(QPoint(0, 0), printable.size()));
    painter.end();
    printedPages.append(page);
    return true;
}

QString FakePrintServices::AskPdfPath(QWidget*, const QString& suggested) {
    suggestedPdfPaths.append(suggested);
    Dialog();
    return pdfPath;
}

bool FakePrintServices::PrintToPdf(const QString& path, const PagePainter& paint,
                                   QString* error) {
    const bool ok = WritePdfPage(path, paint, error);
    if (ok) writtenPdfs.append(path);
    return ok;
}

void FakePrintServices::ShowMessage(QWidget*, const QString& title, const QString& text) {
    messages.append(title + QLatin1Char('\n') + text);
    Dialog();
}

bool FakePrintServices::AskYesNo(QWidget*, const QString& title, const QString& text) {
    questions.append(title + QLatin1Char('\n') + text);
    Dialog();
    return answerYes;
}

PdfPageInfo ReadPdfInfo(const QString& path) {
    PdfPageInfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return info;
    const QString text = QString::fromLatin1(file.readAll());
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    info.pages = int(text.count(page));
    static const QRegularExpression box(QStringLiteral(
        "/MediaBox\\s*\\[\\s*([-0-9.]+)\\s+([-0-9.]+)\\s+([-0-9.]+)\\s+([-0-9.]+)\\s*\\]"));
    const auto m = box.match(text);
    if (m.hasMatch()) {
        info.width = m.captured(3).toDouble() - m.captured(1).toDouble();
        info.height = m.captured(4).toDouble() - m.captured(2).toDouble();
    }
    return info;
}

QRect InkBounds(const QImage& page) {
    const QImage img = page.convertToFormat(QImage::Format_RGB32);
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if ((row[x] & 0xFFFFFF) == 0xFFFFFF) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}
