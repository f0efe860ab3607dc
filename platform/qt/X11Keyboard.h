// The keyboard through the X server: its lock keys, and the window it types into; inert where Qt
// does not run on X11.
#pragma once

#include "host/Host.h"

namespace kalv::qt {

// Whether the key's indicator is lit; false where it cannot be read.
bool X11LockKeyOn(kalv::LockKey key);
// Presses and releases the key as if typed; does nothing where it cannot.
void X11PressLockKey(kalv::LockKey key);

// An X server on which no window manager runs (a dartboard PC running this program alone);
// false anywhere else.
bool X11WithoutWindowManager();
// Gives the window the keyboard at once; does nothing where Qt does not run on X11.
void X11FocusWindow(unsigned long window);

}  // namespace kalv::qt
