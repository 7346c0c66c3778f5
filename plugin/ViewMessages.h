// Our declarations of the editing component's messages that the plug-in sends to a view, and
// of its notifications that the host passes on.
#pragma once

namespace view {
constexpr unsigned int GetLength = 2006;
constexpr unsigned int GetCurrentPos = 2008;
constexpr unsigned int GetStyleAt = 2010;
constexpr unsigned int GotoLine = 2024;
constexpr unsigned int GotoPos = 2025;
constexpr unsigned int GetCurLine = 2027;
constexpr unsigned int GetLineCount = 2154;
constexpr unsigned int GetText = 2182;
constexpr unsigned int GetFirstVisibleLine = 2152;
constexpr unsigned int LinesOnScreen = 2370;
constexpr unsigned int SetFirstVisibleLine = 2613;
constexpr unsigned int LineFromPosition = 2166;
constexpr unsigned int PositionFromLine = 2167;
constexpr unsigned int CallTipShow = 2200;
constexpr unsigned int CallTipCancel = 2201;
constexpr unsigned int CallTipActive = 2202;
constexpr unsigned int EnsureVisibleEnforcePolicy = 2234;
constexpr unsigned int SetMouseDwellTime = 2264;
constexpr unsigned int GetMouseDwellTime = 2265;
constexpr unsigned int StyleGetFore = 2481;
constexpr unsigned int StyleGetBack = 2482;
constexpr unsigned int StyleSetFore = 2051;
constexpr unsigned int StyleSetBack = 2052;
constexpr unsigned int GetCharacterPointer = 2520;
constexpr unsigned int IndicSetStyle = 2080;
constexpr unsigned int IndicSetFore = 2082;
constexpr unsigned int SetIndicatorCurrent = 2500;
constexpr unsigned int IndicatorFillRange = 2504;
constexpr unsigned int IndicatorClearRange = 2505;
constexpr unsigned int IndicatorValueAt = 2507;
constexpr unsigned int IndicatorEnd = 2509;

/// The style every other style starts from: its colours are the theme's text and background.
constexpr int styleDefault = 32;

// Notifications, in HostNotification::header.code.
constexpr unsigned int UpdateUi = 2007;
constexpr unsigned int Modified = 2008;
constexpr unsigned int DwellStart = 2016;
constexpr unsigned int DwellEnd = 2017;

// Bits of HostNotification::modificationType for a change of the text.
constexpr int modInsertText = 0x1;
constexpr int modDeleteText = 0x2;
}  // namespace view
