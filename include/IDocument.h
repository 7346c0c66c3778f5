// The document interface that the editing component hands to every styling call.
#pragma once

#include "LexerCall.h"

/// A document as the editing component serves it to lexers (interface version 0).
/// Every slot up to the last one the host's table has is declared, in the host's
/// order, so that our table lines up with theirs; the lexers call only Length,
/// GetCharRange, LineFromPosition, GetLevel, SetLevel, StartStyling, SetStyleFor
/// and SetStyles.
class IDocument {
public:
    virtual int TW_METHOD Version() const = 0;                                                // 0
    virtual void TW_METHOD SetErrorStatus(int status) = 0;                                    // 1
    virtual int TW_METHOD Length() const = 0;                                                 // 2
    virtual void TW_METHOD GetCharRange(char *buffer, int position, int length) const = 0;    // 3
    virtual char TW_METHOD StyleAt(int position) const = 0;                                   // 4
    virtual int TW_METHOD LineFromPosition(int position) const = 0;                           // 5
    virtual int TW_METHOD LineStart(int line) const = 0;                                      // 6
    virtual int TW_METHOD GetLevel(int line) const = 0;                                       // 7
    virtual int TW_METHOD SetLevel(int line, int level) = 0;                                  // 8
    virtual int TW_METHOD GetLineState(int line) const = 0;                                   // 9
    virtual int TW_METHOD SetLineState(int line, int state) = 0;                              // 10
    virtual void TW_METHOD StartStyling(int position, char mask) = 0;                         // 11
    virtual bool TW_METHOD SetStyleFor(int length, char style) = 0;                           // 12
    virtual bool TW_METHOD SetStyles(int length, const char *styles) = 0;                     // 13
    virtual void TW_METHOD DecorationSetCurrentIndicator(int indicator) = 0;                  // 14
    virtual void TW_METHOD DecorationFillRange(int position, int value, int fillLength) = 0;  // 15
    virtual void TW_METHOD ChangeLexerState(int start, int end) = 0;                          // 16
    virtual int TW_METHOD CodePage() const = 0;                                               // 17
    virtual bool TW_METHOD IsDBCSLeadByte(char ch) const = 0;                                 // 18
    virtual const char *TW_METHOD BufferPointer() = 0;                                        // 19
    virtual int TW_METHOD GetLineIndentation(int line) = 0;                                   // 20

protected:
    // The host owns its documents; nobody deletes one through this interface.
    ~IDocument() = default;
};
