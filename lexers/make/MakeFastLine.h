// Whole logical lines of the commonest shapes styled straight from the bytes in view.
#pragma once

#include <cstdint>

#include "MakeLexState.h"

namespace make {

/// Styles the logical line that begins at the pass position and writes its fold levels, as
/// the token steps would, when it is of a shape taken here (blank, a comment, a recipe, an
/// assignment, a rule, a directive line or a line of words, with the references it closes)
/// and it lies whole in `bytes` (the `held` bytes in view at the position, followed by a
/// zero); its line ends may be LF, CR LF or CR. A line that the end of the window cuts off
/// is tried again in a window reloaded at it; `bytes` and `held` then view the new one.
/// False, with nothing styled, for any other line: the steps take it then.
bool LexFastLine(MakeLexState &state, const char *&bytes, int32_t &held);

}  // namespace make
