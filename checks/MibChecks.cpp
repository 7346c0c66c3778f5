/*
 * Finds problems in the text of SNMP MIB modules: broken structure, duplicate definitions, names
 * neither defined nor imported, and imports that cannot be resolved. MibChecks drives it: a
 * MibReader walks the text twice through the same reading code, first to fill one ModuleReading
 * per module and report structural problems, then to check the names used against what was
 * collected. The order matters, because a name may be used before the line that defines it. The
 * recorded imports are then looked up in a ModuleIndex, either the caller's or one built from
 * CheckPath. A module whose structure is broken gets no name findings, though the imports recorded
 * from it are still looked up.
 */
#include "MibChecks.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "MibTokens.h"
#include "ModuleIndex.h"
#include "SmiBase.h"

namespace {

// MibReader::Add compares these by address, not by spelling, so pass it the constants themselves
// and not a literal with the same text.
constexpr const char *missingEnd = "missing-end";
constexpr const char *importsUnterminated = "imports-unterminated";
constexpr const char *unclosedString = "unclosed-string";
constexpr const char *unclosedMacro = "unclosed-macro";
constexpr const char *duplicateDefinition = "duplicate-definition";
constexpr const char *unknownParent = "unknown-parent";
constexpr const char *unknownName = "unknown-name";
constexpr const char *unknownImport = "unknown-import";
constexpr const char *moduleNotFound = "module-not-found";

/// The macros of the SMI whose invocations define a value: `name MACRO ... ::= value`.
bool StandardMacro(std::string_view word) {
    static const char *const macros[] = {"OBJECT-TYPE",        "MODULE-IDENTITY",   "OBJECT-IDENTITY",
                                         "NOTIFICATION-TYPE",  "TRAP-TYPE",         "OBJECT-GROUP",
                                         "NOTIFICATION-GROUP", "MODULE-COMPLIANCE", "AGENT-CAPABILITIES"};
    for (const char *macro : macros) {
        if (word == macro)
            return true;
    }
    return false;
}

/// Types that ASN.1 itself names, known without an import.
bool BuiltinType(std::string_view word) {
    // ReadSyntax tests a single word, so two-word types are listed by their first: OCTET for OCTET
    // STRING, OBJECT for OBJECT IDENTIFIER.
    static const char *const types[] = {"INTEGER", "OCTET", "OBJECT", "BITS",    "SEQUENCE",
                                        "CHOICE",  "NULL",  "BIT",    "BOOLEAN", "REAL"};
    for (const char *type : types) {
        if (word == type)
            return true;
    }
    return false;
}

/// The roots of every OID tree, known without an import.
bool BuiltinRoot(std::string_view word) {
    return word == "iso" || word == "ccitt" || word == "joint-iso-ccitt";
}

/// Modules that MIB compilers know themselves, the SMI's and the macros' of SMIv1: what they
/// import is not looked up.
bool BaseModule(std::string_view name) {
    return mibdb::IsSmiBaseModule(name) || name == "RFC-1212" || name == "RFC-1215";
}

/// A window of tokens over the text, so that a definition can be recognised by its first few.
class TokenWindow {
public:
    // Fills all the slots at once, so a text of fewer than four tokens has Next() called past its
    // end.
    explicit TokenWindow(std::string_view text) : tokens_(text) {
        for (MibToken &token : window_)
            token = tokens_.Next();
    }
    // The index wraps, so ahead must stay below size: Peek(4) would give the current token again.
    // With first_ at 3, Peek(2) reads slot (3 + 2) % 4 = 1. The reference points into the ring,
    // and its content is replaced when that token is taken.
    const MibToken &Peek(size_t ahead = 0) const { return window_[(first_ + ahead) % size]; }
    MibToken Take() {
        MibToken token = window_[first_];
        // The freed slot receives the newest token, which becomes the farthest one ahead once
        // first_ moves on. The copy has to be made before this, as the old token is overwritten
        // here.
        window_[first_] = tokens_.Next();
        first_ = (first_ + 1) % size;
        return token;
    }

private:
    // Set by the longest test in ReadModule, which looks at four tokens together: name OBJECT
    // IDENTIFIER ::=.
    static constexpr size_t size = 4;
    MibTokenizer tokens_;
    MibToken window_[size];
    size_t first_ = 0;
};

/// Symbols imported from one module.
struct ImportGroup {
    std::vector<MibToken> symbols;
    MibToken module;
};

/// One module as the first reading finds it.
struct ModuleReading {
    std::string name;
    std::unordered_map<std::string, size_t> defined;  // name -> position of its first definition
    // Macros the module defines itself; ReadModule accepts them beside the standard ones as the
    // start of a definition.
    std::unordered_set<std::string> macros;
    // Filled from each finished FROM clause without asking whether the source module has the
    // symbol, so a wrong import is reported at the import and not again at each use.
    std::unordered_set<std::string> imported;
    std::vector<ImportGroup> imports;
    bool namesReliable = true;  // the reading was not thrown off, so a name not found is missing
    // Cleared when the structure breaks. The second pass then clears namesReliable, which silences
    // the name findings of the whole module, including the part before the break.
    bool complete = true;
};

/// Reads the modules of a text. The first pass collects what each module defines and imports
/// and finds its structural problems; the second checks the names it uses against them.
class MibReader {
public:
    MibReader(std::string_view text, FindingList *findings) : text_(text), findings_(findings) {}

    void ReadDefinitions();
    void CheckNames();
    std::vector<ModuleReading> &Modules() { return modules_; }

private:
    void Walk(bool checking);
    void ReadModule(TokenWindow &tokens, ModuleReading &module, bool checking);
    bool ReadImports(TokenWindow &tokens, ModuleReading &module, bool checking);
    void ReadDefinitionBody(TokenWindow &tokens, ModuleReading &module, std::string_view macro,
                            bool checking);
    void ReadOidValue(TokenWindow &tokens, const ModuleReading &module, bool checking);
    void ReadNameList(TokenWindow &tokens, const ModuleReading &module, bool checking);
    void ReadSyntax(TokenWindow &tokens, const ModuleReading &module, bool checking);
    bool Known(const ModuleReading &module, std::string_view name) const;
    void Define(ModuleReading &module, const MibToken &name, bool checking);
    bool SkipOpenString(const MibToken &token, ModuleReading *module, bool checking);
    void Add(bool checking, const char *name, Severity severity, const MibToken &token, std::string message);
    int32_t LineOf(size_t position);

    std::string_view text_;
    std::vector<size_t> lineEnds_;  // found when a message first names a line
    // May be null: the reading then fills modules_ and reports nothing.
    FindingList *findings_;
    std::vector<ModuleReading> modules_;
    // Entry of modules_ that the next module header belongs to. CheckNames sets it back to 0, so
    // the second walk meets the same entries in the same order.
    size_t moduleIndex_ = 0;
};

void MibReader::Add(bool checking, const char *name, Severity severity, const MibToken &token,
                    std::string message) {
    // Structural problems are found by the first pass, names by the second.
    const bool structural = name == missingEnd || name == importsUnterminated || name == unclosedString ||
                            name == unclosedMacro || name == duplicateDefinition;
    // Both passes run the same code and can arrive here with the same problem, so just one of them
    // may report it. A missing END is structural: it is added when checking is false and dropped
    // when it is true. An unknown name goes the other way round.
    if (findings_ && structural != checking)
        findings_->Add(name, severity, token.position, token.text.size(), std::move(message));
}

// Reports the string and marks the module, but takes no token: that is left to the caller, which
// should stop reading when this returns true. The finding covers only the first character of the
// token, not all of its text.
bool MibReader::SkipOpenString(const MibToken &token, ModuleReading *module, bool checking) {
    if (token.kind != MibTokenKind::OpenString)
        return false;
    Add(checking, unclosedString, Severity::Error,
        MibToken{token.kind, token.position, token.text.substr(0, 1)},
        "this string is never closed: add '\"' where it ends");
    if (module)
        module->complete = false;
    return true;
}

// Covers the roots but not the types ASN.1 names, so ReadSyntax has to ask BuiltinType as well.
bool MibReader::Known(const ModuleReading &module, std::string_view name) const {
    const std::string key(name);
    return module.defined.count(key) != 0 || module.imported.count(key) != 0 || BuiltinRoot(name);
}

void MibReader::Define(ModuleReading &module, const MibToken &name, bool checking) {
    // By the second pass the map already holds these names, so going on would take each definition
    // for a duplicate of itself.
    if (checking)
        return;
    // emplace leaves an existing entry alone, so a third definition is also reported against the
    // line of the first.
    const auto inserted = module.defined.emplace(std::string(name.text), name.position);
    if (inserted.second)
        return;
    Add(checking, duplicateDefinition, Severity::Error, name,
        "'" + std::string(name.text) + "' is already defined at line " +
            std::to_string(LineOf(inserted.first->second)) + ": rename or remove one of the two");
}

// Counted as the findings' own lines are, so that a file of lone CRs names the right line, and
// found once, so that a module of many duplicates is not read again for each.
int32_t MibReader::LineOf(size_t position) {
    if (lineEnds_.empty()) {
        for (size_t i = 0; i < text_.size(); i++)
            if (EndsLine(text_, i))
                lineEnds_.push_back(i);
        // The end of the text closes a last line that has no line ending. It also leaves the list
        // non-empty for a text of one line, so the test above builds it only once.
        lineEnds_.push_back(text_.size());
    }
    const auto before = std::lower_bound(lineEnds_.begin(), lineEnds_.end(), position);
    return static_cast<int32_t>(before - lineEnds_.begin()) + 1;
}

void MibReader::ReadDefinitions() {
    Walk(false);
}

void MibReader::CheckNames() {
    moduleIndex_ = 0;
    Walk(true);
}

void MibReader::Walk(bool checking) {
    TokenWindow tokens(text_);
    while (tokens.Peek().kind != MibTokenKind::End) {
        const MibToken token = tokens.Take();
        // Outside a module there is none to mark, hence the null; the walk ends here and looks for
        // no further modules.
        if (SkipOpenString(token, nullptr, checking))
            return;
        // NAME DEFINITIONS [tags] ::= BEGIN
        if (!token.Capitalised() || !tokens.Peek().Is("DEFINITIONS"))
            continue;
        while (tokens.Peek().kind != MibTokenKind::End && tokens.Peek().kind != MibTokenKind::Assign)
            tokens.Take();
        if (tokens.Peek().kind == MibTokenKind::End)
            return;
        tokens.Take();
        if (!tokens.Peek().Is("BEGIN"))
            continue;
        if (!checking) {
            modules_.emplace_back();
            modules_.back().name = std::string(token.text);
        }
        // In the first pass the entry just added is the one at moduleIndex_. In the second nothing
        // is added, and this keeps the index within what the first pass found.
        if (moduleIndex_ >= modules_.size())
            return;
        // The reference holds through ReadModule because modules_ grows only in this loop, before
        // the reference is taken.
        ModuleReading &module = modules_[moduleIndex_++];
        // Compilers give up on the names of a module whose structure is broken, and know the
        // base modules of the SMI themselves.
        if (checking && (!module.complete || BaseModule(module.name)))
            module.namesReliable = false;
        ReadModule(tokens, module, checking);
    }
}

void MibReader::ReadModule(TokenWindow &tokens, ModuleReading &module, bool checking) {
    // Kept so that a missing END can be reported at the BEGIN it belongs to, rather than at the
    // end of the text.
    const MibToken begin = tokens.Take();
    while (tokens.Peek().kind != MibTokenKind::End) {
        const MibToken token = tokens.Peek();
        if (SkipOpenString(token, &module, checking)) {
            // Taken so that Walk, which goes on from here, does not meet the same string and
            // report it a second time.
            tokens.Take();
            return;
        }
        if (token.Is("END")) {
            tokens.Take();
            return;
        }
        if (token.Is("IMPORTS")) {
            tokens.Take();
            // After a broken list the rest of the module is not read, and Walk searches on for the
            // next module header. Returning here also avoids a missing-end finding on top of the
            // one for the list.
            if (!ReadImports(tokens, module, checking))
                return;
            continue;
        }
        if (token.Is("EXPORTS")) {
            while (tokens.Peek().kind != MibTokenKind::End && !tokens.Peek().IsPunctuation(';'))
                tokens.Take();
            tokens.Take();
            continue;
        }
        // Refers into the window, so it must be read before the second Take() from here, which
        // overwrites its slot. The branches below test it first and copy the macro's token where
        // they need it later.
        const MibToken &next = tokens.Peek(1);
        // NAME MACRO ::= BEGIN ... END
        if (token.kind == MibTokenKind::Word && next.Is("MACRO")) {
            tokens.Take();
            Define(module, token, checking);
            if (!checking)
                module.macros.emplace(token.text);
            // The body up to END is skipped without looking for definitions, since a macro's
            // notation has "::=" lines of its own that would otherwise be taken for types of the
            // module.
            while (tokens.Peek().kind != MibTokenKind::End && !tokens.Peek().Is("BEGIN"))
                tokens.Take();
            const MibToken macroBegin = tokens.Take();
            bool closed = false;
            while (tokens.Peek().kind != MibTokenKind::End) {
                const MibToken inside = tokens.Take();
                if (SkipOpenString(inside, &module, checking))
                    return;
                if (inside.Is("END")) {
                    closed = true;
                    break;
                }
            }
            // If no BEGIN was found either, the text has ended and macroBegin is the End token.
            // There is no place to mark then, so the loop runs out and the module's missing END is
            // reported instead.
            if (!closed && macroBegin.kind != MibTokenKind::End) {
                Add(checking, unclosedMacro, Severity::Error, macroBegin,
                    "this macro's BEGIN has no END: add END where its body ends");
                module.complete = false;
                return;
            }
            continue;
        }
        // name OBJECT IDENTIFIER ::= { ... }
        if (token.kind == MibTokenKind::Word && next.Is("OBJECT") && tokens.Peek(2).Is("IDENTIFIER") &&
            tokens.Peek(3).kind == MibTokenKind::Assign) {
            tokens.Take();
            tokens.Take();
            tokens.Take();
            tokens.Take();
            Define(module, token, checking);
            ReadOidValue(tokens, module, checking);
            continue;
        }
        // name OBJECT-TYPE ... ::= { ... }
        if (token.LowerCase() && next.kind == MibTokenKind::Word &&
            (StandardMacro(next.text) || module.macros.count(std::string(next.text)) != 0)) {
            tokens.Take();
            const MibToken macro = tokens.Take();
            Define(module, token, checking);
            ReadDefinitionBody(tokens, module, macro.text, checking);
            continue;
        }
        // Type ::= ...
        if (token.Capitalised() && next.kind == MibTokenKind::Assign) {
            // Only the name and "::=" are taken. What follows, such as the members of a SEQUENCE,
            // passes through this loop token by token, with nothing looked up until a SYNTAX word
            // turns up.
            tokens.Take();
            tokens.Take();
            Define(module, token, checking);
            continue;
        }
        if (checking && token.Is("SYNTAX")) {
            // A textual convention's SYNTAX, after its "::=".
            tokens.Take();
            ReadSyntax(tokens, module, checking);
            continue;
        }
        tokens.Take();
    }
    // Reached only when the text runs out before END; the other ways out of the loop return
    // directly.
    Add(checking, missingEnd, Severity::Error, begin,
        "this module's BEGIN has no END: add END after its last definition");
    module.complete = false;
}

// Collects symbols until a FROM names their module, then stores both as one group. Returns true
// once the ";" is taken. On false the list was broken, the module is marked, and the caller must
// stop reading it.
bool MibReader::ReadImports(TokenWindow &tokens, ModuleReading &module, bool checking) {
    ImportGroup group;
    const MibToken imports = tokens.Peek();
    while (tokens.Peek().kind != MibTokenKind::End) {
        const MibToken token = tokens.Peek();
        if (token.IsPunctuation(';')) {
            tokens.Take();
            return true;
        }
        // A definition where the list should have ended: its ";" is missing.
        if (token.kind == MibTokenKind::Assign || token.Is("END") || token.Is("MACRO")) {
            // Words gathered since the last FROM clause are really the start of the definition. In
            // "IMPORTS a FROM B c OBJECT-TYPE ... ::=" the scan stops at "::=", but the symbols
            // begin with c, so the finding lands on c.
            const MibToken at = group.symbols.empty() ? token : group.symbols.front();
            Add(checking, importsUnterminated, Severity::Error, at,
                "the IMPORTS list runs into this definition: end it with ';' after its last FROM clause");
            module.namesReliable = false;
            module.complete = false;
            return false;
        }
        tokens.Take();
        if (token.Is("FROM")) {
            if (tokens.Peek().kind == MibTokenKind::Word) {
                group.module = tokens.Take();
                // An object identifier value may follow the module's name.
                if (tokens.Peek().IsPunctuation('{')) {
                    while (tokens.Peek().kind != MibTokenKind::End && !tokens.Peek().IsPunctuation('}'))
                        tokens.Take();
                    tokens.Take();
                }
                // The second pass reads the list only to get past it; storing it again would
                // double each group and its findings.
                if (!checking) {
                    for (const MibToken &symbol : group.symbols)
                        module.imported.emplace(symbol.text);
                    module.imports.push_back(std::move(group));
                }
                // Starts the next clause empty in both passes: after the first pass's move the old
                // group is unspecified, and in the second it still holds its symbols.
                group = ImportGroup();
            }
            continue;
        }
        if (token.kind == MibTokenKind::Word)
            group.symbols.push_back(token);
    }
    Add(checking, importsUnterminated, Severity::Error, imports,
        "this IMPORTS list has no ';': end it after its last FROM clause");
    module.namesReliable = false;
    module.complete = false;
    return false;
}

// Reads the clauses between a macro's name and its "::=", then the value. Names are looked up only
// in the second pass and only in clauses outside brackets, so the words inside a DEFVAL { ... }
// are not mistaken for clauses.
void MibReader::ReadDefinitionBody(TokenWindow &tokens, ModuleReading &module, std::string_view macro,
                                   bool checking) {
    // A compliance statement and a capabilities statement name objects of other modules.
    const bool foreignNames = macro == "MODULE-COMPLIANCE" || macro == "AGENT-CAPABILITIES";
    int depth = 0;
    while (tokens.Peek().kind != MibTokenKind::End) {
        const MibToken token = tokens.Peek();
        // Left untaken for ReadModule, which reports the open string or closes the module at END.
        if (token.kind == MibTokenKind::OpenString || token.Is("END"))
            return;
        if (depth == 0 && token.kind == MibTokenKind::Assign) {
            tokens.Take();
            // The value of a TRAP-TYPE is a plain number, not a braced OID, so there is no parent
            // to look up.
            if (macro != "TRAP-TYPE")
                ReadOidValue(tokens, module, checking);
            return;
        }
        tokens.Take();
        // Braces and parentheses share one counter, and a stray closing one cannot push it below
        // 0, where the "::=" would no longer be recognised.
        if (token.IsPunctuation('{') || token.IsPunctuation('('))
            depth++;
        else if ((token.IsPunctuation('}') || token.IsPunctuation(')')) && depth > 0)
            depth--;
        if (depth != 0 || foreignNames || !checking)
            continue;
        if (token.Is("SYNTAX"))
            ReadSyntax(tokens, module, checking);
        else if (token.Is("INDEX") || token.Is("OBJECTS") || token.Is("VARIABLES") ||
                 token.Is("NOTIFICATIONS") || token.Is("AUGMENTS"))
            ReadNameList(tokens, module, checking);
    }
}

// Looks up only the first component, the parent: in "{ ifEntry 1 }" that is ifEntry, while "{
// org(3) 6 }" starts with a named number and is left alone. Without an opening brace nothing is
// taken.
void MibReader::ReadOidValue(TokenWindow &tokens, const ModuleReading &module, bool checking) {
    if (!tokens.Peek().IsPunctuation('{'))
        return;
    tokens.Take();
    const MibToken parent = tokens.Peek();
    // "name(number)" names an arc and refers to nothing.
    if (checking && module.namesReliable && parent.LowerCase() && !tokens.Peek(1).IsPunctuation('(') &&
        !Known(module, parent.text))
        Add(checking, unknownParent, Severity::Error, parent,
            "the parent '" + std::string(parent.text) +
                "' is neither defined in this module nor imported: correct the name or import it");
    // Stopping at "::=" and END as well keeps a missing "}" from swallowing the rest of the
    // module; the END stays for ReadModule to see.
    while (tokens.Peek().kind != MibTokenKind::End && !tokens.Peek().IsPunctuation('}') &&
           tokens.Peek().kind != MibTokenKind::Assign && !tokens.Peek().Is("END"))
        tokens.Take();
    if (tokens.Peek().IsPunctuation('}'))
        tokens.Take();
}

// Called only in the second pass, so it tests namesReliable but not checking. It takes the whole
// list with its braces, which keeps the caller's depth at 0.
void MibReader::ReadNameList(TokenWindow &tokens, const ModuleReading &module, bool checking) {
    if (!tokens.Peek().IsPunctuation('{'))
        return;
    tokens.Take();
    while (tokens.Peek().kind != MibTokenKind::End && !tokens.Peek().IsPunctuation('}') &&
           tokens.Peek().kind != MibTokenKind::Assign) {
        const MibToken name = tokens.Take();
        // Only lower-case names are looked up, so a keyword such as IMPLIED in an INDEX passes.
        if (module.namesReliable && name.LowerCase() && !Known(module, name.text))
            Add(checking, unknownName, Severity::Error, name,
                "'" + std::string(name.text) +
                    "' is neither defined in this module nor imported: correct the name or import it");
    }
    if (tokens.Peek().IsPunctuation('}'))
        tokens.Take();
}

void MibReader::ReadSyntax(TokenWindow &tokens, const ModuleReading &module, bool checking) {
    MibToken type = tokens.Peek();
    // For a table's "SEQUENCE OF IfEntry" the name to check is IfEntry, the word after OF.
    if (type.Is("SEQUENCE") && tokens.Peek(1).Is("OF")) {
        tokens.Take();
        tokens.Take();
        type = tokens.Peek();
    }
    // An accepted type is left in the window: the caller takes it as an ordinary token and then
    // counts the brackets of any range or enumeration after it.
    if (!module.namesReliable || !type.Capitalised() || BuiltinType(type.text) || Known(module, type.text))
        return;
    tokens.Take();
    Add(checking, unknownName, Severity::Error, type,
        "the type '" + std::string(type.text) +
            "' is neither defined in this module nor imported: correct the name or import it");
}

/// The folders of a path, for a message.
std::string Searched(const mibdb::MibPath &path) {
    std::string text;
    for (const std::filesystem::path &folder : path.Folders())
        text += (text.empty() ? "" : ", ") + folder.u8string();
    return text.empty() ? std::string("no folders") : text;
}

}  // namespace

// Puts the document's own folder first, then the context's folders in their given order, then what
// the environment adds. A document without a path contributes no folder. The strings are read as
// UTF-8, which on Windows differs from how a path made from a plain string is read.
mibdb::MibPath CheckPath(const CheckContext &context) {
    mibdb::MibPath path;
    if (!context.documentPath.empty())
        path.Add(mibdb::FolderOf(std::filesystem::u8path(context.documentPath)));
    for (const std::string &folder : context.mibPath)
        path.Add(std::filesystem::u8path(folder));
    path.AddEnvironment();
    return path;
}

std::vector<Finding> MibChecks(std::string_view text, const CheckContext &context) {
    FindingList findings(text);
    MibReader reader(text, &findings);
    // Must run before CheckNames, which needs the finished modules_ and adds no entries itself.
    reader.ReadDefinitions();
    reader.CheckNames();

    std::unique_ptr<mibdb::ModuleIndex> ownIndex;
    mibdb::ModuleIndex *index = context.modules;
    for (const ModuleReading &module : reader.Modules()) {
        for (const ImportGroup &group : module.imports) {
            // Copied into a string because the messages below build on it and both lookups use it.
            const std::string name(group.module.text);
            if (BaseModule(name) || name == module.name)
                continue;
            // Built at the first import that needs a lookup and then kept for all the modules, so
            // a text with only base imports never builds a path. An index given by the context is
            // used as it is and stays the caller's.
            if (!index) {
                ownIndex = std::make_unique<mibdb::ModuleIndex>(CheckPath(context));
                index = ownIndex.get();
            }
            const mib::MibModule *source = index->Find(name);
            if (!source) {
                findings.Add(
                    moduleNotFound, Severity::Warning, group.module.position, group.module.text.size(),
                    "module " + name + " is not on the MIB path (searched " + Searched(index->Path()) +
                        "): add its folder to the path, or correct the name");
                continue;
            }
            // A module read only in part cannot say what it lacks.
            if (!source->ended)
                continue;
            for (const MibToken &symbol : group.symbols) {
                if (!source->Find(symbol.text))
                    findings.Add(unknownImport, Severity::Error, symbol.position, symbol.text.size(),
                                 "module " + name + " does not define '" + std::string(symbol.text) +
                                     "': correct the name or the module it is imported from");
            }
        }
    }
    return findings.Take();
}
