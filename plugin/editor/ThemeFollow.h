// Our colours follow the editor's theme while it runs: when the editor is ready (older
// releases say nothing of their theme before) and when dark mode is switched, the
// configuration file is brought to the theme, and the views showing our languages take its
// colours at once; the editor reads the file itself at its next start.
#pragma once

#include <windows.h>

/// Keeps the editor's views, which the colours are set in.
void ThemeFollowStart(HWND primaryView, HWND secondaryView);

/// NPPN_READY and NPPN_DARKMODECHANGED: the file to the editor's current theme.
void FollowTheme(HWND host);

/// NPPN_BUFFERACTIVATED and NPPN_LANGCHANGED: the editor sets a language's styles from what
/// it read at its start, so a view showing one of ours takes the followed colours again.
void ThemeOnViewChanged(HWND host);
