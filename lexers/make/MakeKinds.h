// The numbers the Makefile lexer shares: context kinds, token kinds and styles.
#pragma once

#include <cstdint>

#include "LexerDescriptor.h"

namespace make {

/// The kind of a Makefile context node; it chooses the tokenizer of a step.
enum MakeContext : int32_t {
    CtxRoot = 0,
    CtxLineStart = 1,
    CtxPlainLine = 2,
    CtxDirectiveLine = 3,
    CtxNmakeLine = 4,
    CtxTabLine = 5,
    CtxRecipe = 6,
    CtxRuleTargets = 7,
    CtxPrerequisites = 8,
    CtxTargetPattern = 9,
    CtxPrereqPatterns = 10,
    CtxWord = 11,
    CtxComment = 12,
    CtxDollarChar = 13,
    CtxParenRef = 14,
    CtxBraceRef = 15,
    CtxRefName = 16,
    CtxFunctionName = 17,
    CtxDirective = 18,
    CtxVpath = 19,
    CtxVpathArg = 20,
    CtxInclude = 21,
    CtxIncludeArg = 22,
    CtxAssignOp = 23,
    CtxVariable = 24,
    CtxAssignValue = 25,
    CtxBadContinuation = 26,
    /// Stands in a line's emission for the copies of a repeated reference emitted before it,
    /// with the style their innermost part had (MakeRepeatedFrames.h); never current.
    CtxStyled = 27,
};
constexpr int32_t makeContextCount = 28;

/// The kind of a Makefile token; 0 means no token yet.
enum MakeToken : int32_t {
    TokNone = 0,
    TokChar = 1,
    TokLineEnd = 2,
    TokContinuation = 3,
    TokBadContinuation = 4,
    TokWordStart = 5,
    TokWordEnd = 6,
    TokNameEnd = 7,
    TokParenRef = 8,
    TokBraceRef = 9,
    TokNmakeMark = 10,
    TokRecipeStart = 11,
    TokAssignOp = 12,
    TokColon = 13,
    TokDoubleColon = 14,
    TokDollarChar = 15,
    TokRun = 16,
    TokDollarDollar = 17,
    TokEscape = 18,
};

/// The style numbers written to the document; the host maps them to colours.
enum MakeStyle : int32_t {
    StyleDefault = 0,
    StyleComment = 1,
    StylePreprocessor = 2,
    StyleIdentifier = 3,
    StyleOperator = 4,
    StyleTarget = 5,
    StyleTargetPattern = 6,
    // 7 to 9 are not produced.
    StylePrerequisite = 10,
    StylePrereqPattern = 11,
    StyleRecipe = 12,
    StyleDirective = 13,
    StyleFunction = 14,
    StyleVariable = 15,
    StyleAssignValue = 16,
    StyleBadContinuation = 17,
    StyleUnterminated = 18,
    StyleUnterminatedFunction = 19,
    StyleVpathArg = 20,
    StyleIncludeArg = 21,
    StyleNmakeDirective = 22,
};

/// Fold level encoding of the editing component.
constexpr int32_t foldLevelBase = 0x400;
constexpr int32_t foldLevelWhite = 0x1000;
constexpr int32_t foldLevelHeader = 0x2000;
constexpr int32_t foldDepthMask = 3;

/// What the package says about the Makefile lexer outside its passes (MakeDescriptor.cpp).
extern const LexerDescriptor descriptor;

}  // namespace make
