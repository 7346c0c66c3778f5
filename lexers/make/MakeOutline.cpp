#include "MakeOutline.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MakeKinds.h"
#include "MakeLexer.h"
#include "StyleStream.h"

namespace make {

namespace {

// ORDER: MakeOutlineKind.
const char *const kindNames[] = {"target", "variable", "macro", "include", "conditional"};
static_assert(sizeof(kindNames) / sizeof(kindNames[0]) == makeOutlineKindCount, "a name for every kind");

const OutlineFlagName flagNames[] = {
    {OutlineOverride, "override"},
    {OutlineExport, "export"},
    {OutlineUnexport, "unexport"},
    {OutlinePrivate, "private"},
    {OutlineTargetSpecific, "target-specific"},
    {OutlineDoubleColon, "double-colon"},
    {OutlinePattern, "pattern"},
    {OutlineStaticPattern, "static-pattern"},
    {OutlineRecipe, "recipe"},
    {OutlineOptional, "optional"},
    {OutlineNmake, "nmake"},
};

/// References take the style of what holds them, so that a name with a reference in it is one
/// run; folding is not needed. Neither changes what is a target, a variable or a directive.
void ConfigureForOutline(MakeLexer &lexer) {
    lexer.PropertySet("fold", "0");
    lexer.PropertySet("lexer.makefile.unterminated.ident", "0");
    lexer.PropertySet("lexer.makefile.ident.in.variable", "0");
    lexer.PropertySet("lexer.makefile.ident.in.assign.source", "0");
}

/// How many bytes of prerequisites and values the targets of one rule line carry in all;
/// past it, each carries the first boundedDetail bytes. A line of thousands of targets with
/// long prerequisites would otherwise hold them thousands of times.
constexpr size_t copyBudget = 1 << 20;
constexpr size_t boundedDetail = 64;

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

bool IsLineEnd(char ch) {
    return ch == '\n' || ch == '\r';
}

/// Styles that a reference or a "$" with its byte may take inside a name, by the options in
/// force: the name's own style, or an identifier's, a function's or an unterminated one's.
bool IsReferenceStyle(char style) {
    return style == StyleIdentifier || style == StyleFunction || style == StyleUnterminated ||
           style == StyleUnterminatedFunction;
}

/// The flag a variable's modifier word sets, or 0 for another word.
uint32_t ModifierFlag(std::string_view word) {
    if (word == "override")
        return OutlineOverride;
    if (word == "export")
        return OutlineExport;
    if (word == "unexport")
        return OutlineUnexport;
    if (word == "private")
        return OutlinePrivate;
    return 0;
}

bool IsConditionalOpener(std::string_view word) {
    return word == "ifeq" || word == "ifneq" || word == "ifdef" || word == "ifndef";
}

std::string Lower(std::string_view word) {
    std::string lower(word);
    for (char &ch : lower) {
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch - 'A' + 'a');
    }
    return lower;
}

/// Reads the outline off the styles of consecutive logical lines, as they arrive. It keeps
/// the styles of the logical line in hand and nothing before it.
class OutlineReader : public StyleSink {
public:
    OutlineReader(std::string_view text_, Outline &outline_)
        : text(text_.data()),
          length(int32_t(text_.size())),
          hasCr(std::memchr(text_.data(), '\r', text_.size()) != nullptr),
          outline(outline_) {
        outline.kindNames = kindNames;
        outline.kindCount = makeOutlineKindCount;
        outline.flagNames = flagNames;
        outline.flagNameCount = int32_t(sizeof(flagNames) / sizeof(flagNames[0]));
    }

    void Styled(int32_t position, const char *styles, int32_t count) override {
        if (position != pendingBase + int32_t(pending.size()))
            return;  // styles arrive in order; anything else is not ours to read
        // Drop the lines already read before taking more.
        pending.erase(pending.begin(), pending.begin() + (pendingStart - pendingBase));
        pendingBase = pendingStart;
        pending.insert(pending.end(), styles, styles + count);
        // Indexed by text positions; only the positions from pendingBase on are read.
        styleBase = pending.data() - pendingBase;
        ReadCompleteLines();
    }

    /// Reads the last line if no line end closed it, and closes what is still open.
    void Finish() {
        ReadCompleteLines();
        if (macro >= 0)
            EndMacro(length);
    }

private:
    /// The end of the logical line from `start`, its line end included: physical lines
    /// joined by a backslash before their line end (one that is not itself escaped by a
    /// backslash before it).
    int32_t LogicalLineEnd(int32_t start) {
        int32_t at = start;
        pendingLineEnds = 0;
        while (at < length) {
            const char *found = static_cast<const char *>(std::memchr(text + at, '\n', size_t(length - at)));
            const int32_t lf = found ? int32_t(found - text) : length;
            // A CR alone ends a line too; look for one only in the stretch before the LF, and
            // only in a text that has one.
            const char *cr =
                hasCr ? static_cast<const char *>(std::memchr(text + at, '\r', size_t(lf - at))) : nullptr;
            const int32_t end = cr ? int32_t(cr - text) : lf;
            if (end >= length)
                return length;
            int32_t backslashes = 0;
            for (int32_t k = end - 1; k >= start && text[k] == '\\'; k--)
                backslashes++;
            const int32_t next =
                end + (text[end] == '\r' && end + 1 < length && text[end + 1] == '\n' ? 2 : 1);
            pendingLineEnds++;
            if (backslashes % 2 == 0)
                return next;
            at = next;
        }
        return length;
    }

    void ReadCompleteLines() {
        const int32_t styled = pendingBase + int32_t(pending.size());
        while (pendingStart < length) {
            if (pendingEnd < 0)
                pendingEnd = LogicalLineEnd(pendingStart);
            if (pendingEnd > styled)
                return;
            ReadLine(pendingStart, pendingEnd, pendingLineEnds);
            pendingStart = pendingEnd;
            pendingEnd = -1;
        }
    }

    // Not the sink's StyleAt: this reads only the pending logical line, which a lexer asking
    // the document for any position must never reach.
    char StyledAt(int32_t position) const { return styleBase[position]; }

    /// The 0-based line of `position` in the logical line being read. Entries come mostly
    /// in the order of the text, so the count goes on from the last answer.
    int32_t LineOf(int32_t position) {
        if (lineEnds == 0 || (lineEnds == 1 && IsLineEnd(text[lineEnd - 1])))
            return lineStartLine;  // one physical line, the usual
        if (position < countedTo) {
            countedTo = lineStart;
            countedLine = lineStartLine;
        }
        for (int32_t i = countedTo; i < position; i++) {
            if (text[i] == '\n' || (text[i] == '\r' && !(i + 1 < length && text[i + 1] == '\n')))
                countedLine++;
        }
        countedTo = position;
        return countedLine;
    }

    /// Whether a backslash and line end stand at `at`; `skip` is set to their length.
    bool ContinuationAt(int32_t at, int32_t end, int32_t &skip) const {
        if (at + 1 >= end || text[at] != '\\' || !IsLineEnd(text[at + 1]))
            return false;
        skip = text[at + 1] == '\r' && at + 2 < end && text[at + 2] == '\n' ? 3 : 2;
        return true;
    }

    /// The first position from `at` that is neither a blank nor a continuation.
    int32_t SkipBlanks(int32_t at, int32_t end) const {
        int32_t skip = 0;
        while (at < end) {
            if (IsBlank(text[at]))
                at++;
            else if (ContinuationAt(at, end, skip))
                at += skip;
            else
                break;
        }
        return at;
    }

    /// The text from `from` to `to` on one line: every continuation with the blanks around it
    /// one space, as make reads it, other blanks as written, and none at either end.
    std::string Joined(int32_t from, int32_t to) const {
        std::string joined;
        int32_t skip = 0;
        from = SkipBlanks(from, to);
        int32_t last = to;
        while (last > from && (IsBlank(text[last - 1]) || IsLineEnd(text[last - 1])))
            last--;
        if (from >= last || !std::memchr(text + from, '\\', size_t(last - from))) {
            joined.assign(text + from, size_t(last > from ? last - from : 0));  // the usual
            return joined;
        }
        // Stretches between continuations are copied whole, into room for them all.
        joined.reserve(size_t(last - from));
        while (from < last) {
            const char *found =
                static_cast<const char *>(std::memchr(text + from, '\\', size_t(last - from)));
            int32_t backslash = found ? int32_t(found - text) : last;
            while (backslash < last && !ContinuationAt(backslash, last, skip)) {
                found = static_cast<const char *>(
                    std::memchr(text + backslash + 1, '\\', size_t(last - backslash - 1)));
                backslash = found ? int32_t(found - text) : last;
            }
            int32_t stretchEnd = backslash;
            while (stretchEnd > from && IsBlank(text[stretchEnd - 1]))
                stretchEnd--;
            joined.append(text + from, size_t(stretchEnd - from));
            if (backslash >= last)
                break;
            from = SkipBlanks(backslash, last);
            if (from < last && !joined.empty())
                joined += ' ';
        }
        return joined;
    }

    /// The end of the word at `at`: its blanks outside references end it, so "$(call a, b)"
    /// is one word. A word holds at least one byte, so that loops over words always move on.
    int32_t WordEnd(int32_t at, int32_t end) const {
        const int32_t start = at;
        std::string closers;
        int32_t skip = 0;
        while (at < end) {
            const char ch = text[at];
            if (closers.empty() && (IsBlank(ch) || IsLineEnd(ch) || ContinuationAt(at, end, skip)))
                break;
            if (ch == '$' && at + 1 < end && (text[at + 1] == '(' || text[at + 1] == '{')) {
                closers += text[at + 1] == '(' ? ')' : '}';
                at += 2;
                continue;
            }
            if (ch == '$' && at + 1 < end) {
                at += 2;  // "$$" or "$x"
                continue;
            }
            if (!closers.empty()) {
                if (ch == closers.back())
                    closers.pop_back();
                else if ((ch == '(' && closers.back() == ')') || (ch == '{' && closers.back() == '}'))
                    closers += closers.back();
            }
            at++;
        }
        return at > start || at >= end ? at : at + 1;
    }

    /// The end of the run of `style` from `at`.
    int32_t RunEnd(int32_t at, int32_t end, char style) const {
        while (at < end && StyledAt(at) == style)
            at++;
        return at;
    }

    /// The first position from `at` styled `style`, or `end`.
    int32_t Find(int32_t at, int32_t end, char style) const {
        if (at >= end)
            return end;
        const void *found = std::memchr(styleBase + at, static_cast<unsigned char>(style), size_t(end - at));
        return found ? int32_t(static_cast<const char *>(found) - styleBase) : end;
    }

    int32_t Scope() const { return conditionals.empty() ? -1 : conditionals.back(); }

    int32_t Add(MakeOutlineKind kind, int32_t from, int32_t to, uint32_t flags, int32_t scope) {
        const int32_t line = LineOf(from);
        OutlineEntry &entry = outline.entries.emplace_back();
        entry.kind = kind;
        entry.flags = flags;
        entry.scope = scope;
        entry.line = line;
        entry.position = from;
        entry.length = to - from;
        entry.name.assign(text + from, size_t(to - from));
        return int32_t(outline.entries.size()) - 1;
    }

    /// One logical line, from `start` to `end`, its line end included.
    void ReadLine(int32_t start, int32_t end, int32_t lineEndCount) {
        lineStart = start;
        lineEnd = end;
        lineEnds = lineEndCount;
        countedTo = start;
        countedLine = lineStartLine;
        int32_t contentEnd = end;
        while (contentEnd > start && IsLineEnd(text[contentEnd - 1]))
            contentEnd--;
        const int32_t first = SkipBlanks(start, contentEnd);
        if (first < contentEnd)
            ReadContent(first, contentEnd);
        lineStartLine += lineEnds;
    }

    void ReadContent(int32_t first, int32_t end) {
        char style = LeadStyle(first, end);
        if (macro >= 0) {
            ReadMacroBody(first, end);
            return;
        }
        if (style == StyleRecipe && text[lineStart] == '\t') {
            if (ruleOpen) {
                // A recipe belongs to the rule above it while nothing but comments, blank
                // lines and conditionals came between.
                for (int32_t i = ruleFirst; i >= 0 && i < int32_t(outline.entries.size()); i++) {
                    if (outline.entries[size_t(i)].kind == OutlineTarget)
                        outline.entries[size_t(i)].flags |= OutlineRecipe;
                }
                ruleFirst = -1;  // marked once is enough
                return;
            }
            // Without a rule above, make reads a tab-led line as any other line: so does the
            // outline, with the styles the lexer gives the line without its tab.
            Restyle(first, end);
            style = LeadStyle(first, end);
        }
        switch (style) {
            case StyleRecipe:
                return;
            case StyleComment:
                return;
            case StylePreprocessor:
            case StyleNmakeDirective:
                ReadNmakeLine(first, end);
                return;
            case StyleDirective:
                ReadDirectiveLine(first, end);
                return;
            case StyleTarget:
                EndRule();
                ReadRule(first, end);
                return;
            default:
                break;
        }
        // "ifndef", which the lexer's directive words leave out, still opens a conditional.
        if (style == StyleDefault && text[first] == 'i' && end - first >= 6 &&
            std::string_view(text + first, 6) == "ifndef") {
            const int32_t wordEnd = WordEnd(first, end);
            if (wordEnd - first == 6 && Find(first, end, StyleOperator) == end) {
                OpenConditional(first, wordEnd, end, false);
                return;
            }
        }
        EndRule();
        ReadAssignment(first, end, 0, -1);
    }

    /// Styles the line from `first` to `end` as the lexer styles it standing alone, in place
    /// of the styles it had.
    void Restyle(int32_t first, int32_t end) {
        if (!relexer) {
            relexer.reset(new MakeLexer());
            ConfigureForOutline(*relexer);
        }
        struct Collector : StyleSink {
            std::vector<char> styles;
            void Styled(int32_t, const char *written, int32_t count) override {
                styles.insert(styles.end(), written, written + count);
            }
        } collector;
        StreamStyles(*relexer, std::string_view(text + first, size_t(end - first)), collector);
        if (collector.styles.size() == size_t(end - first))
            std::memcpy(&pending[size_t(first - pendingBase)], collector.styles.data(),
                        collector.styles.size());
    }

    /// The style that classifies the line at `first`: references at its start may take an
    /// identifier's style by the options, and then what holds them decides.
    char LeadStyle(int32_t first, int32_t end) const {
        for (int32_t at = first; at < end; at++) {
            if (!IsReferenceStyle(StyledAt(at)))
                return StyledAt(at);
        }
        return StyledAt(first);
    }

    /// An assignment whose operator the lexer styled, anywhere from `first`; `flags` and
    /// `scope` as the line's modifiers and place say.
    void ReadAssignment(int32_t first, int32_t end, uint32_t flags, int32_t scope) {
        const int32_t op = Find(first, end, StyleOperator);
        if (op == end)
            return;
        const int32_t opEnd = RunEnd(op, end, StyleOperator);
        // The name is the word the lexer styled as the variable right before the operator.
        int32_t nameEnd = op;
        while (nameEnd > first && IsBlank(text[nameEnd - 1]) && StyledAt(nameEnd - 1) != StyleVariable)
            nameEnd--;
        int32_t nameStart = nameEnd;
        while (nameStart > first &&
               (StyledAt(nameStart - 1) == StyleVariable || IsReferenceStyle(StyledAt(nameStart - 1))))
            nameStart--;
        std::string operation(text + op, size_t(opEnd - op));
        if (operation == "=" && nameEnd == op && nameEnd > nameStart && text[nameEnd - 1] == '!') {
            // "!=" reaches the lexer as a "!" and an "="; the name is the word before the "!".
            operation = "!=";
            nameEnd--;
            if (nameEnd == nameStart) {
                nameEnd = nameStart;
                while (nameEnd > first && IsBlank(text[nameEnd - 1]))
                    nameEnd--;
                nameStart = nameEnd;
                while (nameStart > first && !IsBlank(text[nameStart - 1]) &&
                       StyledAt(nameStart - 1) != StyleDirective)
                    nameStart--;
            }
        }
        if (nameStart == nameEnd)
            return;
        const int32_t valueEnd = Find(opEnd, end, StyleComment);
        const int32_t index = Add(OutlineVariable, nameStart, nameEnd, flags, scope >= 0 ? scope : Scope());
        outline.entries[size_t(index)].operation = operation;
        outline.entries[size_t(index)].detail = Joined(opEnd, valueEnd);
    }

    /// A line the lexer took for a directive: a conditional, an include, a macro, or an
    /// assignment after "override", "export", "unexport" or "private".
    void ReadDirectiveLine(int32_t first, int32_t end) {
        const int32_t keywordEnd = RunEnd(first, end, StyleDirective);
        const std::string_view keyword(text + first, size_t(keywordEnd - first));
        if (IsConditionalOpener(keyword)) {
            OpenConditional(first, keywordEnd, end, false);
        } else if (keyword == "else") {
            ElseBranch(first, keywordEnd, end, false);
        } else if (keyword == "endif") {
            CloseConditional();
        } else if (keyword == "include" || keyword == "-include" || keyword == "sinclude") {
            EndRule();
            ReadIncludes(keywordEnd, end, keyword == "include" ? 0 : OutlineOptional);
        } else {
            EndRule();
            ReadDefinition(first, end);
        }
    }

    /// A variable or a macro after its modifier words.
    void ReadDefinition(int32_t first, int32_t end) {
        uint32_t flags = 0;
        int32_t at = first;
        bool define = false;
        while (at < end && StyledAt(at) == StyleDirective) {
            const int32_t wordEnd = RunEnd(at, end, StyleDirective);
            const std::string_view word(text + at, size_t(wordEnd - at));
            const uint32_t flag = ModifierFlag(word);
            if (word == "define") {
                define = true;
                at = SkipBlanks(wordEnd, end);
                break;
            }
            if (flag == 0)
                return;  // "undefine", "vpath" and the like define nothing here
            flags |= flag;
            at = SkipBlanks(wordEnd, end);
        }
        if (define) {
            BeginMacro(at, end, flags);
            return;
        }
        if (Find(at, end, StyleOperator) < end) {
            ReadAssignment(at, end, flags, -1);
            return;
        }
        // "export A B" and "unexport A B" give make each variable, even without a value.
        if (!(flags & (OutlineExport | OutlineUnexport)) || at >= end || StyledAt(at) != StyleVariable)
            return;
        const int32_t namesEnd = Find(at, end, StyleComment);
        for (; at < namesEnd; at = SkipBlanks(at, namesEnd)) {
            const int32_t wordEnd = WordEnd(at, namesEnd);
            Add(OutlineVariable, at, wordEnd, flags, Scope());
            at = wordEnd;
        }
    }

    void BeginMacro(int32_t at, int32_t end, uint32_t flags) {
        if (at >= end)
            return;
        const int32_t nameEnd = WordEnd(at, end);
        macro = Add(OutlineMacro, at, nameEnd, flags, Scope());
        const int32_t op = Find(nameEnd, end, StyleOperator);
        if (op < end)
            outline.entries[size_t(macro)].operation.assign(text + op,
                                                            size_t(RunEnd(op, end, StyleOperator) - op));
        macroDepth = 1;
        bodyStart = lineEnd;
    }

    /// A line inside a macro's body: only a nested "define" and the "endef" that ends the
    /// body count, as make reads it.
    void ReadMacroBody(int32_t first, int32_t end) {
        int32_t at = first;
        while (at < end && StyledAt(at) == StyleDirective) {
            const int32_t wordEnd = RunEnd(at, end, StyleDirective);
            const std::string_view word(text + at, size_t(wordEnd - at));
            if (word == "define") {
                macroDepth++;
                return;
            }
            if (word == "endef") {
                if (--macroDepth == 0)
                    EndMacro(lineStart);
                return;
            }
            if (ModifierFlag(word) == 0)
                return;
            at = SkipBlanks(wordEnd, end);
        }
    }

    void EndMacro(int32_t bodyEnd) {
        if (bodyStart >= 0 && bodyEnd > bodyStart) {
            int32_t end = bodyEnd;
            // The line end before "endef" is not part of the value.
            if (end > bodyStart && text[end - 1] == '\n')
                end--;
            if (end > bodyStart && text[end - 1] == '\r')
                end--;
            outline.entries[size_t(macro)].detail.assign(text + bodyStart, size_t(end - bodyStart));
        }
        macro = -1;
        bodyStart = -1;
    }

    void ReadIncludes(int32_t from, int32_t end, uint32_t flags) {
        const int32_t args = Find(from, end, StyleIncludeArg);
        const int32_t argsEnd = Find(args, end, StyleComment);
        for (int32_t at = SkipBlanks(args, argsEnd); at < argsEnd; at = SkipBlanks(at, argsEnd)) {
            const int32_t wordEnd = WordEnd(at, argsEnd);
            Add(OutlineInclude, at, wordEnd, flags, Scope());
            at = wordEnd;
        }
    }

    /// An nmake preprocessor line: "!include" and the "!IF" family.
    void ReadNmakeLine(int32_t first, int32_t end) {
        const int32_t keyword = Find(first, end, StyleNmakeDirective);
        if (keyword == end)
            return;
        const int32_t keywordEnd = RunEnd(keyword, end, StyleNmakeDirective);
        const std::string word = Lower(std::string_view(text + keyword, size_t(keywordEnd - keyword)));
        if (word == "include") {
            EndRule();
            ReadIncludes(keywordEnd, end, OutlineNmake);
        } else if (word == "if" || word == "ifdef" || word == "ifndef") {
            OpenConditional(first, keywordEnd, end, true);
        } else if (word == "else" || word == "elseif" || word == "elseifdef" || word == "elseifndef") {
            ElseBranch(first, keywordEnd, end, true);
        } else if (word == "endif") {
            CloseConditional();
        }
    }

    /// A conditional's branch: named by its keywords from `first` to `keywordEnd`, its
    /// condition the rest of the line.
    int32_t AddBranch(int32_t first, int32_t keywordEnd, int32_t end, bool nmake, int32_t scope) {
        const int32_t conditionEnd = Find(keywordEnd, end, StyleComment);
        const int32_t index = Add(OutlineConditional, first, keywordEnd, nmake ? OutlineNmake : 0, scope);
        outline.entries[size_t(index)].detail = Joined(keywordEnd, conditionEnd);
        return index;
    }

    void OpenConditional(int32_t first, int32_t keywordEnd, int32_t end, bool nmake) {
        conditionals.push_back(AddBranch(first, keywordEnd, end, nmake, Scope()));
    }

    /// "else", "else ifeq (a,b)", nmake's "!ELSEIF ...": the branch is named by its first
    /// keyword, and what follows it is its condition.
    void ElseBranch(int32_t first, int32_t keywordEnd, int32_t end, bool nmake) {
        if (conditionals.empty())
            return;  // an "else" without its "if" opens nothing
        conditionals.pop_back();
        conditionals.push_back(AddBranch(first, keywordEnd, end, nmake, Scope()));
    }

    void CloseConditional() {
        if (!conditionals.empty())
            conditionals.pop_back();
    }

    /// A rule: the lexer styled its targets with the rule colon, up to its prerequisites.
    void ReadRule(int32_t first, int32_t end) {
        int32_t colonEnd = first;
        while (colonEnd < end) {
            const char style = StyledAt(colonEnd);
            if (style == StylePrerequisite || style == StyleTargetPattern || style == StylePrereqPattern ||
                style == StyleRecipe || style == StyleComment)
                break;
            colonEnd++;
        }
        if (colonEnd == first || text[colonEnd - 1] != ':')
            return;
        const bool doubleColon = colonEnd - 2 >= first && text[colonEnd - 2] == ':';
        const int32_t colon = colonEnd - (doubleColon ? 2 : 1);
        // "NAME ::= value" and "NAME :::= value" reach the lexer as a rule.
        if (doubleColon && colonEnd < end && (text[colonEnd] == '=' || text[colonEnd] == ':')) {
            const bool triple = text[colonEnd] == ':';
            if (!triple || (colonEnd + 1 < end && text[colonEnd + 1] == '=')) {
                const int32_t valueStart = colonEnd + (triple ? 2 : 1);
                int32_t nameEnd = colon;
                while (nameEnd > first && IsBlank(text[nameEnd - 1]))
                    nameEnd--;
                const int32_t index = Add(OutlineVariable, first, nameEnd, 0, Scope());
                outline.entries[size_t(index)].operation = triple ? ":::=" : "::=";
                outline.entries[size_t(index)].detail =
                    Joined(valueStart, Find(valueStart, end, StyleComment));
                return;
            }
        }
        int32_t prerequisitesEnd = colonEnd;
        bool staticPattern = false;
        while (prerequisitesEnd < end && StyledAt(prerequisitesEnd) != StyleRecipe &&
               StyledAt(prerequisitesEnd) != StyleComment) {
            staticPattern = staticPattern || StyledAt(prerequisitesEnd) == StyleTargetPattern;
            prerequisitesEnd++;
        }
        const bool recipe = prerequisitesEnd < end && StyledAt(prerequisitesEnd) == StyleRecipe;
        // An "=" outside references after the colon sets variables for the targets instead.
        const int32_t assignment = AssignmentIn(colonEnd, prerequisitesEnd);
        uint32_t flags = doubleColon ? OutlineDoubleColon : 0;
        if (assignment >= 0)
            flags |= OutlineTargetSpecific;
        else if (staticPattern)
            flags |= OutlineStaticPattern;
        if (recipe && assignment < 0)
            flags |= OutlineRecipe;
        const std::string prerequisites =
            assignment >= 0 ? std::string() : Joined(colonEnd, prerequisitesEnd);
        const TargetVariable variable =
            assignment >= 0 ? ReadTargetVariable(colonEnd, assignment, end) : TargetVariable();
        const int32_t firstTarget = int32_t(outline.entries.size());
        // Every target carries the rule's text; a line of very many targets shares a bound.
        size_t budget = copyBudget;
        for (int32_t at = SkipBlanks(first, colon); at < colon; at = SkipBlanks(at, colon)) {
            const int32_t wordEnd = WordEnd(at, colon);
            const bool pattern = std::memchr(text + at, '%', size_t(wordEnd - at)) != nullptr;
            const int32_t index =
                Add(OutlineTarget, at, wordEnd, flags | (pattern ? OutlinePattern : 0), Scope());
            outline.entries[size_t(index)].operation = doubleColon ? "::" : ":";
            outline.entries[size_t(index)].detail = Bounded(prerequisites, budget);
            if (variable.nameEnd > variable.nameStart) {
                const int32_t named =
                    Add(OutlineVariable, variable.nameStart, variable.nameEnd, variable.flags, index);
                outline.entries[size_t(named)].operation = variable.operation;
                outline.entries[size_t(named)].detail = Bounded(variable.value, budget);
            }
            at = wordEnd;
        }
        if (assignment < 0 && int32_t(outline.entries.size()) > firstTarget) {
            ruleFirst = firstTarget;
            ruleOpen = true;
        }
    }

    /// Where the "=" of an assignment stands between `from` and `to`, outside references;
    /// -1 if none does.
    int32_t AssignmentIn(int32_t from, int32_t to) const {
        int32_t depth = 0;
        for (int32_t at = from; at < to; at++) {
            const char ch = text[at];
            if (ch == '$' && at + 1 < to) {
                if (text[at + 1] == '(' || text[at + 1] == '{')
                    depth++;
                at++;
            } else if (depth > 0 && (ch == ')' || ch == '}')) {
                depth--;
            } else if (depth > 0 && (ch == '(' || ch == '{')) {
                depth++;
            } else if (depth == 0 && ch == '=') {
                return at;
            }
        }
        return -1;
    }

    /// What "targets: [modifiers] NAME OP value" sets for each of its targets.
    struct TargetVariable {
        int32_t nameStart = 0;
        int32_t nameEnd = 0;
        uint32_t flags = OutlineTargetSpecific;
        std::string operation;
        std::string value;
    };

    /// The variable after the colon at `from`, whose "=" stands at `equals`.
    TargetVariable ReadTargetVariable(int32_t from, int32_t equals, int32_t end) const {
        TargetVariable variable;
        int32_t opStart = equals;
        while (opStart > from &&
               (text[opStart - 1] == ':' || text[opStart - 1] == '+' || text[opStart - 1] == '?' ||
                text[opStart - 1] == '!') &&
               equals - opStart < 3)
            opStart--;
        int32_t at = SkipBlanks(from, opStart);
        for (;;) {
            const int32_t wordEnd = WordEnd(at, opStart);
            const uint32_t flag = ModifierFlag(std::string_view(text + at, size_t(wordEnd - at)));
            const int32_t next = SkipBlanks(wordEnd, opStart);
            if (flag == 0 || next >= opStart)
                break;
            variable.flags |= flag;
            at = next;
        }
        int32_t nameEnd = opStart;
        while (nameEnd > at && IsBlank(text[nameEnd - 1]))
            nameEnd--;
        if (nameEnd <= at)
            return variable;
        variable.nameStart = at;
        variable.nameEnd = nameEnd;
        variable.operation.assign(text + opStart, size_t(equals + 1 - opStart));
        // The value runs to the comment: a ";" in it is text, not a recipe.
        variable.value = Joined(equals + 1, Find(equals + 1, end, StyleComment));
        return variable;
    }

    /// `detail` while the line's copies stay within `budget`, else its start and " ...".
    static std::string Bounded(const std::string &detail, size_t &budget) {
        if (detail.size() <= budget) {
            budget -= detail.size();
            return detail;
        }
        return detail.substr(0, boundedDetail) + " ...";
    }

    /// A line that is neither a recipe, a comment nor a conditional ends the rule above.
    void EndRule() {
        ruleOpen = false;
        ruleFirst = -1;
    }

    const char *text;
    int32_t length;
    bool hasCr;
    Outline &outline;
    std::vector<char> pending;  // the styles from pendingBase on
    int32_t pendingBase = 0;
    const char *styleBase = nullptr;  // pending.data() - pendingBase
    int32_t pendingStart = 0;         // the next logical line to read
    int32_t pendingEnd = -1;          // its end, once found
    int32_t lineStart = 0;            // the logical line being read
    int32_t lineEnd = 0;
    int32_t lineStartLine = 0;  // its first physical line
    int32_t lineEnds = 0;       // and its line ends
    int32_t pendingLineEnds = 0;
    int32_t countedTo = 0;  // LineOf's last answer
    int32_t countedLine = 0;
    std::vector<int32_t> conditionals;   // the open branches, innermost last
    bool ruleOpen = false;               // tab-led lines are the recipe of a rule above
    int32_t ruleFirst = -1;              // its first target, while its recipe is not marked
    std::unique_ptr<MakeLexer> relexer;  // for tab-led lines outside rules
    int32_t macro = -1;                  // the macro whose body is being read
    int32_t macroDepth = 0;
    int32_t bodyStart = -1;
};

}  // namespace

Outline OutlineOf(std::string_view text) {
    Outline outline;
    if (text.size() > size_t(INT32_MAX))
        return outline;
    MakeLexer lexer;
    ConfigureForOutline(lexer);
    OutlineReader reader(text, outline);
    StreamStyles(lexer, text, reader);
    reader.Finish();
    return outline;
}

Outline OutlineFromStyles(std::string_view text, const char *styles) {
    Outline outline;
    if (text.size() > size_t(INT32_MAX))
        return outline;
    OutlineReader reader(text, outline);
    reader.Styled(0, styles, int32_t(text.size()));
    reader.Finish();
    return outline;
}

}  // namespace make
