// The captions by which the programs find each other's windows.
#pragma once

#include <string>

namespace kalv {

inline const std::string MainCaption = "Kalvendo Velmar ver0.081";
inline const std::string SelectCaption = MainCaption + " SELECT";
inline const std::string PadCaption = MainCaption + " INPUTPAD";
inline const std::string PortCaption = MainCaption + " USBIO";
inline const std::string StuckCaption = "STACK";

}  // namespace kalv

namespace kalv::lamp {

// Lamp commands: key codes the scoring program posts to the USB driver's window.
inline constexpr int AllOff = 48;
inline constexpr int Change = 49;  // START blinks for PLAYER CHANGE
inline constexpr int DoubleBull = 50;
inline constexpr int SingleBull = 51;
inline constexpr int Triple = 52;
inline constexpr int Double = 53;
inline constexpr int Single = 54;  // also when START / PLAYER CHANGE is accepted

}  // namespace kalv::lamp
