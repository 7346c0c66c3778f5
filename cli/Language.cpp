#include "Language.h"

#include <cctype>

#include "LexerList.h"

namespace {

bool EndsWithIgnoringCase(const std::string &text, const std::string &suffix) {
    if (text.size() < suffix.size())
        return false;
    for (std::string::size_type i = 0; i < suffix.size(); i++) {
        const unsigned char a = static_cast<unsigned char>(text[text.size() - suffix.size() + i]);
        const unsigned char b = static_cast<unsigned char>(suffix[i]);
        if (std::tolower(a) != std::tolower(b))
            return false;
    }
    return true;
}

}  // namespace

std::string CommandName(const LexerDescriptor &lexer) {
    std::string name = lexer.name;
    for (char &ch : name)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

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
        if (i > 0)
            choices += i + 1 == lexerCount ? " or " : ", ";
        choices += prefix + CommandName(*lexerList[i]);
    }
    return choices;
}

const LexerDescriptor *LexerFromFileName(const std::string &path) {
    const std::string::size_type slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Whole names first, then extensions (in any case: Windows trees often carry FOO.MAK or
    // BAR.MIB), then parts of names; at each step the first lexer in the list wins.
    for (int32_t i = 0; i < lexerCount; i++) {
        for (const char *const *fileName = lexerList[i]->fileNames; *fileName; fileName++) {
            if (name == *fileName)
                return lexerList[i];
        }
    }
    for (int32_t i = 0; i < lexerCount; i++) {
        for (const char *const *extension = lexerList[i]->extensions; *extension; extension++) {
            if (EndsWithIgnoringCase(name, std::string(".") + *extension))
                return lexerList[i];
        }
    }
    for (int32_t i = 0; i < lexerCount; i++) {
        for (const char *const *part = lexerList[i]->nameParts; *part; part++) {
            if (name.find(*part) != std::string::npos)
                return lexerList[i];
        }
    }
    return nullptr;
}
