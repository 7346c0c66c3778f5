// The command line of tintworks.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Language.h"
#include "Theme.h"

/// What the command writes: the highlighted text (ansi, html, styles) or, with --outline,
/// what the files define (tree, json), or with --check what they get wrong (json).
enum class Format { Ansi = 0, Html = 1, Styles = 2, Tree = 3, Json = 4 };

/// When terminal output has colours.
enum class ColourChoice { Auto = 0, Always = 1, Never = 2 };

/// Everything the command line asked for.
struct CommandLine {
    std::vector<std::string> files;
    const LexerDescriptor *lexer = nullptr;  // null: chosen per file from its name
    std::vector<std::pair<std::string, std::string>> settings;
    bool listOptions = false;
    bool outline = false;  // what the files define instead of their text
    bool formatGiven = false;
    Format format = Format::Ansi;
    Theme theme = Theme::Dark;
    bool lineNumbers = false;
    ColourChoice colour = ColourChoice::Auto;
    int32_t chunk = 0;                 // 0: the whole document in one styling call
    bool oids = false;                 // --oids: the numeric OID of every MIB definition
    bool check = false;                // report the checks' findings instead of highlighting
    std::vector<std::string> mibPath;  // --mib-path folders, in order
    bool help = false;
    bool version = false;
};

/// Reads the arguments after the program name. On a usage error returns false with
/// `error` saying what is wrong.
bool ParseCommandLine(const std::vector<std::string> &arguments, CommandLine &line, std::string &error);

/// "ansi", "json": the name --format takes.
std::string FormatName(Format format);

/// The text of --help.
std::string UsageText();
