// One build of libtintworks.so, loaded beside others and used through its exports alone.
#pragma once

#include <string>
#include <vector>

#include "ILexer.h"

/// A lexer library opened with RTLD_LOCAL, so that two builds of it live side by side in
/// one process, each with its own lexers: its catalogue as a host reads it.
class LexerLibrary {
public:
    /// Opens the library at `path`; Error() says why when it could not.
    explicit LexerLibrary(const std::string &path);
    ~LexerLibrary();
    LexerLibrary(const LexerLibrary &) = delete;
    LexerLibrary &operator=(const LexerLibrary &) = delete;

    bool Loaded() const { return handle != nullptr; }
    const std::string &Error() const { return error; }
    const std::string &Path() const { return path; }

    /// Whether two lexer names are the same, case aside.
    static bool SameName(const std::string &a, const std::string &b);

    /// The catalogue's lexer names, in its order.
    const std::vector<std::string> &LexerNames() const { return names; }
    /// The factory of the lexer named `name` (any case), or null.
    LexerFactoryFunction Factory(const std::string &name) const;
    /// What the catalogue and a fresh object of each lexer tell a host about themselves:
    /// names, status texts, version, options with their types and descriptions, word
    /// list sets. One line per fact, so that two libraries compare line by line.
    std::vector<std::string> Description() const;

private:
    std::string path;
    std::string error;
    void *handle = nullptr;
    std::vector<std::string> names;
    std::vector<LexerFactoryFunction> factories;
    std::vector<std::string> statusTexts;
};
