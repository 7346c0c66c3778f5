// The configuration file that the editor requires beside a lexer plug-in, written by the
// DLL itself where the user has none: the editor's plug-in installer unpacks only the
// plug-in's own folder.
#pragma once

#include <windows.h>

/// Writes tintworks.xml into the folder that `host` (the editor's main window) names for
/// plug-in settings, when neither place the editor reads it from has one: the editor's
/// plugins\Config and %APPDATA%\Notepad++\plugins\Config. Never replaces a file, since
/// the Style Configurator keeps the user's colours there; the dark palette where the
/// editor's default background is dark. Any failure leaves things as they were.
void InstallConfiguration(HWND host);
