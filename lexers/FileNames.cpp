#include "FileNames.h"

#include "LexerList.h"

namespace {

char Lower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch;
}

bool EndsWithIgnoringCase(const std::string &text, const std::string &suffix) {
    if (text.size() < suffix.size())
        return false;
    for (std::string::size_type i = 0; i < suffix.size(); i++) {
        if (Lower(text[text.size() - suffix.size() + i]) != Lower(suffix[i]))
            return false;
    }
    return true;
}

}  // namespace

const LexerDescriptor *LexerForFileName(const std::string &name) {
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
