// Cutting MIB text into the tokens that each kind of context expects.
#pragma once

#include <cstdint>

#include "MibKinds.h"

class ScanCursor;

namespace mib {

struct MibLexState;

/// Reads the token that begins at the state's `position` and stores its kind and
/// length; never changes the tree and never styles.
using MibTokenizer = void (*)(MibLexState &state);

/// The tokenizer of every context kind, indexed by MibContext.
extern const MibTokenizer mibTokenizers[];

void TokenizeGeneral(MibLexState &state);

/// The tokenizer of mibTokenizers for the state's context kind, chosen by a switch.
void TokenizeInContext(MibLexState &state);

/// The tokenizer for a context kind; kinds outside the table read as the top level.
inline MibTokenizer MibTokenizerFor(int32_t contextKind) {
    return contextKind >= 0 && contextKind < mibContextCount ? mibTokenizers[contextKind] : TokenizeGeneral;
}

// The scanners the tokenizers are made of: each either stores a token and answers
// true, or leaves the token alone and answers false.
bool ScanLineEnd(MibLexState &state);
bool ScanComment(MibLexState &state);
/// Where the comment whose "--" stands at `position` ends: at the line end or the end of
/// the document, or just after the next "--".
int32_t CommentEnd(ScanCursor &cursor, int32_t position, int32_t documentLength);
bool ScanHexString(MibLexState &state);
bool ScanBinaryString(MibLexState &state);
bool ScanWordOrNumber(MibLexState &state);
bool ScanAssign(MibLexState &state);

void TokenizeString(MibLexState &state);
void TokenizeParens(MibLexState &state);
void TokenizeBraces(MibLexState &state);
void TokenizeNamedNumbers(MibLexState &state);
void TokenizeSequenceItem(MibLexState &state);
void TokenizeOidValue(MibLexState &state);
void TokenizeSymbolList(MibLexState &state);

}  // namespace mib
