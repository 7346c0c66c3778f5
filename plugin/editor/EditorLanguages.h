// Our lexers as languages of the running editor: the language type it numbers each with, and
// the index among its external languages that its Language menu commands take.
#pragma once

#include <windows.h>

#include <string>

#include "LexerDescriptor.h"

/// One of our lexers in the editor.
struct EditorLanguage {
    const LexerDescriptor *lexer;
    int langType;       // what NPPM_GETBUFFERLANGTYPE answers for its buffers; -1 unknown
    int externalIndex;  // k of IDM_LANG_EXTERNAL + k; -1 unknown
};

/// The language of `lexer` in the editor of `host`, found once the editor answers for it.
const EditorLanguage &LanguageOf(HWND host, const LexerDescriptor &lexer);

/// Our lexer whose language type is `langType`, or null.
const LexerDescriptor *LexerOfLanguage(HWND host, int langType);

/// The editor's name of language type `langType` (for ours, the catalogue name).
std::wstring LanguageName(HWND host, int langType);

/// The first language type of the editor's external languages, from ours; -1 unknown.
int FirstExternalLanguage(HWND host);
