// The user's MIB folders: a small text file beside the plug-in's configuration, one folder a
// line, which the plug-in creates with comments that explain it and never writes again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The settings file's name in the editor's plug-in configuration folder.
extern const wchar_t mibPathFileName[];

/// What a new settings file holds: comments only, explaining where modules are looked for.
std::string MibPathSettingsText();

/// The folders that `text`, a settings file, lists in order: each line's text without the
/// blanks around it; empty lines and lines that start with '#' left out.
std::vector<std::string> ListedFolders(std::string_view text);
