// Highlighted text for a terminal.
#pragma once

#include <string>

#include "Language.h"
#include "MemoryDocument.h"
#include "Output.h"
#include "ProgressLine.h"
#include "Theme.h"

/// How the terminal output looks.
struct AnsiSettings {
    bool colour = false;      // false: the text exactly as it came, nothing added but line numbers
    bool trueColour = false;  // 24-bit colours; else the nearest of the 256-colour palette
    bool lineNumbers = false;
    Theme theme = Theme::Dark;
};

/// Writes the document's bytes unchanged, with colours and attributes from the styles
/// (each line's colours end before its line end), and line numbers when asked for.
void WriteAnsi(Output &out, const MemoryDocument &document, const LexerDescriptor &lexer,
               const AnsiSettings &settings, ProgressLine &progress);

/// The escape sequence that selects the look of `style`, after a reset.
std::string AnsiSequence(const StyleDescriptor &style, const AnsiSettings &settings);

/// The index of the colour of the 256-colour palette nearest to `rgb` (0xRRGGBB),
/// among the 6x6x6 cube and the grey ramp.
int NearestPaletteColour(int32_t rgb);
