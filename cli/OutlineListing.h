// What a document defines, as the command prints it: an indented tree for people and JSON
// for scripts and editors. Both are drawn from any lexer's Outline.
#pragma once

#include <string>
#include <vector>

#include "LexerDescriptor.h"
#include "Output.h"

/// Writes a heading with the file's name, then one line per entry, indented under its scope:
/// its kind, its name with what the entry joins to it, its line (from 1) and its flags.
void WriteOutlineTree(Output &out, const std::string &shown, const LexerDescriptor &lexer,
                      const Outline &outline);

/// One file's outline as a JSON object: the file, the lexer, and the entries nested under
/// their scopes, each with its kind, name, line (from 1), byte position and length of the
/// name, operation, detail and flags.
std::string OutlineJson(const std::string &shown, const LexerDescriptor &lexer, const Outline &outline);
