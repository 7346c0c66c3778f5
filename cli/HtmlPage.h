// One self-contained HTML page of highlighted files.
#pragma once

#include <string>

#include "Language.h"
#include "MemoryDocument.h"
#include "Output.h"
#include "ProgressLine.h"
#include "Theme.h"

/// Writes a page with inline CSS and no script: a class per style (the language, a dash
/// and the style's name), numbered lines, and the fold structure that the lexer wrote as
/// collapsible sections. No byte of the input reaches the page unescaped.
class HtmlPage {
public:
    HtmlPage(Output &out, Theme theme) : out(out), theme(theme) {}

    /// Writes everything up to the first file; `title` is escaped.
    void Begin(const std::string &title);
    /// Writes one file: a heading with its name and its lines.
    void AddFile(const std::string &name, const MemoryDocument &document, const LexerDescriptor &lexer,
                 ProgressLine &progress);
    void End();

private:
    Output &out;
    Theme theme;
};

/// Appends `text` escaped for HTML text. `utf8`: the text is valid UTF-8 and its characters
/// are kept; otherwise bytes above 0x9F read as Latin-1. Control bytes show as visible marks,
/// each in a span that names the byte unless `markup` is false (text that holds no elements,
/// such as the page's title).
void AppendEscaped(std::string &html, const char *text, size_t length, bool utf8, bool markup = true);

/// Whether `length` bytes at `text` are well-formed UTF-8.
bool IsValidUtf8(const char *text, size_t length);
