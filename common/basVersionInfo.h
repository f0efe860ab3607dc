// The captions by which the programs find each other's windows.
#pragma once

#include <string>

namespace kalv {

// MainCaption and every caption built from it include this version string, so programs find each
// other's windows only when their versions match.
inline const std::string ProgramVersion = "0.081";
inline const std::string MainCaption = "Kalvendo Velmar ver" + ProgramVersion;
inline const std::string SelectCaption = MainCaption + " SELECT";
inline const std::string OptionCaption = MainCaption + " OPTION";
// NameCaption and StuckCaption are fixed texts that do not change with the version.
inline const std::string NameCaption = "Select / Input Name";
inline const std::string PadCaption = MainCaption + " INPUTPAD";
inline const std::string PortCaption = MainCaption + " USBIO";
inline const std::string TallyCaption = MainCaption + " STATISTICS";
inline const std::string StuckCaption = "STACK";

}  // namespace kalv
