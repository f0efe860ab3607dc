/*
 * Holds what the pad's windows share: reading the BUTTON settings, choosing and styling the
 * window, sending a key and announcing the close. SendPadKey disables the form and the controls
 * named, posts key down and key up to the first receiver found, then lets events run through
 * several pauses before enabling them again. PostClosingNotice uses a caller-held flag so the
 * notice goes out at most once per flag.
 */
#include "basDirectInputMain.h"

#include <string>

#include "basIniFileAPI.h"
#include "basKeyStateAPI.h"
#include "basVersionInfo.h"
#include "frmDirectInput.h"
#include "frmDirectInput2.h"
#include "frmDirectInput3.h"

namespace kalv {

namespace {

// The key is held 50 ms. After it come three 200 ms pauses, so the pad stays disabled for at least
// 650 ms per key.
constexpr int kKeyDownMs = 50;
constexpr int kPauseMs = 200;
constexpr int kPauses = 3;
// Tried in this order; the first caption with an open window wins. When none is open the handle is
// empty and no key is posted, though the pauses still run.
WindowHandle FindReceiver(Host& host) {
    for (const std::string* caption :
         {&OptionCaption, &NameCaption, &SelectCaption, &MainCaption}) {
        if (WindowHandle window = host.findWindow(*caption)) return window;
    }
    return {};
}

}  // namespace

PadSettings ReadPadSettings() {
    PadSettings s;
    s.DIRECT_SIZE = ProfileInt(ReadProfileValue("BUTTON", "DIRECT_SIZE"));
    // Only the exact value 1 turns on auto.
    s.DIRECT_AUTO = ProfileInt(ReadProfileValue("BUTTON", "DIRECT_AUTO")) == 1;
    return s;
}

std::unique_ptr<Form> MakePadWindow(Host& host, const PadSettings& settings) {
    // The key code map is loaded before any window is built. Any DIRECT_SIZE other than 2 or 3
    // falls to the default branch.
    LoadKeyCodeTable(true, host, LockWish::Nothing);
    switch (settings.DIRECT_SIZE) {
        case 2:
            return std::make_unique<frmDirectInput>(host);
        case 3:
            return std::make_unique<frmDirectInput2>(host, settings.DIRECT_AUTO);
        default:
            return std::make_unique<frmDirectInput3>(host);
    }
}

void StylePadWindow(Form& form, bool takesFocus, bool titleBar, Form::WindowStyle::Corner corner) {
    Form::WindowStyle& style = form.windowStyle;
    style.topmost = true;
    style.takesFocus = takesFocus;
    style.inTaskbar = false;
    style.titleBar = titleBar;
    // Only a window with a title bar gets the close box.
    style.closeButton = titleBar;
    style.minMaxButtons = false;
    style.corner = corner;
}

void SendPadKey(Form& form, int keySlot, std::initializer_list<Control*> alsoDisabled) {
    Host& host = form.host();
    auto enable = [&](bool on) {
        form.root().enabled = on;
        form.root().waitCursor = !on;
        for (Control* c : alsoDisabled) c->enabled = on;
    };
    enable(false);
    // Pending events run with the window already disabled.
    host.doEvents();
    if (WindowHandle receiver = FindReceiver(host)) {
        const int code = Keys().CodeOf(keySlot);
        host.postMessage(receiver, WindowMessage::KeyDown, code, 0);
        host.wait(kKeyDownMs);
        host.postMessage(receiver, WindowMessage::KeyUp, code, 0);
    }
    for (int i = 0; i < kPauses; ++i) {
        host.doEvents();
        host.wait(kPauseMs);
    }
    host.doEvents();
    enable(true);
}

void PostClosingNotice(Host& host, bool& sent) {
    if (sent) return;
    // Set before the post and the wait, so a call made meanwhile returns at once.
    sent = true;
    if (WindowHandle main = host.findWindow(MainCaption)) {
        host.postMessage(main, WindowMessage::LeftDoubleClick, 0, 0);
        host.wait(kNoticeGraceMs);
    }
}

}  // namespace kalv
