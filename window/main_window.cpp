// SPDX-License-Identifier: GPL-3.0-or-later
// Form1's layout, its start-up sequence, and the two procedures that join
// the star's computations to the window: CalcAngles writes the readouts
// onto Label5, DrawAngleMarks paints the tip sectors from Label5's texts.
#include "window/main_window.h"

#include <QPalette>
#include <QScreen>
#include <utility>

#include "figure/angle_marks.h"
#include "output/print_queue.h"
#include "window/accessibility.h"
#include "window/scaled_view.h"
#include "window/shortcuts.h"
#include "window/touch_input.h"

namespace {

const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString kMincho = QStringLiteral("ＭＳ Ｐ明朝");

const QColor kPanel(192, 255, 192);
const QColor kWhite(255, 255, 255);
// The grey of disabled captions, as desktops grey out a control that takes
// no input; it stays readable on the panel's green.
const QColor kDisabledText(128, 128, 128);

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(left, top, width, height);
}

// The layout's colours are those of an enabled control: a disabled one
// keeps its background and shows its caption grey.
void SetColours(QWidget* w, const QColor& back, const QColor& text = QColor()) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, back);
    if (text.isValid()) {
        pal.setColor(QPalette::Active, QPalette::WindowText, text);
        pal.setColor(QPalette::Inactive, QPalette::WindowText, text);
        pal.setColor(QPalette::Disabled, QPalette::WindowText, kDisabledText);
    }
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// A label at its design place and size; autosized labels then take the size
// of their caption.
Label* MakeLabel(QWidget* parent, const QString& caption, int left, int top, int width, int height,
                 const QColor& back, const QColor& text, const QFont* font, bool autoSize) {
    auto* l = new Label(caption, parent);
    SetColours(l, back, text);
    if (font) l->setFont(*font);
    l->setLeftTop(left, top);
    l->resize(width, height);
    l->setAutoSize(autoSize);
    return l;
}

CommandButton* MakeButton(QWidget* parent, const QString& caption, int left, int top, int width,
                          int height, const QFont& font) {
    auto* b = new CommandButton(caption, parent);
    b->setFont(font);
    Place(b, left, top, width, height);
    return b;
}

}  // namespace

Form1::Form1(std::unique_ptr<PrintServices> services) : services_(std::move(services)) {
    if (!services_) services_ = std::make_unique<SystemPrintServices>();
    prints_ = std::make_unique<PrintQueue>(*this);
    InstallFontSubstitutions();
    InstallAccessibleInterfaces();
    setWindowTitle(QStringLiteral("Form1"));
    // Made at the layout's size; at any other size it shows the whole
    // layout scaled (window/scaled_view.h).
    resize(kLayoutSize);
    setMinimumSize(kLayoutSize / 4);
    SetColours(this, kPanel, Qt::black);
    // The font of every control that the layout gives none.
    setFont(LayoutFont(kGothic, 9));

    BuildPanel();
    BuildReadouts();
    BuildSurface();
    // Above every control, shown only while the window is not the layout's size.
    view_ = new ScaledView(this, kLayoutSize);
    view_->Refit();
    InstallTouchInput(gamen);
    ConnectHandlers();
    InstallShortcuts(*this);
    InstallAccessibility(*this);
    Form_Load();
}

Form1::~Form1() {
    // The image outlives nothing that listens to it.
    surface.setChangeListener({});
    // The controls go first, while the state that their handlers use still
    // exists: a notification raised while they are taken down finds it whole.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
}

void Form1::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (view_) view_->Refit();
}

void Form1::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (view_) view_->Refit();
}

void Form1::FitToScreen() {
    const QSize room = screen()->availableGeometry().size();
    const FitSize opening = OpeningSize({kLayoutSize.width(), kLayoutSize.height()},
                                        {room.width(), room.height()});
    resize(opening.width, opening.height);
}

void Form1::ToggleFullScreen() {
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

void Form1::BuildPanel() {
    const QFont title = LayoutFont(kGothic, 21.75, true);
    const QFont button = LayoutFont(kGothic, 12);
    const QFont small = LayoutFont(kGothic, 8.25);

    Label1 = MakeLabel(this, QStringLiteral("星形の先端の角"), 8, 10, 210, 29, QColor(0, 128, 0),
                       QColor(0, 255, 0), &title, true);

    Command5 = MakeButton(this, QStringLiteral("直線"), 248, 8, 57, 33, button);

    // Line colours, left to right 赤 黄 青 緑 黒 (indexes 0, 4, 2, 1, 3).
    options_ = new OptionGroup(this);
    const QString lineCaptions[5] = {QStringLiteral("赤"), QStringLiteral("緑"),
                                     QStringLiteral("青"), QStringLiteral("黒"),
                                     QStringLiteral("黄")};
    const int lineLefts[5] = {312, 432, 392, 472, 352};
    for (int i = 0; i < 5; ++i) {
        auto* o = new OptionButton(lineCaptions[i], this);
        SetColours(o, kPanel);
        Place(o, lineLefts[i], 8, 33, 17);
        Option2.Add(o);
    }
    for (int i = 0; i < 6; ++i) {
        auto* c = new CheckBox(QString::number(i + 1), this);
        SetColours(c, kPanel);
        Place(c, 312 + 32 * i, 24, 25, 17);
        Check1.Add(c);
    }

    Command3 = MakeButton(this, QStringLiteral("メモ"), 544, 8, 57, 33, button);
    Label4.Add(MakeLabel(this, QStringLiteral("太字"), 608, 10, 24, 12, kPanel, QColor(), nullptr,
                         true));
    Label4.Add(MakeLabel(this, QStringLiteral("細字"), 608, 27, 24, 12, kPanel, QColor(), nullptr,
                         true));

    // Memo pens. Each row runs 赤 黄 青 緑 紫 消しゴム from x = 640 in steps
    // of 40; a button overlaps its right neighbour, which is made later and
    // so lies above the blank end of the one before.
    const char* penCaptions[6] = {"赤", "黄", "青", "緑", "紫", "消しゴム"};
    const int penWidths[6] = {57, 57, 57, 57, 41, 65};
    const int thickRow[6] = {4, 5, 6, 10, 11, 7};  // 太字, y = 8
    const int thinRow[6] = {0, 1, 2, 8, 9, 3};     // 細字, y = 24
    OptionButton* pens[12] = {};
    for (const auto& [top, indexes] : {std::pair{8, thickRow}, std::pair{24, thinRow}}) {
        for (int k = 0; k < 6; ++k) {
            auto* o = new OptionButton(QString::fromUtf8(penCaptions[k]), this);
            SetColours(o, kPanel);
            Place(o, 640 + 40 * k, top, penWidths[k], 17);
            pens[indexes[k]] = o;
        }
    }
    for (OptionButton* o : pens) Option1.Add(o);
    // All seventeen option buttons are one exclusive group.
    for (OptionButton* o : Option1) options_->Add(o);
    for (OptionButton* o : Option2) options_->Add(o);
    // Created selected; start-up selects 黒 among the line colours instead.
    Option1(0)->setChecked(true);

    Command1 = MakeButton(this, QStringLiteral("初期画面"), 936, 8, 81, 41, button);
    Command4 = MakeButton(this, QStringLiteral("方眼"), 864, 56, 57, 41, button);
    Command7 = MakeButton(this, QStringLiteral("星型正五角形"), 936, 56, 81, 41, small);

    const QString angleCaptions[2] = {QStringLiteral("angle"), QStringLiteral("ANGLE")};
    const int angleLefts[2] = {880, 944};
    const int angleWidths[2] = {57, 65};
    for (int i = 0; i < 2; ++i) {
        auto* c = new CheckBox(angleCaptions[i], this);
        SetColours(c, kPanel);
        Place(c, angleLefts[i], 120, angleWidths[i], 25);
        Check2.Add(c);
    }

    Check3 = new CheckBox(QStringLiteral("nonClear"), this);
    SetColours(Check3, kPanel);
    Place(Check3, 880, 552, 73, 25);

    Command6 = MakeButton(this, QStringLiteral("印刷"), 936, 592, 65, 33, button);
    Command2 = MakeButton(this, QStringLiteral("終了"), 912, 640, 89, 33, button);
}

void Form1::BuildReadouts() {
    const QFont caption = LayoutFont(kGothic, 21.75);
    const QFont value = LayoutFont(kGothic, 36);
    const QFont degree = LayoutFont(kGothic, 18, true);

    struct Row {
        const char* caption;
        int width;
        QColor text;
        int top;  // of the caption and the degree sign; the value sits 8 higher
    };
    const Row rows[6] = {
        {"∠Ａ", 50, QColor(192, 192, 0), 160}, {"∠Ｂ", 52, QColor(255, 0, 0), 224},
        {"∠Ｃ", 51, QColor(255, 0, 255), 288}, {"∠Ｄ", 51, QColor(0, 0, 255), 352},
        {"∠Ｅ", 50, QColor(0, 128, 0), 416},   {"合計", 58, QColor(Qt::black), 496},
    };
    for (const Row& r : rows) {
        Label3.Add(MakeLabel(this, QString::fromUtf8(r.caption), 864, r.top, r.width, 29, kPanel,
                             r.text, &caption, true));
        Label* v = MakeLabel(this, QStringLiteral("33"), 960, r.top - 8, 48, 48, kPanel,
                             Qt::black, &value, false);
        v->setAlignment(Qt::AlignRight | Qt::AlignTop);
        v->setAutoSize(true);
        Label5.Add(v);
        Label6.Add(MakeLabel(this, QStringLiteral("°"), 1008, r.top, 9, 25, kPanel, Qt::black,
                             &degree, false));
    }
    // A value that grows leftwards passes under its caption with its
    // leading space only: the captions lie above the values, and the digits
    // keep clear of the caption, condensed where four of them would not.
    for (int i = 0; i <= 5; ++i) {
        Label3(i)->raise();
        Label5(i)->setInkRoom(Label3(i)->x() + Label3(i)->width() + 3);
    }
}

void Form1::BuildSurface() {
    gamen = new Gamen(&surface, this);
    SetColours(gamen, kWhite);
    Place(gamen, 8, 48, SurfaceImage::kWidth, SurfaceImage::kHeight);

    const QFont letter = LayoutFont(kMincho, 21.75, true);
    const char* letters[5] = {"Ａ", "Ｂ", "Ｃ", "D", "Ｅ"};
    for (const char* text : letters)
        Label2.Add(MakeLabel(gamen, QString::fromUtf8(text), 0, 0, 29, 29, kWhite, Qt::black,
                             &letter, true));
    Label7 = MakeLabel(gamen, QString(), 8, 8, 0, 0, kWhite, Qt::black, nullptr, true);
    // A typed name may hold characters the layout's font lacks: other
    // installed fonts fill those in.
    QFont name = Label7->font();
    name.setStyleStrategy(QFont::PreferDefault);
    Label7->setFont(name);
}

void Form1::ConnectHandlers() {
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    for (int i = 0; i < Check1.count(); ++i)
        connect(Check1(i), &CheckBox::Click, this, [this, i] { Check1_Click(i); });
    for (int i = 0; i < Check2.count(); ++i)
        connect(Check2(i), &CheckBox::Click, this, [this, i] { Check2_Click(i); });
    for (int i = 0; i < Option1.count(); ++i)
        connect(Option1(i), &OptionButton::Click, this, [this, i] { Option1_Click(i); });
    for (int i = 0; i < Option2.count(); ++i)
        connect(Option2(i), &OptionButton::Click, this, [this, i] { Option2_Click(i); });
    // Check3 "nonClear" has no handler: the drag reads its tick.
    gamen->MouseDown = [this](int b, double x, double y) { gamen_MouseDown(b, x, y); };
    gamen->MouseMove = [this](int b, double x, double y) { gamen_MouseMove(b, x, y); };
    gamen->MouseUp = [this](int b, double x, double y) { gamen_MouseUp(b, x, y); };
    gamen->ReleaseLost = [this] { EndPress(); };
}

// Start-up, once, before the window is first shown.
void Form1::Form_Load() {
    // 1. The caption.
    setWindowTitle(QStringLiteral("多角形と角 (by Velmora)"));
    // 2, 3. Window and surface work in pixels throughout.
    // 4. The surface's pen.
    surface.setPenWidth(3);
    // 5. Horizontal grid lines, hidden.
    gamen->Line2(0)->setEnds(0, 0, 840, 0);
    gamen->Line2(0)->setVisible(false);
    for (int i = 1; i <= 25; ++i) gamen->Line2.Load()->setEnds(0, 25 * i, 840, 25 * i);
    // 6. Vertical grid lines, hidden.
    gamen->Line3(0)->setEnds(0, 0, 0, 625);
    gamen->Line3(0)->setVisible(false);
    for (int i = 1; i <= 35; ++i) gamen->Line3.Load()->setEnds(25 * i, 0, 25 * i, 625);
    // 7. Every readout row hidden.
    for (int i = 0; i <= 5; ++i) {
        Label3(i)->setVisible(false);
        Label5(i)->setVisible(false);
        Label6(i)->setVisible(false);
    }
    // 8.
    readout.anglesShown = 0;
    readout.totalShown = 0;
    // 9.
    memo.memoColor = 12;
    // 10. 黒: runs the line-colour choice (cursor hidden, lineColor 0).
    Option2(3)->Select();
    // 11. 初期画面.
    Command1_Click();
}

void Form1::CalcAngles() {
    ::CalcAngles(star, readouts);
    for (int i = 0; i <= 5; ++i)
        Label5(i)->setCaption(QString::fromStdString(readouts[std::size_t(i)]));
    UpdateAccessibleValues(*this);
}

void Form1::DrawAngleMarks() {
    // The marks follow what the readouts say, shown or hidden.
    ReadoutTexts texts;
    for (int i = 0; i <= 5; ++i) texts[std::size_t(i)] = Label5(i)->caption().toStdString();
    ::DrawAngleMarks(star, texts, surface);
}
