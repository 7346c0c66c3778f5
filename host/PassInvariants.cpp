/*
 * Judges lexers by the traces they leave in a document: each styling call is replayed from the
 * document's call log, and finished styles and levels are compared with those of a fresh lexer. A
 * descriptor is first reduced to a rule set, which the log checks consult. An attached observer
 * runs the check that fits each call, adds the document's own error counters, and clears the log
 * so that the next call is judged alone. The check functions return the first fault as text and an
 * empty string when there is none, so callers test for emptiness.
 */
#include "PassInvariants.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

#include "LexerList.h"
#include "PluginLexer.h"
#include "make/MakeKinds.h"
#include "mib/MibKinds.h"

namespace {

// `levelWhite - 1` also serves as a mask, 0xfff, that keeps only the level number and drops both
// flags.
constexpr int32_t levelWhite = 0x1000;
constexpr int32_t levelHeader = 0x2000;

std::string Describe(const char *what, int64_t a, int64_t b) {
    std::ostringstream out;
    out << what << " (" << a << ", " << b << ")";
    return out.str();
}

}  // namespace

LexerRules RulesOf(const LexerDescriptor &descriptor) {
    uint32_t styles = 0;
    // The set is a 32-bit mask, so the loop stops at 32: shifting by more would be undefined.
    for (int32_t style = 0; style < descriptor.styleCount && style < 32; style++) {
        if (descriptor.Style(style))
            styles |= 1u << style;
    }
    // Both lexers write the level of the empty last line.
    return LexerRules{descriptor.name, descriptor.create, styles, descriptor.foldDepthLimit, true};
}

const LexerRules makeRules = RulesOf(make::descriptor);
const LexerRules mibRules = RulesOf(mib::descriptor);

const std::vector<LexerRules> &EveryLexerRules() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<LexerRules> rules = [] {
        std::vector<LexerRules> list;
        for (const LexerDescriptor *lexer : lexerList)
            list.push_back(RulesOf(*lexer));
        return list;
    }();
    return rules;
}

std::string LowerCaseName(const LexerRules &rules) {
    std::string folder = rules.name;
    for (char &ch : folder)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    // The cast matters because `tolower` is undefined for negative values, which a plain `char`
    // may hold.
    return folder;
}

bool IsValidFoldLevel(int32_t level) {
    // Only the two flags are cleared, so any other high bit makes the number too large. 0x2401
    // gives 0x401 and passes; 0x2410 gives 0x410 and 0x4400 stays 0x4400, and both fail.
    const int32_t number = level & ~(levelWhite | levelHeader);
    return number >= MemoryDocument::levelBase && number < MemoryDocument::levelBase + 16;
}

// Only a "fold" setting that PropertySet answers with 0 changes the result; after any other answer
// the earlier state stands. Callers that apply options in several steps therefore pass the last
// result back in.
bool ApplyOptions(ILexer *lexer, const OptionList &options, bool foldOn) {
    for (const auto &[name, value] : options) {
        const int result = lexer->PropertySet(name.c_str(), value.c_str());
        // The lexer sees the name up to its first zero byte, as the editor passes it.
        if (std::strcmp(name.c_str(), "fold") == 0 && result == 0)
            foldOn = ParseDecimal(value.c_str()) != 0;
    }
    return foldOn;
}

std::string CheckLexCall(const LexerRules &rules, const MemoryDocument &document, int32_t start,
                         int32_t length, bool foldOn, bool complete) {
    // The range as the lexer sees it: kept inside the document.
    const int64_t documentLength = document.Length();
    const int64_t rangeStart = std::clamp<int64_t>(start, 0, documentLength);
    // The sum is made in 64 bits, so a huge length cannot overflow: in a document of 100 bytes,
    // start 90 with length 2147483647 gives the range 90 to 100. A negative length gives an empty
    // range.
    const int64_t rangeEnd = std::clamp<int64_t>(rangeStart + std::max(length, 0), 0, documentLength);
    // `restart` keeps the first StartStyling position, -1 until there is one; `cursor` is where
    // the next style run will land.
    int64_t restart = -1;
    int64_t cursor = -1;
    // The meaning of `first` depends on the kind: a position for StartStyling, a byte count for
    // the style calls, a line for SetLevel.
    for (const DocumentCall &call : document.log) {
        switch (call.kind) {
            case DocumentCall::StartStyling:
                if (call.first < 0 || call.first > rangeStart)
                    return Describe("restart position after the range start", call.first, rangeStart);
                // Styling may go on further on, over text whose styles an earlier pass
                // wrote, but never back over what this one styled.
                if (restart >= 0 && call.first < cursor)
                    return Describe("styling started again before what it styled, at", call.first, cursor);
                if (restart < 0)
                    restart = call.first;
                cursor = call.first;
                break;
            case DocumentCall::SetStyles:
            case DocumentCall::SetStyleFor:
                if (restart < 0)
                    return "styles sent before styling started";
                if (call.first <= 0)
                    return Describe("empty or negative style run at", cursor, call.first);
                cursor += call.first;
                // `rangeEnd` never exceeds the document length, so this also catches runs past the
                // end of the text.
                if (cursor > rangeEnd)
                    return Describe("styles sent past the end of the range", cursor, rangeEnd);
                break;
            case DocumentCall::SetLevel:
                if (!foldOn)
                    return Describe("level written while fold is off, line", call.first, call.second);
                if (call.first < 0 || call.first >= document.LineCount())
                    return Describe("level written for a line that does not exist", call.first,
                                    document.LineCount());
                if (!IsValidFoldLevel(call.second))
                    return Describe("invalid fold level, line and level", call.first, call.second);
                // The check before this one leaves a number from 0x400 to 0x40f here, so the depth
                // is 0 to 15. Level 0x2403 masks to 0x403, which is depth 3 and a fault when
                // `maxDepth` is 2.
                if ((call.second & (levelWhite - 1)) - MemoryDocument::levelBase > rules.maxDepth)
                    return Describe("fold depth deeper than the lexer goes, line and level", call.first,
                                    call.second);
                break;
            default:
                break;
        }
    }
    // A pass that never started styling still has `cursor` at -1 and is reported here too, unless
    // its range was empty.
    if (complete && rangeEnd > rangeStart && cursor != rangeEnd)
        return Describe("the pass ended before the end of its range", cursor, rangeEnd);
    const std::vector<char> &styles = document.Styles();
    // Reads the styles now in the document, including stretches the pass skipped between two
    // starts. Without any start both bounds keep this loop empty.
    for (int64_t position = std::max<int64_t>(restart, 0); position < cursor; position++) {
        const int style = static_cast<unsigned char>(styles[size_t(position)]);
        if (!rules.Defines(style))
            return Describe("style the lexer does not define, position and style", position, style);
    }
    return std::string();
}

std::string CheckFoldCall(const MemoryDocument &document) {
    for (const DocumentCall &call : document.log) {
        if (call.kind == DocumentCall::StartStyling || call.kind == DocumentCall::SetStyles ||
            call.kind == DocumentCall::SetStyleFor || call.kind == DocumentCall::SetLevel)
            return Describe("Fold wrote to the document, call kind and first argument", call.kind,
                            call.first);
    }
    return std::string();
}

// The counters' present values become the baseline, so earlier errors are not blamed on the first
// call checked. Rules and session are held by reference and must outlive this object.
PassInvariants::PassInvariants(const LexerRules &rules_, EditorSession &session_)
    : rules(rules_),
      session(session_),
      outOfRangeWrites(session_.Document().outOfRangeWrites),
      unexpectedCalls(session_.Document().unexpectedCalls) {
    session.Document().ClearLog();
    session.Document().EnableLog(true);
    session.SetObserver(this);
}

PassInvariants::~PassInvariants() {
    // Detached first, so that the session keeps no pointer to a destroyed observer.
    session.SetObserver(nullptr);
    session.Document().EnableLog(false);
    session.Document().ClearLog();
}

void PassInvariants::AfterCall(const StylingCall &call) {
    MemoryDocument &document = session.Document();
    calls++;
    std::string fault = call.fold
                            ? CheckFoldCall(document)
                            : CheckLexCall(rules, document, call.start, call.length, foldOn, expectComplete);
    if (fault.empty() && document.outOfRangeWrites != outOfRangeWrites)
        fault = "wrote outside the document";
    if (fault.empty() && document.unexpectedCalls != unexpectedCalls)
        fault = "called a document operation the lexers never use";
    // The baselines move even when another fault hid the counter's change, so the next call is not
    // blamed for it.
    outOfRangeWrites = document.outOfRangeWrites;
    unexpectedCalls = document.unexpectedCalls;
    // Past 20 faults, calls are still checked and counted but add no more text.
    if (!fault.empty() && faults.size() < 20) {
        std::ostringstream out;
        out << rules.name << (call.fold ? " Fold" : " Lex") << "(" << call.start << ", " << call.length
            << ") on " << document.Length() << " bytes: " << fault;
        faults.push_back(out.str());
    }
    // Left in place, these entries would make the next pass look as if it went back over styled
    // text.
    document.ClearLog();
}

std::string PassInvariants::Report() const {
    std::string text;
    for (const std::string &fault : faults)
        text += fault + "\n";
    return text;
}

// When the factory makes no lexer, this returns the document's untouched styles and levels.
Styling StyleFresh(const LexerRules &rules, const OptionList &options, const std::string &text) {
    EditorSession session(rules.create(), text);
    if (session.Lexer()) {
        ApplyOptions(session.Lexer(), options);
        session.StyleAll();
    }
    return Styling{session.Document().Styles(), session.Document().Levels()};
}

std::string CompareStyling(const MemoryDocument &document, const Styling &expected, bool levels,
                           bool emptyLastLine) {
    const std::vector<char> &styles = document.Styles();
    // Sizes must agree first, because `mismatch` reads the expected styles for as long as the
    // document's run.
    if (styles.size() != expected.styles.size())
        return Describe("style counts differ", int64_t(styles.size()), int64_t(expected.styles.size()));
    const auto styleDiff = std::mismatch(styles.begin(), styles.end(), expected.styles.begin());
    // The second pair carries one value and a filler 0: style 3 at position 12 where 5 was
    // expected reads "got (12, 3) want (5, 0)".
    if (styleDiff.first != styles.end())
        return Describe("styles differ at position, got", styleDiff.first - styles.begin(),
                        static_cast<unsigned char>(*styleDiff.first)) +
               Describe(" want", static_cast<unsigned char>(*styleDiff.second), 0);
    if (!levels)
        return std::string();
    const std::vector<int32_t> &got = document.Levels();
    if (got.size() != expected.levels.size())
        return Describe("level counts differ", int64_t(got.size()), int64_t(expected.levels.size()));
    // An empty last line holds no byte that a pass could reach; unless the lexer writes
    // it anyway, its level is whatever the line had before an edit emptied it. In an empty
    // document that line is all there is, and the editor asks for no pass at all, so its
    // level is whatever a pass made it before.
    auto gotEnd = got.end();
    if ((!emptyLastLine || document.Length() == 0) &&
        document.LineStart(document.LineCount() - 1) == document.Length() && gotEnd != got.begin())
        --gotEnd;
    const auto levelDiff = std::mismatch(got.begin(), gotEnd, expected.levels.begin());
    if (levelDiff.first != gotEnd)
        return Describe("levels differ at line, got", levelDiff.first - got.begin(), *levelDiff.first) +
               Describe(" want", *levelDiff.second, 0);
    return std::string();
}

std::string CheckRepeatable(const LexerRules &rules, const OptionList &options, const std::string &text) {
    const Styling first = StyleFresh(rules, options, text);
    EditorSession session(rules.create(), text);
    if (!session.Lexer())
        return "the factory made no lexer";
    ApplyOptions(session.Lexer(), options);
    session.StyleAll();
    std::string fault = CompareStyling(session.Document(), first, true, rules.writesEmptyLastLine);
    if (!fault.empty())
        return "a second fresh lexer: " + fault;
    // Makes the whole text stale again, so the same lexer restyles it over its own earlier output;
    // a difference now points to state kept from the first pass.
    session.Invalidate(0);
    session.StyleAll();
    fault = CompareStyling(session.Document(), first, true, rules.writesEmptyLastLine);
    if (!fault.empty())
        return "the same lexer a second time: " + fault;
    return std::string();
}
