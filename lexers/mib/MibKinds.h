// The numbers the MIB lexer shares among its parts: context kinds, token kinds and
// the styles that reach the editor.
#pragma once

#include <cstdint>

#include "LexerDescriptor.h"

namespace mib {

/// The kind of a MIB context node. Only the root, CtxString and CtxBraces to
/// CtxSymbolList ever become the innermost open node; every other kind is a leaf.
enum MibContext : int32_t {
    CtxRoot = 0,           // the root of a pass: everything at the top level
    CtxWord = 1,           // a word without a more special kind
    CtxDefinedName = 2,    // the object that a macro invocation defines
    CtxTableName = 3,      // a defined name whose SYNTAX turned out to be SEQUENCE OF
    CtxValueName = 4,      // before OBJECT IDENTIFIER, or the first word of a SEQUENCE item
    CtxNamedNumber = 5,    // a word inside the braces after INTEGER
    CtxTypeName = 6,       // a type name that is not a base type
    CtxError = 7,          // an error mark
    CtxOidParent = 8,      // the first word inside an object identifier value
    CtxNumber = 9,         // a number, or a hexadecimal or binary string of whole octets
    CtxString = 10,        // a quoted string, both quotation marks included
    CtxKeyword = 11,       // a word of the keyword list
    CtxSequenceOf = 12,    // SEQUENCE and OF of "SEQUENCE OF"
    CtxBaseType = 13,      // a word of the base type list
    CtxAccessValue = 14,   // a word of the access and status list
    CtxModuleName = 15,    // a word right after FROM in an import list
    CtxUnused = 16,        // no node ever has this kind
    CtxAssign = 17,        // "::="
    CtxBraces = 18,        // braces of no more special kind
    CtxNamedNumbers = 19,  // braces after INTEGER
    CtxSequenceItem = 20,  // one item inside the braces after SEQUENCE
    CtxOidValue = 21,      // braces right after "::="
    CtxParens = 22,        // parentheses
    CtxSymbolList = 23,    // the list after IMPORTS or EXPORTS, up to and including ";"
    CtxMacroName = 24,     // the name before MACRO
    CtxComment = 25,       // a comment
    CtxCommentRun = 26,    // comments with only blanks and line ends between them
    mibContextCount = 27
};

/// Whether a node of this kind holds nothing but comments (and the blanks between them):
/// the last two kinds, one comparison.
inline bool IsCommentKind(int32_t kind) {
    static_assert(CtxCommentRun == CtxComment + 1 && mibContextCount == CtxCommentRun + 1,
                  "the comment kinds come last");
    return kind >= CtxComment;
}

/// The kind of a token, as a tokenizer reports it.
enum MibToken : int32_t {
    TokChar = 1,          // a byte without a meaning of its own here, white space included
    TokStringChar = 2,    // a byte inside a string
    TokStringAssign = 3,  // "::=" inside a string, where that ends the string
    TokLineEnd = 4,       // LF, CR, CR LF, or the end of the document (length 0)
    TokComment = 5,       // "--" up to the line end or through the next "--"
    TokQuoteOpen = 6,     // a quotation mark outside a string
    TokQuoteClose = 7,    // a quotation mark inside a string, or the empty end of a string
    TokParenOpen = 8,     // "("
    TokParenClose = 9,    // ")" inside parentheses, or their empty end at a line end
    TokBraceOpen = 10,    // "{"
    TokBraceClose = 11,   // "}" inside braces
    TokComma = 12,        // "," inside the braces of a SEQUENCE
    TokAssign = 13,       // "::="
    TokWord = 14,         // a word
    TokSymbol = 15,       // a word inside an import or export list
    TokParenWord = 16,    // a word inside parentheses
    TokNamedNumber = 17,  // a word inside the braces after INTEGER
    TokOidParent = 18,    // the first word inside an object identifier value
    TokNumber = 19,       // digits, or a hexadecimal or binary string of whole octets
    TokBadString = 20,    // a hexadecimal or binary string of broken octets
    TokSemicolon = 21     // ";" inside an import or export list
};

/// The style numbers written to the document; 8 is never written.
enum MibStyle : int32_t {
    StyleDefault = 0,       // plain words, type names, brackets and punctuation
    StyleComment = 1,       // comments
    StyleValueName = 2,     // names of defined objects and values
    StyleString = 3,        // strings
    StyleOidValue = 4,      // object identifier values in braces after "::="
    StyleNumber = 5,        // numbers and well-formed hexadecimal and binary strings
    StyleKeyword = 6,       // keywords
    StyleAccessValue = 7,   // access and status values
    StyleBaseType = 9,      // base type names
    StyleAssign = 10,       // "::="
    StyleOidParent = 11,    // the parent name at the start of an object identifier value
    StyleModuleName = 12,   // module names after FROM
    StyleError = 13,        // a wrong initial, a malformed string literal, "::=" ending a string
    StyleNamedNumber = 14,  // named numbers inside INTEGER braces
    StyleTableObject = 15,  // names of table objects
    StyleMacroName = 16     // the name of a macro being defined
};

/// Bits of MibLexState::lineFlags: facts about the line being read.
enum MibLineFlag : int32_t {
    LineBraceOpened = 1,   // a brace opened on the line and has not closed on it
    LineStringOpened = 2,  // a string opened on the line and has not ended on it
    LineCommentBlock = 4,  // the line begins a comment block
    LineFoldHeader = 8,    // a definition or a folding clause begins on the line
    LineSymbolList = 16    // an import or export list opened on the line
};

/// Bits of MibLexState::openFlags: why the definition goes on past the line's end.
enum MibOpenFlag : int32_t {
    OpenBraceExpected = 1,  // SEQUENCE after "::=", or INTEGER at the top level
    OpenDescription = 2,    // DESCRIPTION at the top level, until its string ends
    OpenSingleWord = 4,     // one word at the top level may become a definition's name
    OpenAssign = 8,         // "::=" until a brace closes
    OpenSyntax = 32         // SYNTAX until its type name
};

/// Fold level encoding of the editing component.
constexpr int32_t mibLevelBase = 0x400;
constexpr int32_t mibLevelWhite = 0x1000;
constexpr int32_t mibLevelHeader = 0x2000;
/// The deepest level written: PreviousLineLevel reads a depth back from four bits.
constexpr int32_t mibLevelDepthLimit = 15;

/// What the package says about the MIB lexer outside its passes (MibDescriptor.cpp).
extern const LexerDescriptor descriptor;

}  // namespace mib
