// One Makefile lexing pass: where it restarts and its main loop.
#pragma once

#include <cstdint>

#include "MakeLexState.h"

class LexRequest;

namespace make {

/// The last safe line start at or before `end`: a position after a line end that no
/// backslash precedes.
int32_t FindRestartLine(LexRequest &request, int32_t end);
/// Reads token by token from the state's position until the range is styled, the
/// document ends or a node cannot be made.
void RunPass(MakeLexState &state);

}  // namespace make
