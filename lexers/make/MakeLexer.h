// The Makefile lexer object: its options and keyword lists.
#pragma once

#include <cstdint>
#include <string>

#include "ILexer.h"
#include "MakeLineRecord.h"
#include "PluginLexer.h"
#include "WordList.h"

namespace make {

/// The lexer object for Makefiles (GNU make and nmake): twelve options that the host
/// sets by name, and the keyword lists that its passes consult.
class MakeLexer : public PluginLexer {
public:
    MakeLexer();
    ~MakeLexer() override;

    /// One incremental pass: restarts at a safe line before the range and styles to
    /// the end of the logical line in which the range ends, writing fold levels.
    void DoLex(LexRequest &request) override;
    std::string functions;
    std::string directives;
    std::string nmakeDirectives;
    WordList functionList;
    WordList directiveList;
    WordList includeList;
    WordList variableDirectiveList;
    WordList nmakeList;
    int32_t unterminatedIdent;
    bool fold;
    bool varInIdent;
    bool identInTarget;
    bool identInRecipe;
    bool identInPreRequisite;
    bool identInVariable;
    bool identInAssignSource;
    bool badEolCont;
    /// The last long line a pass styled, for the passes after it.
    MakeLineRecord lineRecord;
    /// How far apart a pass saves checkpoints inside a line, and the shortest line it keeps
    /// in the record; small in tests and fuzzing, so that short documents use them.
    int32_t checkpointSpacing = checkpointEvery;
    int32_t shortestKeptLine = MakeLineRecord::shortestLine;
    /// The most nodes a pass's tree holds for one line before the line is read to its end
    /// first and then lexed knowing how it ends (MakePass.cpp); small in tests and fuzzing.
    static constexpr size_t defaultLineNodeLimit = size_t(1) << 17;
    size_t lineNodeLimit = defaultLineNodeLimit;
    /// Whether runs of repeated open references are folded (MakeRepeatedFrames.h): off only
    /// for tests that compare with a pass that keeps every node.
    bool foldRepeats = true;

private:
    /// Rebuild the keyword list of a changed string option; the other options need
    /// nothing, since the next pass reads the new value from its field.
    void RebuildFunctionList();
    void RebuildDirectiveList();
    void RebuildNmakeList();
    /// Builds `list` from `text`, first setting an empty text back to `builtIn`.
    static void RebuildList(std::string &text, WordList &list, const char *builtIn);
};

/// Makes a new Make lexer object, or null when memory ran out; the caller ends it
/// with Release.
ILexer *CreateMakeLexer();

}  // namespace make
