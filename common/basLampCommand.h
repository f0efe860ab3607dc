// Lamp commands: the keys the scoring program posts to the USB driver's window, which lights
// the board's lamps in the pattern its settings give each one.
#pragma once

namespace kalv::lamp {

inline constexpr int Off = 48;         // "0": every lamp off
inline constexpr int Change = 49;      // "1": LED_CHG, START blinks for PLAYER CHANGE
inline constexpr int DoubleBull = 50;  // "2": LED_DBL
inline constexpr int SingleBull = 51;  // "3": LED_SBL
inline constexpr int Triple = 52;      // "4": LED_TRIPLE
inline constexpr int Double = 53;      // "5": LED_DOUBLE
inline constexpr int Single = 54;      // "6": LED_SINGLE, also when START is accepted

}  // namespace kalv::lamp
