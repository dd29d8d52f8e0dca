// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up and memory baseline: a Qt window of the applet's size with
// one label showing the window's caption in the layout's Gothic font, set
// up as the layout sets its fonts (the same families in the same order, no
// fallback fonts, no hinting). The label is placed by a layout, as in any
// window, which measures its text before the window is shown: both sides
// have loaded the same font stack by the time their window is mapped, and
// what remains is the applet's own work. Started the same way as the
// applet.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("baseline window"));
    window.setFixedSize(1024, 687);
    QFont gothic;
    gothic.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                        QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic"),
                        QStringLiteral("ＭＳ Ｐゴシック")});
    gothic.setPixelSize(29);  // 21.75 points at 96 dots per inch
    gothic.setStyleStrategy(QFont::StyleStrategy(QFont::PreferDefault | QFont::NoFontMerging));
    gothic.setHintingPreference(QFont::PreferNoHinting);
    auto* label = new QLabel(QStringLiteral("多角形と角 (by Velmora)"));
    label->setFont(gothic);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(label, 0, Qt::AlignLeft | Qt::AlignTop);
    window.show();
    return app.exec();
}
