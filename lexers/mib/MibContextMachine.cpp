#include "MibContextMachine.h"

#include <cstring>

#include "LexRequest.h"
#include "MibKinds.h"
#include "MibLexState.h"
#include "MibLexer.h"

namespace mib {

namespace {

/// Whether the node's text is `word`; the length is compared first, which settles
/// almost every question, and the bytes are compared in the accessor's window when the
/// node lies in it.
template <size_t N>
bool TextIs(const MibNode *node, LexRequest &request, const char (&word)[N]) {
    if (!node || node->length != int32_t(N - 1))
        return false;
    const DocumentAccessor &accessor = request.accessor;
    if (node->start >= accessor.windowStart && node->start + node->length <= accessor.windowEnd)
        return std::memcmp(accessor.buffer + (node->start - accessor.windowStart), word, N - 1) == 0;
    return NodeTextIs(node, request, word);
}

/// Whether the text `t` of `length` bytes is `word`: a length test and a fixed-size
/// comparison, cheaper than a chain of strcmp calls on every keyword.
template <size_t N>
bool Is(const char *t, size_t length, const char (&word)[N]) {
    return length == N - 1 && std::memcmp(t, word, N - 1) == 0;
}

/// The text of a word node, as TokenText gives it into 64 bytes, copied straight from the
/// accessor's window when the word lies in it.
void WordText(MibLexState &state, const MibNode *node, char (&text)[64]) {
    const DocumentAccessor &accessor = state.request->accessor;
    const int32_t length = node->length;
    if (length > 0 && length < 64 && node->start >= accessor.windowStart &&
        node->start + length <= accessor.windowEnd) {
        const int32_t offset = node->start - accessor.windowStart;
        // A copy of fixed size is a few vector moves; the buffer has room for it mostly.
        if (offset + int32_t(sizeof text) <= int32_t(sizeof accessor.buffer))
            std::memcpy(text, accessor.buffer + offset, sizeof text);
        else
            std::memcpy(text, accessor.buffer + offset, size_t(length));
        text[length] = 0;
        return;
    }
    TokenText(node, *state.request, text, sizeof text);
}

char InitialOf(MibLexState &state, const MibNode *node) {
    return state.request->accessor.CharAt(node->start, 0);
}

MibNode *OpenLeaf(MibLexState &state, int32_t kind) {
    return static_cast<MibNode *>(OpenChild(state.current, state.position, kind, state.tokenLength));
}

/// Opens a node and makes it current; false when it could not be made.
bool OpenContainer(MibLexState &state, int32_t kind, int32_t position, int32_t length) {
    MibNode *node = static_cast<MibNode *>(OpenChild(state.current, position, kind, length));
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

/// The line that holds a close lies one below the lines inside, never below 0.
void CloseLevel(MibLexState &state) {
    state.lineLevel = state.nextLevel > 0 ? state.nextLevel - 1 : 0;
}

/// Levels of a quotation mark or brace that opens: the lines after it lie two deeper.
void OpeningLevels(MibLexState &state) {
    if (state.commentLine) {
        const int32_t x = PreviousLineLevel(state);
        state.lineLevel = x + 1;
        state.nextLevel = x + 2;
    } else {
        state.nextLevel = state.lineLevel + 2;
    }
}

/// Emits the tree on a token that completes a definition. The token shows that its line
/// is no comment line: it ends any comment block (the pass would note that right after)
/// and the line will not take over the reasons of the line before. Cleared here, a
/// restart point recorded at the token sees the state a new pass would begin with.
MibNode *EmitAtToken(MibLexState &state) {
    state.commentBlock = 0;
    state.previousOpenFlags = 0;
    return EmitAll(state);
}

/// A definition or folding clause begins on this line at the top level.
void BeginDefinition(MibLexState &state, const char *closingWord) {
    state.lineLevel = 0;
    state.lineFlags |= LineFoldHeader;
    state.nextLevel = 1;
    state.closingWord = closingWord;
}

MibNode *QuoteClose(MibLexState &state) {
    state.openFlags &= ~OpenDescription;
    if (state.lineFlags & LineStringOpened)
        state.lineFlags &= ~LineStringOpened;
    else
        CloseLevel(state);
    state.nextLevel = state.savedLevel;
    Close(state, state.tokenEnd);
    return state.current;
}

MibNode *BraceOpen(MibLexState &state) {
    state.savedLevel = state.nextLevel;
    state.lineFlags |= LineBraceOpened;
    OpeningLevels(state);
    if (!OpenContainer(state, CtxBraces, state.position, 0))
        return nullptr;
    MibNode *braces = state.current;
    const MibNode *p = PreviousNonComment(braces);
    if (p->kind == CtxAssign) {
        braces->kind = CtxOidValue;
    } else if (TextIs(p, *state.request, "INTEGER")) {
        braces->kind = CtxNamedNumbers;
    } else if (TextIs(p, *state.request, "SEQUENCE")) {
        // The brace itself lies in the first item.
        if (!OpenContainer(state, CtxSequenceItem, braces->start, 0))
            return nullptr;
    }
    return state.current;
}

MibNode *BraceClose(MibLexState &state) {
    state.openFlags &= ~(OpenBraceExpected | OpenAssign);
    if (state.lineFlags & LineBraceOpened)
        state.lineFlags &= ~LineBraceOpened;
    else
        CloseLevel(state);
    if (state.current->kind == CtxOidValue) {
        Close(state, state.tokenEnd);
        state.nextLevel = 0;
        return EmitAtToken(state);
    }
    if (state.current->kind == CtxSequenceItem)
        Close(state, state.position);
    state.nextLevel = state.savedLevel;
    Close(state, state.tokenEnd);
    return state.current;
}

}  // namespace

MibNode *PreviousNonComment(MibNode *node) {
    if (!node)
        return nullptr;
    MibNode *reached = node;
    while (MibNode *sibling = reached->PrevSibling()) {
        reached = sibling;
        if (reached->kind != CtxComment)
            break;
    }
    return reached;
}

bool MakeValueName(MibLexState &state, MibNode *node) {
    node->kind = CtxValueName;
    const char initial = InitialOf(state, node);
    if (initial >= 'A' && initial <= 'Z')
        return OpenChild(node, node->start, CtxError, 1) != nullptr;
    return true;
}

bool MakeTypeName(MibLexState &state, MibNode *node) {
    node->kind = NodeTextInList(node, *state.request, state.lexer->baseTypeList) ? CtxBaseType : CtxTypeName;
    const char initial = InitialOf(state, node);
    if (initial >= 'a' && initial <= 'z')
        return OpenChild(node, node->start, CtxError, 1) != nullptr;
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

MibNode *OnKeyword(MibLexState &state, MibNode *n, const char *t) {
    LexRequest &request = *state.request;
    MibLexer &lexer = *state.lexer;
    n->kind = CtxKeyword;
    MibNode *p = PreviousNonComment(n);
    const size_t length = std::strlen(t);
    if (lexer.macroNameFilter.Contains(lexer.macroNameList, t, int32_t(length))) {
        // A macro invocation begins; the word before it is the object it defines.
        BeginDefinition(state, nullptr);
        if (p->kind == CtxWord) {
            if (!MakeValueName(state, p))
                return nullptr;
            p->kind = CtxDefinedName;
            state.definedObject = p;
        }
    } else if (state.closingWord && std::strcmp(t, state.closingWord) == 0) {
        state.nextLevel = 0;
    }

    if (Is(t, length, "SYNTAX")) {
        state.openFlags |= OpenSyntax;
    } else if (Is(t, length, "OF")) {
        if (TextIs(p, request, "SEQUENCE")) {
            p->kind = CtxSequenceOf;
            n->kind = CtxSequenceOf;
            if (state.definedObject) {
                state.definedObject->kind = CtxTableName;
                state.definedObject = nullptr;
            }
        }
    } else if (Is(t, length, "IDENTIFIER")) {
        // A value assignment: name OBJECT IDENTIFIER.
        if (TextIs(p, request, "OBJECT")) {
            MibNode *q = PreviousNonComment(p);
            if (q->kind == CtxWord) {
                if (!MakeValueName(state, q))
                    return nullptr;
                BeginDefinition(state, nullptr);
            }
        }
    } else if (Is(t, length, "TEXTUAL-CONVENTION")) {
        if (p->kind == CtxAssign) {
            BeginDefinition(state, "SYNTAX");
            MibNode *q = PreviousNonComment(p);
            if (q->kind == CtxWord && !MakeTypeName(state, q))
                return nullptr;
        }
    } else if (Is(t, length, "SEQUENCE")) {
        if (p->kind == CtxAssign) {
            state.openFlags |= OpenBraceExpected;
            state.lineFlags |= LineFoldHeader;
            state.lineLevel = 0;
            state.nextLevel = 0;
            state.closingWord = nullptr;
            MibNode *q = PreviousNonComment(p);
            if (q->kind == CtxWord && !MakeTypeName(state, q))
                return nullptr;
        }
    } else if (Is(t, length, "IMPORTS") || Is(t, length, "EXPORTS")) {
        // The keyword itself stays outside the list.
        state.savedLevel = state.nextLevel;
        state.lineFlags |= LineSymbolList;
        state.nextLevel = state.lineLevel + 1;
        if (!OpenContainer(state, CtxSymbolList, state.tokenEnd, 0))
            return nullptr;
    } else if (Is(t, length, "MACRO")) {
        state.lineFlags |= LineFoldHeader;
        state.lineLevel = 0;
        state.nextLevel = 1;
        state.closingWord = "END";
        if (p->kind == CtxWord || p->kind == CtxKeyword)
            p->kind = CtxMacroName;
    } else if (Is(t, length, "END")) {
        return EmitAtToken(state);
    } else if (n->parent == &state.root) {
        if (Is(t, length, "INTEGER")) {
            state.openFlags |= OpenBraceExpected;
            state.lineFlags |= LineFoldHeader;
        } else if (Is(t, length, "DESCRIPTION")) {
            state.openFlags |= OpenDescription;
            state.lineFlags |= LineFoldHeader;
        }
    }
    return state.current;
}

MibNode *OnWord(MibLexState &state) {
    LexRequest &request = *state.request;
    MibLexer &lexer = *state.lexer;
    state.current->wordCount++;
    MibNode *n = OpenLeaf(state, CtxWord);
    if (!n)
        return nullptr;
    MibNode *p = PreviousNonComment(n);
    char text[64];
    WordText(state, n, text);
    const int32_t length = n->length < int32_t(sizeof text) ? n->length : 0;
    const uint32_t hash = MibWordFilter::Hash(text, length);
    if (lexer.keywordFilter.Contains(lexer.keywordList, text, length, hash))
        return OnKeyword(state, n, text);

    // The lists are asked with the text of up to 127 bytes; `text` holds it below 64.
    const auto inList = [&](const MibWordFilter &filter, const WordList &list) {
        if (n->length >= int32_t(sizeof text))
            return NodeTextInList(n, request, list);
        return filter.Contains(list, text, length, hash);
    };
    if (TextIs(p, request, "SYNTAX")) {
        if (!MakeTypeName(state, n))
            return nullptr;
        if (state.openFlags & OpenSyntax)
            state.openFlags &= ~OpenSyntax;
        else {
            state.lineLevel = PreviousLineLevel(state);  // SYNTAX stood on an earlier line
            state.lineLevelReadBack = true;
        }
    } else if (state.current->kind == CtxSequenceItem) {
        // An item is a value name and its type.
        if (state.current->wordCount == 1) {
            if (!MakeValueName(state, n))
                return nullptr;
        } else if (state.current->wordCount == 2) {
            if (!MakeTypeName(state, n))
                return nullptr;
        }
    } else if (inList(lexer.baseTypeFilter, lexer.baseTypeList)) {
        n->kind = CtxBaseType;
    } else if (inList(lexer.accessValueFilter, lexer.accessValueList)) {
        n->kind = CtxAccessValue;
    } else if (p->kind == CtxSequenceOf) {
        if (!MakeTypeName(state, n))
            return nullptr;
    }
    return state.current;
}

MibNode *OnToken(MibLexState &state) {
    LexRequest &request = *state.request;
    switch (state.tokenKind) {
        case TokChar:
        case TokStringChar:
            break;
        case TokStringAssign:
            if (!OpenLeaf(state, CtxError))
                return nullptr;
            QuoteClose(state);
            break;
        case TokLineEnd:
            state.current->length = state.tokenEnd - state.current->start;
            state.current = EndLine(state);
            break;
        case TokComment:
            if (!OpenLeaf(state, CtxComment))
                return nullptr;
            break;
        case TokQuoteOpen:
            state.savedLevel = state.nextLevel;
            state.lineFlags |= LineStringOpened;
            OpeningLevels(state);
            if (!OpenContainer(state, CtxString, state.position, state.tokenLength))
                return nullptr;
            break;
        case TokQuoteClose:
            QuoteClose(state);
            break;
        case TokParenOpen:
            if (!OpenContainer(state, CtxParens, state.position, state.tokenLength))
                return nullptr;
            break;
        case TokParenClose:
            Close(state, state.tokenEnd);
            break;
        case TokBraceOpen:
            if (!BraceOpen(state))
                return nullptr;
            break;
        case TokBraceClose:
            state.current = BraceClose(state);
            break;
        case TokComma:
            // The comma belongs to the braces; the next item begins after it.
            Close(state, state.position);
            if (!OpenContainer(state, CtxSequenceItem, state.tokenEnd, 0))
                return nullptr;
            break;
        case TokAssign:
            state.openFlags |= OpenAssign;
            if (!OpenLeaf(state, CtxAssign))
                return nullptr;
            break;
        case TokWord:
            if (!OnWord(state))
                return nullptr;
            break;
        case TokSymbol: {
            state.current->wordCount++;
            MibNode *leaf = OpenLeaf(state, CtxWord);
            if (!leaf)
                return nullptr;
            if (TextIs(PreviousNonComment(leaf), request, "FROM"))
                leaf->kind = CtxModuleName;
            break;
        }
        case TokParenWord: {
            MibNode *leaf = OpenLeaf(state, CtxWord);
            if (!leaf)
                return nullptr;
            if (NodeTextInList(leaf, request, state.lexer->keywordList))
                leaf->kind = CtxKeyword;
            break;
        }
        case TokNamedNumber: {
            MibNode *leaf = OpenLeaf(state, CtxNamedNumber);
            if (!leaf)
                return nullptr;
            const char initial = InitialOf(state, leaf);
            if (initial >= 'A' && initial <= 'Z' && !OpenChild(leaf, leaf->start, CtxError, 1))
                return nullptr;
            break;
        }
        case TokOidParent:
            state.current->wordCount++;
            if (!OpenLeaf(state, CtxOidParent))
                return nullptr;
            break;
        case TokNumber:
        case TokBadString: {
            MibNode *leaf = OpenLeaf(state, state.tokenKind == TokNumber ? CtxNumber : CtxError);
            if (!leaf)
                return nullptr;
            // A number right after "::=" completes a value assignment.
            const MibNode *before = leaf->PrevSibling();
            if (before && before->kind == CtxAssign) {
                state.nextLevel = 0;
                state.current = EmitAtToken(state);
            }
            break;
        }
        case TokSemicolon:
            state.nextLevel = state.savedLevel;
            state.lineFlags &= ~LineSymbolList;
            Close(state, state.tokenEnd);
            state.current = EmitAtToken(state);
            break;
        default:
            break;
    }
    MibNode *current = state.current;
    current->length = state.tokenEnd - current->start;
    return current;
}

}  // namespace mib
