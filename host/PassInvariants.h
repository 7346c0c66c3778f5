// What every styling call must leave true, checked from the document's call log.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "EditorSession.h"
#include "ILexer.h"
#include "LexerDescriptor.h"
#include "MemoryDocument.h"

/// A lexer as the checks see it: how to make one and which style numbers it defines.
struct LexerRules {
    const char *name;
    ILexer *(*create)();
    uint32_t styles;  // bit n set: style n is one the lexer writes
    /// The deepest fold depth the lexer writes (the number above 0x400).
    int32_t maxDepth = 15;
    /// Whether its passes write the level of the empty line after a final line end, so
    /// that an edit cannot leave a stale one there.
    bool writesEmptyLastLine = false;
    bool Defines(int style) const { return style >= 0 && style < 32 && (styles >> style) & 1u; }
};

/// A lexer as a test framework prints it, by its name.
inline void PrintTo(const LexerRules &rules, std::ostream *out) {
    *out << rules.name;
}

/// The checks' view of a lexer of the package: its factory, the styles its descriptor
/// names and its fold-depth limit.
LexerRules RulesOf(const LexerDescriptor &descriptor);

extern const LexerRules makeRules;
extern const LexerRules mibRules;

/// The checks' view of every lexer of the list, in catalogue order: what tests that hold
/// for any lexer go through.
const std::vector<LexerRules> &EveryLexerRules();

/// The lexer's catalogue name in lower case, "make": the folder of its files in the
/// real-world corpus and the first word of its tests' names.
std::string LowerCaseName(const LexerRules &rules);

/// Option settings, applied in order with PropertySet.
using OptionList = std::vector<std::pair<std::string, std::string>>;

/// Whether a fold level is 0x400 plus a depth below 16, plus only the white (0x1000) and
/// header (0x2000) flags.
bool IsValidFoldLevel(int32_t level);

/// Applies the settings to a lexer; returns whether "fold" ends up on (it starts on).
bool ApplyOptions(ILexer *lexer, const OptionList &options, bool foldOn = true);

/// Checks the Lex call whose calls the document's log holds, for the range
/// [start, start + length) as the session asked: it styled from a restart position at or
/// before the range start (going on only further on, and never after the range start, when
/// it starts styling again), never past the range's end nor outside the
/// document, only with styles the lexer defines, and wrote only valid levels of existing
/// lines (none when fold is off). `complete` also demands that the run reached the end
/// of the range, which every pass that no failure cut short does. Empty when all holds.
std::string CheckLexCall(const LexerRules &rules, const MemoryDocument &document, int32_t start,
                         int32_t length, bool foldOn, bool complete);
/// Checks that a Fold call wrote nothing: both lexers write their levels while lexing.
std::string CheckFoldCall(const MemoryDocument &document);

/// Checks every styling call of a session as it happens and keeps the first faults.
/// Enables the document's call log for as long as it is attached.
class PassInvariants : public PassObserver {
public:
    PassInvariants(const LexerRules &rules, EditorSession &session);
    ~PassInvariants();
    PassInvariants(const PassInvariants &) = delete;
    PassInvariants &operator=(const PassInvariants &) = delete;

    void AfterCall(const StylingCall &call) override;

    bool Holds() const { return faults.empty(); }
    /// All faults, one a line.
    std::string Report() const;

    /// Whether "fold" is on for the lexer; when off no level may be written.
    bool foldOn = true;
    /// Off while failures are injected: then a pass may end before its range's end.
    bool expectComplete = true;
    int32_t calls = 0;
    std::vector<std::string> faults;

private:
    const LexerRules &rules;
    EditorSession &session;
    int32_t outOfRangeWrites;
    int32_t unexpectedCalls;
};

/// The styles and levels of a whole document.
struct Styling {
    std::vector<char> styles;
    std::vector<int32_t> levels;
};

/// Styles `text` in one call with a fresh lexer that has the settings.
Styling StyleFresh(const LexerRules &rules, const OptionList &options, const std::string &text);
/// The first position or line at which the document differs from `expected`, or empty.
/// Levels are compared only when `levels` is set; the empty line after a final line end
/// only when `emptyLastLine` is set too (a lexer that writes it, see LexerRules).
std::string CompareStyling(const MemoryDocument &document, const Styling &expected, bool levels,
                           bool emptyLastLine = false);
/// Styles `text` twice with fresh lexers and a second time with the first one (as after
/// an option change): all three must agree. Empty when they do.
std::string CheckRepeatable(const LexerRules &rules, const OptionList &options, const std::string &text);
