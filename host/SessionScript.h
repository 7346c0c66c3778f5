// Replayable editing sessions made from raw bytes, for fuzzers and property tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "PassInvariants.h"

/// One thing the user or the editor does during a session.
struct ScriptStep {
    enum Kind {
        Show = 0,         // ShowWindow(position, length)
        Insert = 1,       // insert `bytes` at position
        Delete = 2,       // delete length bytes at position
        StyleAll = 3,     // style everything stale
        PageThrough = 4,  // page through the document in windows of length bytes
        SetOption = 5,    // PropertySet(name, bytes), then everything is stale
        RawCall = 6,      // Lex and Fold called directly with any start and length
    };
    Kind kind;
    int32_t position;  // taken modulo the document length + 1 when the step runs
    int32_t length;
    std::string name;
    std::string bytes;
};
constexpr int scriptStepKinds = 7;

/// Option settings, a document, and the steps replayed on it.
struct SessionScript {
    OptionList options;
    std::string text;
    std::vector<ScriptStep> steps;
};

/// The fragments that decoded inserts draw from: the bytes that open, close and
/// continue constructs in either language.
const std::vector<std::string> &ScriptFragments();

/// Reads a script from bytes, front to back: a count byte and the option settings (an
/// option of the lexer's own PropertyNames or an arbitrary name, and a value), a count
/// byte and the steps (a kind byte and two 16-bit little-endian arguments each; an insert
/// adds a byte choosing a fragment, or raw bytes from 240 on, and an option setting adds
/// its name and value), and the rest of the bytes as the document. Every byte string
/// decodes to some script.
SessionScript DecodeScript(const uint8_t *data, size_t size, const char *propertyNames);
/// Plays the script through an EditorSession with the pass invariants checking every
/// call, styles everything at the end and compares the result with a fresh lexer's
/// whole-document styling of the final text, then checks that styling the final text
/// is repeatable. Returns the faults found, empty when there are none.
std::string PlayScript(const LexerRules &rules, const SessionScript &script);
