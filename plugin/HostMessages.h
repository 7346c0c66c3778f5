// Our declarations of the host editor's messages that the plug-in sends to its main window.
#pragma once

/// The host's messages start here: WM_USER + 1000.
constexpr unsigned int hostMessageBase = 0x400 + 1000;

/// Folder of the user's plug-in settings: buffer length in units in wParam, UTF-16 buffer
/// in lParam; answers nonzero when the folder fit.
constexpr unsigned int hostGetPluginsConfigDir = hostMessageBase + 46;
/// The editor's release: MAKELONG(minor digits, major), see FactoryInterfaceFor.
constexpr unsigned int hostGetVersion = hostMessageBase + 50;
/// The theme's default background, a COLORREF (0x00BBGGRR).
constexpr unsigned int hostGetDefaultBackground = hostMessageBase + 91;
/// Nonzero when the editor's dark mode is on (recent releases only; others answer 0).
constexpr unsigned int hostIsDarkModeEnabled = hostMessageBase + 107;
