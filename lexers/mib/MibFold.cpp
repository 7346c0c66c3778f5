#include "MibFold.h"

#include <algorithm>

namespace mib {

int32_t MibFold::LineEnded(bool commentLine, bool blankLine) {
    // The comment-block bookkeeping runs whether or not levels are written, so that
    // "fold" changes nothing but the levels.
    int32_t level = lineLevel;
    int32_t flags = mibLevelBase;
    if (commentLine) {
        if (commentBlock > 0) {
            level++;
        } else if (!blankLine) {
            lineFlags |= LineCommentBlock;
            commentBlock++;
        }
    }
    // Strings that close and reopen on every line, after a stray quotation mark, climb a
    // level per line without bound; a deeper level than four bits hold would read back
    // as another one, so the depth stops there.
    level = std::clamp(level, 0, mibLevelDepthLimit);
    if (blankLine)
        flags |= mibLevelWhite;
    else if (lineFlags != 0)
        flags |= mibLevelHeader;
    lineFlags = 0;
    return flags + level;
}

bool MibFold::NextLine(bool commentLine, bool atDocumentEnd, bool singleWord) {
    // A blank or comment-only line keeps the reasons of the line before it.
    if (commentLine)
        openFlags = previousOpenFlags;
    lineLevel = nextLevel;
    lineLevelReadBack = false;
    if (atDocumentEnd) {
        lineLevel = 0;
        openFlags = 0;
    } else if (singleWord) {
        // A single word at the top level stays in the tree: the next line may make it
        // the name of a definition.
        openFlags |= OpenSingleWord;
    }
    const bool complete = lineLevel == 0 && openFlags == 0;
    previousOpenFlags = openFlags;
    openFlags = 0;
    return complete;
}

}  // namespace mib
