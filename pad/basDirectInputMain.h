// KALVIPAD, the input pad: what its three windows share, and the choice of the window.
#pragma once

#include <initializer_list>
#include <memory>

#include "forms/Form.h"
#include "host/Host.h"

namespace kalv {

// How long a closing window stays on the bus after its closing notice, so the scoring program,
// answering the notice, finds the pad closing instead of starting a new one.
inline constexpr int kNoticeGraceMs = 500;

// The pad's settings of section BUTTON read at start-up.
struct PadSettings {
    int DIRECT_SIZE = 0;  // 2 the board picture, 3 score entry, anything else the segment buttons
    bool DIRECT_AUTO = false;
};
PadSettings ReadPadSettings();

// Loads the key code map (leaving the lock keys alone) and makes the window the settings ask for.
std::unique_ptr<Form> MakePadWindow(Host& host, const PadSettings& settings);

// A pad window stays on top, shows no minimise or maximise buttons and stays out of the task
// bar; one that is only clicked never takes the keyboard focus from the board. One with a title
// bar has a close box there; one without closes by its own exit button. It stands in a corner
// of the screen: the scoring window shows the players' scores across its lower part, so only
// a window low enough to stay below them stands in the bottom-left corner, as the pad always
// has; a taller one goes to the top-right corner, the farthest from them.
void StylePadWindow(Form& form, bool takesFocus, bool titleBar, Form::WindowStyle::Corner corner);

// Sends the key of a slot as the board would have: to the first open window of the settings
// window, the name window, the choice dialog and the main window, looked up afresh. The window
// (and the controls named) stay disabled until the pauses after the key are over.
void SendPadKey(Form& form, int keySlot, std::initializer_list<Control*> alsoDisabled = {});

// Tells the main window that the pad closes (a left double click), then waits kNoticeGraceMs
// with the pad's window still on the bus; once: nothing when `sent` is set already, and `sent`
// is set.
void PostClosingNotice(Host& host, bool& sent);

}  // namespace kalv
