/*
 * Presents one version-0 lexer object as a lexer of the fifth interface. Create makes the inner
 * object through the descriptor's factory and wraps it, and the adapter keeps it until Release.
 * Lex and Fold meet in RunCall, which checks the range, picks one of two document wrappers and
 * passes narrowed arguments on. Names and style texts are read from the descriptor, and sub-style
 * questions get fixed answers, so neither reaches the inner lexer.
 */
#include "Lexer5Adapter.h"

#include <new>

#include "Document5Adapter.h"

Lexer5Adapter::Lexer5Adapter(PluginLexer *lexer, const LexerDescriptor &descriptor)
    : lexer(lexer), descriptor(descriptor) {}

// Private, so hosts have to end the adapter through Release. The inner lexer is likewise released
// rather than deleted.
Lexer5Adapter::~Lexer5Adapter() {
    if (lexer)
        lexer->Release();
}

ILexer5 *Lexer5Adapter::Create(const LexerDescriptor &descriptor) {
    ILexer *inner = descriptor.create();
    if (!inner)
        return nullptr;
    // Every factory of ours makes a PluginLexer.
    Lexer5Adapter *adapter = new (std::nothrow) Lexer5Adapter(static_cast<PluginLexer *>(inner), descriptor);
    // The nothrow form gives null on failure, and then no adapter has taken ownership, so the
    // inner lexer must be released here or it would leak.
    if (!adapter)
        inner->Release();
    return adapter;
}

int TW_METHOD Lexer5Adapter::Version() const {
    return lexerInterfaceRelease5;
}

void TW_METHOD Lexer5Adapter::Release() {
    // Requires an object made with new, as Create does; nothing may touch the adapter afterwards.
    delete this;
}

const char *TW_METHOD Lexer5Adapter::PropertyNames() {
    return lexer->PropertyNames();
}

int TW_METHOD Lexer5Adapter::PropertyType(const char *key) {
    return lexer->PropertyType(key);
}

const char *TW_METHOD Lexer5Adapter::DescribeProperty(const char *key) {
    return lexer->DescribeProperty(key);
}

WidePosition TW_METHOD Lexer5Adapter::PropertySet(const char *key, const char *value) {
    // 0 asks the host to restyle from the start, -1 (an unknown name) to restyle nothing.
    return lexer->PropertySet(key, value);
}

const char *TW_METHOD Lexer5Adapter::DescribeWordListSets() {
    return lexer->DescribeWordListSets();
}

WidePosition TW_METHOD Lexer5Adapter::WordListSet(int n, const char *wordList) {
    return lexer->WordListSet(n, wordList);
}

void Lexer5Adapter::RunCall(WideUnsignedPosition startPos, WidePosition lengthDoc, int initStyle,
                            IDocument5 *document, bool fold) {
    // A refused call ends before the inner lexer runs, so nothing is styled or folded.
    if (!Document5Adapter::Fits(document, startPos, lengthDoc))
        return;
    // The wrapper's address tells the inner lexer whether the document changed. Both hosts start
    // as null, so a first call for document A moves to wrapper 1, and further calls for A stay
    // there. A call for B then moves to wrapper 0, and a return to A moves back to wrapper 1.
    if (wrappers[wrapper].Host() != document) {
        wrapper ^= 1;
        wrappers[wrapper].SetHost(document);
    }
    Document5Adapter &adapted = wrappers[wrapper];
    // Fits has bounded both values by INT32_MAX, so neither cast loses anything.
    const unsigned int start = static_cast<unsigned int>(startPos);
    // A negative length such as -5 becomes 0, and the inner lexer is still called.
    const int length = lengthDoc > 0 ? static_cast<int>(lengthDoc) : 0;
    if (fold)
        lexer->Fold(start, length, initStyle, &adapted);
    else
        lexer->Lex(start, length, initStyle, &adapted);
}

void TW_METHOD Lexer5Adapter::Lex(WideUnsignedPosition startPos, WidePosition lengthDoc, int initStyle,
                                  IDocument5 *document) {
    RunCall(startPos, lengthDoc, initStyle, document, false);
}

void TW_METHOD Lexer5Adapter::Fold(WideUnsignedPosition startPos, WidePosition lengthDoc, int initStyle,
                                   IDocument5 *document) {
    RunCall(startPos, lengthDoc, initStyle, document, true);
}

void *TW_METHOD Lexer5Adapter::PrivateCall(int operation, void *pointer) {
    return lexer->PrivateCall(operation, pointer);
}

// Line ends are LF, CR and CR LF only.
int TW_METHOD Lexer5Adapter::LineEndTypesSupported() {
    return 0;
}

// No style of ours has sub-styles: nothing is allocated and every style is its own primary.
int TW_METHOD Lexer5Adapter::AllocateSubStyles(int, int) {
    return -1;
}

int TW_METHOD Lexer5Adapter::SubStylesStart(int) {
    return -1;
}

int TW_METHOD Lexer5Adapter::SubStylesLength(int) {
    return 0;
}

int TW_METHOD Lexer5Adapter::StyleFromSubStyle(int subStyle) {
    return subStyle;
}

int TW_METHOD Lexer5Adapter::PrimaryStyleFromStyle(int style) {
    return style;
}

void TW_METHOD Lexer5Adapter::FreeSubStyles() {}

void TW_METHOD Lexer5Adapter::SetIdentifiers(int, const char *) {}

int TW_METHOD Lexer5Adapter::DistanceToSecondaryStyles() {
    return 0;
}

const char *TW_METHOD Lexer5Adapter::GetSubStyleBases() {
    return "";
}

int TW_METHOD Lexer5Adapter::NamedStyles() {
    return descriptor.styleCount;
}

const char *TW_METHOD Lexer5Adapter::NameOfStyle(int style) {
    const StyleDescriptor *row = descriptor.Style(style);
    // A number without a row gets an empty text rather than null; the tag and description queries
    // do the same.
    return row ? row->name : "";
}

const char *TW_METHOD Lexer5Adapter::TagsOfStyle(int style) {
    const StyleDescriptor *row = descriptor.Style(style);
    return row ? row->tags : "";
}

const char *TW_METHOD Lexer5Adapter::DescriptionOfStyle(int style) {
    const StyleDescriptor *row = descriptor.Style(style);
    return row ? row->description : "";
}

const char *TW_METHOD Lexer5Adapter::GetName() {
    return descriptor.name;
}

int TW_METHOD Lexer5Adapter::GetIdentifier() {
    // The same number for each lexer, so GetName is what tells them apart.
    return automaticIdentifier;
}

const char *TW_METHOD Lexer5Adapter::PropertyGet(const char *key) {
    try {
        // Null means that no value was found, which differs from an option whose value is empty.
        return lexer->OptionValueText(key, valueText) ? valueText.c_str() : nullptr;
    } catch (const std::bad_alloc &) {
        // Running out of memory is answered with null too, so that this exception does not cross
        // the interface into the host.
        return nullptr;
    }
}
