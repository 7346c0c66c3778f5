// The newer lexer and document interfaces that current releases of the editing
// component call: the first interface extended with sub-style, naming and metadata
// operations, over pointer-sized positions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "LexerCall.h"

/// A byte position, length or line number as these interfaces pass it: pointer-sized.
typedef intptr_t WidePosition;
/// The unsigned form, used for the start position of a styling call.
typedef uintptr_t WideUnsignedPosition;

/// A document as current releases of the editing component serve it to lexers. Every
/// slot is declared in the host's order so that our table lines up with theirs.
class IDocument5 {
public:
    virtual int TW_METHOD Version() const = 0;              // 0
    virtual void TW_METHOD SetErrorStatus(int status) = 0;  // 1
    virtual WidePosition TW_METHOD Length() const = 0;      // 2
    virtual void TW_METHOD GetCharRange(char *buffer, WidePosition position,
                                        WidePosition length) const = 0;                // 3
    virtual char TW_METHOD StyleAt(WidePosition position) const = 0;                   // 4
    virtual WidePosition TW_METHOD LineFromPosition(WidePosition position) const = 0;  // 5
    virtual WidePosition TW_METHOD LineStart(WidePosition line) const = 0;             // 6
    virtual int TW_METHOD GetLevel(WidePosition line) const = 0;                       // 7
    virtual int TW_METHOD SetLevel(WidePosition line, int level) = 0;                  // 8
    virtual int TW_METHOD GetLineState(WidePosition line) const = 0;                   // 9
    virtual int TW_METHOD SetLineState(WidePosition line, int state) = 0;              // 10
    virtual void TW_METHOD StartStyling(WidePosition position) = 0;                    // 11
    virtual bool TW_METHOD SetStyleFor(WidePosition length, char style) = 0;           // 12
    virtual bool TW_METHOD SetStyles(WidePosition length, const char *styles) = 0;     // 13
    virtual void TW_METHOD DecorationSetCurrentIndicator(int indicator) = 0;           // 14
    virtual void TW_METHOD DecorationFillRange(WidePosition position, int value,
                                               WidePosition fillLength) = 0;            // 15
    virtual void TW_METHOD ChangeLexerState(WidePosition start, WidePosition end) = 0;  // 16
    virtual int TW_METHOD CodePage() const = 0;                                         // 17
    virtual bool TW_METHOD IsDBCSLeadByte(char ch) const = 0;                           // 18
    virtual const char *TW_METHOD BufferPointer() = 0;                                  // 19
    virtual int TW_METHOD GetLineIndentation(WidePosition line) = 0;                    // 20
    virtual WidePosition TW_METHOD LineEnd(WidePosition line) const = 0;                // 21
    virtual WidePosition TW_METHOD GetRelativePosition(WidePosition position,
                                                       WidePosition characterOffset) const = 0;  // 22
    virtual int TW_METHOD GetCharacterAndWidth(WidePosition position,
                                               WidePosition *width) const = 0;  // 23

protected:
    // The host owns its documents; nobody deletes one through this interface.
    ~IDocument5() = default;
};

/// The version number that objects of the fifth lexer interface answer.
constexpr int lexerInterfaceRelease5 = 3;

/// A lexer object of the fifth interface: the eleven operations of the first, over
/// pointer-sized positions, then sub-styles, style names and the lexer's identity.
/// The component owns the object and ends it with Release.
class ILexer5 {
public:
    virtual int TW_METHOD Version() const = 0;                                           // 0
    virtual void TW_METHOD Release() = 0;                                                // 1
    virtual const char *TW_METHOD PropertyNames() = 0;                                   // 2
    virtual int TW_METHOD PropertyType(const char *name) = 0;                            // 3
    virtual const char *TW_METHOD DescribeProperty(const char *name) = 0;                // 4
    virtual WidePosition TW_METHOD PropertySet(const char *key, const char *value) = 0;  // 5
    virtual const char *TW_METHOD DescribeWordListSets() = 0;                            // 6
    virtual WidePosition TW_METHOD WordListSet(int n, const char *wordList) = 0;         // 7
    virtual void TW_METHOD Lex(WideUnsignedPosition startPos, WidePosition lengthDoc, int initStyle,
                               IDocument5 *document) = 0;  // 8
    virtual void TW_METHOD Fold(WideUnsignedPosition startPos, WidePosition lengthDoc, int initStyle,
                                IDocument5 *document) = 0;                          // 9
    virtual void *TW_METHOD PrivateCall(int operation, void *pointer) = 0;          // 10
    virtual int TW_METHOD LineEndTypesSupported() = 0;                              // 11
    virtual int TW_METHOD AllocateSubStyles(int styleBase, int numberStyles) = 0;   // 12
    virtual int TW_METHOD SubStylesStart(int styleBase) = 0;                        // 13
    virtual int TW_METHOD SubStylesLength(int styleBase) = 0;                       // 14
    virtual int TW_METHOD StyleFromSubStyle(int subStyle) = 0;                      // 15
    virtual int TW_METHOD PrimaryStyleFromStyle(int style) = 0;                     // 16
    virtual void TW_METHOD FreeSubStyles() = 0;                                     // 17
    virtual void TW_METHOD SetIdentifiers(int style, const char *identifiers) = 0;  // 18
    virtual int TW_METHOD DistanceToSecondaryStyles() = 0;                          // 19
    virtual const char *TW_METHOD GetSubStyleBases() = 0;                           // 20
    virtual int TW_METHOD NamedStyles() = 0;                                        // 21
    virtual const char *TW_METHOD NameOfStyle(int style) = 0;                       // 22
    virtual const char *TW_METHOD TagsOfStyle(int style) = 0;                       // 23
    virtual const char *TW_METHOD DescriptionOfStyle(int style) = 0;                // 24
    virtual const char *TW_METHOD GetName() = 0;                                    // 25
    virtual int TW_METHOD GetIdentifier() = 0;                                      // 26
    virtual const char *TW_METHOD PropertyGet(const char *key) = 0;                 // 27

protected:
    // Objects end through Release, never through delete on this interface.
    ~ILexer5() = default;
};

/// The factory that libraries of the newer protocol hand out.
typedef ILexer5 *(*Lexer5FactoryFunction)();
