// The keyboard's lock keys through the X server; inert where Qt does not run on X11.
#pragma once

#include "host/Host.h"

namespace kalv::qt {

// Whether the key's indicator is lit; false where it cannot be read.
bool X11LockKeyOn(kalv::LockKey key);
// Presses and releases the key as if typed; does nothing where it cannot.
void X11PressLockKey(kalv::LockKey key);

}  // namespace kalv::qt
