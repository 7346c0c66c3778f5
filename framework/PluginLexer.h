// The base of both lexer objects: options, the styling entry and the object's end.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "ILexer.h"
#include "LexerOption.h"
#include "NodeAllocationProbe.h"

class LexRequest;

/// Serves the whole ILexer interface for a derived lexer: the derived constructor
/// registers its options with AddOption, each bound to a member and, where a change needs
/// more than the new value, to a member function; the lexer supplies DoLex.
class PluginLexer : public ILexer {
public:
    PluginLexer();
    PluginLexer(const PluginLexer &) = delete;
    PluginLexer &operator=(const PluginLexer &) = delete;

    int TW_METHOD Version() const override;
    void TW_METHOD Release() override;
    const char *TW_METHOD PropertyNames() override;
    int TW_METHOD PropertyType(const char *name) override;
    const char *TW_METHOD DescribeProperty(const char *name) override;
    int TW_METHOD PropertySet(const char *key, const char *value) override;
    const char *TW_METHOD DescribeWordListSets() override;
    int TW_METHOD WordListSet(int n, const char *wordList) override;
    void TW_METHOD Lex(unsigned int startPos, int lengthDoc, int initStyle, IDocument *document) override;
    void TW_METHOD Fold(unsigned int startPos, int lengthDoc, int initStyle, IDocument *document) override;
    void *TW_METHOD PrivateCall(int operation, void *pointer) override;

    virtual ~PluginLexer();
    /// Styles the requested range; the default styles it all with style 0.
    virtual void DoLex(LexRequest &request);
    /// The folding pass; both lexers write their levels during DoLex instead.
    virtual void DoFold(LexRequest &request);

    /// The option registered under `name` (byte for byte), or null.
    LexerOption *FindOption(const char *name) const;
    /// Writes the current value of the option `name` into `text`: a boolean as "0" or
    /// "1", an integer in decimal, a string as stored. False, with `text` untouched, when
    /// there is no such option. Copying the value may throw std::bad_alloc.
    bool OptionValueText(const char *name, std::string &text) const;

protected:
    /// Appends an option bound to `member` of the derived lexer; its type follows from the
    /// member's: bool is a boolean, int32_t an integer, std::string a string. PropertySet
    /// calls `onChange`, if given, once after it stored a value that differs from the old
    /// one. Options stay in registration order.
    template <typename Lexer>
    void AddOption(const char *name, const char *description, bool Lexer::*member,
                   void (Lexer::*onChange)() = nullptr) {
        Append(LexerOption{name, description, PropertyBoolean, Upcast(member), nullptr, nullptr,
                           Upcast(onChange), nullptr});
    }
    template <typename Lexer>
    void AddOption(const char *name, const char *description, int32_t Lexer::*member,
                   void (Lexer::*onChange)() = nullptr) {
        Append(LexerOption{name, description, PropertyInteger, nullptr, Upcast(member), nullptr,
                           Upcast(onChange), nullptr});
    }
    template <typename Lexer>
    void AddOption(const char *name, const char *description, std::string Lexer::*member,
                   void (Lexer::*onChange)() = nullptr) {
        Append(LexerOption{name, description, PropertyString, nullptr, nullptr, Upcast(member),
                           Upcast(onChange), nullptr});
    }

private:
    friend struct NodeProbeSeam;

    /// A member of the derived lexer as a member of this base; used only on objects of
    /// that derived type, the objects that registered it.
    template <typename Lexer, typename Member>
    static Member PluginLexer::*Upcast(Member Lexer::*member) {
        static_assert(std::is_base_of<PluginLexer, Lexer>::value, "options bind members of the lexer");
        return static_cast<Member PluginLexer::*>(member);
    }
    void Append(const LexerOption &option);
    void RunCall(unsigned int startPos, int lengthDoc, IDocument *document, bool fold);

    LexerOption *options;
    LexerOption **optionsTail;
    char *propertyNamesCache;
    NodeAllocationProbe nodeProbe;  // reached through NodeProbeSeam only
};

/// Reads a decimal integer: leading white space, an optional sign, digits up to the
/// first other byte; no digits reads as 0, and the result saturates at the 32-bit ends.
int32_t ParseDecimal(const char *text);
