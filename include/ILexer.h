// The lexer interface that the editing component calls (interface version 0).
#pragma once

#include "IDocument.h"
#include "LexerCall.h"

/// Property type codes of the editing component.
enum LexerPropertyType { PropertyBoolean = 0, PropertyInteger = 1, PropertyString = 2 };

/// A lexer object as the editing component sees it: eleven operations in a fixed
/// slot order. The component owns the object and ends it with Release.
class ILexer {
public:
    virtual int TW_METHOD Version() const = 0;                                  // 0
    virtual void TW_METHOD Release() = 0;                                       // 1
    virtual const char *TW_METHOD PropertyNames() = 0;                          // 2
    virtual int TW_METHOD PropertyType(const char *name) = 0;                   // 3
    virtual const char *TW_METHOD DescribeProperty(const char *name) = 0;       // 4
    virtual int TW_METHOD PropertySet(const char *key, const char *value) = 0;  // 5
    virtual const char *TW_METHOD DescribeWordListSets() = 0;                   // 6
    virtual int TW_METHOD WordListSet(int n, const char *wordList) = 0;         // 7
    virtual void TW_METHOD Lex(unsigned int startPos, int lengthDoc, int initStyle,
                               IDocument *document) = 0;  // 8
    virtual void TW_METHOD Fold(unsigned int startPos, int lengthDoc, int initStyle,
                                IDocument *document) = 0;                   // 9
    virtual void *TW_METHOD PrivateCall(int operation, void *pointer) = 0;  // 10

protected:
    // Objects end through Release, never through delete on this interface.
    ~ILexer() = default;
};

/// The factory the catalogue hands out: a plain function that makes a new lexer object.
typedef ILexer *(*LexerFactoryFunction)();
