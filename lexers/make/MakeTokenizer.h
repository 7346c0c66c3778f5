// The Makefile tokenizers: one per context kind, chosen by the kind of the current node.
#pragma once

#include "MakeKinds.h"
#include "MakeLexState.h"

namespace make {

/// Scans the bytes at the pass position with the tokenizer of the current node's kind
/// and leaves one token in tokenKind and tokenLength. Tokenizers only read; they never
/// change the tree.
void Tokenize(MakeLexState &state);
/// One of the tokenizers that Tokenize chooses from.
using MakeTokenizer = void (*)(MakeLexState &state);

/// Whether a line end stands at `position`; if so it is the token.
bool ScanLineEnd(MakeLexState &state, int32_t position);
/// Line ends, backslashes and dollar signs; whether it set a token.
bool ScanEscape(MakeLexState &state);
/// ScanEscape, else a TokChar: the tokenizer of most contexts.
void ScanGeneric(MakeLexState &state);
/// ScanEscape, else assignment operators and colons, else a TokChar.
void ScanAssignOp(MakeLexState &state);
/// Whether the token separates words: a line end, a continuation or a blank.
bool IsSeparator(const MakeLexState &state);

/// ScanGeneric, with a run of bytes that mean nothing in running text taken as one
/// TokRun: the tokenizer of the text contexts (recipes, values, references, ...).
void TokenizeText(MakeLexState &state);
void TokenizeLineStart(MakeLexState &state);
void TokenizeLine(MakeLexState &state);
void TokenizeNmakeLine(MakeLexState &state);
void TokenizeTabLine(MakeLexState &state);
void TokenizePrerequisites(MakeLexState &state);
void TokenizeWord(MakeLexState &state);
void TokenizeComment(MakeLexState &state);
void TokenizeRefName(MakeLexState &state);

}  // namespace make
