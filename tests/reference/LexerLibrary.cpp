/*
 * Opens a lexer library at run time and reads its catalogue once, in the constructor, into names,
 * factories and status texts that share an index. Factory looks a lexer up in these lists, and
 * Description creates each lexer for a moment to list what it says of itself. If loading fails,
 * the error text holds the reason and the lists stay empty, so a lookup answers nullptr. The
 * factories point into the library and must not be called after the destructor has closed it.
 */
#include "LexerLibrary.h"

#include <dlfcn.h>

#include <cctype>
#include <cstring>

namespace {

// The external-lexer functions as a Linux host declares them.
typedef int (*GetLexerCountFunction)();
typedef void (*GetLexerNameFunction)(unsigned int index, char *name, int bufferLength);
typedef void (*GetLexerStatusTextFunction)(unsigned int index, char16_t *text, int bufferLength);
typedef LexerFactoryFunction (*GetLexerFactoryFunction)(unsigned int index);

template <typename Function>
Function Resolve(void *handle, const char *name) {
    // Null for a name the library does not export, so the result must be checked before it is
    // called.
    return reinterpret_cast<Function>(dlsym(handle, name));
}

std::string Text(const char *text) {
    // The missing quotation marks tell a null pointer from an empty text.
    return text ? "\"" + std::string(text) + "\"" : "null";
}

}  // namespace

LexerLibrary::LexerLibrary(const std::string &path_) : path(path_) {
    // RTLD_NOW makes an unresolved function fail here and not in a later call. RTLD_LOCAL keeps
    // this library's symbols from serving others loaded after it, which matters when two builds
    // with the same exports are open together.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *reason = dlerror();
        error = reason ? reason : "dlopen failed";
        return;
    }
    const auto count = Resolve<GetLexerCountFunction>(handle, "GetLexerCount");
    const auto name = Resolve<GetLexerNameFunction>(handle, "GetLexerName");
    const auto status = Resolve<GetLexerStatusTextFunction>(handle, "GetLexerStatusText");
    const auto factory = Resolve<GetLexerFactoryFunction>(handle, "GetLexerFactory");
    // GetLexerStatusText is optional: without it the status texts are empty. Clearing the handle
    // keeps the destructor from closing the library a second time.
    if (!count || !name || !factory) {
        error = path + " does not export GetLexerCount, GetLexerName and GetLexerFactory";
        dlclose(handle);
        handle = nullptr;
        return;
    }
    const int lexers = count();
    for (int index = 0; index < lexers; index++) {
        // Zeroed and announced as 99 bytes, so even a name that fills them all is followed by a
        // zero. The status text below gets the same treatment with 199 units.
        char buffer[100] = {};
        name(unsigned(index), buffer, int(sizeof buffer) - 1);
        names.emplace_back(buffer);
        factories.push_back(factory(unsigned(index)));
        std::string statusText;
        if (status) {
            char16_t units[200] = {};
            status(unsigned(index), units, int(sizeof units / sizeof units[0]) - 1);
            for (const char16_t *unit = units; *unit; unit++)
                statusText += *unit < 0x80 ? std::string(1, char(*unit)) : "\\u" + std::to_string(int(*unit));
        }
        statusTexts.push_back(statusText);
    }
}

LexerLibrary::~LexerLibrary() {
    if (handle)
        dlclose(handle);
}

bool LexerLibrary::SameName(const std::string &a, const std::string &b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

LexerFactoryFunction LexerLibrary::Factory(const std::string &name) const {
    // The first match wins when names differ only in case.
    for (size_t i = 0; i < names.size(); i++) {
        if (SameName(names[i], name))
            return factories[i];
    }
    return nullptr;
}

std::vector<std::string> LexerLibrary::Description() const {
    std::vector<std::string> lines;
    lines.push_back("lexers: " + std::to_string(names.size()));
    for (size_t i = 0; i < names.size(); i++) {
        const std::string prefix = names[i] + ": ";
        lines.push_back(prefix + "status text \"" + statusTexts[i] + "\"");
        ILexer *lexer = factories[i] ? factories[i]() : nullptr;
        if (!lexer) {
            lines.push_back(prefix + "no lexer object");
            continue;
        }
        lines.push_back(prefix + "version " + std::to_string(lexer->Version()));
        const char *propertyNames = lexer->PropertyNames();
        lines.push_back(prefix + "options " + Text(propertyNames));
        std::string option;
        // The closing zero ends a name just as a line end does, so "a\nb" lists both a and b. A
        // null list is read as an empty one.
        for (const char *p = propertyNames ? propertyNames : "";; p++) {
            if (*p == '\n' || *p == '\0') {
                if (!option.empty())
                    lines.push_back(prefix + option + ": type " +
                                    std::to_string(lexer->PropertyType(option.c_str())) + ", " +
                                    Text(lexer->DescribeProperty(option.c_str())));
                option.clear();
                if (*p == '\0')
                    break;
            } else {
                option += *p;
            }
        }
        lines.push_back(prefix + "word list sets " + Text(lexer->DescribeWordListSets()));
        // Released only after the last of its strings has been copied, as they may belong to the
        // object.
        lexer->Release();
    }
    return lines;
}
