// The toolkit behaviours on Qt widgets: Click notifications for check boxes
// and option buttons whether the change comes from the pupil or from code,
// the one exclusive option group, plain-text labels sized to their text,
// bold push buttons and the layout's fonts.
#include "window/toolkit.h"

#include <QButtonGroup>
#include <QFont>
#include <QFontMetrics>
#include <cmath>

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    setAutoFillBackground(true);
    // toggled fires only when the tick really changes, for clicks and for
    // setChecked alike, so setting the value a box already has runs nothing.
    connect(this, &QCheckBox::toggled, this, [this] { emit Click(); });
}

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
    setAutoFillBackground(true);
    // A pupil's click (mouse, or the keys that press a button); Select emits
    // Click itself because setChecked does not raise clicked.
    connect(this, &QAbstractButton::clicked, this, [this] { emit Click(); });
}

void OptionButton::Select() {
    setChecked(true);
    emit Click();
}

OptionGroup::OptionGroup(QObject* owner) : group_(new QButtonGroup(owner)) {
    group_->setExclusive(true);
}

void OptionGroup::Add(OptionButton* b) { group_->addButton(b); }

OptionButton* OptionGroup::selected() const {
    return qobject_cast<OptionButton*>(group_->checkedButton());
}

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {}

void CommandButton::setBold(bool on) {
    QFont f = font();
    if (f.bold() == on) return;
    f.setBold(on);
    setFont(f);
}

Label::Label(const QString& caption, QWidget* parent) : QLabel(parent) {
    // Captions and names are shown literally, never as rich text.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(true);
    setText(caption);
}

void Label::setAutoSize(bool on) {
    autoSize_ = on;
    if (on) Fit();
}

void Label::setCaption(const QString& text) {
    if (text == QLabel::text()) return;
    setText(text);
    if (autoSize_) Fit();
}

void Label::setLeftTop(double left, double top) {
    left_ = left;
    top_ = top;
    move(int(std::lround(left)), int(std::lround(top)));
}

// Takes the size of the text in the current font. A right-aligned label
// grows and shrinks towards the left, so its right edge stays in place.
void Label::Fit() {
    const QFontMetrics fm(font());
    const QString t = text();
    const int w = t.isEmpty() ? 0 : fm.horizontalAdvance(t);
    const int h = fm.height();
    const int oldWidth = width();
    resize(w, h);
    if (alignment() & Qt::AlignRight) setLeftTop(left_ + oldWidth - w, top_);
}

QFont LayoutFont(const QString& family, double points, bool bold) {
    QFont f(family);
    // The layout is in pixels at 96 dots per inch, whatever the screen says.
    f.setPixelSize(int(std::lround(points * 96.0 / 72.0)));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferDefault);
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
        {QStringLiteral("ＭＳ Ｐ明朝"),
         {QStringLiteral("IPAPMincho"), QStringLiteral("IPA P明朝"),
          QStringLiteral("Noto Serif CJK JP"), QStringLiteral("IPAMincho")}},
    };
    for (const Mapping& m : mappings) {
        // Safe to call more than once: each substitute is added only once.
        const QStringList present = QFont::substitutes(m.windowsName);
        for (const QString& family : m.installed)
            if (!present.contains(family)) QFont::insertSubstitution(m.windowsName, family);
    }
}
