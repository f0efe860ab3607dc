// Controls of a form as plain data. The core sets their properties; a renderer shows them.
// Every property change raises the owning form's revision, so a renderer syncs only what changed;
// timers, which show nothing, tell the host instead.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kalv {

class Form;
class Control;

// Colours are 24-bit numbers with red in the low byte (0x00BBGGRR).
using Color = std::uint32_t;

namespace colors {
inline constexpr Color Black = 0x000000;
inline constexpr Color White = 0xFFFFFF;
inline constexpr Color Red = 0x0000FF;
inline constexpr Color Blue = 0xFF0000;
inline constexpr Color Cyan = 0xFFFF00;
inline constexpr Color Gray = 0x808080;
inline constexpr Color ButtonFace = 0xC8D0D4;
inline constexpr Color GrayText = 0x808080;
}  // namespace colors

// A property that tells its control when its value really changes.
template <class T>
class Prop {
  public:
    Prop(Control* owner, T value = T{}) : owner_(owner), value_(std::move(value)) {}
    Prop(const Prop&) = delete;
    Prop& operator=(const Prop&) = delete;

    Prop& operator=(const T& value);
    Prop& operator=(T&& value);
    // Text is compared before a string is made of it: most assignments repeat the value.
    Prop& operator=(std::string_view value) requires std::same_as<T, std::string>;
    Prop& operator=(const char* value) requires std::same_as<T, std::string> {
        return *this = std::string_view(value);
    }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }

  private:
    Control* owner_;
    T value_;
};

enum class ControlKind {
    Label,
    Button,
    CheckBox,
    OptionButton,
    ComboBox,
    TextBox,
    Frame,
    PictureBox,
    Timer,
    MovieBox,
    Chart,
    ListView,
    TextView
};

enum class Align { Left, Center, Right };

class Control {
  public:
    Control(Form* form, ControlKind kind, std::string name, int index = -1);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    int index() const { return index_; }
    Form& form() const { return *form_; }
    // Revision of the last change of any property of this control.
    std::uint64_t revision() const { return revision_; }
    // Called by Prop after a change.
    virtual void touch();

    // The container the position is relative to; null means the form.
    Control* parent = nullptr;

    Prop<std::string> caption{this};
    Prop<int> left{this, 0};
    Prop<int> top{this, 0};
    Prop<int> width{this, 0};
    Prop<int> height{this, 0};
    Prop<bool> visible{this, true};
    Prop<bool> enabled{this, true};
    Prop<Color> foreColor{this, colors::Black};
    Prop<Color> backColor{this, colors::ButtonFace};
    Prop<std::string> fontName{this, "MS UI Gothic"};
    Prop<double> fontSize{this, 9.0};
    Prop<bool> fontBold{this, false};
    Prop<Align> alignment{this, Align::Left};
    Prop<std::string> toolTip{this};
    // The mouse pointer shows the hourglass over the control (and what it contains).
    Prop<bool> waitCursor{this, false};

    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;

    void move(int l, int t, int w, int h);
    bool isShown() const;  // visible itself and in every container

  private:
    Form* form_;
    ControlKind kind_;
    std::string name_;
    int index_;
    std::uint64_t revision_ = 0;
};

// Colours, font size, alignment and weight in one call, as layouts set them.
void Style(Control& c, Color fore, Color back, double size, Align align = Align::Center,
           bool bold = true);

class Label : public Control {
  public:
    Label(Form* form, std::string name, int index = -1);
    Prop<bool> transparent{this, false};
    // A thin line around it.
    Prop<bool> border{this, false};
};

class Button : public Control {
  public:
    Button(Form* form, std::string name, int index = -1);
};

class CheckBox : public Control {
  public:
    CheckBox(Form* form, std::string name, int index = -1);
    Prop<bool> value{this, false};
    // Tab reaches it and Space ticks it. Off by default: on a board's window every key belongs
    // to the form (Space is a board button there).
    Prop<bool> tabStop{this, false};
};

class OptionButton : public Control {
  public:
    OptionButton(Form* form, std::string name, int index = -1);
    Prop<bool> value{this, false};
};

class ComboBox : public Control {
  public:
    ComboBox(Form* form, std::string name, int index = -1);
    Prop<std::vector<std::string>> items{this};
    Prop<int> listIndex{this, -1};
};

// A one-line text entry; its caption is the text.
class TextBox : public Control {
  public:
    TextBox(Form* form, std::string name, int index = -1);
    Prop<int> maxLength{this, 0};  // 0: no limit
    // Typing goes through the desktop's input method (names in Japanese); other boxes take
    // the board's keys as they come.
    Prop<bool> inputMethod{this, false};
    // The user changed the text.
    std::function<void()> onChange;
};

class Frame : public Control {
  public:
    Frame(Form* form, std::string name, int index = -1);
    Prop<bool> border{this, true};
};

// One drawing step of a picture box, in twips relative to the box.
struct DrawOp {
    enum class Kind { Line, Ellipse, Polygon, Text } kind = Kind::Line;
    std::vector<std::pair<int, int>> points;  // line: 2, ellipse: top-left and bottom-right
    Color color = colors::Black;
    int penWidth = 1;  // pixels at the design size
    bool filled = false;
    std::string text;
    double fontSize = 9.0;
    bool operator==(const DrawOp&) const = default;
};

class PictureBox : public Control {
  public:
    PictureBox(Form* form, std::string name, int index = -1);
    Prop<std::string> picture{this};  // image file, empty for none
    Prop<std::vector<DrawOp>> drawing{this};
    Prop<bool> border{this, false};
    // The mouse over the box at (x, y) twips from its top-left corner; the button as Windows
    // numbers them (1 left, 2 right, 4 middle), 0 while moving with none pressed.
    std::function<void(int button, int x, int y)> onMouseMove;
    std::function<void(int button, int x, int y)> onMouseUp;
};

// Where a movie plays. Media commands name it by its handle.
class MovieBox : public Control {
  public:
    MovieBox(Form* form, std::string name, int index = -1);
    ~MovieBox() override;
    std::uint64_t handle() const { return handle_; }
    // The live movie box with this handle, or null.
    static MovieBox* FromHandle(std::uint64_t handle);

  private:
    std::uint64_t handle_;
};

class Timer : public Control {
  public:
    Timer(Form* form, std::string name, int interval = 0);
    Prop<int> interval{this, 0};
    std::function<void()> onTimer;
    // Raised whenever enabled or interval changes: the host (re)arms the timer. The form's
    // revision stays: no window shows a timer.
    void touch() override;
};

// A control array indexed from `first`, as the forms number them.
template <class C>
class ControlArray {
  public:
    ControlArray(Form* form, const std::string& name, int first, int last) : first_(first) {
        for (int i = first; i <= last; ++i) items_.push_back(std::make_unique<C>(form, name, i));
    }
    C& operator[](int i) { return *items_.at(static_cast<std::size_t>(i - first_)); }
    const C& operator[](int i) const { return *items_.at(static_cast<std::size_t>(i - first_)); }
    int first() const { return first_; }
    int last() const { return first_ + static_cast<int>(items_.size()) - 1; }

  private:
    int first_;
    std::vector<std::unique_ptr<C>> items_;
};

}  // namespace kalv

namespace kalv {

template <class T>
Prop<T>& Prop<T>::operator=(const T& value) {
    if (!(value_ == value)) {
        value_ = value;
        owner_->touch();
    }
    return *this;
}

template <class T>
Prop<T>& Prop<T>::operator=(T&& value) {
    if (!(value_ == value)) {
        value_ = std::move(value);
        owner_->touch();
    }
    return *this;
}

template <class T>
Prop<T>& Prop<T>::operator=(std::string_view value) requires std::same_as<T, std::string> {
    if (value_ != value) {
        value_.assign(value);
        owner_->touch();
    }
    return *this;
}

}  // namespace kalv
