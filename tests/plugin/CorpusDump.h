// The styles and fold levels the lexers leave in documents, in a byte-exact record that
// every platform writes the same way, so that results can be compared file by file.
#pragma once

#include <string>

#include "HostView.h"

/// Lexes `text` with `lexer` as its options stand, paging through the document as the
/// editor does, ends the lexer with Release and returns the document's styles and levels
/// as one record.
std::string LexedRecord(ILexer *lexer, const std::string &text);

/// Lexes `text` with a new object from `factory`, "fold" on, paging through the document
/// as the editor does, and returns the document's styles and levels as one record.
std::string StylesAndLevels(LexerFactoryFunction factory, const std::string &text);

/// Writes one record per regular file under `corpusDir` and lexer of the catalogue into
/// `outputDir` (created if needed), named after the file's relative path and the lexer.
/// Returns the number of records written; faults are appended to `failures`.
int DumpCorpus(const ExternalLexerFunctions &functions, const std::string &corpusDir,
               const std::string &outputDir, Failures &failures);
