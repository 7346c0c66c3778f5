// The byte classes of the Makefile tokenizers and the bytes that end a run in each context.
#pragma once

#include <cstdint>

#include "MakeKinds.h"
#include "ScanCursor.h"

namespace make {

// Byte classes, so that runs of bytes without meaning are found with one table look-up
// per byte instead of one token per byte.
constexpr uint8_t classEscape = 1;    // line ends, backslash, "$" and the 0 read outside
constexpr uint8_t classHash = 2;      // "#", which may start a comment
constexpr uint8_t classBlank = 4;     // space and tab
constexpr uint8_t classOperator = 8;  // bytes that begin assignment operators and colons
constexpr uint8_t classLineEnd = 16;  // what ends a comment's run, and the 0 read outside
constexpr uint8_t classBracket = 32;  // parentheses and braces, counted in references
constexpr uint8_t classRecipe = 64;   // ";", which starts a recipe after prerequisites

constexpr ByteClassTable MakeByteClasses() {
    ByteClassTable table;
    table.Add("\n\r\\$", classEscape);
    table.of[0] |= classEscape;
    table.Add("#", classHash);
    table.Add("(){}", classBracket);
    table.Add(";", classRecipe);
    table.Add(" \t", classBlank);
    table.Add("=:+?", classOperator);
    table.Add("\n\r\\", classLineEnd);
    table.of[0] |= classLineEnd;
    return table;
}
constexpr ByteClassTable byteClasses = MakeByteClasses();

// What ends a run of text in each context: in a recipe a "#" is text, and only an open
// reference counts brackets. ORDER: MakeContext.
constexpr uint8_t textDefault = classEscape | classHash;
constexpr uint8_t textStops[] = {
    textDefault,                              // CtxRoot
    textDefault,                              // CtxLineStart
    textDefault,                              // CtxPlainLine
    textDefault,                              // CtxDirectiveLine
    textDefault,                              // CtxNmakeLine
    textDefault,                              // CtxTabLine
    classEscape,                              // CtxRecipe
    textDefault,                              // CtxRuleTargets
    textDefault | classRecipe,                // CtxPrerequisites
    textDefault,                              // CtxTargetPattern
    textDefault | classRecipe,                // CtxPrereqPatterns
    textDefault,                              // CtxWord
    textDefault,                              // CtxComment
    textDefault,                              // CtxDollarChar
    textDefault | classBracket,               // CtxParenRef
    textDefault | classBracket,               // CtxBraceRef
    textDefault | classBracket | classBlank,  // CtxRefName
    textDefault,                              // CtxFunctionName
    textDefault,                              // CtxDirective
    textDefault,                              // CtxVpath
    textDefault,                              // CtxVpathArg
    textDefault,                              // CtxInclude
    textDefault,                              // CtxIncludeArg
    textDefault,                              // CtxAssignOp
    textDefault,                              // CtxVariable
    textDefault,                              // CtxAssignValue
    textDefault,                              // CtxBadContinuation
    textDefault,                              // CtxStyled
};
static_assert(sizeof(textStops) / sizeof(textStops[0]) == makeContextCount, "one stop set per context kind");

// The stops of the contexts with a tokenizer of their own.
constexpr uint8_t wordStops = classEscape | classHash | classBlank | classOperator;
constexpr uint8_t refNameStops = classEscape | classHash | classBracket | classBlank;
constexpr uint8_t prerequisiteStops = classEscape | classHash | classRecipe | classOperator;

// The same stops, and those of a reference's text and of prerequisite patterns, as the
// bytes that a scan of a block at a time looks for: the first three classes' bytes are
// those below "$" and the line ends below CR, so a range stands for them.
constexpr uint8_t refTextStops = textDefault | classBracket;
constexpr uint8_t patternStops = textDefault | classRecipe;
using WordStopBytes = StopBytes<'+' + 1, ':', '=', '?', '\\'>;
using RefNameStopBytes = StopBytes<'+' + 1, '{', '}', '\\'>;
using RefTextStopBytes = StopBytes<'\r' + 1, '#', '$', '(', ')', '{', '}', '\\'>;
using PrerequisiteStopBytes = StopBytes<'\r' + 1, '#', '$', ';', ':', '=', '+', '?', '\\'>;
using PatternStopBytes = StopBytes<'\r' + 1, '#', '$', ';', '\\'>;
static_assert(WordStopBytes::Covers(byteClasses, wordStops) &&
                  RefNameStopBytes::Covers(byteClasses, refNameStops) &&
                  RefTextStopBytes::Covers(byteClasses, refTextStops) &&
                  PrerequisiteStopBytes::Covers(byteClasses, prerequisiteStops) &&
                  PatternStopBytes::Covers(byteClasses, patternStops),
              "each block scan finds every stop of its classes");

/// The length of a "$x" whose second byte `next` is no "(", "{" or "$": a blank, "#",
/// "*", ":", "=" or a line end leave the "$" alone.
constexpr int32_t DollarCharLength(char next) {
    switch (next) {
        case '\t':
        case ' ':
        case '#':
        case '*':
        case ':':
        case '=':
        case '\r':
        case '\n':
            return 1;
        default:
            return 2;
    }
}

}  // namespace make
