#include "basKeyStateAPI.h"

#include "host/Host.h"

namespace kalv {

void PostKeyToWindow(Host& host, const std::string& caption, int keyCode) {
    WindowHandle window = host.findWindow(caption);
    if (!window) return;
    host.postMessage(window, WindowMessage::KeyDown, keyCode, 0);
    host.postMessage(window, WindowMessage::KeyUp, keyCode, 0);
}

}  // namespace kalv
