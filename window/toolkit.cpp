// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit behaviours on Qt widgets: Click notifications for check boxes
// and option buttons whether the change comes from the pupil or from code,
// the one exclusive option group, plain-text labels sized to their text,
// bold push buttons and the layout's fonts.
#include "window/toolkit.h"

#include "window/label_text.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPointer>
#include <QProxyStyle>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The application's style with a narrower gap between a check box's or an
// option button's indicator and its caption, so that captions fit the
// layout's small boxes ("6" in 25 pixels, "赤" in 33).
class CompactStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing) return 3;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* Compact() {
    // Made once per application and deleted with it.
    static QPointer<QStyle> style;
    if (!style) {
        style = new CompactStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

}  // namespace

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    // Opaque in the window's colour (buttons would fill with the button colour).
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    setStyle(Compact());
    // toggled fires only when the tick really changes, for clicks and for
    // setChecked alike, so setting the value a box already has runs nothing.
    connect(this, &QCheckBox::toggled, this, [this] { emit Click(); });
}

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    setStyle(Compact());
    // A pupil's click (mouse, or the keys that press a button); Select emits
    // Click itself because setChecked does not raise clicked.
    connect(this, &QAbstractButton::clicked, this, [this] { emit Click(); });
}

void OptionButton::Select() {
    setChecked(true);
    emit Click();
}

OptionGroup::OptionGroup(QObject* owner) : QButtonGroup(owner) { setExclusive(true); }

void OptionGroup::Add(OptionButton* b) { addButton(b); }

OptionButton* OptionGroup::selected() const { return qobject_cast<OptionButton*>(checkedButton()); }

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {}

void CommandButton::setBold(bool on) {
    QFont f = font();
    if (f.bold() == on) return;
    f.setBold(on);
    setFont(f);
    if (showsMode_) {
        QAccessible::State checked;
        checked.checked = true;
        QAccessibleStateChangeEvent event(this, checked);
        QAccessible::updateAccessibility(&event);
    }
}

namespace {

QString Shown(const QString& text) {
    const std::u16string t = text.toStdU16String();
    return ShownAsIs(t) ? text : QString::fromStdU16String(ShownText(t));
}

// One line as the font measures it. Tabs advance to the tab stops that the
// label draws them at.
LineExtent Extent(const QFontMetrics& fm, const QString& line) {
    LineExtent e;
    constexpr int kFar = 1 << 20;
    e.advance = line.contains(u'\t')
                    ? fm.boundingRect(QRect(0, 0, kFar, kFar),
                                      Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, line)
                          .width()
                    : fm.horizontalAdvance(line);
    // The ink of the glyphs after any leading blanks (a readout's leading
    // space has none, but the font's box of a text starts at its origin).
    qsizetype first = 0;
    while (first < line.size() && line.at(first).isSpace()) ++first;
    if (first < line.size()) {
        const int indent = first == 0 ? 0 : fm.horizontalAdvance(line.left(first));
        const QRect ink = fm.boundingRect(line.mid(first));
        e.inkLeft = indent + ink.left();
        e.inkRight = indent + ink.right() + 1;
    }
    return e;
}

}  // namespace

Label::Label(const QString& caption, QWidget* parent) : QLabel(parent), caption_(caption) {
    // Captions and names are shown literally, never as rich text.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(true);
    setText(Shown(caption));
}

void Label::setAutoSize(bool on) {
    autoSize_ = on;
    if (on) Fit();
}

void Label::setCaption(const QString& text) {
    if (text == caption_) return;
    caption_ = text;
    setText(Shown(text));
    if (autoSize_) Fit();
}

// A letter follows its tip wherever it is dragged; far beyond the window
// the widget stops at a distance where it is still out of sight, so that
// the whole-pixel place never overflows.
static int WidgetCoordinate(double v) {
    constexpr double kFar = 1 << 24;
    if (!(v > -kFar)) return -int(kFar);  // also not a number
    if (v > kFar) return int(kFar);
    return int(std::lround(v));
}

void Label::setLeftTop(double left, double top) {
    left_ = left;
    top_ = top;
    move(WidgetCoordinate(left), WidgetCoordinate(top));
}

struct Label::Measure {
    BoxSize box;
    double inkLeft = 0;  // where the first line's ink begins
};

// The box of the shown text in `font`, every line of it.
Label::Measure Label::Measured(const QFont& font) const {
    const QFontMetrics fm(font);
    const QString shown = text();
    std::vector<LineExtent> lines;
    if (shown.contains(u'\n')) {
        for (const QString& line : shown.split(u'\n')) lines.push_back(Extent(fm, line));
    } else {
        lines.push_back(Extent(fm, shown));
    }
    return {TextBoxSize(lines, fm.height(), fm.leading()), lines.front().inkLeft};
}

// Takes the size of the text in the current font. A right-aligned label
// grows and shrinks towards the left, so its right edge stays in place.
void Label::Fit() {
    const int oldWidth = width();
    const bool right = alignment() & Qt::AlignRight;
    if (right && hasInkRoom_) Condense(int(std::lround(left_)) + oldWidth);
    const BoxSize box = Measured(font()).box;
    resize(box.width, box.height);
    if (right) setLeftTop(left_ + oldWidth - box.width, top_);
}

void Label::setInkRoom(int left) {
    inkRoomLeft_ = left;
    hasInkRoom_ = true;
    naturalStretch_ = font().stretch();
    if (autoSize_) Fit();
}

// Chooses the font's width for a right-aligned label whose right edge is
// `rightEdge`: as designed when the ink fits right of the room's left end,
// else condensed until it does (the measured width decides, as glyphs do
// not scale exactly).
void Label::Condense(int rightEdge) {
    QFont natural = font();
    natural.setStretch(naturalStretch_);
    const double room = rightEdge - inkRoomLeft_;
    const auto inkSpan = [](const Measure& m) { return m.box.width - m.inkLeft; };
    int stretch = CondensedStretch(inkSpan(Measured(natural)), room);
    QFont f = natural;
    while (stretch < 100) {
        f.setStretch(stretch);
        if (stretch == kNarrowestStretch || inkSpan(Measured(f)) <= room) break;
        --stretch;
    }
    if (stretch == 100) f = natural;
    if (f != font()) setFont(f);
}

QFont LayoutFont(const QString& family, double points, bool bold) {
    // The installed fonts that stand for the Windows name come first, so
    // that the first one present is found at once, without a fruitless search
    // for the Windows name itself.
    QFont f;
    f.setFamilies(QFont::substitutes(family) << family);
    // The layout is in pixels at 96 dots per inch, whatever the screen says.
    f.setPixelSize(int(std::lround(points * 96.0 / 72.0)));
    f.setBold(bold);
    // Every caption of the layout is in the font itself, so no other font is
    // looked for: finding the fallbacks would make fontconfig sort all
    // installed fonts once per script at start-up.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferDefault | QFont::NoFontMerging));
    // Outlines as drawn, without hinting: hinting these CJK fonts makes
    // FreeType measure a hundred sample glyphs of each face at start-up,
    // which costs time and pulls much of each font file into memory.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void InstallFontSubstitutions() {
    struct Mapping {
        QString windowsName;
        QStringList installed;
    };
    const Mapping mappings[] = {
        {QStringLiteral("ＭＳ Ｐゴシック"),
         {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
          QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")}},
        // The tip letters are the only Mincho text: full-width "Ａ" to "Ｅ"
        // and a half-width "D" that must show narrower. IPA's proportional
        // Mincho draws its full-width Latin letters proportionally, no wider
        // than the half-width ones (its "D" is wider than "Ｂ" and "Ｅ"), so
        // the fixed-pitch IPA Mincho, whose full-width letters are a whole
        // em and half-width ones half of it, comes first; Noto's full-width
        // letters are a whole em too.
        {QStringLiteral("ＭＳ Ｐ明朝"),
         {QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝"),
          QStringLiteral("Noto Serif CJK JP"), QStringLiteral("IPAPMincho")}},
    };
    for (const Mapping& m : mappings) {
        // Safe to call more than once: each substitute is added only once.
        const QStringList present = QFont::substitutes(m.windowsName);
        for (const QString& family : m.installed)
            if (!present.contains(family)) QFont::insertSubstitution(m.windowsName, family);
    }
}
