// Each control kind's widget: made for a control as it first shows, and brought up to date with it.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextBrowser>
#include <algorithm>
#include <cmath>

#include "qt/DataViews.h"
#include "qt/FormInternal.h"
#include "qt/FormWindow.h"
#include "qt/MovieWidget.h"
#include "qt/PictureWidget.h"

namespace kalv::qt {

namespace {

// Check boxes and option buttons show the form's value only; a click changes it in the form.
// Check boxes and option buttons paint their own mark, sized by the caption's font, so it
// reads from the throwing line on any background.
void PaintMarkAndText(QAbstractButton& w, bool round) {
    QPainter p(&w);
    p.setRenderHint(QPainter::Antialiasing);
    if (w.autoFillBackground()) p.fillRect(w.rect(), w.palette().color(QPalette::Window));
    const int em = std::max(8, w.font().pixelSize());
    const int mark = std::max(10, em * 7 / 10);
    const QRectF box(2, (w.height() - mark) / 2.0, mark, mark);
    p.setPen(QPen(kGrayText, 1));
    p.setBrush(w.isEnabled() ? Qt::white : QColor(0xC0, 0xC0, 0xC0));
    if (round) {
        p.drawEllipse(box);
    } else {
        p.drawRect(box);
    }
    if (w.isChecked()) {
        p.setBrush(Qt::black);
        if (round) {
            p.setPen(Qt::NoPen);
            p.drawEllipse(box.adjusted(mark * 0.25, mark * 0.25, -mark * 0.25, -mark * 0.25));
        } else {
            p.setPen(QPen(Qt::black, std::max(2.0, mark / 6.0), Qt::SolidLine, Qt::RoundCap,
                          Qt::RoundJoin));
            const QPointF tick[] = {box.topLeft() + QPointF(mark * 0.2, mark * 0.5),
                                    box.topLeft() + QPointF(mark * 0.42, mark * 0.75),
                                    box.topLeft() + QPointF(mark * 0.82, mark * 0.22)};
            p.drawPolyline(tick, 3);
        }
    }
    p.setPen(w.palette().color(w.isEnabled() ? QPalette::Active : QPalette::Disabled,
                               QPalette::WindowText));
    p.setFont(w.font());
    const QRect text = w.rect().adjusted(mark + mark / 2 + 2, 0, 0, 0);
    QRect drawn;
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               QString(w.text()).replace(QStringLiteral("&&"), QStringLiteral("&")), &drawn);
    // A box worked from the keyboard shows where the keyboard is.
    if (w.hasFocus()) {
        p.setPen(QPen(p.pen().color(), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(drawn.adjusted(-2, 0, 1, -1));
    }
}

class CheckWidget : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override { PaintMarkAndText(*this, false); }
    bool hitButton(const QPoint&) const override { return true; }
};

class OptionWidget : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override { PaintMarkAndText(*this, true); }
    bool hitButton(const QPoint&) const override { return true; }
};

// A drop-down whose list, a window of its own made when first opened, lets the form's window
// see its keys as well.
class ComboWidget : public QComboBox {
public:
    ComboWidget(QWidget* parent, QObject& keyFilter) : QComboBox(parent), keyFilter_(keyFilter) {}

    void showPopup() override {
        QAbstractItemView* list = view();
        for (QObject* watched : {static_cast<QObject*>(list), static_cast<QObject*>(list->viewport()),
                                 static_cast<QObject*>(list->window())}) {
            watched->installEventFilter(&keyFilter_);
        }
        QComboBox::showPopup();
    }

private:
    QObject& keyFilter_;
};

// A label that draws its text like the original windows did: top-aligned, with the first
// baseline about 0.88 em below the top. Fonts with a taller ascent are lifted, so big figures
// still fit the boxes the layouts were made for.
class LabelWidget : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (autoFillBackground()) p.fillRect(rect(), palette().color(QPalette::Window));
        const QFont& f = font();
        const int lift = std::max(0, QFontMetrics(f).ascent() - static_cast<int>(0.88 * f.pixelSize()));
        p.setFont(f);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        p.drawText(rect().adjusted(0, -lift, 0, 0), static_cast<int>(alignment()) | Qt::TextWordWrap,
                   text());
        if (frameShape() == QFrame::Box) p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

class FrameWidget : public QWidget {
public:
    using QWidget::QWidget;

    void set(const kalv::Frame& frame) {
        caption_ = CaptionText(frame.caption);
        border_ = frame.border;
        fore_ = ToQColor(frame.foreColor);
        back_ = ToQColor(frame.backColor);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), back_);
        // A frame without a border shows no caption either.
        if (!border_) return;
        const QFontMetrics metrics(font());
        const QRect box = rect().adjusted(0, metrics.height() / 2, -2, -2);
        p.setPen(kGrayText);
        p.drawRect(box);
        p.setPen(Qt::white);
        p.drawRect(box.translated(1, 1));
        if (caption_.isEmpty()) return;
        const int pad = metrics.averageCharWidth() / 2;
        const QRect text(metrics.averageCharWidth(), 0,
                         metrics.horizontalAdvance(caption_) + 2 * pad, metrics.height());
        p.fillRect(text, back_);
        p.setPen(isEnabled() ? fore_ : kGrayText);
        p.drawText(text, Qt::AlignCenter, caption_);
    }

private:
    QString caption_;
    bool border_ = true;
    QColor fore_;
    QColor back_;
};

class ButtonWidget : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.palette = SharedPalette(option.palette);
        p.drawControl(QStyle::CE_PushButton, option);
    }
};

// Shows once its window does: it and every container around it are visible.
bool ShownInForm(const kalv::Control& control) {
    for (const kalv::Control* c = &control; c != nullptr; c = c->parent) {
        if (!c->visible) return false;
    }
    return true;
}

void SyncCombo(QComboBox& combo, const kalv::ComboBox& box) {
    QStringList items;
    for (const std::string& item : box.items.get()) items << ToQString(item);
    QStringList shown;
    for (int i = 0; i < combo.count(); ++i) shown << combo.itemText(i);
    if (shown != items) {
        combo.clear();
        combo.addItems(items);
    }
    combo.setCurrentIndex(box.listIndex);
}

}  // namespace

QWidget* FormWindow::makeWidget(kalv::Control& c, QWidget& canvas) {
    switch (c.kind()) {
        case kalv::ControlKind::Label: {
            auto* label = new LabelWidget(&canvas);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            return label;
        }
        case kalv::ControlKind::Button: {
            auto* button = new ButtonWidget(&canvas);
            connect(button, &QPushButton::clicked, this, [this, &c] { click(c); });
            return button;
        }
        case kalv::ControlKind::CheckBox: {
            auto* check = new CheckWidget(&canvas);
            check->setAutoFillBackground(true);
            connect(check, &QCheckBox::clicked, this, [this, &c] { click(c); });
            return check;
        }
        case kalv::ControlKind::OptionButton: {
            auto* option = new OptionWidget(&canvas);
            option->setAutoFillBackground(true);
            // The form decides which options belong together.
            option->setAutoExclusive(false);
            connect(option, &QRadioButton::clicked, this, [this, &c] { click(c); });
            return option;
        }
        case kalv::ControlKind::ComboBox: {
            auto* combo = new ComboWidget(&canvas, *this);
            auto& box = static_cast<kalv::ComboBox&>(c);
            connect(combo, &QComboBox::activated, this, [this, &box](int index) {
                box.listIndex = index;
                click(box);
            });
            return combo;
        }
        case kalv::ControlKind::TextBox: {
            auto* edit = new QLineEdit(&canvas);
            auto& box = static_cast<kalv::TextBox&>(c);
            // textEdited, unlike textChanged, comes from the user only.
            connect(edit, &QLineEdit::textEdited, this, [this, &box](const QString& text) {
                box.caption = text.toStdString();
                if (box.onChange) box.onChange();
                sync();
            });
            return edit;
        }
        case kalv::ControlKind::Frame:
            return new FrameWidget(&canvas);
        case kalv::ControlKind::PictureBox: {
            auto* picture = new PictureWidget(&canvas);
            // Moves without a button pressed are reported only to a box that wants them.
            picture->setMouseTracking(
                static_cast<bool>(static_cast<kalv::PictureBox&>(c).onMouseMove));
            return picture;
        }
        case kalv::ControlKind::MovieBox:
            return new MovieWidget(&canvas);
        case kalv::ControlKind::Chart:
            return MakeChartWidget(canvas);
        case kalv::ControlKind::ListView:
            return MakeListWidget(canvas);
        case kalv::ControlKind::TextView:
            return MakeTextViewer(canvas);
        case kalv::ControlKind::Timer:
            break;
    }
    return nullptr;
}

void FormWindow::apply(Item& item) {
    const kalv::Control& c = *item.control;
    item.syncedRevision = c.revision();
    if (!item.made) {
        if (!ShownInForm(c)) return;
        make(item);
    }
    if (item.widget == nullptr) return;
    QWidget& w = *item.widget;
    if (&c == &form_.root()) {
        setWindowTitle(ToQString(c.caption));
        followDesignSize();
        // The margins around the scaled form take the form's colour.
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, ToQColor(c.backColor));
        setPalette(palette);
        // Once shown, a form hides its own window (and brings it back) through its root.
        if (activated_) setVisible(c.visible);
        // The form's area changed (a strip added beside it, say): everything scales anew.
        if (areaRect(c) != laidOutArea_) relayout();
    }
    w.setEnabled(c.enabled);
    w.setToolTip(ToQString(c.toolTip));
    if (c.waitCursor) {
        w.setCursor(Qt::WaitCursor);
    } else {
        w.unsetCursor();
    }
    // A hidden control takes its colours when it shows.
    if (c.visible) w.setPalette(ControlPalette(w.palette(), c));
    place(item);
    // Placed before it shows: a widget shown without a size of its own first measures its text
    // for one.
    if (&c != &form_.root()) w.setVisible(c.visible);
    switch (c.kind()) {
        case kalv::ControlKind::Label: {
            auto& label = static_cast<QLabel&>(w);
            label.setText(CaptionText(c.caption));
            label.setAlignment(ToQtAlignment(c.alignment));
            label.setAutoFillBackground(!static_cast<const kalv::Label&>(c).transparent);
            label.setFrameStyle(static_cast<const kalv::Label&>(c).border ? QFrame::Box | QFrame::Plain
                                                                           : QFrame::NoFrame);
            break;
        }
        case kalv::ControlKind::Button:
            // place() has set its text, fitted to its size.
            break;
        case kalv::ControlKind::CheckBox: {
            auto& check = static_cast<QCheckBox&>(w);
            check.setText(ButtonText(c.caption));
            check.setChecked(static_cast<const kalv::CheckBox&>(c).value);
            check.setFocusPolicy(static_cast<const kalv::CheckBox&>(c).tabStop ? Qt::StrongFocus
                                                                               : Qt::NoFocus);
            break;
        }
        case kalv::ControlKind::OptionButton: {
            auto& option = static_cast<QRadioButton&>(w);
            option.setText(ButtonText(c.caption));
            option.setChecked(static_cast<const kalv::OptionButton&>(c).value);
            break;
        }
        case kalv::ControlKind::ComboBox:
            SyncCombo(static_cast<QComboBox&>(w), static_cast<const kalv::ComboBox&>(c));
            break;
        case kalv::ControlKind::TextBox: {
            auto& edit = static_cast<QLineEdit&>(w);
            // Setting the same text again would move the cursor while the user types.
            if (edit.text() != ToQString(c.caption)) edit.setText(ToQString(c.caption));
            const int maxLength = static_cast<const kalv::TextBox&>(c).maxLength;
            edit.setMaxLength(maxLength > 0 ? maxLength : 32767);
            // A box for free text takes the focus only when clicked: until then the board's keys
            // belong to the form, not to the box.
            const bool freeText = static_cast<const kalv::TextBox&>(c).inputMethod;
            edit.setAttribute(Qt::WA_InputMethodEnabled, freeText);
            edit.setFocusPolicy(freeText ? Qt::ClickFocus : Qt::StrongFocus);
            edit.setAlignment((ToQtAlignment(c.alignment) & Qt::AlignHorizontal_Mask) |
                              Qt::AlignVCenter);
            break;
        }
        case kalv::ControlKind::Frame:
            static_cast<FrameWidget&>(w).set(static_cast<const kalv::Frame&>(c));
            break;
        case kalv::ControlKind::PictureBox:
            static_cast<PictureWidget&>(w).set(static_cast<const kalv::PictureBox&>(c));
            break;
        case kalv::ControlKind::Chart:
            ApplyChart(w, static_cast<const kalv::Chart&>(c));
            break;
        case kalv::ControlKind::ListView:
            ApplyList(w, static_cast<const kalv::ListView&>(c), pixelsPerTwip_);
            break;
        case kalv::ControlKind::TextView:
            ApplyTextView(w, static_cast<const kalv::TextView&>(c));
            break;
        case kalv::ControlKind::MovieBox:
        case kalv::ControlKind::Timer:
            break;
    }
    // A container that shows brings in the controls it holds that have never shown.
    if (item.holdsControls && c.visible) {
        for (Item& inner : items_) {
            if (!inner.made && inner.control->parent == &c) apply(inner);
        }
    }
}

}  // namespace kalv::qt
