#include <QFontMetrics>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "qt/FormInternal.h"

namespace kalv::qt {

namespace {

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

}  // namespace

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

}  // namespace kalv::qt
