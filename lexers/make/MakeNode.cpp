#include "MakeNode.h"

#include "LexRequest.h"
#include "MakeLexer.h"

namespace make {

namespace {

bool IsReference(int32_t kind) {
    return kind == CtxParenRef || kind == CtxBraceRef;
}

/// The style of a reference that is closed, or whose openness is not shown.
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

}  // namespace

int MakeNode::StyleOf(LexRequest &request) {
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
            return ParentStyle(request);
        case CtxFunctionName:
            return ParentStyle(request) == StyleUnterminated ? StyleUnterminatedFunction : StyleFunction;
        case CtxDirective:
        case CtxVpath:
        case CtxInclude:
            return parent && parent->kind == CtxNmakeLine ? StyleNmakeDirective : StyleDirective;
        case CtxVpathArg:
            return StyleVpathArg;
        case CtxIncludeArg:
            return StyleIncludeArg;
        case CtxAssignOp:
            return StyleOperator;
        case CtxVariable:
            if (parent && IsReference(parent->kind)) {
                const int style = ParentStyle(request);
                if (style != StyleIdentifier)
                    return style;
            }
            return StyleVariable;
        case CtxAssignValue:
            return StyleAssignValue;
        case CtxBadContinuation:
            return StyleBadContinuation;
        case CtxParenRef:
        case CtxBraceRef: {
            const MakeLexer &lexer = *static_cast<const MakeLexer *>(request.lexer);
            if (nesting > 0) {
                if (lexer.unterminatedIdent == 1)
                    return StyleUnterminated;
                if (lexer.unterminatedIdent == 2 && !innerOpen)
                    return StyleUnterminated;
            }
            return ClosedReferenceStyle(lexer, ParentStyle(request));
        }
        default:  // the root and the line kinds that have no style of their own
            return StyleDefault;
    }
}

ContextNode *MakeNode::CreateChild(int32_t kind_, int32_t start_) {
    return pool ? pool->Make<MakeNode>(kind_, start_) : nullptr;
}

void MakeNode::OnAttached() {
    const MakeNode *up = Parent();
    if (!up)
        return;
    inFunctionCall = up->inFunctionCall;
    inRecipeOrComment = up->inRecipeOrComment || up->kind == CtxRecipe || up->kind == CtxComment;
}

}  // namespace make
