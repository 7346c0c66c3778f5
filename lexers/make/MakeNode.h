// A node of a Makefile line's context tree.
#pragma once

#include <cstdint>

#include "ContextTree.h"
#include "MakeKinds.h"

namespace make {

class MakeLexer;

/// One context of a Makefile logical line; its style follows from its kind, its
/// parent's style, its reference fields and the lexer's options.
class MakeNode : public TreeNode<MakeNode> {
public:
    MakeNode(int32_t kind, int32_t start) : TreeNode(kind, start) {}

    /// The style of the node's own text under the lexer's options; asked while the node
    /// is emitted, when its parent's style is known.
    int StyleOf(const MakeLexer &lexer) const;
    /// Takes over from the parent what nodes below it inherit.
    void OnAttached() {
        inFunctionCall = parent->inFunctionCall;
        inRecipeOrComment =
            parent->inRecipeOrComment || parent->kind == CtxRecipe || parent->kind == CtxComment;
    }

    /// A plain word without references takes its line's style, so emission without it
    /// styles the same; once two later words follow, no step reads it. A word that a later
    /// sibling begins inside, or a child of the root, stays.
    bool Disposable() const {
        return kind == CtxWord && !firstChild && parent->parent && nextSibling && End() <= nextSibling->start;
    }

    MakeNode *Parent() const { return parent; }

    /// For a reference: its open parentheses or braces; 0 once it has closed. For a
    /// CtxStyled node: the style it stands for.
    int32_t nesting = 0;
    /// Set on a reference once its name is a known function; inherited by nodes
    /// attached below it later.
    bool inFunctionCall = false;
    /// Set on a reference while a reference nested in it is open.
    bool innerOpen = false;
    /// A recipe or a comment encloses this node, so a "#" here is text. Kept at
    /// attachment so that the test costs no walk up a deeply nested line.
    bool inRecipeOrComment = false;
    /// Set on an open reference that stands for itself and copies of it above it, which
    /// differ only in where they stand (MakeRepeatedFrames.h).
    bool repeated = false;
};

/// The style of a reference that is closed, or whose openness is not shown, inside text of
/// `parentStyle`.
int ClosedReferenceStyle(const MakeLexer &lexer, int parentStyle);

/// The nodes of one pass.
using MakeTree = ContextTree<MakeNode>;

}  // namespace make
