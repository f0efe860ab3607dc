/*
 * Checks the translation between Qt key events and virtual-key numbers in both directions. The
 * first test runs a table of Qt keys with modifiers through VirtualKey. It covers keypad keys,
 * which are told apart by the keypad modifier, main-block punctuation by physical key, and keys
 * that must give 0. The second test checks QtKey on a few numbers. It then requires that every
 * nonzero QtKey result for 1..255 comes back through VirtualKey, with no modifiers, to the same
 * number.
 */
#include <gtest/gtest.h>

#include "qt/QtKeyCodes.h"

namespace kalv::qt {
namespace {

// One expected translation: the Qt key and modifiers handed to VirtualKey, and the number it must
// return, where 0 means no virtual key.
struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    int vk;
};

// Short names keep the rows in columns; kPad is the flag that makes Key_0 give 96 instead of the
// main block's 48.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

TEST(QtKeyCodes, TranslatesEveryKeyOfTheTable) {
    // Shifted symbols map to the key they sit on, e.g. Key_Exclam with Shift gives 49, the '1'
    // key; on the keypad Key_Comma gives 110, the same as Key_Period.
    const KeyCase cases[] = {
        // Letters whatever the case, digits of the main block.
        {Qt::Key_A, kNone, 65},
        {Qt::Key_A, kShift, 65},
        {Qt::Key_Z, Qt::ControlModifier, 90},
        {Qt::Key_0, kNone, 48},
        {Qt::Key_9, kNone, 57},
        {Qt::Key_Exclam, kShift, 49},
        {Qt::Key_ParenRight, kShift, 48},
        // The keypad with NumLock on has codes of its own.
        {Qt::Key_0, kPad, 96},
        {Qt::Key_5, kPad, 101},
        {Qt::Key_9, kPad, 105},
        {Qt::Key_Asterisk, kPad, 106},
        {Qt::Key_Plus, kPad, 107},
        {Qt::Key_Minus, kPad, 109},
        {Qt::Key_Period, kPad, 110},
        {Qt::Key_Comma, kPad, 110},
        {Qt::Key_Slash, kPad, 111},
        {Qt::Key_Enter, kPad, 13},
        // With NumLock off it gives the navigation keys.
        {Qt::Key_Home, kPad, 36},
        {Qt::Key_Up, kPad, 38},
        {Qt::Key_PageUp, kPad, 33},
        {Qt::Key_Left, kPad, 37},
        {Qt::Key_Clear, kPad, 12},
        {Qt::Key_Right, kPad, 39},
        {Qt::Key_End, kPad, 35},
        {Qt::Key_Down, kPad, 40},
        {Qt::Key_PageDown, kPad, 34},
        {Qt::Key_Insert, kPad, 45},
        {Qt::Key_Delete, kPad, 46},
        // The same symbols off the keypad are the main block's keys.
        {Qt::Key_Asterisk, kShift, 56},
        {Qt::Key_Plus, kShift, 187},
        {Qt::Key_Minus, kNone, 189},
        {Qt::Key_Period, kNone, 190},
        {Qt::Key_Slash, kNone, 191},
        {Qt::Key_F1, kNone, 112},
        {Qt::Key_F12, kNone, 123},
        {Qt::Key_F24, kNone, 135},
        {Qt::Key_Space, kNone, 32},
        {Qt::Key_Return, kNone, 13},
        {Qt::Key_Tab, kNone, 9},
        {Qt::Key_Backtab, kShift, 9},
        {Qt::Key_Backspace, kNone, 8},
        {Qt::Key_Escape, kNone, 27},
        {Qt::Key_Insert, kNone, 45},
        {Qt::Key_Delete, kNone, 46},
        {Qt::Key_Shift, kShift, 16},
        {Qt::Key_Control, Qt::ControlModifier, 17},
        {Qt::Key_Alt, Qt::AltModifier, 18},
        {Qt::Key_Pause, kNone, 19},
        {Qt::Key_CapsLock, kNone, 20},
        {Qt::Key_NumLock, kNone, 144},
        {Qt::Key_ScrollLock, kNone, 145},
        {Qt::Key_Print, kNone, 44},
        // US punctuation by physical key, plain and shifted.
        {Qt::Key_Semicolon, kNone, 186},
        {Qt::Key_Colon, kShift, 186},
        {Qt::Key_Equal, kNone, 187},
        {Qt::Key_Comma, kNone, 188},
        {Qt::Key_Less, kShift, 188},
        {Qt::Key_Underscore, kShift, 189},
        {Qt::Key_Greater, kShift, 190},
        {Qt::Key_Question, kShift, 191},
        {Qt::Key_QuoteLeft, kNone, 192},
        {Qt::Key_AsciiTilde, kShift, 192},
        {Qt::Key_BracketLeft, kNone, 219},
        {Qt::Key_BraceLeft, kShift, 219},
        {Qt::Key_Backslash, kNone, 220},
        {Qt::Key_Bar, kShift, 220},
        {Qt::Key_BracketRight, kNone, 221},
        {Qt::Key_BraceRight, kShift, 221},
        {Qt::Key_Apostrophe, kNone, 222},
        {Qt::Key_QuoteDbl, kShift, 222},
        // Keys without a virtual-key number are never guessed.
        {Qt::Key_Meta, Qt::MetaModifier, 0},
        {Qt::Key_VolumeUp, kNone, 0},
        {Qt::Key_Eacute, kNone, 0},
        {Qt::Key_F25, kNone, 0},
        {Qt::Key_unknown, kNone, 0},
    };
    // Every row is checked even after a failure; the message prints the key in hex and the
    // modifier flags as an int, so the failing row can be found.
    for (const KeyCase& c : cases) {
        EXPECT_EQ(VirtualKey(c.qtKey, c.modifiers), c.vk)
            << "Qt key 0x" << std::hex << c.qtKey << " modifiers 0x" << c.modifiers.toInt();
    }
}

// Keys posted over the bus reach a message box as the Qt keys they stand for.
TEST(QtKeyCodes, VirtualKeysGoBackToTheirPlainQtKeys) {
    // QtKey yields plain main-block keys: 187 gives Key_Equal rather than the shifted Key_Plus,
    // and 0 or a keypad-only number such as 106 gives 0.
    EXPECT_EQ(QtKey(13), Qt::Key_Return);
    EXPECT_EQ(QtKey(32), Qt::Key_Space);
    EXPECT_EQ(QtKey(27), Qt::Key_Escape);
    EXPECT_EQ(QtKey(187), Qt::Key_Equal);
    EXPECT_EQ(QtKey(0), 0);
    EXPECT_EQ(QtKey(106), 0) << "keypad keys have no plain key";
    // The round trip passes no modifiers, so any number QtKey resolves must be one VirtualKey
    // gives for an unmodified key; mapping a number to a key that needs Shift or the keypad flag
    // would fail here.
    for (int vk = 1; vk <= 255; ++vk) {
        if (const int key = QtKey(vk)) {
            EXPECT_EQ(VirtualKey(key, Qt::NoModifier), vk) << vk;
        }
    }
}

}  // namespace
}  // namespace kalv::qt
