#include "Language.h"

#include <cctype>

#include "make/MakeLexer.h"
#include "mib/MibLexer.h"

namespace {

bool EndsWithIgnoringCase(const std::string &text, const char *suffix) {
    const std::string::size_type length = std::char_traits<char>::length(suffix);
    if (text.size() < length)
        return false;
    for (std::string::size_type i = 0; i < length; i++) {
        const unsigned char a = static_cast<unsigned char>(text[text.size() - length + i]);
        if (std::tolower(a) != static_cast<unsigned char>(suffix[i]))
            return false;
    }
    return true;
}

}  // namespace

const char *LanguageName(Language language) {
    switch (language) {
        case Language::Make:
            return "make";
        case Language::Mib:
            return "mib";
        case Language::None:
            break;
    }
    return "none";
}

Language LanguageFromName(const std::string &name) {
    if (name == "make")
        return Language::Make;
    if (name == "mib")
        return Language::Mib;
    return Language::None;
}

Language LanguageFromFileName(const std::string &path) {
    const std::string::size_type slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name == "Makefile" || name == "makefile" || name == "GNUmakefile")
        return Language::Make;
    // Extensions are matched in any case: Windows trees often carry FOO.MAK or BAR.MIB.
    for (const char *suffix : {".mk", ".mak", ".make"}) {
        if (EndsWithIgnoringCase(name, suffix))
            return Language::Make;
    }
    for (const char *suffix : {".mib", ".my", ".smi"}) {
        if (EndsWithIgnoringCase(name, suffix))
            return Language::Mib;
    }
    // MIB modules are usually stored under their module name, which is upper case.
    for (const char *part : {"-MIB", "-SMI", "-TC"}) {
        if (name.find(part) != std::string::npos)
            return Language::Mib;
    }
    return Language::None;
}

ILexer *CreateLexer(Language language) {
    switch (language) {
        case Language::Make:
            return make::CreateMakeLexer();
        case Language::Mib:
            return mib::CreateMibLexer();
        case Language::None:
            break;
    }
    return nullptr;
}
