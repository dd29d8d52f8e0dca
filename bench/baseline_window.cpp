// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up and memory baseline: an empty Qt widget window of the
// applet's size, started the same way as the applet.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("baseline window"));
    window.setFixedSize(1024, 687);
    window.show();
    return app.exec();
}
