#include "MibContextMachine.h"

#include <cstring>

#include "LexRequest.h"
#include "MibCommentRun.h"
#include "MibKinds.h"
#include "MibLexState.h"
#include "MibLexer.h"
#include "MibWords.h"
#include "WordList.h"

namespace mib {

namespace {

/// Copies the node's text, zero-terminated, into `buffer` of `size` bytes and returns its
/// length; a text that does not fit is read as empty.
int32_t NodeText(MibLexState &state, const MibNode *node, char *buffer, int32_t size) {
    return state.cursor.CopyText(node->start, node->length, buffer, size);
}

/// Whether the node's text (up to 127 bytes) is in `list`.
[[gnu::noinline]] bool NodeTextInList(MibLexState &state, const MibNode *node, const WordList &list) {
    return state.cursor.TextInList(node->start, node->length, list);
}

/// The text of a word node into 64 bytes, as NodeText gives it; a copy of fixed size,
/// a few vector moves, where the window holds that much.
void WordText(MibLexState &state, const MibNode *node, char (&text)[64]) {
    const int32_t length = node->length;
    const char *bytes;
    if (length > 0 && length < 64 && state.cursor.View(node->start, bytes) >= int32_t(sizeof text)) {
        std::memcpy(text, bytes, sizeof text);
        text[length] = 0;
        return;
    }
    NodeText(state, node, text, sizeof text);
}

/// The length of the text WordText gave: a word too long for it has the empty text.
int32_t WordLength(const MibNode *node) {
    return node->length < 64 ? node->length : 0;
}

char InitialOf(MibLexState &state, const MibNode *node) {
    return state.cursor.At(node->start, 0);
}

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

/// Asks PreviousLineLevel only when a fold event needs it.
auto LevelAbove(MibLexState &state) {
    return [&state] { return PreviousLineLevel(state); };
}

// Tree edits.

MibNode *OpenLeaf(MibLexState &state, int32_t kind) {
    return state.tree.OpenChild(state.current, state.position, kind, state.tokenLength);
}

/// Opens a node and makes it current; false when it could not be made.
bool OpenContainer(MibLexState &state, int32_t kind, int32_t position, int32_t length) {
    MibNode *node = state.tree.OpenChild(state.current, position, kind, length);
    if (!node)
        return false;
    state.current = node;
    return true;
}

/// Ends `current` and its parent at `end`; the parent becomes current.
void Close(MibLexState &state, int32_t end) {
    MibNode *node = state.current;
    node->length = end - node->start;
    MibNode *parent = node->Parent();
    if (!parent)
        return;
    parent->length = end - parent->start;
    state.current = parent;
}

/// Emits the tree on a token that completes a definition.
void EmitAtToken(MibLexState &state) {
    state.fold.CompletedAtToken();
    EmitAll(state);
}

// Keywords, each rule given the keyword's node and the node before it.

/// A macro name: an invocation begins, and a plain word before it is the object defined.
bool MacroInvocation(MibLexState &state, MibNode *before) {
    state.fold.DefinitionBegun(MibWord::Other);
    if (before->kind != CtxWord)
        return true;
    if (!MakeValueName(state, before))
        return false;
    before->kind = CtxDefinedName;
    state.definedObject = before;
    return true;
}

/// OF after SEQUENCE: both are SEQUENCE OF, and the object defined is a table.
void SequenceOf(MibLexState &state, MibNode *of, MibNode *before) {
    if (before->word != MibWord::Sequence)
        return;
    before->kind = CtxSequenceOf;
    of->kind = CtxSequenceOf;
    if (state.definedObject) {
        state.definedObject->kind = CtxTableName;
        state.definedObject = nullptr;
    }
}

/// IDENTIFIER after OBJECT: a value assignment to the plain word before them.
bool ObjectIdentifier(MibLexState &state, MibNode *before) {
    if (before->word != MibWord::Object)
        return true;
    MibNode *name = PreviousNonComment(before);
    if (name->kind != CtxWord)
        return true;
    if (!MakeValueName(state, name))
        return false;
    state.fold.DefinitionBegun(MibWord::Other);
    return true;
}

/// TEXTUAL-CONVENTION or SEQUENCE right after "::=": a type assignment to the plain word
/// before the "::=".
bool TypeAssignment(MibLexState &state, MibWord keyword, MibNode *before) {
    if (before->kind != CtxAssign)
        return true;
    if (keyword == MibWord::TextualConvention)
        state.fold.DefinitionBegun(MibWord::Syntax);
    else
        state.fold.SequenceTypeBegun();
    MibNode *name = PreviousNonComment(before);
    return name->kind != CtxWord || MakeTypeName(state, name);
}

/// MACRO: a macro definition of the name before it, up to END.
void MacroDefinition(MibLexState &state, MibNode *before) {
    state.fold.DefinitionBegun(MibWord::End);
    if (before->kind == CtxWord || before->kind == CtxKeyword)
        before->kind = CtxMacroName;
}

/// IMPORTS or EXPORTS: the list after the keyword, which stays outside it.
bool SymbolListOpened(MibLexState &state) {
    state.fold.ListOpened();
    return OpenContainer(state, CtxSymbolList, state.tokenEnd, 0);
}

bool OnKeyword(MibLexState &state, MibNode *n) {
    n->kind = CtxKeyword;
    MibNode *before = PreviousNonComment(n);
    if (IsMacroName(n->word)) {
        if (!MacroInvocation(state, before))
            return false;
    } else {
        state.fold.KeywordRead(n->word);
    }
    const bool topLevel = n->parent == &state.root;
    switch (n->word) {
        case MibWord::Syntax:
            state.fold.SyntaxRead();
            return true;
        case MibWord::Of:
            SequenceOf(state, n, before);
            return true;
        case MibWord::Identifier:
            return ObjectIdentifier(state, before);
        case MibWord::TextualConvention:
        case MibWord::Sequence:
            return TypeAssignment(state, n->word, before);
        case MibWord::Imports:
        case MibWord::Exports:
            return SymbolListOpened(state);
        case MibWord::Macro:
            MacroDefinition(state, before);
            return true;
        case MibWord::End:
            EmitAtToken(state);
            return true;
        case MibWord::Integer:
            if (topLevel)
                state.fold.ClauseBegun(OpenBraceExpected);
            return true;
        case MibWord::Description:
            if (topLevel)
                state.fold.ClauseBegun(OpenDescription);
            return true;
        default:
            return true;
    }
}

// Words that are no keywords.

/// The type name after SYNTAX.
bool SyntaxType(MibLexState &state, MibNode *n) {
    if (!MakeTypeName(state, n))
        return false;
    state.fold.SyntaxTypeRead(LevelAbove(state));
    return true;
}

/// A word of a SEQUENCE item: the first is a value name, the second its type.
bool ItemWord(MibLexState &state, MibNode *n) {
    switch (state.current->wordCount) {
        case 1:
            return MakeValueName(state, n);
        case 2:
            return MakeTypeName(state, n);
        default:
            return true;
    }
}

/// The class and fixed lists of a word node's text of fewer than 64 bytes, read where the
/// window holds it.
MibWordInfo LookUpNode(MibLexState &state, const MibNode *node) {
    const int32_t length = node->length;
    if (length <= 0 || length >= 64)
        return MibWordInfo{MibWord::Other, 0};
    const char *bytes;
    if (state.cursor.View(node->start, bytes) >= length)
        return LookUpWord(bytes, length);
    char text[64];
    NodeText(state, node, text, sizeof text);
    return LookUpWord(text, length);
}

/// The rest of the rule of a word that is no keyword; `inBaseTypes` and `inAccessValues`
/// tell whether its text is in those lists.
template <class InBaseTypes, class InAccessValues>
bool PlainWord(MibLexState &state, MibNode *n, InBaseTypes inBaseTypes, InAccessValues inAccessValues) {
    const MibNode *before = PreviousNonComment(n);
    if (before->word == MibWord::Syntax)
        return SyntaxType(state, n);
    if (state.current->kind == CtxSequenceItem)
        return ItemWord(state, n);
    if (inBaseTypes())
        n->kind = CtxBaseType;
    else if (inAccessValues())
        n->kind = CtxAccessValue;
    else if (before->kind == CtxSequenceOf)
        return MakeTypeName(state, n);
    return true;
}

/// OnWord through the lexer's lists and their filters, for any keyword list.
[[gnu::noinline]] bool ListedWord(MibLexState &state, MibNode *n) {
    const MibLexer &lexer = *state.lexer;
    char text[64];
    WordText(state, n, text);
    const int32_t length = WordLength(n);
    n->word = ClassifyWord(text, length);
    const uint32_t hash = MibWordFilter::Hash(text, length);
    if (lexer.keywordFilter.Contains(lexer.keywordList, text, length, hash))
        return OnKeyword(state, n);

    // The lists are asked with the text of up to 127 bytes; `text` holds it below 64.
    const auto inList = [&](const MibWordFilter &filter, const WordList &list) {
        if (n->length >= int32_t(sizeof text))
            return NodeTextInList(state, n, list);
        return filter.Contains(list, text, length, hash);
    };
    return PlainWord(
        state, n, [&] { return inList(lexer.baseTypeFilter, lexer.baseTypeList); },
        [&] { return inList(lexer.accessValueFilter, lexer.accessValueList); });
}

bool OnWord(MibLexState &state) {
    state.current->wordCount++;
    MibNode *n = OpenLeaf(state, CtxWord);
    if (!n)
        return false;
    if (!state.lexer->wordTableServes)
        return ListedWord(state, n);
    // One look-up answers for every list. Words of 64 bytes or more are no keywords (the
    // lists are asked with the text that 64 bytes hold) and no list holds one. A word that
    // ends inside the token's view was read without moving the window: the view holds it.
    const MibWordInfo info =
        n->length < state.held ? LookUpWord(state.bytes, n->length) : LookUpNode(state, n);
    n->word = info.word;
    if (info.lists & InKeywords)
        return OnKeyword(state, n);
    return PlainWord(
        state, n, [&] { return (info.lists & InBaseTypes) != 0; },
        [&] { return (info.lists & InAccessValues) != 0; });
}

/// A word of an import or export list; the one right after FROM names a module.
bool OnSymbol(MibLexState &state) {
    state.current->wordCount++;
    MibNode *leaf = OpenLeaf(state, CtxWord);
    if (!leaf)
        return false;
    leaf->word = LookUpNode(state, leaf).word;
    if (PreviousNonComment(leaf)->word == MibWord::From)
        leaf->kind = CtxModuleName;
    return true;
}

/// A word inside parentheses: a keyword or a plain word.
bool OnParenWord(MibLexState &state) {
    MibNode *leaf = OpenLeaf(state, CtxWord);
    if (!leaf)
        return false;
    const bool keyword = state.lexer->wordTableServes ? (LookUpNode(state, leaf).lists & InKeywords) != 0
                                                      : NodeTextInList(state, leaf, state.lexer->keywordList);
    if (keyword)
        leaf->kind = CtxKeyword;
    return true;
}

/// A word inside the braces after INTEGER, which must begin in lower case.
bool OnNamedNumber(MibLexState &state) {
    MibNode *leaf = OpenLeaf(state, CtxNamedNumber);
    if (!leaf)
        return false;
    return !IsUpper(InitialOf(state, leaf)) || state.tree.OpenChild(leaf, leaf->start, CtxError, 1);
}

/// A number or a broken string literal; a number right after "::=" completes a value
/// assignment.
bool OnNumber(MibLexState &state) {
    MibNode *leaf = OpenLeaf(state, state.tokenKind == TokNumber ? CtxNumber : CtxError);
    if (!leaf)
        return false;
    const MibNode *before = leaf->PrevSibling();
    if (before && before->kind == CtxAssign) {
        state.fold.DefinitionEnded();
        EmitAtToken(state);
    }
    return true;
}

// Brackets.

bool OnQuoteOpen(MibLexState &state) {
    state.fold.BracketOpened(LineStringOpened, state.commentLine, LevelAbove(state));
    return OpenContainer(state, CtxString, state.position, state.tokenLength);
}

void OnQuoteClose(MibLexState &state) {
    state.fold.StringClosed();
    Close(state, state.tokenEnd);
}

/// "::=" inside a string, where it ends the string as an error.
bool OnStringAssign(MibLexState &state) {
    if (!OpenLeaf(state, CtxError))
        return false;
    OnQuoteClose(state);
    return true;
}

/// A brace: after "::=" an object identifier value, after INTEGER named numbers, after
/// SEQUENCE items, the first of which holds the brace itself.
bool OnBraceOpen(MibLexState &state) {
    state.fold.BracketOpened(LineBraceOpened, state.commentLine, LevelAbove(state));
    if (!OpenContainer(state, CtxBraces, state.position, 0))
        return false;
    MibNode *braces = state.current;
    const MibNode *before = PreviousNonComment(braces);
    if (before->kind == CtxAssign)
        braces->kind = CtxOidValue;
    else if (before->word == MibWord::Integer)
        braces->kind = CtxNamedNumbers;
    else if (before->word == MibWord::Sequence)
        return OpenContainer(state, CtxSequenceItem, braces->start, 0);
    return true;
}

/// The closing brace of an object identifier value completes its definition; any other
/// closes its braces, and first the item that it ends.
void OnBraceClose(MibLexState &state) {
    const bool oidValue = state.current->kind == CtxOidValue;
    state.fold.BraceClosed(oidValue);
    if (oidValue) {
        Close(state, state.tokenEnd);
        EmitAtToken(state);
        return;
    }
    if (state.current->kind == CtxSequenceItem)
        Close(state, state.position);
    Close(state, state.tokenEnd);
}

/// A comma between SEQUENCE items: it belongs to the braces, and the next item begins
/// after it.
bool OnComma(MibLexState &state) {
    Close(state, state.position);
    return OpenContainer(state, CtxSequenceItem, state.tokenEnd, 0);
}

/// The semicolon of an import or export list completes it.
void OnSemicolon(MibLexState &state) {
    state.fold.ListClosed();
    Close(state, state.tokenEnd);
    EmitAtToken(state);
}

void OnLineEnd(MibLexState &state) {
    state.current->length = state.tokenEnd - state.current->start;
    EndLine(state);
}

/// Whether the comment token joins the last child of `current` in a run of comments (see
/// MibCommentRun.h): only in a definition open across a settling, where comments may pile
/// up without end; in a definition of ordinary length, nodes of their own are emitted for
/// less than a run is read again.
bool JoinsCommentRun(MibLexState &state, const MibNode *last) {
    return last && IsCommentKind(last->kind) && state.root.start <= state.lastSettle &&
           OnlyBlanksBetween(state.cursor, last->End(), state.position);
}

bool OnComment(MibLexState &state) {
    MibNode *last = state.current->lastChild;
    if (JoinsCommentRun(state, last)) {
        state.tree.mayStyleItself = true;
        last->kind = CtxCommentRun;
        last->length = state.tokenEnd - last->start;
        return true;
    }
    return OpenLeaf(state, CtxComment) != nullptr;
}

/// The rule of the token; false when a node could not be made.
bool ApplyRule(MibLexState &state) {
    // The two commonest tokens without a jump through the table.
    if (state.tokenKind == TokLineEnd) {
        OnLineEnd(state);
        return true;
    }
    if (state.tokenKind == TokWord)
        return OnWord(state);
    switch (state.tokenKind) {
        case TokStringAssign:
            return OnStringAssign(state);
        case TokLineEnd:
            OnLineEnd(state);
            return true;
        case TokComment:
            return OnComment(state);
        case TokQuoteOpen:
            return OnQuoteOpen(state);
        case TokQuoteClose:
            OnQuoteClose(state);
            return true;
        case TokParenOpen:
            return OpenContainer(state, CtxParens, state.position, state.tokenLength);
        case TokParenClose:
            // Empty at a line end: the parentheses end before it.
            Close(state, state.tokenEnd);
            return true;
        case TokBraceOpen:
            return OnBraceOpen(state);
        case TokBraceClose:
            OnBraceClose(state);
            return true;
        case TokComma:
            return OnComma(state);
        case TokAssign:
            state.fold.AssignRead();
            return OpenLeaf(state, CtxAssign) != nullptr;
        case TokWord:
            return OnWord(state);
        case TokSymbol:
            return OnSymbol(state);
        case TokParenWord:
            return OnParenWord(state);
        case TokNamedNumber:
            return OnNamedNumber(state);
        case TokOidParent:
            state.current->wordCount++;
            return OpenLeaf(state, CtxOidParent) != nullptr;
        case TokNumber:
        case TokBadString:
            return OnNumber(state);
        case TokSemicolon:
            OnSemicolon(state);
            return true;
        default:  // TokChar, TokStringChar: the byte belongs to `current`
            return true;
    }
}

}  // namespace

MibNode *PreviousNonComment(MibNode *node) {
    if (!node)
        return nullptr;
    MibNode *reached = node;
    while (MibNode *sibling = reached->PrevSibling()) {
        reached = sibling;
        if (!IsCommentKind(reached->kind))
            break;
    }
    return reached;
}

bool MakeValueName(MibLexState &state, MibNode *node) {
    node->kind = CtxValueName;
    if (IsUpper(InitialOf(state, node)))
        return state.tree.OpenChild(node, node->start, CtxError, 1) != nullptr;
    return true;
}

bool MakeTypeName(MibLexState &state, MibNode *node) {
    const bool baseType = state.lexer->wordTableServes
                              ? (LookUpNode(state, node).lists & InBaseTypes) != 0
                              : NodeTextInList(state, node, state.lexer->baseTypeList);
    node->kind = baseType ? CtxBaseType : CtxTypeName;
    if (IsLower(InitialOf(state, node)))
        return state.tree.OpenChild(node, node->start, CtxError, 1) != nullptr;
    return true;
}

int32_t PreviousLineLevel(MibLexState &state) {
    IDocument *document = state.request->accessor.document;
    int32_t level = 0;
    for (int32_t line = state.line - 1; line >= 0; line--) {
        level = document->GetLevel(line);
        if (!(level & mibLevelWhite))
            break;
    }
    return level & 0xF;
}

MibNode *OnToken(MibLexState &state) {
    if (!ApplyRule(state))
        return nullptr;
    MibNode *current = state.current;
    current->length = state.tokenEnd - current->start;
    return current;
}

}  // namespace mib
