#include "qt/FormWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextBrowser>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "qt/DataViews.h"
#include "qt/InputTime.h"
#include "qt/MovieWidget.h"
#include "qt/QtKeyCodes.h"
#include "qt/X11Keyboard.h"

namespace kalv::qt {

namespace {

QColor ToQColor(kalv::Color c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QString ToQString(const std::string& s) { return QString::fromStdString(s); }

const QColor kGrayText = ToQColor(kalv::colors::GrayText);

// Points at the design size (20 twips each) to pixels of the scaled window.
int FontPixels(double points, double pixelsPerTwip) {
    return std::max(1, static_cast<int>(std::lround(points * 20.0 * pixelsPerTwip)));
}

// Captions follow the old mnemonic rule: "&&" shows one "&", a single "&" marks the next letter
// (no shortcut here, so it is left out).
QString CaptionText(const std::string& caption) {
    QString text;
    const QString raw = ToQString(caption);
    for (int i = 0; i < raw.size(); ++i) {
        if (raw[i] == '&') {
            if (i + 1 < raw.size() && raw[i + 1] == '&') text += '&';
            ++i;
            if (i < raw.size() && raw[i] != '&') text += raw[i];
            continue;
        }
        text += raw[i];
    }
    return text;
}

// Buttons read "&" as a shortcut mark themselves: it is doubled so the text shows as it is.
QString ButtonText(const std::string& caption) {
    QString text = CaptionText(caption);
    text.replace('&', QStringLiteral("&&"));
    return text;
}

// A caption line too wide for its button breaks between words, as buttons on Windows did.
QString FittedButtonText(const QString& text, const QFont& font, int width) {
    // Nothing to break: the font need not even be loaded to measure it.
    if (!text.contains(' ')) return text;
    const QFontMetrics metrics(font);
    const int room = width - metrics.averageCharWidth();
    QStringList lines;
    for (const QString& line : text.split('\n')) {
        if (metrics.horizontalAdvance(line) <= room) {
            lines << line;
            continue;
        }
        QString fitted;
        for (const QString& word : line.split(' ', Qt::SkipEmptyParts)) {
            if (fitted.isEmpty() || metrics.horizontalAdvance(fitted + ' ' + word) <= room) {
                fitted += (fitted.isEmpty() ? "" : " ") + word;
            } else {
                lines << fitted;
                fitted = word;
            }
        }
        lines << fitted;
    }
    return lines.join('\n');
}

// A label's text shows whole. Wrapped at its box's width it may not need more lines than the box
// holds (one at least, as a big figure's line is taller than its box by the font's empty
// descent), nor have a word stick out: else the font shrinks until it fits. "上海!" in the big
// figure would wrap after "上" and lose the rest below the box.
QFont FittedLabelFont(QFont font, const QString& caption, QSize box) {
    if (caption.isEmpty() || box.isEmpty()) return font;
    // Painted as drawText does: a carriage return is a blank, a line feed breaks the line.
    const QStringList paragraphs = QString(caption).replace('\r', ' ').split('\n');
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    auto fits = [&](int pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        // The first line is lifted as LabelWidget paints it.
        const int lift = std::max(0, metrics.ascent() - static_cast<int>(0.88 * pixels));
        const int room =
            std::max(1, 1 + (box.height() + lift - metrics.height()) / metrics.lineSpacing());
        int lines = 0;
        for (const QString& paragraph : paragraphs) {
            QTextLayout layout(paragraph, font);
            layout.setTextOption(wrap);
            layout.beginLayout();
            bool fitted = true;
            for (QTextLine line = layout.createLine(); line.isValid() && fitted;
                 line = layout.createLine()) {
                line.setLineWidth(box.width());
                fitted = ++lines <= room && line.naturalTextWidth() <= box.width();
            }
            layout.endLayout();
            if (!fitted) return false;
        }
        return true;
    };
    const int designed = font.pixelSize();
    if (fits(designed)) return font;
    // The largest size that fits.
    int low = 1;
    int high = designed - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (fits(middle)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    font.setPixelSize(low);
    return font;
}

// Forms name Windows fonts; CJK fonts stand in (fixed pitch where a fixed-pitch one is named).
// IPA's single face comes first: bold is drawn from it too, where the larger collection would
// load a second file of its size before the first paint.
QStringList FontFamilies(const std::string& name) {
    const QString named = ToQString(name);
    const bool fixedPitch = named.compare(QStringLiteral("MS Gothic"), Qt::CaseInsensitive) == 0;
    QStringList families{named};
    if (fixedPitch) families << QStringLiteral("IPAGothic");
    families << QStringLiteral("IPAPGothic") << QStringLiteral("Noto Sans CJK JP");
    return families;
}

QFont ControlFont(const kalv::Control& c, double pixelsPerTwip) {
    QFont font;
    font.setFamilies(FontFamilies(c.fontName));
    font.setPixelSize(FontPixels(c.fontSize, pixelsPerTwip));
    font.setBold(c.fontBold);
    return font;
}

// Edges are rounded rather than sizes, so controls that touch at the design size still touch.
QRect TwipRect(int left, int top, int width, int height, double pixelsPerTwip) {
    auto px = [pixelsPerTwip](int twips) {
        return static_cast<int>(std::lround(twips * pixelsPerTwip));
    };
    const QPoint topLeft(px(left), px(top));
    const QPoint bottomRight(px(left + width), px(top + height));
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

QPalette ControlPalette(QPalette palette, const kalv::Control& c) {
    // The box of a check box or option button stays white with a black mark, as on Windows.
    const bool markBox =
        c.kind() == kalv::ControlKind::CheckBox || c.kind() == kalv::ControlKind::OptionButton;
    const QColor back = ToQColor(c.backColor);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? kGrayText : ToQColor(c.foreColor);
        palette.setColor(group, QPalette::Window, back);
        palette.setColor(group, QPalette::Button, back);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Base, markBox ? QColor(Qt::white) : back);
        palette.setColor(group, QPalette::Text,
                         markBox ? (disabled ? kGrayText : QColor(Qt::black)) : text);
    }
    return palette;
}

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

// The style keeps a button's look in the pixmap cache under its palette's key, and a palette
// set anew gets a new key even with colours seen before: START blinking red at every turn filled
// the cache with looks never drawn again. A button draws with the first palette of its colours.
QPalette SharedPalette(const QPalette& palette) {
    // A board has a few button colours; the oldest goes should a form keep making new ones.
    constexpr std::size_t kMostPalettes = 32;
    static std::vector<QPalette> shared;
    for (const QPalette& p : shared) {
        if (p == palette) return p;
    }
    if (shared.size() == kMostPalettes) shared.erase(shared.begin());
    shared.push_back(palette);
    return palette;
}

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

// A picture box: its image fitted into the box, then its display list drawn over it.
class PictureWidget : public QWidget {
public:
    using QWidget::QWidget;

    void set(const kalv::PictureBox& box) {
        const QString path = ToQString(box.picture);
        if (path != picturePath_) {
            picturePath_ = path;
            picture_ = path.isEmpty() ? QPixmap() : QPixmap(path);
            scaled_ = QPixmap();
        }
        ops_ = box.drawing;
        border_ = box.border;
        back_ = ToQColor(box.backColor);
        update();
    }

    void setScale(double pixelsPerTwip) {
        pixelsPerTwip_ = pixelsPerTwip;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), back_);
        if (!picture_.isNull()) {
            if (scaled_.isNull() || scaledFor_ != size()) {
                scaled_ = picture_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
                scaledFor_ = size();
            }
            p.drawPixmap((width() - scaled_.width()) / 2, (height() - scaled_.height()) / 2,
                         scaled_);
        }
        p.setRenderHint(QPainter::Antialiasing);
        for (const kalv::DrawOp& op : ops_) draw(p, op);
        if (border_) {
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::black);
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

private:
    QPointF at(const std::pair<int, int>& twips) const {
        return QPointF(twips.first * pixelsPerTwip_, twips.second * pixelsPerTwip_);
    }

    void draw(QPainter& p, const kalv::DrawOp& op) const {
        const QColor color = ToQColor(op.color);
        // Pen widths are pixels at the design size.
        p.setPen(QPen(color, std::max(1.0, op.penWidth * 15.0 * pixelsPerTwip_)));
        p.setBrush(op.filled ? QBrush(color) : QBrush(Qt::NoBrush));
        const auto& pts = op.points;
        switch (op.kind) {
            case kalv::DrawOp::Kind::Line:
                if (pts.size() >= 2) p.drawLine(at(pts[0]), at(pts[1]));
                break;
            case kalv::DrawOp::Kind::Ellipse:
                if (pts.size() >= 2) p.drawEllipse(QRectF(at(pts[0]), at(pts[1])).normalized());
                break;
            case kalv::DrawOp::Kind::Polygon: {
                QPolygonF polygon;
                for (const auto& pt : pts) polygon << at(pt);
                p.drawPolygon(polygon);
                break;
            }
            case kalv::DrawOp::Kind::Text: {
                if (pts.empty()) break;
                QFont textFont = font();
                textFont.setPixelSize(FontPixels(op.fontSize, pixelsPerTwip_));
                p.setFont(textFont);
                p.drawText(QRectF(at(pts[0]), QSizeF()),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, ToQString(op.text));
                break;
            }
        }
    }

    QString picturePath_;
    QPixmap picture_;
    QPixmap scaled_;
    QSize scaledFor_;
    std::vector<kalv::DrawOp> ops_;
    bool border_ = false;
    QColor back_;
    double pixelsPerTwip_ = 1.0 / 15.0;
};

Qt::Alignment ToQtAlignment(kalv::Align align) {
    switch (align) {
        case kalv::Align::Center:
            return Qt::AlignHCenter | Qt::AlignTop;
        case kalv::Align::Right:
            return Qt::AlignRight | Qt::AlignTop;
        case kalv::Align::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

// Shows once its window does: it and every container around it are visible.
bool ShownInForm(const kalv::Control& control) {
    for (const kalv::Control* c = &control; c != nullptr; c = c->parent) {
        if (!c->visible) return false;
    }
    return true;
}

// Widgets that get the keys the form has seen: text boxes to type in, check boxes worked from
// the keyboard, text viewers to select and copy in.
bool TakesKeys(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) != nullptr) return true;
    if (qobject_cast<const QTextBrowser*>(w) != nullptr) return true;
    return qobject_cast<const QCheckBox*>(w) != nullptr && (w->focusPolicy() & Qt::TabFocus) != 0;
}

// Buttons, check boxes and lists report their own clicks; these are clicked by mouse events.
bool ClickedByMouseEvents(kalv::ControlKind kind) {
    return kind == kalv::ControlKind::Label || kind == kalv::ControlKind::Frame ||
           kind == kalv::ControlKind::PictureBox;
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

QSize InitialWindowSize(const kalv::Form& form) {
    const double width = form.width() / 15.0;
    const double height = form.height() / 15.0;
    double factor = 1.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        factor = std::min({1.0, available.width() / width, available.height() / height});
    }
    return QSize(static_cast<int>(std::lround(width * factor)),
                 static_cast<int>(std::lround(height * factor)));
}

QSize ModalWindowSize(const kalv::Form& form, const FormWindow* owner, QSize room) {
    const double width = form.width() / 15.0;
    const double height = form.height() / 15.0;
    double factor = 2.0 * (owner != nullptr ? owner->scale() : 1.0);
    if (!room.isEmpty()) {
        factor = std::min({factor, 0.9 * room.width() / width, 0.9 * room.height() / height});
    }
    return QSize(static_cast<int>(std::lround(width * factor)),
                 static_cast<int>(std::lround(height * factor)));
}

FormWindow::FormWindow(kalv::Form& form, QWidget* parent)
    : QWidget(parent), form_(form), inbox_(*this, [this](const kalv::bus::BusMessage& message) {
          deliver(message);
      }) {
    setAutoFillBackground(true);
    // The board's keys arrive as key presses; an input method would compose them instead.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    applyWindowStyle();
    designSize_ = QSize(form_.width(), form_.height());
    // Laid out once, at the size the window opens with: each size of each font is loaded when
    // first laid out.
    if (inCorner()) {
        setFixedSize(InitialWindowSize(form_));
    } else {
        resize(InitialWindowSize(form_));
    }
    createWidgets();
    rescale();
    for (Item& item : items_) apply(item);
    syncedRevision_ = form_.revision();
    // A control the user clicks into or reaches with Tab has the focus in the form too.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!TakesKeys(now)) return;
        for (const Item& item : items_) {
            if (item.widget != now || form_.focus() == item.control) continue;
            focusShown_ = item.control;
            form_.SetFocus(item.control);
            sync();
            return;
        }
    });
    form_.onChange = [this] { scheduleSync(); };
}

// A change made outside any event this window forwards (a timer, a message, a wait) shows on
// the event loop's next turn: one sync for all the changes made until then, and none while
// nothing changes.
void FormWindow::scheduleSync() {
    if (syncScheduled_) return;
    syncScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            syncScheduled_ = false;
            sync();
        },
        Qt::QueuedConnection);
}

void FormWindow::applyWindowStyle() {
    const kalv::Form::WindowStyle& style = form_.windowStyle;
    Qt::WindowFlags flags = windowFlags();
    if (style.topmost) flags |= Qt::WindowStaysOnTopHint;
    if (!style.takesFocus) flags |= Qt::WindowDoesNotAcceptFocus;
    if (!style.inTaskbar) flags |= Qt::Tool;
    if (!style.closeButton || !style.minMaxButtons) {
        flags &= ~(Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (style.closeButton) flags |= Qt::WindowCloseButtonHint;
        if (style.minMaxButtons) flags |= Qt::WindowMinMaxButtonsHint;
    }
    if (!style.titleBar) flags |= Qt::FramelessWindowHint;
    setWindowFlags(flags);
    // A window that must not take the focus does not take it by appearing either.
    if (!style.takesFocus || style.topmost) setAttribute(Qt::WA_ShowWithoutActivating);
}

bool FormWindow::inCorner() const {
    const kalv::Form::WindowStyle& style = form_.windowStyle;
    return style.corner != kalv::Form::WindowStyle::Corner::None || style.bottomRight;
}

// A window in a corner takes the form's size whenever the form changes it; any other window keeps
// its size and shows the root's area in it.
void FormWindow::followDesignSize() {
    const QSize design(form_.width(), form_.height());
    if (!inCorner() || design == designSize_) return;
    designSize_ = design;
    setFixedSize(InitialWindowSize(form_));
}

// The frame is known only once the window manager has put it around the shown window (never
// without a window manager): the window goes to its corner when shown, again once framed, and
// whenever its size changes. A window manager that puts it elsewhere, or a user who drags it
// away, is not fought.
void FormWindow::keepInCorner() {
    if (!inCorner() || !isVisible() || fullScreen()) return;
    const QScreen* s = screen();
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QMargins border(client.left() - frame.left(), client.top() - frame.top(),
                          frame.right() - client.right(), frame.bottom() - client.bottom());
    if (s == nullptr || (border == cornerBorder_ && size() == cornerSize_)) return;
    cornerBorder_ = border;
    cornerSize_ = size();
    const QRect work = s->availableGeometry();
    QRect placed(QPoint(), frame.size());
    if (form_.windowStyle.bottomRight) {
        placed.moveBottomRight(work.bottomRight());
    } else if (form_.windowStyle.corner == kalv::Form::WindowStyle::Corner::TopRight) {
        placed.moveTopRight(work.topRight());
    } else {
        placed.moveBottomLeft(work.bottomLeft());
    }
    if (placed.topLeft() != frame.topLeft()) move(placed.topLeft());
}

void FormWindow::syncFocus() {
    if (form_.focus() == focusShown_) return;
    focusShown_ = form_.focus();
    QWidget* widget = focusShown_ != nullptr ? widgetFor(*focusShown_) : nullptr;
    if (TakesKeys(widget)) {
        widget->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* typing = focusWidget(); TakesKeys(typing)) {
        // Keys go to no control while the form's focus is elsewhere.
        typing->clearFocus();
    }
}

// The form's controls get widgets as they first show: a board's form holds all its screens at
// once, and making the hidden ones would hold up the first picture.
void FormWindow::createWidgets() {
    for (kalv::Control* c : form_.controls()) {
        itemOf_[c] = items_.size();
        items_.push_back({.control = c});
    }
    for (const Item& item : items_) {
        if (item.control->parent != nullptr) items_[itemOf_.at(item.control->parent)].holdsControls = true;
    }
    installEventFilter(this);
    Item& root = items_[itemOf_.at(&form_.root())];
    canvas_ = new PictureWidget(this);
    root.made = true;
    root.widget = canvas_;
    adopt(root);
}

void FormWindow::make(Item& item) {
    item.made = true;
    kalv::Control& c = *item.control;
    QWidget* container = canvas_;
    if (c.parent != nullptr) {
        Item& outer = items_[itemOf_.at(c.parent)];
        if (!outer.made) {
            make(outer);
            apply(outer);
        }
        if (outer.widget != nullptr) container = outer.widget;
    }
    item.widget = makeWidget(c, *container);
    if (item.widget == nullptr) return;
    adopt(item);
    // Stacked in the form's order: under the first control declared after it in the same
    // container.
    for (std::size_t i = itemOf_.at(&c) + 1; i < items_.size(); ++i) {
        if (items_[i].widget != nullptr && items_[i].widget->parentWidget() == container) {
            item.widget->stackUnder(items_[i].widget);
            break;
        }
    }
}

// The window sees every key and click of its widgets before they do. The filters sit on the
// widgets, not on the application, so the timers' and the other events pass by without a call.
void FormWindow::adopt(const Item& item) {
    QWidget& widget = *item.widget;
    // Only what takes keys of its own takes the focus: text boxes, text viewers, and check boxes
    // that say so (apply sets theirs).
    const kalv::ControlKind kind = item.control->kind();
    if (kind != kalv::ControlKind::TextBox && kind != kalv::ControlKind::TextView) {
        widget.setFocusPolicy(Qt::NoFocus);
    }
    widget.setAttribute(Qt::WA_InputMethodEnabled, false);
    if (ClickedByMouseEvents(item.control->kind())) mouseTargets_[&widget] = item.control;
    widget.installEventFilter(this);
    for (QWidget* child : widget.findChildren<QWidget*>()) child->installEventFilter(this);
}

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

QWidget* FormWindow::widgetFor(const kalv::Control& control) {
    auto it = itemOf_.find(&control);
    if (it == itemOf_.end()) return nullptr;
    Item& item = items_[it->second];
    if (!item.made) {
        make(item);
        apply(item);
    }
    return item.widget;
}

void FormWindow::sync() {
    if (form_.revision() == syncedRevision_) return;
    for (Item& item : items_) {
        if (item.control->revision() == item.syncedRevision) continue;
        apply(item);
        ++updatesApplied_;
    }
    syncedRevision_ = form_.revision();
    syncFocus();
    inbox_.follow(form_.root().caption.get());
}

FormWindow::~FormWindow() {
    form_.onChange = nullptr;
    // Widgets going away with the window move the focus; the items are gone by then.
    disconnect(focusWatch_);
}

void FormWindow::joinBus(kalv::bus::WindowBus& bus) {
    inbox_.join(bus, form_.root().caption.get());
}

void FormWindow::deliver(const kalv::bus::BusMessage& message) {
    switch (message.message) {
        case kalv::WindowMessage::KeyDown:
            if (!passToMessageBox(message) && form_.onKeyDown) form_.onKeyDown(message.wParam, 0);
            break;
        case kalv::WindowMessage::KeyUp:
            if (!passToMessageBox(message) && form_.onKeyUp) form_.onKeyUp(message.wParam, 0);
            break;
        case kalv::WindowMessage::Close:
            closeOnRequest();
            break;
        case kalv::WindowMessage::LeftDoubleClick:
            if (form_.onDblClick) form_.onDblClick();
            break;
        case kalv::WindowMessage::Activate:
            bringToFront();
            break;
        case kalv::WindowMessage::OpenWith:
            bringToFront();
            if (form_.onOpenWith) form_.onOpenWith(message.text);
            break;
    }
    sync();
}

void FormWindow::bringToFront() {
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    // Qt asks the X server with the time of the last event it saw, which a window focused since
    // then outranks; with no window manager to ask, the window takes it.
    if (X11WithoutWindowManager()) X11FocusWindow(winId());
}

// A board behind a companion program answers a message box as a keyboard would (Enter or the
// space bar): what it posts goes to the box, and the key-up of a key that closed the box goes
// with it, so the window behind never acts on it.
bool FormWindow::passToMessageBox(const kalv::bus::BusMessage& message) {
    const bool down = message.message == kalv::WindowMessage::KeyDown;
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return !down && boxKeys_.erase(message.wParam) > 0;
    if (down) {
        boxKeys_.insert(message.wParam);
    } else {
        boxKeys_.erase(message.wParam);
    }
    if (const int key = QtKey(message.wParam)) {
        QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(box->focusWidget() != nullptr ? box->focusWidget() : box,
                                    &event);
    }
    return true;
}

void FormWindow::closeOnRequest() {
    closeRequested_ = true;
    close();
    closeRequested_ = false;
}

void FormWindow::closeEvent(QCloseEvent* event) {
    if (!unloaded_ && !closeRequested_ && form_.onUserClose && !form_.onUserClose()) {
        event->ignore();
        return;
    }
    if (!unloaded_) {
        // The window is still whole, and on the bus, while the form takes its leave.
        if (form_.onQueryUnload) form_.onQueryUnload();
        unloaded_ = true;
        // Nothing more reaches a form that is unloading.
        inbox_.close();
        if (form_.onUnload) form_.onUnload();
    }
    QWidget::closeEvent(event);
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

void FormWindow::place(const Item& item) {
    if (item.widget == nullptr) return;
    const kalv::Control& c = *item.control;
    QWidget& w = *item.widget;
    const kalv::Control& area = form_.root();
    if (&c == &area) {
        // The form's area, scaled and centred; the window's own background fills the rest.
        const QSize size(static_cast<int>(std::lround(area.width * pixelsPerTwip_)),
                         static_cast<int>(std::lround(area.height * pixelsPerTwip_)));
        w.setGeometry(
            QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    } else if (c.parent == nullptr) {
        // The area may reach left of or above the design's origin.
        const QRect shown = areaRect(area);
        w.setGeometry(TwipRect(c.left - shown.left(), c.top - shown.top(), c.width, c.height, pixelsPerTwip_));
    } else {
        w.setGeometry(TwipRect(c.left, c.top, c.width, c.height, pixelsPerTwip_));
    }
    w.setFont(ControlFont(c, pixelsPerTwip_));
    if (c.kind() == kalv::ControlKind::Label && c.visible) {
        w.setFont(FittedLabelFont(w.font(), CaptionText(c.caption), w.size()));
    }
    // A hidden button's text is fitted when it shows: measuring loads its font at that size.
    if (c.kind() == kalv::ControlKind::Button && c.visible) {
        static_cast<QPushButton&>(w).setText(
            FittedButtonText(ButtonText(c.caption), w.font(), w.width()));
    }
    if (c.kind() == kalv::ControlKind::PictureBox) {
        static_cast<PictureWidget&>(w).setScale(pixelsPerTwip_);
    }
    if (c.kind() == kalv::ControlKind::ListView) {
        ScaleList(w, static_cast<const kalv::ListView&>(c), pixelsPerTwip_);
    }
}

QRect FormWindow::areaRect(const kalv::Control& root) const {
    return QRect(root.left, root.top, root.width, root.height);
}

bool FormWindow::rescale() {
    const QRect area = areaRect(form_.root());
    if (area.width() <= 0 || area.height() <= 0) return false;
    laidOutArea_ = area;
    laidOutSize_ = size();
    pixelsPerTwip_ = std::min(static_cast<double>(width()) / area.width(),
                              static_cast<double>(height()) / area.height());
    return true;
}

void FormWindow::relayout() {
    if (!rescale()) return;
    for (const Item& item : items_) place(item);
}

void FormWindow::setFullScreen(bool on) {
    if (on) {
        if (!fullScreen()) normalGeometry_ = geometry();
        showFullScreen();
        // With no window manager to grant the full-screen state (a bare X server running only
        // this program) the window takes the screen itself; Qt then forgets the state, so the
        // window keeps it.
        if (!screenTaken_ && X11WithoutWindowManager()) {
            if (const QScreen* s = screen()) setGeometry(s->geometry());
            screenTaken_ = true;
        }
    } else if (fullScreen()) {
        showNormal();
        if (screenTaken_) setGeometry(normalGeometry_);
        screenTaken_ = false;
        // A window that started full screen was never framed at its normal size.
        frameFitted_ = false;
        fitFrameWhenFramed();
    }
}

void FormWindow::fitFrameToScreen() {
    fitFrame_ = !inCorner();
    fitFrameWhenFramed();
}

// The frame is known only once the window manager has put it around the shown window: until
// then the frame geometry is the window's own.
void FormWindow::fitFrameWhenFramed() {
    if (!fitFrame_ || frameFitted_ || fullScreen() || isMaximized() || !isVisible()) return;
    const QScreen* s = screen();
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    if (s == nullptr || frame == client) return;
    frameFitted_ = true;
    const QRect work = s->availableGeometry();
    const QSize border = frame.size() - client.size();
    const QSize room = work.size() - border;
    if (client.width() > room.width() || client.height() > room.height()) {
        const double factor = std::min(static_cast<double>(room.width()) / client.width(),
                                       static_cast<double>(room.height()) / client.height());
        resize(std::max(1, static_cast<int>(client.width() * factor)),
               std::max(1, static_cast<int>(client.height() * factor)));
    }
    QRect placed(frame.topLeft(), size() + border);
    placed.moveLeft(
        std::max(work.left(), std::min(placed.left(), work.right() + 1 - placed.width())));
    placed.moveTop(
        std::max(work.top(), std::min(placed.top(), work.bottom() + 1 - placed.height())));
    if (placed.topLeft() != frame.topLeft()) move(placed.topLeft());
}

bool FormWindow::fullScreen() const { return isFullScreen() || screenTaken_; }

void FormWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    fitFrameWhenFramed();
    keepInCorner();
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitFrameWhenFramed();
    keepInCorner();
    // A window shown at the size it was laid out for (its first showing) is laid out already.
    if (size() == laidOutSize_ && areaRect(form_.root()) == laidOutArea_) return;
    relayout();
}

// The form's first activation runs once the window is up and the event loop runs, whether or
// not a window manager ever hands the window the focus.
void FormWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Not yet mapped: the window manager reads the window's kind as it takes the window on.
    const kalv::Form::WindowStyle& style = form_.windowStyle;
    if (!style.minMaxButtons && !style.inTaskbar) X11MarkAsToolbar(winId());
    fitFrameWhenFramed();
    cornerBorder_ = QMargins(-1, -1, -1, -1);
    keepInCorner();
    if (activated_) return;
    activated_ = true;
    QTimer::singleShot(0, this, [this] {
        if (form_.onActivate) form_.onActivate();
        sync();
    });
}

void FormWindow::activateBeforeShow() {
    if (activated_) return;
    if (form_.onActivate) form_.onActivate();
    sync();
    activated_ = true;
}

bool FormWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    // Qt takes in the new frame after this call.
    if (inCorner() && X11FrameChanged(eventType, message, winId())) {
        QMetaObject::invokeMethod(
            this, [this] { keepInCorner(); }, Qt::QueuedConnection);
    }
    return QWidget::nativeEvent(eventType, message, result);
}

void FormWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Keys held when another window took the keyboard are let go there.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) keysDown_.clear();
}

void FormWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dblClick(form_.root());
}

bool FormWindow::ownsKeyTarget(const QObject* watched) const {
    if (!watched->isWidgetType()) return false;
    // Popups such as a combo box's list belong to the window; dialogs have their own keys.
    for (auto* w = static_cast<const QWidget*>(watched); w != nullptr; w = w->parentWidget()) {
        if (w == this) return true;
        if (w->isWindow() && w->windowType() != Qt::Popup) return false;
    }
    return false;
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Claim every key, so no shortcut (such as a button's mnemonic) takes it first.
            if (ownsKeyTarget(watched)) {
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // The copy passed to the focused control, and its way up when the control leaves it.
            if (passingToFocus_) return false;
            if (ownsKeyTarget(watched)) return handleKey(static_cast<QKeyEvent&>(*event));
            break;
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (auto it = mouseTargets_.find(watched); it != mouseTargets_.end()) {
                return handleMouse(*it->second, static_cast<QWidget&>(*watched), *event);
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

bool FormWindow::handleKey(QKeyEvent& event) {
    const bool press = event.type() == QEvent::KeyPress;
    if (event.key() == Qt::Key_F11) {
        if (press && !event.isAutoRepeat()) setFullScreen(!fullScreen());
        return true;
    }
    // A held key repeats its key-down, as on Windows, and gives one key-up when let go.
    int vk = press || !event.isAutoRepeat() ? VirtualKey(event.key(), event.modifiers()) : 0;
    // The release of a key pressed elsewhere is not this window's: Enter that closed a message
    // box is let go over the window behind it.
    if (press && vk != 0) {
        keysDown_.insert(vk);
    } else if (vk != 0 && keysDown_.erase(vk) == 0) {
        vk = 0;
    }
    if (vk != 0) {
        const InputArrival arrival(ArrivalOfServerTime(event.timestamp()));
        const auto& handler = press ? form_.onKeyDown : form_.onKeyUp;
        if (handler) handler(vk, 0);
        // The text box edits what the form left in it.
        sync();
    }
    const int code = VirtualKey(event.key(), event.modifiers());
    if (!form_.isBoardKey || !form_.isBoardKey(code)) passToFocus(event);
    return true;
}

// The form has seen the key first; the focused control that takes keys then gets it too: a text
// box is typed in, a check box ticked with Space, a text viewer's selection copied, and Tab
// moves on from a box.
void FormWindow::passToFocus(const QKeyEvent& event) {
    QWidget* focus = focusWidget();
    if (!TakesKeys(focus) || !focus->isVisible() || !focus->isEnabled() || !ownsKeyTarget(focus)) {
        return;
    }
    const std::unique_ptr<QKeyEvent> copy(event.clone());
    passingToFocus_ = true;
    QCoreApplication::sendEvent(focus, copy.get());
    passingToFocus_ = false;
}

namespace {

// Windows numbers the mouse buttons 1 (left), 2 (right) and 4 (middle).
int MouseButtons(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

}  // namespace

// Moves and releases over a picture box that wants them, with the position in twips.
bool FormWindow::pictureMouse(kalv::PictureBox& box, QWidget& widget, QMouseEvent& mouse) {
    const bool move = mouse.type() == QEvent::MouseMove;
    const auto& handler = move ? box.onMouseMove : box.onMouseUp;
    if (!handler || (!move && mouse.type() != QEvent::MouseButtonRelease)) return false;
    if (!widget.isEnabled()) return move;
    const QPointF at = mouse.position() / pixelsPerTwip_;
    handler(MouseButtons(move ? mouse.buttons() : mouse.button()),
            static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y())));
    sync();
    return move;
}

bool FormWindow::handleMouse(kalv::Control& control, QWidget& widget, QEvent& event) {
    auto& mouse = static_cast<QMouseEvent&>(event);
    if (control.kind() == kalv::ControlKind::PictureBox &&
        pictureMouse(static_cast<kalv::PictureBox&>(control), widget, mouse)) {
        return true;
    }
    if (event.type() == QEvent::MouseMove || mouse.button() != Qt::LeftButton) return false;
    // Handled here so the press never reaches the container underneath.
    if (!widget.isEnabled()) return true;
    switch (event.type()) {
        case QEvent::MouseButtonDblClick:
            swallowRelease_ = true;
            // A button has no double click: the second press is another click.
            if (control.kind() == kalv::ControlKind::Button) {
                click(control);
            } else {
                dblClick(control);
            }
            break;
        case QEvent::MouseButtonRelease:
            if (swallowRelease_) {
                swallowRelease_ = false;
            } else if (widget.rect().contains(mouse.position().toPoint())) {
                click(control);
            }
            break;
        default:
            break;
    }
    return true;
}

void FormWindow::click(kalv::Control& control) {
    // Clicking a control that can hold the focus gives it the focus first, as on Windows.
    if (!ClickedByMouseEvents(control.kind())) form_.SetFocus(&control);
    if (control.kind() == kalv::ControlKind::CheckBox) {
        auto& check = static_cast<kalv::CheckBox&>(control);
        check.value = !check.value;
    } else if (control.kind() == kalv::ControlKind::OptionButton) {
        for (kalv::Control* other : form_.controls()) {
            if (other != &control && other->kind() == kalv::ControlKind::OptionButton &&
                other->name() == control.name() && other->parent == control.parent) {
                static_cast<kalv::OptionButton*>(other)->value = false;
            }
        }
        static_cast<kalv::OptionButton&>(control).value = true;
    }
    if (control.onClick) control.onClick();
    sync();
}

// A double click goes to the innermost control that handles one, else to the window itself,
// so the board answers a double click wherever the player aims it.
void FormWindow::dblClick(kalv::Control& control) {
    kalv::Control* target = &control;
    while (target != &form_.root() && !target->onDblClick) {
        target = target->parent != nullptr ? target->parent : &form_.root();
    }
    const auto& handler = target == &form_.root() ? form_.onDblClick : target->onDblClick;
    if (handler) handler();
    sync();
}

}  // namespace kalv::qt
