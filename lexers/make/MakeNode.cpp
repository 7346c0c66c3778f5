/*
 * Maps the nodes of a line's context tree to styles from the top down: a node reads the style
 * already stored in its parent, so a parent has to be styled before its children. Some kinds have
 * a fixed style, words and reference names copy the parent's, and references choose between
 * unterminated, identifier and the surrounding style. That choice then reaches the words, function
 * names and variables inside the reference through emitStyle.
 */
#include "MakeNode.h"

#include "MakeLexer.h"

namespace make {

namespace {

bool IsReference(int32_t kind) {
    return kind == CtxParenRef || kind == CtxBraceRef;
}

}  // namespace

// Directly in StyleDefault text a reference is an identifier whatever the options say. A style
// with no option of its own, such as StyleComment, passes through, so the reference blends into
// its surroundings.
int ClosedReferenceStyle(const MakeLexer &lexer, int parentStyle) {
    switch (parentStyle) {
        case StyleDefault:
            return StyleIdentifier;
        case StyleTarget:
        case StyleTargetPattern:
            return lexer.identInTarget ? StyleIdentifier : parentStyle;
        case StylePrerequisite:
        case StylePrereqPattern:
            return lexer.identInPreRequisite ? StyleIdentifier : parentStyle;
        case StyleRecipe:
            return lexer.identInRecipe ? StyleIdentifier : StyleRecipe;
        case StyleVariable:
            return lexer.identInVariable ? StyleIdentifier : StyleVariable;
        case StyleAssignValue:
            return lexer.identInAssignSource ? StyleIdentifier : StyleAssignValue;
        default:
            return parentStyle;
    }
}

int MakeNode::StyleOf(const MakeLexer &lexer) const {
    const int parentStyle = parent ? parent->emitStyle : StyleDefault;
    switch (kind) {
        case CtxNmakeLine:
            return StylePreprocessor;
        case CtxRecipe:
            return StyleRecipe;
        case CtxRuleTargets:
            return StyleTarget;
        case CtxPrerequisites:
            return StylePrerequisite;
        case CtxTargetPattern:
            return StyleTargetPattern;
        case CtxPrereqPatterns:
            return StylePrereqPattern;
        case CtxComment:
            return StyleComment;
        case CtxDollarChar:
            return StyleIdentifier;
        case CtxWord:
        case CtxRefName:
            return parentStyle;
        case CtxFunctionName:
            return parentStyle == StyleUnterminated ? StyleUnterminatedFunction : StyleFunction;
        case CtxDirective:
        case CtxVpath:
        case CtxInclude:
            // Only the direct parent counts: a directive with another node between it and the
            // nmake line gets StyleDirective.
            return parent && parent->kind == CtxNmakeLine ? StyleNmakeDirective : StyleDirective;
        case CtxVpathArg:
            return StyleVpathArg;
        case CtxIncludeArg:
            return StyleIncludeArg;
        case CtxAssignOp:
            return StyleOperator;
        case CtxVariable:
            // Inside a reference shown in its own style, a name takes that style.
            if (parent && IsReference(parent->kind) && parentStyle != StyleIdentifier)
                return parentStyle;
            return StyleVariable;
        case CtxAssignValue:
            return StyleAssignValue;
        case CtxBadContinuation:
            return StyleBadContinuation;
        case CtxStyled:
            return nesting;  // the style it stands for
        case CtxParenRef:
        case CtxBraceRef: {
            if (nesting > 0) {
                // Option 1 marks every open reference, option 2 only the innermost: with both open
                // in "$(a $(b", the outer one has innerOpen set and falls through to its closed
                // style.
                if (lexer.unterminatedIdent == 1)
                    return StyleUnterminated;
                if (lexer.unterminatedIdent == 2 && !innerOpen)
                    return StyleUnterminated;
            }
            return ClosedReferenceStyle(lexer, parentStyle);
        }
        default:  // the root and the line kinds that have no style of their own
            return StyleDefault;
    }
}

}  // namespace make
