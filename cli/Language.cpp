/*
 * Ties lexers to their names by searching lexerList on each call. CommandName alone forms a name,
 * so lookup and the list of choices agree.
 */
#include "Language.h"

#include <cctype>

#include "FileNames.h"
#include "LexerList.h"

std::string CommandName(const LexerDescriptor &lexer) {
    std::string name = lexer.name;
    for (char &ch : name)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

// The match is exact: upper-case letters in `name` find nothing.
const LexerDescriptor *LexerFromCommandName(const std::string &name) {
    for (int32_t i = 0; i < lexerCount; i++) {
        if (CommandName(*lexerList[i]) == name)
            return lexerList[i];
    }
    return nullptr;
}

std::string CommandNameChoices(const std::string &prefix) {
    std::string choices;
    for (int32_t i = 0; i < lexerCount; i++) {
        // Three names read "a, b or c"; a single one stands alone.
        if (i > 0)
            choices += i + 1 == lexerCount ? " or " : ", ";
        choices += prefix + CommandName(*lexerList[i]);
    }
    return choices;
}

const LexerDescriptor *LexerFromFileName(const std::string &path) {
    const std::string::size_type slash = path.find_last_of('/');
    return LexerForFileName(slash == std::string::npos ? path : path.substr(slash + 1));
}
