// A node of a Makefile line's context tree.
#pragma once

#include <cstdint>

#include "ContextNode.h"
#include "MakeKinds.h"

namespace make {

/// One context of a Makefile logical line; its style follows from its kind, its
/// parent's style, its reference fields and the lexer's options.
class MakeNode : public ContextNode {
public:
    MakeNode(int32_t kind, int32_t start) : ContextNode(kind, start) {}

    int StyleOf(LexRequest &request) override;
    ContextNode *CreateChild(int32_t kind, int32_t start) override;
    void OnAttached() override;

    MakeNode *Parent() const { return static_cast<MakeNode *>(parent); }

    /// For a reference: its open parentheses or braces; 0 once it has closed.
    int32_t nesting = 0;
    /// Set on a reference once its name is a known function; inherited by nodes
    /// attached below it later.
    bool inFunctionCall = false;
    /// Set on a reference while a reference nested in it is open.
    bool innerOpen = false;
    /// A recipe or a comment encloses this node, so a "#" here is text. Kept at
    /// attachment so that the test costs no walk up a deeply nested line.
    bool inRecipeOrComment = false;
};

}  // namespace make
