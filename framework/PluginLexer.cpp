/*
 * Implements the lexer interface on top of a linked list of options, each bound to a member of the
 * derived lexer. PropertySet finds an option by name, parses the value, stores it through the
 * member pointer and calls the change hook only when the value differs. Lex and Fold both go
 * through RunCall, which clamps the range to the document, hands it to DoLex or DoFold as a
 * LexRequest and flushes the accessor afterwards. The initial style the host passes is ignored.
 */
#include "PluginLexer.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "LexRequest.h"

int32_t ParseDecimal(const char *text) {
    if (!text)
        return 0;
    const char *p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        p++;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        p++;
    }
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        value = value * 10 + (*p - '0');
        // Clamping after each digit keeps the next product far inside 64 bits; 2147483648 is kept
        // rather than INT32_MAX so that a minus sign can still give exactly INT32_MIN.
        if (value > int64_t(INT32_MAX) + 1)
            value = int64_t(INT32_MAX) + 1;  // enough to saturate either way
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return int32_t(value);
}

PluginLexer::PluginLexer() : options(nullptr), optionsTail(&options), propertyNamesCache(nullptr) {}

PluginLexer::~PluginLexer() {
    while (options) {
        LexerOption *next = options->next;
        delete options;
        options = next;
    }
    std::free(propertyNamesCache);
}

void PluginLexer::Append(const LexerOption &registered) {
    // Registration happens in constructors; a failure here fails the construction.
    LexerOption *option = new LexerOption(registered);
    *optionsTail = option;
    // The tail is the address of the last link, so the first option fills the list head without a
    // special case.
    optionsTail = &option->next;
}

LexerOption *PluginLexer::FindOption(const char *name) const {
    if (!name)
        return nullptr;
    for (LexerOption *option = options; option; option = option->next) {
        if (std::strcmp(option->name, name) == 0)
            return option;
    }
    return nullptr;
}

bool PluginLexer::OptionValueText(const char *name, std::string &text) const {
    const LexerOption *option = FindOption(name);
    if (!option)
        return false;
    // The type picks the one member pointer that is set; reading through another would dereference
    // a null.
    switch (option->type) {
        case PropertyBoolean:
            text = this->*option->flag ? "1" : "0";
            return true;
        case PropertyInteger:
            text = std::to_string(this->*option->number);
            return true;
        case PropertyString:
            text = this->*option->text;
            return true;
        default:
            return false;
    }
}

int TW_METHOD PluginLexer::Version() const {
    return 0;
}

void TW_METHOD PluginLexer::Release() {
    delete this;
}

const char *TW_METHOD PluginLexer::PropertyNames() {
    if (propertyNamesCache)
        return propertyNamesCache;
    // One byte for the final zero, then each name with its newline: names of 2 and 1 letters take
    // 1 + 3 + 2 = 6 bytes.
    size_t size = 1;
    for (LexerOption *option = options; option; option = option->next)
        size += std::strlen(option->name) + 1;
    char *text = static_cast<char *>(std::malloc(size));
    if (!text)
        return nullptr;
    char *out = text;
    for (LexerOption *option = options; option; option = option->next) {
        const size_t length = std::strlen(option->name);
        std::memcpy(out, option->name, length);
        out += length;
        *out++ = '\n';
    }
    *out = 0;
    // Built once and kept until the destructor, so an option appended after the first call would
    // not be listed.
    propertyNamesCache = text;
    return propertyNamesCache;
}

int TW_METHOD PluginLexer::PropertyType(const char *name) {
    const LexerOption *option = FindOption(name);
    return option ? option->type : 0;
}

const char *TW_METHOD PluginLexer::DescribeProperty(const char *name) {
    const LexerOption *option = FindOption(name);
    return option ? option->description : nullptr;
}

int TW_METHOD PluginLexer::PropertySet(const char *key, const char *value) {
    LexerOption *option = FindOption(key);
    if (!option)
        return -1;
    // A null value then reads as false, 0 or the empty string, depending on the type.
    if (!value)
        value = "";
    switch (option->type) {
        case PropertyBoolean: {
            const bool newValue = ParseDecimal(value) != 0;
            bool &flag = this->*option->flag;
            if (flag == newValue)
                return 0;
            flag = newValue;
            break;
        }
        case PropertyInteger: {
            const int32_t newValue = ParseDecimal(value);
            int32_t &number = this->*option->number;
            if (number == newValue)
                return 0;
            number = newValue;
            break;
        }
        case PropertyString: {
            std::string &text = this->*option->text;
            if (text == value)
                return 0;
            try {
                text.assign(value);
            } catch (const std::bad_alloc &) {
                return 0;  // the old value stays; nothing changed
            }
            break;
        }
        default:
            return -1;
    }
    if (option->onChange)
        (this->*option->onChange)();
    return 0;
}

const char *TW_METHOD PluginLexer::DescribeWordListSets() {
    return nullptr;
}

int TW_METHOD PluginLexer::WordListSet(int, const char *) {
    return -1;
}

void PluginLexer::RunCall(unsigned int startPos, int lengthDoc, IDocument *document, bool fold) {
    if (!document)
        return;
    // The range starts empty because the document's length is read from the request's own
    // accessor.
    LexRequest request(document, this, 0, 0);
    // The range is kept inside the document, so no pass styles past its end.
    const int64_t documentLength = request.accessor.documentLength;
    // In 64 bits a start above INT32_MAX stays positive and the sum cannot overflow. With a
    // document of 100 bytes, start 90 and length 50 give the range 90 to 100, length 10.
    int64_t start = startPos;
    if (start > documentLength)
        start = documentLength;
    int64_t end = start + (lengthDoc > 0 ? lengthDoc : 0);
    if (end > documentLength)
        end = documentLength;
    request.rangeStart = int32_t(start);
    request.rangeLength = int32_t(end - start);
    if (fold)
        DoFold(request);
    else
        DoLex(request);
    request.accessor.Flush();
}

void TW_METHOD PluginLexer::Lex(unsigned int startPos, int lengthDoc, int, IDocument *document) {
    RunCall(startPos, lengthDoc, document, false);
}

void TW_METHOD PluginLexer::Fold(unsigned int startPos, int lengthDoc, int, IDocument *document) {
    RunCall(startPos, lengthDoc, document, true);
}

void *TW_METHOD PluginLexer::PrivateCall(int, void *) {
    return nullptr;
}

void PluginLexer::DoLex(LexRequest &request) {
    // For an empty range RestartAt leaves the length at 0, and ColourTo then returns at once, its
    // position being one before the range start.
    request.RestartAt(request.rangeStart);
    request.ColourTo(request.rangeStart + request.rangeLength - 1, 0);
}

void PluginLexer::DoFold(LexRequest &) {}
