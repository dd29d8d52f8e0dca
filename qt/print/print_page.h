// SPDX-License-Identifier: GPL-3.0-or-later
// The printed page: the window as it shows, on one landscape page, and the
// file name offered when the page is saved as a PDF instead.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

// The window is drawn at this many device pixels per window pixel before it
// is scaled onto the page, so that text and lines stay sharp on paper.
constexpr int kPrintPixelRatio = 3;

// The window's visible contents, as the screen shows them, at `pixelRatio`
// device pixels per window pixel. Hidden controls and overlays are left out
// because the window draws only what is visible.
QImage WindowImage(QWidget& window, int pixelRatio = kPrintPixelRatio);

// The largest rectangle of `content`'s proportions that fits in `page`,
// centred in it.
QRectF FitCentred(const QSizeF& content, const QRectF& page);

// Draws the window's image, taken before (WindowImage), onto the page:
// scaled to fit the printable area `page` with its proportions kept,
// centred. It touches no widget, so it may run on any thread.
void PaintImageOnPage(const QImage& image, QPainter& painter, const QRect& page);

// The folder the PDF is offered in: the desktop's Documents folder, else the
// home folder, whichever is a directory a file can be made in first; else
// the temporary folder.
QString PdfSaveFolder();

// The PDF file offered when there is no printer: "<name>_<date and time>.pdf"
// in PdfSaveFolder(). Characters that cannot stand in a file name (path
// separators, control and format characters, ...) are left out and a very
// long name is shortened; a name with nothing left becomes "印刷".
QString SuggestedPdfPath(const QString& name, const QDateTime& when);
