#include "MakeChecks.h"

#include <string>
#include <unordered_map>
#include <utility>

namespace {

constexpr const char *recipeSpaces = "recipe-spaces";
constexpr const char *elseWithoutIf = "else-without-if";
constexpr const char *endifWithoutIf = "endif-without-if";
constexpr const char *endefWithoutDefine = "endef-without-define";
constexpr const char *unclosedConditional = "unclosed-conditional";
constexpr const char *unclosedDefine = "unclosed-define";
constexpr const char *unclosedReference = "unclosed-reference";
constexpr const char *overridingRecipe = "overriding-recipe";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

/// Whether `text` begins with the word `word` followed by a blank or its end.
bool StartsWithWord(std::string_view text, std::string_view word) {
    return text.size() >= word.size() && text.compare(0, word.size(), word) == 0 &&
           (text.size() == word.size() || IsBlank(text[word.size()]));
}

std::string_view TrimLeft(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        i++;
    return text.substr(i);
}

std::string_view TrimRight(std::string_view text) {
    size_t n = text.size();
    while (n > 0 && IsBlank(text[n - 1]))
        n--;
    return text.substr(0, n);
}

/// The offset just past the reference opened by the "$(" or "${" at `dollar`, or npos when
/// the text ends first. Brackets of the reference's own kind nest, as make counts them.
size_t ReferenceEnd(std::string_view text, size_t dollar) {
    const char open = text[dollar + 1];
    const char close = open == '(' ? ')' : '}';
    int depth = 0;
    for (size_t i = dollar + 1; i < text.size(); i++) {
        if (text[i] == open) {
            depth++;
        } else if (text[i] == close) {
            if (--depth == 0)
                return i + 1;
        }
    }
    return std::string_view::npos;
}

bool OpensReference(std::string_view text, size_t i) {
    return text[i] == '$' && i + 1 < text.size() && (text[i + 1] == '(' || text[i + 1] == '{');
}

/// The offset of the first "$(" or "${" of `text` that is never closed, or npos.
size_t UnclosedReference(std::string_view text) {
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '$' || i + 1 >= text.size())
            continue;
        if (text[i + 1] == '(' || text[i + 1] == '{') {
            const size_t end = ReferenceEnd(text, i);
            if (end == std::string_view::npos)
                return i;
            i = end - 1;
        } else {
            i++;  // "$$" and "$x"
        }
    }
    return std::string_view::npos;
}

/// Where the comment of a line that make reads (not a recipe) begins: the first "#" that is
/// neither escaped nor inside a reference. The text's size when there is none.
size_t CommentStart(std::string_view text) {
    size_t backslashes = 0;
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        if (c == '#' && backslashes % 2 == 0)
            return i;
        if (OpensReference(text, i)) {
            const size_t end = ReferenceEnd(text, i);
            if (end == std::string_view::npos)
                return text.size();
            i = end - 1;
            backslashes = 0;
            continue;
        }
        if (c == '$' && i + 1 < text.size())
            i++;
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    return text.size();
}

/// The first ":" outside references, or npos.
size_t TopLevelColon(std::string_view text) {
    for (size_t i = 0; i < text.size(); i++) {
        if (OpensReference(text, i)) {
            const size_t end = ReferenceEnd(text, i);
            if (end == std::string_view::npos)
                return std::string_view::npos;
            i = end - 1;
        } else if (text[i] == '$') {
            i++;
        } else if (text[i] == ':') {
            return i;
        }
    }
    return std::string_view::npos;
}

/// An assignment operator's place in a line, as make recognises one: a name (references
/// allowed, blanks only before the operator) then "=", ":=", "::=", ":::=", "+=", "?=" or "!=".
struct Assignment {
    bool found = false;
    size_t nameEnd = 0;
    size_t valueStart = 0;
    char kind = '=';  // '=', ':' (immediate), '+', '?', '!'
};

Assignment FindAssignment(std::string_view text) {
    Assignment assignment;
    bool blankSeen = false;
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        if (OpensReference(text, i)) {
            const size_t end = ReferenceEnd(text, i);
            if (end == std::string_view::npos)
                return assignment;
            i = end - 1;
            continue;
        }
        if (c == '$') {
            i++;
            continue;
        }
        if (IsBlank(c)) {
            blankSeen = true;
            continue;
        }
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        size_t operatorLength = 0;
        char kind = '=';
        if (c == '=') {
            operatorLength = 1;
        } else if ((c == '+' || c == '?' || c == '!') && next == '=') {
            operatorLength = 2;
            kind = c;
        } else if (c == ':') {
            size_t colons = 1;
            while (colons < 3 && i + colons < text.size() && text[i + colons] == ':')
                colons++;
            if (i + colons < text.size() && text[i + colons] == '=') {
                operatorLength = colons + 1;
                kind = ':';
            }
        }
        if (operatorLength > 0) {
            if (i == 0)
                return assignment;
            assignment.found = true;
            assignment.nameEnd = i;
            assignment.valueStart = i + operatorLength;
            assignment.kind = kind;
            return assignment;
        }
        if (blankSeen || c == ':' || c == ';' || c == '#')
            return assignment;
    }
    return assignment;
}

/// Variables that make defines itself with values that hold no colon.
bool BuiltinWithoutColon(std::string_view name) {
    static const char *const names[] = {
        "CC",       "CXX",     "CPP",    "AR",      "AS",      "LD", "RM",   "MAKE", "CFLAGS",    "CXXFLAGS",
        "CPPFLAGS", "LDFLAGS", "LDLIBS", "ARFLAGS", "ASFLAGS", "FC", "YACC", "LEX",  "MAKEFLAGS", "SHELL"};
    for (const char *builtin : names) {
        if (name == builtin)
            return true;
    }
    return false;
}

/// Whether `name` is an automatic variable ($@, $(@D), ...): empty while make reads the file.
bool Automatic(std::string_view name) {
    static constexpr std::string_view automatic = "@<^+?*|%";
    if (name.size() == 1)
        return automatic.find(name[0]) != std::string_view::npos;
    return name.size() == 2 && automatic.find(name[0]) != std::string_view::npos &&
           (name[1] == 'D' || name[1] == 'F');
}

/// One rule whose recipe may later be given again.
struct RecipeRule {
    int32_t line = 0;
};

/// Where a conditional was opened.
struct OpenConditional {
    size_t position = 0;
    size_t length = 0;
    bool elseSeen = false;
};

/// Walks a Makefile one logical line at a time, keeping what make keeps while it reads.
class MakeReader {
public:
    explicit MakeReader(std::string_view text) : text_(text), findings_(text) {}

    std::vector<Finding> Run();

private:
    struct Line {
        size_t start = 0;  // the first byte of the first physical line
        size_t end = 0;    // past the last byte before the last physical line's end
        size_t next = 0;   // the start of the next logical line
        int32_t number = 0;
    };

    bool NextLine(Line &line);
    void Read(const Line &line);
    void ReadDefineBody(std::string_view body);
    void ReadRecipe(const Line &line, std::string_view joined);
    void ReadMakeLine(const Line &line, std::string_view joined);
    bool ReadDirective(std::string_view word, std::string_view rest, size_t at, std::string_view joined);
    void ReadAssignment(std::string_view statement, const Assignment &assignment, std::string_view joined,
                        bool defineBody);
    void ReadRule(std::string_view statement, size_t colon, std::string_view joined, int32_t line);
    void EndRule();
    void CheckReference(std::string_view text, std::string_view joined, bool deferred);
    bool SafeVariable(std::string_view name) const;
    bool ExpandsWithoutColon(std::string_view text, bool &literal) const;

    /// The offset in the document of `at`, a byte of the current joined line.
    size_t Offset(std::string_view joined, const char *at) const;

    std::string_view text_;
    FindingList findings_;
    bool gnu_ = true;
    std::string joined_;
    // Where each piece of the joined line came from: (offset in joined_, offset in text_).
    std::vector<std::pair<size_t, size_t>> pieces_;

    int32_t defineDepth_ = 0;
    size_t defineStart_ = 0;
    std::vector<OpenConditional> conditionals_;

    bool afterRule_ = false;
    bool ruleRecipe_ = false;   // the current rule has a recipe
    bool ruleTracked_ = false;  // its targets are plain names outside conditionals
    size_t ruleRecipeAt_ = 0;   // the first byte of its recipe
    size_t ruleRecipeLength_ = 0;
    int32_t ruleLine_ = 0;
    std::vector<std::string> ruleTargets_;
    std::unordered_map<std::string, RecipeRule> recipes_;

    // Variables the file sets, and whether every value given holds no colon.
    std::unordered_map<std::string, bool> variables_;
    bool anyVariableUnknown_ = false;  // an include or an eval may have set any of them
};

bool NonGnuDialect(std::string_view text) {
    // nmake's and Borland's preprocessor lines, Watcom's "&" continuations.
    for (size_t i = 0; i < text.size(); i++) {
        const bool lineStart = i == 0 || text[i - 1] == '\n' || text[i - 1] == '\r';
        if (lineStart && text[i] == '!' && i + 1 < text.size() &&
            ((text[i + 1] >= 'a' && text[i + 1] <= 'z') || (text[i + 1] >= 'A' && text[i + 1] <= 'Z')))
            return true;
        if (text[i] == '&' && i > 0 && IsBlank(text[i - 1]) &&
            (i + 1 == text.size() || text[i + 1] == '\n' || text[i + 1] == '\r')) {
            size_t start = i;
            while (start > 0 && text[start - 1] != '\n' && text[start - 1] != '\r')
                start--;
            if (text[start] != '\t' && FindAssignment(text.substr(start, i - start)).found)
                return true;
        }
    }
    return false;
}

bool MakeReader::NextLine(Line &line) {
    if (line.next >= text_.size())
        return false;
    line.start = line.next;
    joined_.clear();
    pieces_.clear();
    size_t position = line.start;
    for (;;) {
        size_t end = position;
        while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r')
            end++;
        size_t next = end;
        if (next < text_.size())
            next += (text_[next] == '\r' && next + 1 < text_.size() && text_[next + 1] == '\n') ? 2 : 1;
        size_t backslashes = 0;
        while (end - backslashes > position && text_[end - 1 - backslashes] == '\\')
            backslashes++;
        const bool continues = backslashes % 2 == 1 && next < text_.size();
        pieces_.emplace_back(joined_.size(), position);
        joined_.append(text_.data() + position, continues ? end - 1 - position : end - position);
        line.end = end;
        line.next = next;
        if (!continues)
            break;
        joined_.push_back(' ');
        position = next;
    }
    return true;
}

size_t MakeReader::Offset(std::string_view joined, const char *at) const {
    const size_t index = size_t(at - joined.data());
    size_t offset = pieces_.front().second + index;
    for (const auto &piece : pieces_) {
        if (piece.first > index)
            break;
        offset = piece.second + (index - piece.first);
    }
    return offset;
}

std::vector<Finding> MakeReader::Run() {
    gnu_ = !NonGnuDialect(text_);
    Line line;
    int32_t number = 0;
    while (line.next < text_.size()) {
        const size_t before = line.next;
        if (!NextLine(line) || line.next == before)
            break;
        line.number = number;
        for (size_t i = before; i < line.next; i++)
            number += EndsLine(text_, i);
        Read(line);
    }
    EndRule();
    if (defineDepth_ > 0)
        findings_.Add(unclosedDefine, Severity::Error, defineStart_, 6,
                      "this define is never closed: add endef after its last line");
    for (const OpenConditional &open : conditionals_)
        findings_.Add(unclosedConditional, Severity::Error, open.position, open.length,
                      "this conditional is never closed: add endif where it should end");
    return findings_.Take();
}

void MakeReader::Read(const Line &line) {
    const std::string_view joined(joined_);
    if (defineDepth_ > 0) {
        ReadDefineBody(joined);
        return;
    }
    // A line that begins with a tab after a rule is a recipe line, whatever it says.
    if (!joined.empty() && joined[0] == '\t' && afterRule_) {
        ReadRecipe(line, joined);
        return;
    }
    ReadMakeLine(line, joined);
}

void MakeReader::ReadDefineBody(std::string_view body) {
    const std::string_view word = TrimLeft(body);
    if (StartsWithWord(word, "define"))
        defineDepth_++;
    else if (StartsWithWord(word, "endef"))
        defineDepth_--;
}

void MakeReader::ReadRecipe(const Line &line, std::string_view joined) {
    (void)line;
    CheckReference(joined, joined, false);
    if (!ruleRecipe_) {
        ruleRecipe_ = true;
        ruleRecipeAt_ = Offset(joined, joined.data() + 1);
        ruleRecipeLength_ = TrimRight(joined.substr(1)).size();
    }
}

void MakeReader::CheckReference(std::string_view text, std::string_view joined, bool deferred) {
    const size_t at = UnclosedReference(text);
    if (at == std::string_view::npos)
        return;
    const std::string_view rest = text.substr(at);
    // A "#" in it may be make's comment or the reference's text: unsure, so silent.
    if (rest.find('#') != std::string_view::npos)
        return;
    size_t length = 2;
    while (at + length < text.size() && !IsBlank(text[at + length]))
        length++;
    // Inside a conditional the line may be in a branch make skips; a deferred value may never
    // be expanded.
    const Severity severity = deferred || !conditionals_.empty() ? Severity::Warning : Severity::Error;
    const char close = text[at + 1] == '(' ? ')' : '}';
    findings_.Add(
        unclosedReference, severity, Offset(joined, text.data() + at), length,
        std::string("this reference is never closed on its line: add '") + close + "' where it ends");
}

bool MakeReader::SafeVariable(std::string_view name) const {
    if (Automatic(name))
        return true;
    if (anyVariableUnknown_)
        return false;
    const auto found = variables_.find(std::string(name));
    if (found != variables_.end())
        return found->second;
    return BuiltinWithoutColon(name);
}

/// Whether `text` expands, while make reads the file, to text without a colon; `literal` tells
/// whether it holds text of its own beside references, so that it cannot expand to nothing.
bool MakeReader::ExpandsWithoutColon(std::string_view text, bool &literal) const {
    literal = false;
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        if (c == '$') {
            if (i + 1 >= text.size())
                return false;
            const char next = text[i + 1];
            if (next == '$') {
                literal = true;
                i++;
                continue;
            }
            if (next != '(' && next != '{') {
                if (!SafeVariable(text.substr(i + 1, 1)))
                    return false;
                i++;
                continue;
            }
            const size_t end = ReferenceEnd(text, i);
            if (end == std::string_view::npos)
                return false;
            std::string_view inside = text.substr(i + 2, end - i - 3);
            // A substitution reference $(NAME:a=b) is as safe as its variable and its new text.
            const size_t colon = inside.find(':');
            if (colon != std::string_view::npos) {
                const std::string_view replacement = inside.substr(colon + 1);
                if (replacement.find_first_of(":$") != std::string_view::npos)
                    return false;
                inside = inside.substr(0, colon);
            }
            // A function or a computed name may expand to anything.
            if (inside.empty() || inside.find_first_of(" \t,$()") != std::string_view::npos ||
                !SafeVariable(inside))
                return false;
            i = end - 1;
            continue;
        }
        if (c == ':')
            return false;
        if (!IsBlank(c))
            literal = true;
    }
    return true;
}

bool MakeReader::ReadDirective(std::string_view word, std::string_view rest, size_t at,
                               std::string_view joined) {
    const size_t position = Offset(joined, joined.data() + at);
    if (word == "ifeq" || word == "ifneq" || word == "ifdef" || word == "ifndef") {
        CheckReference(rest, joined, false);
        conditionals_.push_back({position, word.size(), false});
        return true;
    }
    if (word == "else") {
        if (conditionals_.empty()) {
            findings_.Add(elseWithoutIf, Severity::Error, position, word.size(),
                          "this else has no conditional open: remove it or add the ifeq/ifdef it belongs to");
            return true;
        }
        // "else ifeq ..." opens no new level: make chains it onto the same conditional.
        const std::string_view chained = TrimLeft(rest);
        CheckReference(chained, joined, false);
        if (chained.empty())
            conditionals_.back().elseSeen = true;
        return true;
    }
    if (word == "endif") {
        if (conditionals_.empty())
            findings_.Add(endifWithoutIf, Severity::Error, position, word.size(),
                          "this endif has no conditional open: remove it or add the ifeq/ifdef it ends");
        else
            conditionals_.pop_back();
        return true;
    }
    if (word == "endef") {
        findings_.Add(endefWithoutDefine, Severity::Error, position, word.size(),
                      "this endef has no define open: remove it or add the define it ends");
        return true;
    }
    if (word == "include" || word == "-include" || word == "sinclude" || word == "load" || word == "-load") {
        CheckReference(rest, joined, false);
        EndRule();
        anyVariableUnknown_ = true;
        return true;
    }
    if (word == "vpath" || word == "undefine") {
        CheckReference(rest, joined, false);
        EndRule();
        return true;
    }
    return false;
}

void MakeReader::ReadAssignment(std::string_view statement, const Assignment &assignment,
                                std::string_view joined, bool defineBody) {
    EndRule();
    std::string_view name = TrimRight(statement.substr(0, assignment.nameEnd));
    const std::string_view value = TrimLeft(statement.substr(assignment.valueStart));
    if (!defineBody)
        CheckReference(value, joined, assignment.kind != ':' && assignment.kind != '!');
    if (name.find('$') != std::string_view::npos) {
        anyVariableUnknown_ = true;
        return;
    }
    // "?=" yields to the environment and "!=" to a command, whose values are unknown here.
    bool literal = false;
    const bool safe = !defineBody && assignment.kind != '!' && assignment.kind != '?' &&
                      value.find(':') == std::string_view::npos && ExpandsWithoutColon(value, literal);
    auto inserted = variables_.emplace(std::string(name), safe);
    if (!inserted.second)
        inserted.first->second = inserted.first->second && safe;
}

void MakeReader::EndRule() {
    if (afterRule_ && ruleTracked_ && ruleRecipe_) {
        for (const std::string &target : ruleTargets_) {
            auto found = recipes_.find(target);
            if (found == recipes_.end()) {
                recipes_.emplace(target, RecipeRule{ruleLine_});
                continue;
            }
            findings_.Add(overridingRecipe, Severity::Warning, ruleRecipeAt_, ruleRecipeLength_,
                          "this recipe for '" + target + "' replaces the one given at line " +
                              std::to_string(found->second.line + 1) + ": merge the two rules or remove one");
            found->second.line = ruleLine_;
        }
    }
    afterRule_ = false;
    ruleRecipe_ = false;
    ruleTracked_ = false;
    ruleTargets_.clear();
}

void MakeReader::ReadRule(std::string_view statement, size_t colon, std::string_view joined, int32_t line) {
    EndRule();
    CheckReference(statement, joined, false);
    afterRule_ = true;
    ruleLine_ = line;
    const std::string_view targets = TrimRight(statement.substr(0, colon));
    std::string_view after = statement.substr(colon + 1);
    const bool doubleColon = !after.empty() && after[0] == ':';
    const bool grouped = colon > 0 && statement[colon - 1] == '&';
    // A target-specific variable sets a value; it starts no recipe.
    if (!doubleColon && FindAssignment(TrimLeft(after)).found) {
        afterRule_ = false;
        return;
    }
    ruleTracked_ = conditionals_.empty() && !doubleColon && !grouped && gnu_ &&
                   targets.find_first_of("$%") == std::string_view::npos;
    const size_t semicolon = after.find(';');
    if (semicolon != std::string_view::npos) {
        ruleRecipe_ = true;
        const std::string_view recipe = TrimRight(after.substr(semicolon + 1));
        ruleRecipeAt_ = Offset(joined, recipe.data());
        ruleRecipeLength_ = recipe.size();
    }
    if (!ruleTracked_)
        return;
    size_t i = 0;
    while (i < targets.size()) {
        while (i < targets.size() && IsBlank(targets[i]))
            i++;
        size_t end = i;
        while (end < targets.size() && !IsBlank(targets[end]))
            end++;
        const std::string_view target = targets.substr(i, end - i);
        // Special targets (.PHONY, suffix rules) follow rules of their own.
        if (!target.empty() && target[0] != '.')
            ruleTargets_.emplace_back(target);
        i = end;
    }
}

void MakeReader::ReadMakeLine(const Line &line, std::string_view joined) {
    const std::string_view uncommented = joined.substr(0, CommentStart(joined));
    const std::string_view statement = TrimRight(TrimLeft(uncommented));
    if (statement.empty())
        return;
    const size_t at = size_t(statement.data() - joined.data());

    // Modifiers before an assignment or a define: "override", "export", "private", "unexport".
    std::string_view rest = statement;
    bool modified = false;
    for (;;) {
        bool any = false;
        for (const char *modifier : {"override", "export", "private", "unexport"}) {
            if (StartsWithWord(rest, modifier)) {
                rest = TrimLeft(rest.substr(std::string_view(modifier).size()));
                modified = any = true;
            }
        }
        if (!any)
            break;
    }
    if (StartsWithWord(rest, "define")) {
        EndRule();
        defineDepth_ = 1;
        defineStart_ = Offset(joined, rest.data());
        const std::string_view name = TrimLeft(rest.substr(6));
        const Assignment assignment = FindAssignment(name);
        const size_t nameEnd = assignment.found ? assignment.nameEnd : name.size();
        const std::string_view variable = TrimRight(name.substr(0, nameEnd));
        if (variable.find('$') != std::string_view::npos)
            anyVariableUnknown_ = true;
        else
            variables_[std::string(variable)] = false;
        return;
    }
    const Assignment assignment = FindAssignment(rest);
    if (assignment.found) {
        ReadAssignment(rest, assignment, joined, false);
        return;
    }
    if (modified) {
        EndRule();  // "export NAME ...": a directive
        return;
    }

    size_t wordEnd = 0;
    while (wordEnd < statement.size() && !IsBlank(statement[wordEnd]))
        wordEnd++;
    if (ReadDirective(statement.substr(0, wordEnd), statement.substr(wordEnd), at, joined))
        return;

    const size_t colon = TopLevelColon(statement);
    if (colon != std::string_view::npos) {
        ReadRule(statement, colon, joined, line.number);
        return;
    }

    bool literal = false;
    const bool withoutColon = ExpandsWithoutColon(statement, literal);
    // A line of references only ($(eval ...), $(foreach ...)) may define anything.
    if (!literal) {
        anyVariableUnknown_ = true;
        return;
    }

    // A line indented with spaces where a recipe line would be: make reads it as a rule or an
    // assignment, finds neither, and stops with "missing separator".
    if (gnu_ && afterRule_ && conditionals_.empty() && joined[0] == ' ' && statement[0] != ';' &&
        withoutColon) {
        size_t indent = 0;
        while (indent < joined.size() && IsBlank(joined[indent]))
            indent++;
        findings_.Add(recipeSpaces, Severity::Error, line.start, indent,
                      "this recipe line begins with spaces: make needs a tab here");
    }
}

}  // namespace

std::vector<Finding> MakeChecks(std::string_view text) {
    return MakeReader(text).Run();
}
