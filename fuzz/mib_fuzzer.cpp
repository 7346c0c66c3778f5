// Editing sessions on the Mib lexer: any options, document, edits and requests. Inputs of
// odd length run with states saved every 64 bytes, so that short documents settle, save
// and go on from saved states at every step.
#include "SessionFuzzer.h"
#include "mib/MibLexer.h"

namespace {

ILexer *CreateDenseMib() {
    ILexer *lexer = mib::CreateMibLexer();
    if (lexer)
        static_cast<mib::MibLexer *>(lexer)->resumePoints.spacing = 64;
    return lexer;
}

/// The lexer's rules with the dense factory; made on first use, after mibRules is.
const LexerRules &DenseMibRules() {
    static const LexerRules rules = [] {
        LexerRules dense = mibRules;
        dense.create = CreateDenseMib;
        return dense;
    }();
    return rules;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return FuzzSession(size % 2 ? DenseMibRules() : mibRules, data, size);
}
