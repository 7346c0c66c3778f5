// The fold bookkeeping of a MIB pass, driven by named events from the context machine.
#pragma once

#include <cstdint>

#include "MibKinds.h"
#include "MibWords.h"

namespace mib {

/// What the fold levels of a pass depend on: the level of the line being read, the level
/// the next line takes, and why the definition goes on. The context machine reports what
/// it read; the line end turns that into the line's level and tells whether the
/// definition is complete. `levelAbove`, where an event takes one, gives the depth of the
/// nearest earlier line that is not white; it is asked only when the event needs it.
struct MibFold {
    // Brackets: quotation marks and braces.

    /// A quotation mark or brace opened (`lineFlag` LineStringOpened or LineBraceOpened);
    /// `firstOnLine` when only blanks and comments stand before it on its line.
    template <class LevelAbove>
    void BracketOpened(int32_t lineFlag, bool firstOnLine, LevelAbove levelAbove) {
        savedLevel = nextLevel;
        lineFlags |= lineFlag;
        if (firstOnLine) {
            const int32_t above = levelAbove();
            lineLevel = above + 1;
            nextLevel = above + 2;
        } else {
            nextLevel = lineLevel + 2;
        }
    }
    /// A string ended; it ends a DESCRIPTION clause too.
    void StringClosed() {
        openFlags &= ~OpenDescription;
        BracketClosed(LineStringOpened);
        nextLevel = savedLevel;
    }
    /// A brace closed; `endsDefinition` for the brace of an object identifier value.
    void BraceClosed(bool endsDefinition) {
        openFlags &= ~(OpenBraceExpected | OpenAssign);
        BracketClosed(LineBraceOpened);
        nextLevel = endsDefinition ? 0 : savedLevel;
    }
    /// An import or export list opened after its keyword.
    void ListOpened() {
        savedLevel = nextLevel;
        lineFlags |= LineSymbolList;
        nextLevel = lineLevel + 1;
    }
    /// The semicolon of an import or export list.
    void ListClosed() {
        nextLevel = savedLevel;
        lineFlags &= ~LineSymbolList;
    }

    // Definitions.

    /// A macro invocation, value assignment, textual convention or macro definition
    /// begins on this line; `closing` is the keyword that ends its fold, or Other.
    void DefinitionBegun(MibWord closing) {
        lineLevel = 0;
        lineFlags |= LineFoldHeader;
        nextLevel = 1;
        closingWord = closing;
    }
    /// A SEQUENCE type assignment begins: it goes on until its braces.
    void SequenceTypeBegun() {
        openFlags |= OpenBraceExpected;
        lineFlags |= LineFoldHeader;
        lineLevel = 0;
        nextLevel = 0;
        closingWord = MibWord::Other;
    }
    /// A keyword other than a macro name; the closing keyword of the fold ends it.
    void KeywordRead(MibWord word) {
        if (closingWord != MibWord::Other && word == closingWord)
            nextLevel = 0;
    }
    /// INTEGER or DESCRIPTION at the top level (`openFlag` OpenBraceExpected or
    /// OpenDescription): the line heads a fold that goes on to its braces or string.
    void ClauseBegun(int32_t openFlag) {
        openFlags |= openFlag;
        lineFlags |= LineFoldHeader;
    }
    void AssignRead() { openFlags |= OpenAssign; }
    void SyntaxRead() { openFlags |= OpenSyntax; }
    /// The type name after SYNTAX. On SYNTAX's own line it ends the reason SYNTAX gave;
    /// on a later line, that line keeps the level of the line before it.
    template <class LevelAbove>
    void SyntaxTypeRead(LevelAbove levelAbove) {
        if (openFlags & OpenSyntax) {
            openFlags &= ~OpenSyntax;
        } else {
            lineLevel = levelAbove();
            lineLevelReadBack = true;
        }
    }
    /// A number right after "::=", or the closing brace of an object identifier value:
    /// the definition ends with it.
    void DefinitionEnded() { nextLevel = 0; }
    /// A token completes the definition and the tree is emitted at it. The token shows
    /// that its line is no comment line: it ends any comment block and the line will not
    /// take over the reasons of the line before; cleared here, a restart point recorded
    /// at the token sees the state a new pass would begin with.
    void CompletedAtToken() {
        commentBlock = 0;
        previousOpenFlags = 0;
    }
    /// The tree was emitted: what belonged to the definition is gone.
    void TreeEmitted() {
        closingWord = MibWord::Other;
        savedLevel = 0;
    }

    // Lines.

    /// The line holds a token other than blanks and comments: a comment block ends.
    void CodeRead() { commentBlock = 0; }
    /// The line ended: the fold level to write for it (base, flags and depth).
    /// `commentLine` when it held only blanks and comments, `blankLine` only blanks.
    int32_t LineEnded(bool commentLine, bool blankLine);
    /// Moves on to the next line after the level was written. `singleWord` when exactly
    /// one word stands at the top level since the last emission. True when the
    /// definition is complete and the tree is to be emitted.
    bool NextLine(bool commentLine, bool atDocumentEnd, bool singleWord);
    /// Whether a pass that began here would begin in exactly this state, which is where
    /// a restart point may be recorded.
    bool AtRest() const {
        return !lineLevelReadBack && commentBlock == 0 && lineLevel == 0 && nextLevel == 0 &&
               openFlags == 0 && previousOpenFlags == 0;
    }

    int32_t lineLevel = 0;          // depth of the line being read
    int32_t nextLevel = 0;          // depth for the line after it
    int32_t savedLevel = 0;         // nextLevel when the last bracket or list opened
    int32_t lineFlags = 0;          // MibLineFlag bits of the line being read
    int32_t openFlags = 0;          // MibOpenFlag bits: why the definition goes on
    int32_t previousOpenFlags = 0;  // openFlags of the line before
    int32_t commentBlock = 0;       // 1 once a run of comment-only lines has begun
    /// The keyword that ends the fold of the definition being read, or Other.
    MibWord closingWord = MibWord::Other;
    /// The line's level was read back from the levels stored for earlier lines, which are
    /// written only while folding; no restart point is recorded on such a line, so that
    /// "fold" changes no point.
    bool lineLevelReadBack = false;

private:
    /// The line that holds a close lies one below the lines inside, never below 0; a
    /// close on the opening line changes nothing.
    void BracketClosed(int32_t lineFlag) {
        if (lineFlags & lineFlag)
            lineFlags &= ~lineFlag;
        else
            lineLevel = nextLevel > 0 ? nextLevel - 1 : 0;
    }
};

}  // namespace mib
