// One of our lexer objects served through the fifth lexer interface.
#pragma once

#include <string>

#include "Document5Adapter.h"
#include "ILexer5.h"
#include "LexerDescriptor.h"
#include "PluginLexer.h"

/// Serves the fifth lexer interface over a version-0 lexer object, which it owns:
/// options and styling calls go to that object unchanged, styling calls through a
/// Document5Adapter over the host's document. The lexer has no sub-styles; its name and
/// style names come from its descriptor.
class Lexer5Adapter final : public ILexer5 {
public:
    /// Identifier answered by lexers that have no number of the component's own.
    static constexpr int automaticIdentifier = 1000;

    /// Takes ownership of `lexer` (ended with Release). `descriptor` is static.
    Lexer5Adapter(PluginLexer *lexer, const LexerDescriptor &descriptor);
    Lexer5Adapter(const Lexer5Adapter &) = delete;
    Lexer5Adapter &operator=(const Lexer5Adapter &) = delete;

    /// Wraps a new object of the described lexer; null when either cannot be created.
    static ILexer5 *Create(const LexerDescriptor &descriptor);

    int TW_METHOD Version() const override;
    void TW_METHOD Release() override;
    const char *TW_METHOD PropertyNames() override;
    int TW_METHOD PropertyType(const char *name) override;
    const char *TW_METHOD DescribeProperty(const char *name) override;
    WidePosition TW_METHOD PropertySet(const char *key, const char *value) override;
    const char *TW_METHOD DescribeWordListSets() override;
    WidePosition TW_METHOD WordListSet(int n, const char *wordList) override;
    void TW_METHOD Lex(WideUnsignedPosition startPos, WidePosition lengthDoc, int initStyle,
                       IDocument5 *document) override;
    void TW_METHOD Fold(WideUnsignedPosition startPos, WidePosition lengthDoc, int initStyle,
                        IDocument5 *document) override;
    void *TW_METHOD PrivateCall(int operation, void *pointer) override;
    int TW_METHOD LineEndTypesSupported() override;
    int TW_METHOD AllocateSubStyles(int styleBase, int numberStyles) override;
    int TW_METHOD SubStylesStart(int styleBase) override;
    int TW_METHOD SubStylesLength(int styleBase) override;
    int TW_METHOD StyleFromSubStyle(int subStyle) override;
    int TW_METHOD PrimaryStyleFromStyle(int style) override;
    void TW_METHOD FreeSubStyles() override;
    void TW_METHOD SetIdentifiers(int style, const char *identifiers) override;
    int TW_METHOD DistanceToSecondaryStyles() override;
    const char *TW_METHOD GetSubStyleBases() override;
    int TW_METHOD NamedStyles() override;
    const char *TW_METHOD NameOfStyle(int style) override;
    const char *TW_METHOD TagsOfStyle(int style) override;
    const char *TW_METHOD DescriptionOfStyle(int style) override;
    const char *TW_METHOD GetName() override;
    int TW_METHOD GetIdentifier() override;
    const char *TW_METHOD PropertyGet(const char *key) override;

    PluginLexer *Inner() { return lexer; }

private:
    ~Lexer5Adapter();
    void RunCall(WideUnsignedPosition startPos, WidePosition lengthDoc, int initStyle, IDocument5 *document,
                 bool fold);

    PluginLexer *lexer;
    const LexerDescriptor &descriptor;
    /// The document the wrapped lexer is handed: the same object for as long as the editor
    /// asks for the same document, the other one as soon as it asks for another, so that
    /// what the lexer keeps of a document is never applied to another.
    Document5Adapter wrappers[2] = {Document5Adapter(nullptr), Document5Adapter(nullptr)};
    int wrapper = 0;
    /// Holds the text PropertyGet last answered, valid until its next call.
    std::string valueText;
};
