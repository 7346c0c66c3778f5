// Editing sessions on the Make lexer: any options, document, edits and requests.
#include "SessionFuzzer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return FuzzSession(makeRules, data, size);
}
