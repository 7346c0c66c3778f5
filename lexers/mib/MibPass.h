// The MIB lexer's styling pass: where it restarts, and the token loop.
#pragma once

#include <cstdint>

#include "MibTokenizer.h"

class LexRequest;

namespace mib {

class MibRestartTable;
struct MibLexState;

/// Where a pass begins: a restart point, its line, and whether the point lies inside
/// that line (after the token that ended a tree) rather than at its start.
struct MibRestart {
    int32_t position;
    int32_t line;
    bool insideLine;
};

/// The last restart point at or before the request's range that serves it; drops every
/// point after it from the table.
MibRestart FindRestart(MibRestartTable &restarts, LexRequest &request);

/// How a pass reads its tokens: the tokenizer of every context kind, and whether the
/// blanks after a token are read with it (in every context a blank changes nothing but
/// the extent of the innermost node).
struct MibTokenReader {
    const MibTokenizer *tokenizers;  // mibContextCount entries, indexed by MibContext
    bool blanksWithToken;
};

/// The lexer's own reader: mibTokenizers, blanks read with the token before them.
extern const MibTokenReader mibTokenReader;

/// Runs the token loop of a pass whose state begins at a restart point (inside a line
/// when `insideLine`), after RestartAt there, until the range is styled and the line
/// reached is finished, or a node cannot be made.
void RunPass(MibLexState &state, const MibTokenReader &reader, bool insideLine);

}  // namespace mib
