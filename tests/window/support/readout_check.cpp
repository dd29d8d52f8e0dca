// SPDX-License-Identifier: GPL-3.0-or-later
#include "readout_check.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "qt/form_window.h"
#include "qt/widgets.h"

namespace readout_check {

namespace {

int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

QImage Pixels(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_RGB32); }

// What one label paints by itself, and where that shows in the window.
struct Part {
    const char* what;
    const LabelWidget* label;
    QImage own;          // the label's own painting, device pixels
    QRect ink;           // its ink, in the label's device pixels
    std::vector<int> inkColumns;  // columns of `own` that hold ink
};

bool IsInk(QRgb c, QRgb background) { return Distance(c, background) > 60; }

Part Read(const char* what, const LabelWidget* label) {
    Part p{what, label, Pixels(const_cast<LabelWidget*>(label)->grab()), QRect(), {}};
    const QRgb bg = label->palette().color(QPalette::Window).rgb();
    std::vector<bool> column(std::size_t(p.own.width()), false);
    int left = p.own.width(), right = -1, top = p.own.height(), bottom = -1;
    for (int y = 0; y < p.own.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(p.own.constScanLine(y));
        for (int x = 0; x < p.own.width(); ++x)
            if (IsInk(line[x], bg)) {
                column[std::size_t(x)] = true;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right >= 0) p.ink = QRect(QPoint(left, top), QPoint(right, bottom));
    for (int x = 0; x < p.own.width(); ++x)
        if (column[std::size_t(x)]) p.inkColumns.push_back(x);
    return p;
}

// Separate runs of ink columns: glyphs that do not touch.
int Runs(const std::vector<int>& columns) {
    int runs = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) runs += i == 0 || columns[i] != columns[i - 1] + 1;
    return runs;
}

// The label's text drawn with its font and alignment into its box, on a
// canvas with room around the box: the ink that lands outside the box.
int InkOutsideBox(const LabelWidget& label, qreal ratio) {
    constexpr int kRoom = 16;  // more than any glyph of these fonts reaches out
    const QSize size = label.size() + QSize(2 * kRoom, 2 * kRoom);
    QImage canvas(size * ratio, QImage::Format_RGB32);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setFont(label.font());
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(kRoom, kRoom), label.size()), int(label.alignment()), label.text());
    painter.end();
    const QRect box(QPoint(kRoom, kRoom) * ratio, label.size() * ratio);
    int outside = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x)
            outside += !box.contains(x, y) && IsInk(line[x], qRgb(255, 255, 255));
    }
    return outside;
}

}  // namespace

QString Problem(FormWindow& window, int row) {
    Form1& form = window.form;
    const QString text = QString::fromStdString(form.Label5(row)->caption());
    const QString at = QStringLiteral("row %1, value '%2': ").arg(row).arg(text);
    const auto widget = [&window](const Label* l) { return window.widgetAs<LabelWidget>(l); };
    Part parts[3] = {Read("caption", widget(form.Label3(row))), Read("value", widget(form.Label5(row))),
                     Read("degree sign", widget(form.Label6(row)))};
    QRect area;
    for (const Part& p : parts) area |= p.label->geometry();
    const QImage shot = Pixels(window.grab(area));
    const qreal ratio = shot.devicePixelRatio();
    const auto device = [ratio](QPoint p) { return QPoint(qRound(p.x() * ratio), qRound(p.y() * ratio)); };

    for (const Part& p : parts) {
        if (p.ink.isEmpty()) return at + QStringLiteral("the %1 shows no ink").arg(p.what);
        // Unobstructed: every ink pixel of its own painting shows as painted.
        const QPoint offset = device(p.label->geometry().topLeft() - area.topLeft());
        int covered = 0;
        for (int y = p.ink.top(); y <= p.ink.bottom(); ++y)
            for (int x = p.ink.left(); x <= p.ink.right(); ++x) {
                const QRgb own = p.own.pixel(x, y);
                const QPoint s = offset + QPoint(x, y);
                if (!shot.rect().contains(s) || Distance(shot.pixel(s), own) > 24) ++covered;
            }
        if (covered > 0) return at + QStringLiteral("%1 pixels of the %2 are covered").arg(covered).arg(p.what);
    }
    // Uncut: drawn without a box, the value and the degree sign leave no
    // ink outside the box they have.
    for (const Part* p : {&parts[1], &parts[2]}) {
        const int outside = InkOutsideBox(*p->label, ratio);
        if (outside > 0)
            return at + QStringLiteral("%1 pixels of the %2 fall outside its box").arg(outside).arg(p->what);
    }
    // Side by side, with at least one pixel between: caption, value, degree.
    const auto inWindow = [&](const Part& p) { return p.ink.translated(device(p.label->pos())); };
    const QRect caption = inWindow(parts[0]), value = inWindow(parts[1]), degree = inWindow(parts[2]);
    if (caption.right() + ratio >= value.left())
        return at + QStringLiteral("the value's ink begins at %1, within the caption's (to %2)")
                        .arg(value.left() / ratio).arg(caption.right() / ratio);
    if (value.right() + ratio >= degree.left())
        return at + QStringLiteral("the value's ink reaches %1, the degree sign's begins at %2")
                        .arg(value.right() / ratio).arg(degree.left() / ratio);
    // Readable: each digit stands apart.
    const int digits = int(text.trimmed().size());
    const int runs = Runs(parts[1].inkColumns);
    if (runs < digits) return at + QStringLiteral("%1 digits run together as %2").arg(digits).arg(runs);
    return QString();
}

void AddRows() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("largest");  // the readout's values run from 0 to this
    const char* rows[6] = {"∠Ａ", "∠Ｂ", "∠Ｃ", "∠Ｄ", "∠Ｅ", "合計"};
    for (int i = 0; i < 6; ++i) QTest::newRow(rows[i]) << i << (i < 5 ? 360 : 1620);
}

}  // namespace readout_check
