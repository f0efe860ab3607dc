// Qt key events as Windows virtual-key numbers, the codes KEYCODE.ini files hold.
#pragma once

#include <QtCore/qnamespace.h>

namespace kalv::qt {

// The virtual-key number of a Qt key, or 0 when the key has none.
// Punctuation follows the physical keys of a US layout, so shifted forms give the same code.
int VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);
// The unshifted Qt key of a virtual-key number outside the keypad, or 0 when there is none.
int QtKey(int virtualKey);

}  // namespace kalv::qt
