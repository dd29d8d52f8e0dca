// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/print/print_page.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "qt/scaled_view.h"

// Draws the window into an image, fits such an image onto a page, and proposes a path for saving
// it as a PDF. The image is the link between the first two steps: once it is taken, painting needs
// neither the window nor its current state. The path joins a cleaned-up name and the time to a
// folder that is tested by creating a file in it.
QImage WindowImage(QWidget& window, int pixelRatio) {
    const int ratio = std::max(1, pixelRatio);
    // The layout at its own size, whatever size the window has on the screen.
    const QSize layout = LayoutSize(window);
    QImage image(layout * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderLayout(window, painter, layout);
    painter.end();
    return image;
}

QRectF FitCentred(const QSizeF& content, const QRectF& page) {
    // An empty size would mean dividing by zero below; the empty result makes PaintImageOnPage
    // draw nothing.
    if (content.isEmpty() || page.isEmpty()) return {};
    // The tighter direction decides: content of 800 x 600 on a page of 1000 x 600 gives ratios
    // 1.25 and 1, so the scale is 1 and x moves in by 100.
    const double scale =
        std::min(page.width() / content.width(), page.height() / content.height());
    const QSizeF size = content * scale;
    return QRectF(page.x() + (page.width() - size.width()) / 2,
                  page.y() + (page.height() - size.height()) / 2, size.width(), size.height());
}

void PaintImageOnPage(const QImage& image, QPainter& painter, const QRect& page) {
    const QRectF target = FitCentred(image.deviceIndependentSize(), QRectF(page));
    if (target.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
}

namespace {

// Surrogates are refused here because FileStem handles valid pairs itself; one that reaches this
// test has no partner.
bool FitsInFileName(QChar c) {
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return !forbidden.contains(c);
    }
}

// The name as a file-name stem: unusable characters dropped, blanks at the
// ends and leading dots removed, at most kMaxStem characters (whole
// characters, never half of a surrogate pair).
QString FileStem(const QString& name) {
    constexpr int kMaxStem = 40;
    QString stem;
    int kept = 0;
    for (int i = 0; i < name.size() && kept < kMaxStem; ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            const char32_t ucs4 = QChar::surrogateToUcs4(c, name.at(i + 1));
            const auto category = QChar::category(ucs4);
            if (category != QChar::Other_Format && category != QChar::Other_PrivateUse &&
                category != QChar::Other_NotAssigned) {
                stem += c;
                stem += name.at(i + 1);
                // A pair counts as one character though it adds two QChars, so the stem can be
                // longer than kMaxStem in QChars.
                ++kept;
            }
            // Steps over the low half even when the pair was dropped, or it would be examined
            // again as a lone surrogate.
            ++i;
            continue;
        }
        if (FitsInFileName(c)) {
            stem += c;
            ++kept;
        }
    }
    stem = stem.trimmed();
    while (stem.startsWith(QLatin1Char('.'))) stem.remove(0, 1);
    stem = stem.trimmed();
    return stem.isEmpty() ? QStringLiteral("印刷") : stem;
}

}  // namespace

namespace {

// A directory in which a file can be made: tried by making one, as access
// rights do not tell (root may "write" to /proc).
bool CanWriteIn(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    // The probe file is removed when `probe` goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".star-angles-XXXXXX")));
    return probe.open();
}

}  // namespace

QString PdfSaveFolder() {
    for (const QString& folder :
         {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()})
        if (CanWriteIn(folder)) return QDir(folder).absolutePath();
    return QDir::tempPath();
}

QString SuggestedPdfPath(const QString& name, const QDateTime& when) {
    // The time has no colon, which file names here exclude: 09:05 ends the name in "_0905.pdf".
    // Prints of one name within the same minute get the same suggestion.
    const QString file = FileStem(name) + QLatin1Char('_') +
                         when.toString(QStringLiteral("yyyy-MM-dd_HHmm")) +
                         QStringLiteral(".pdf");
    return QDir(PdfSaveFolder()).filePath(file);
}
