// A scripted editing session played on two builds' lexers at once, compared step by step.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ILexer.h"

/// One thing the editor does to the document or asks of the lexer.
struct SessionStep {
    enum Kind {
        Show,       // ShowWindow(position, length): style what is stale up to the window's end
        Insert,     // insert `bytes` at position
        Delete,     // delete length bytes at position
        SetOption,  // PropertySet(name, bytes); restyle from the position it answers
    };
    Kind kind;
    int32_t position = 0;
    int32_t length = 0;
    std::string bytes;
    std::string name;
};

/// Option settings, applied in order with PropertySet.
using OptionSettings = std::vector<std::pair<std::string, std::string>>;

/// Show's length for "to the end of the document, however long it has grown".
constexpr int32_t toTheEnd = INT32_MAX;

/// A lexer, its option settings, a document and a session over it.
struct ComparisonCase {
    std::string lexer;       // catalogue name
    std::string origin;      // where the document came from and what the session does
    OptionSettings options;  // set before anything is styled
    std::string text;
    std::vector<SessionStep> steps;
};

/// What the two builds disagreed on first. `step` is the step after which it showed,
/// -1 while the options were set; empty `what` when they agreed throughout.
struct CaseDifference {
    int32_t step = -1;
    std::string what;
    bool Found() const { return !what.empty(); }
};

struct CompareSettings {
    /// Leaves out the level of the empty line after a final line end: after every step
    /// the reference takes the candidate's level there, so that the difference cannot
    /// spread to lines split off from that line.
    bool ignoreLastEmptyLineLevel = false;
};

/// Plays the case on a lexer of each factory, each in its own EditorSession, and
/// compares what the editor would hold after every step: each style byte, each fold
/// level, the styled-up-to position, and the answers of PropertySet.
CaseDifference CompareCase(LexerFactoryFunction reference, LexerFactoryFunction candidate,
                           const ComparisonCase &c, const CompareSettings &settings);

/// The case as a reader replays it by hand: options, document and steps, bytes escaped
/// as in C.
std::string DescribeCase(const ComparisonCase &c);

/// `bytes` as a C string literal.
std::string Quoted(const std::string &bytes, size_t limit = SIZE_MAX);
