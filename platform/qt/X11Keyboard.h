// What only the X server tells or does: the keyboard's lock keys, the window it types into, the
// kind of a window; inert where Qt does not run on X11.
#pragma once

#include <QByteArray>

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
// Makes a window not yet shown a toolbar: some window managers honour no other hint that keeps
// the minimise and maximise buttons off a title bar, and minimising off their menus and keys.
void X11MarkAsToolbar(unsigned long window);
// Whether a native event of Qt's says that the window manager framed the window or changed its
// frame.
bool X11FrameChanged(const QByteArray& eventType, const void* message, unsigned long window);

}  // namespace kalv::qt
