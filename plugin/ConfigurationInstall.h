// The configuration file that the editor requires beside a lexer plug-in, written by the
// DLL itself where the user has none: the editor's plug-in installer unpacks only the
// plug-in's own folder.
#pragma once

#include <windows.h>

#include <string>

#include "PaletteChoice.h"

/// Writes tintworks.xml into the folder that `host` (the editor's main window) names for
/// plug-in settings, when neither place the editor reads it from has one: the editor's
/// plugins\Config and %APPDATA%\Notepad++\plugins\Config (nor the folder it names); the dark palette where
/// the editor's default background is dark. A file that is there is brought up to date
/// (UpdatedConfiguration): to the editor's theme when the editor tells it, and with what this
/// version adds; the colours the user chose in the Style Configurator stay. Any failure
/// leaves things as they were.
void InstallConfiguration(HWND host);

/// Brings the file the editor reads to `theme` as InstallConfiguration does; its text
/// afterwards, empty when there is none. `changed`: whether the file was rewritten.
std::string ConfigurationForTheme(HWND host, const PaletteChoice &theme, bool &changed);
