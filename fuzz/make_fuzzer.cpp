// Editing sessions on the Make lexer: any options, document, edits and requests. Inputs of
// odd length run with checkpoints every 64 bytes of a line, every line of 128 bytes or more
// kept, and a tree of a few hundred nodes a line, so that short documents save, resume, take
// up the record and lex lines again knowing how they end at every step.
#include "SessionFuzzer.h"
#include "make/MakeLexer.h"

namespace {

ILexer *CreateDenseMake() {
    ILexer *lexer = make::CreateMakeLexer();
    if (lexer) {
        auto *make = static_cast<make::MakeLexer *>(lexer);
        make->checkpointSpacing = 64;
        make->shortestKeptLine = 128;
        make->lineNodeLimit = 256;
    }
    return lexer;
}

/// The lexer's rules with the dense factory; made on first use, after makeRules is.
const LexerRules &DenseMakeRules() {
    static const LexerRules rules = [] {
        LexerRules dense = makeRules;
        dense.create = CreateDenseMake;
        return dense;
    }();
    return rules;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return FuzzSession(size % 2 ? DenseMakeRules() : makeRules, data, size);
}
