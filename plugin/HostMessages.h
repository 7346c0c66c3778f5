// Our declarations of the host editor's messages that the plug-in sends to its main window,
// and of the notifications it sends to the plug-in.
#pragma once

/// The host's messages start here: WM_USER + 1000.
constexpr unsigned int hostMessageBase = 0x400 + 1000;

/// The current editing view: 0 (main) or 1 (second) into the int* of lParam.
constexpr unsigned int hostGetCurrentView = hostMessageBase + 4;
/// The current document's language number into the int* of lParam.
constexpr unsigned int hostGetCurrentLanguage = hostMessageBase + 5;
/// Registers a docking panel: a DockingPanelData* in lParam.
constexpr unsigned int hostRegisterPanel = hostMessageBase + 33;
/// Shows and hides a registered panel: its client window in lParam.
constexpr unsigned int hostShowPanel = hostMessageBase + 30;
constexpr unsigned int hostHidePanel = hostMessageBase + 31;
/// Checks or clears a menu item: its command id in wParam, TRUE or FALSE in lParam.
constexpr unsigned int hostSetMenuItemCheck = hostMessageBase + 40;
/// Folder of the user's plug-in settings: buffer length in units in wParam, UTF-16 buffer
/// in lParam; answers nonzero when the folder fit.
constexpr unsigned int hostGetPluginsConfigDir = hostMessageBase + 46;
/// A question for a plug-in: its module name in wParam, a PluginQuestion* in lParam; the host
/// passes it on to that plug-in's messageProc.
constexpr unsigned int hostMessageToPlugin = hostMessageBase + 47;
/// The editor's release: MAKELONG(minor digits, major), see FactoryInterfaceFor.
constexpr unsigned int hostGetVersion = hostMessageBase + 50;
/// The full path of a buffer: its id in wParam, a UTF-16 buffer of MAX_PATH in lParam.
constexpr unsigned int hostGetBufferPath = hostMessageBase + 58;
/// The id of the current buffer.
constexpr unsigned int hostGetCurrentBuffer = hostMessageBase + 60;
/// Opens a file, or switches to it when open: its UTF-16 path in lParam.
constexpr unsigned int hostOpenFile = hostMessageBase + 77;
/// The language number of a buffer: its id in wParam.
constexpr unsigned int hostGetBufferLanguage = hostMessageBase + 64;
/// A language's name: its number in wParam, a UTF-16 buffer in lParam (null: the length).
/// External languages answer their catalogue names.
constexpr unsigned int hostGetLanguageName = hostMessageBase + 83;
/// The theme's default background, a COLORREF (0x00BBGGRR).
constexpr unsigned int hostGetDefaultBackground = hostMessageBase + 91;
/// Nonzero when the editor's dark mode is on (recent releases only; others answer 0).
constexpr unsigned int hostIsDarkModeEnabled = hostMessageBase + 107;
/// Hands out indicators for a plug-in: how many in wParam, the first one's number into the
/// int* of lParam; nonzero on success. From 8.5.6; earlier releases answer 0.
constexpr unsigned int hostAllocateIndicator = hostMessageBase + 113;

/// The menu command that gives the current buffer external language k is this plus k.
constexpr unsigned int hostExternalLanguageCommand = 46000 + 165;

/// The host's notifications, in HostNotification::header.code.
constexpr unsigned int hostNotificationBase = 1000;
constexpr unsigned int hostReady = hostNotificationBase + 1;
constexpr unsigned int hostFileOpened = hostNotificationBase + 4;
constexpr unsigned int hostFileSaved = hostNotificationBase + 8;
constexpr unsigned int hostShutdown = hostNotificationBase + 9;
constexpr unsigned int hostBufferActivated = hostNotificationBase + 10;
constexpr unsigned int hostLanguageChanged = hostNotificationBase + 11;
constexpr unsigned int hostBeforeShutdown = hostNotificationBase + 19;
constexpr unsigned int hostDarkModeChanged = hostNotificationBase + 27;

/// What a docking panel's client window gets in WM_NOTIFY when the user closes the panel.
constexpr unsigned int panelClosed = 1050 + 1;
