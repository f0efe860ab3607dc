// Keys between the programs.
#pragma once

#include <string>

namespace kalv {

class Host;

// Posts one key (key down, then key up) to the window with this caption; nothing happens when
// no such window exists.
void PostKeyToWindow(Host& host, const std::string& caption, int keyCode);

}  // namespace kalv
