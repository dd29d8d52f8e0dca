// SPDX-License-Identifier: GPL-3.0-or-later
// The controls as Qt widgets: captions, places, fonts and colors as the
// plain controls hold them, and a pupil's clicks handed back to them.
#include "qt/widgets.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QPointer>
#include <QProxyStyle>
#include <cmath>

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

// The grey of disabled captions, as desktops grey out a control that takes
// no input; it stays readable on the panel's green.
const QColor kDisabledText(128, 128, 128);

QString Text(const std::string& s) { return QString::fromStdString(s); }

// A check box or option button: opaque in the window's color (buttons
// would fill with the button color), in the compact style.
void SetUpIndicatorButton(QAbstractButton* b) {
    b->setBackgroundRole(QPalette::Window);
    b->setAutoFillBackground(true);
    b->setStyle(Compact());
}

}  // namespace

QFont ToQFont(const Font& font) {
    // The installed fonts that stand for the Windows name come first, so
    // that the first one present is found at once, without a fruitless search
    // for the Windows name itself.
    const QString family = Text(font.family);
    QFont f;
    f.setFamilies(QFont::substitutes(family) << family);
    f.setPixelSize(font.pixelSize);
    f.setBold(font.bold);
    if (font.stretch != 100) f.setStretch(font.stretch);
    // Every caption of the layout is in the font itself, so no other font is
    // looked for: finding the fallbacks would make fontconfig sort all
    // installed fonts once per script at start-up. A typed name may need them.
    f.setStyleStrategy(font.fallback ? QFont::PreferDefault
                                     : QFont::StyleStrategy(QFont::PreferDefault | QFont::NoFontMerging));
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

// The layout's colors are those of an enabled control: a disabled one
// keeps its background and shows its caption grey.
void ApplyColors(QWidget* w, const Control& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(c.background()));
    if (c.hasTextColor()) {
        const QColor text = QColor::fromRgb(c.textColor());
        pal.setColor(QPalette::Active, QPalette::WindowText, text);
        pal.setColor(QPalette::Inactive, QPalette::WindowText, text);
        pal.setColor(QPalette::Disabled, QPalette::WindowText, kDisabledText);
    }
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// ---- CommandButtonWidget ----

CommandButtonWidget::CommandButtonWidget(CommandButton* control, QWidget* parent)
    : QPushButton(Text(control->caption()), parent), control_(control) {
    connect(this, &QPushButton::clicked, this, [this] { control_->click(); });
}

void CommandButtonWidget::Sync() {
    const QFont f = ToQFont(control_->font());
    if (f == font()) return;
    setFont(f);
    if (control_->showsMode()) {
        // Assistive technology reads a mode button's bold face as checked.
        QAccessible::State checked;
        checked.checked = true;
        QAccessibleStateChangeEvent event(this, checked);
        QAccessible::updateAccessibility(&event);
    }
}

// ---- CheckBoxWidget ----

CheckBoxWidget::CheckBoxWidget(CheckBox* control, QWidget* parent)
    : QCheckBox(Text(control->caption()), parent), control_(control) {
    SetUpIndicatorButton(this);
    setChecked(control_->isChecked());
    // The tick turns over in the control, which then runs its Click.
    connect(this, &QCheckBox::clicked, this, [this] { control_->click(); });
}

void CheckBoxWidget::Sync() { setChecked(control_->isChecked()); }

// ---- OptionButtonWidget ----

OptionButtonWidget::OptionButtonWidget(OptionButton* control, QWidget* parent)
    : QRadioButton(Text(control->caption()), parent), control_(control) {
    SetUpIndicatorButton(this);
    // The window's one group is the control's: Qt's rules of its own
    // (siblings as a group) stay out.
    setAutoExclusive(false);
    setChecked(control_->isChecked());
    connect(this, &QAbstractButton::clicked, this, [this] { control_->click(); });
}

void OptionButtonWidget::Sync() { setChecked(control_->isChecked()); }

// ---- LabelWidget ----

LabelWidget::LabelWidget(Label* control, QWidget* parent) : QLabel(parent), control_(control) {
    // Captions and names are shown literally, never as rich text.
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
    Sync();
}

void LabelWidget::Sync() {
    const Qt::Alignment align = Qt::AlignTop | (control_->rightAligned() ? Qt::AlignRight : Qt::AlignLeft);
    if (align != alignment()) setAlignment(align);
    const QString shown = QString::fromStdU16String(control_->shownText());
    if (shown != text()) setText(shown);
}
