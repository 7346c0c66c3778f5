// The host's plug-in functions: name, host window, menu commands and notifications.
#pragma once

#include "HostInterface.h"

/// The host's main window, null until setInfo; the owner of the About box.
extern HWND hostWindow;

extern "C" {
/// Keeps the host's windows and asks it which editor release it is, to choose the interface
/// of the catalogue's lexer objects; writes the editor's configuration file when the user
/// has none.
void TW_HOST_CALL setInfo(HostInfo info);
/// The plug-in's name, UTF-16.
const wchar_t *TW_HOST_CALL getName();
/// The menu commands: stores their number in `count` and returns the table.
MenuCommand *TW_HOST_CALL getFuncsArray(int *count);
/// Passes the host's notifications on to the editor features that wait for them.
void TW_HOST_CALL beNotified(HostNotification *notification);
/// Answers another plug-in's question about the last call tip; answers 1.
LRESULT TW_HOST_CALL messageProc(UINT message, WPARAM wParam, LPARAM lParam);
/// TRUE: every text the plug-in gives the host is UTF-16.
BOOL TW_HOST_CALL isUnicode();
}
