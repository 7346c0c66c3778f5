// The context node of the MIB lexer.
#pragma once

#include <cstdint>

#include "ContextTree.h"
#include "MibCommentRun.h"
#include "MibKinds.h"
#include "MibWords.h"

namespace mib {

class MibLexer;

/// A MIB context: its style follows from its kind alone, it counts the words read
/// directly inside it, and a word node keeps the class of its text.
class MibNode : public TreeNode<MibNode> {
public:
    MibNode(int32_t kind, int32_t start) : TreeNode(kind, start) {}

    /// The style of the node's kind; a table name's depends on the table-object option.
    int StyleOf(const MibLexer &lexer) const;

    /// A run of comments styles its bytes from the text again.
    bool StylesItself() const { return kind == CtxCommentRun; }
    int32_t EmitOwn(LexRequest &request, const MibLexer &, int32_t parentStyle) {
        // The root's style is fixed, and these containers take their kind when they open.
        const bool gapsFixed = parent && (parent->kind == CtxRoot || parent->kind == CtxOidValue ||
                                          parent->kind == CtxSymbolList);
        return EmitCommentRun(request, start, End(), parentStyle, gapsFixed);
    }

    MibNode *Parent() const { return parent; }
    MibNode *PrevSibling() const { return prevSibling; }

    int32_t wordCount = 0;
    MibWord word = MibWord::Other;  // set when a word node is opened
};

/// The nodes of one pass.
using MibTree = ContextTree<MibNode>;

/// The style of a context kind when table objects are highlighted; kinds outside the
/// table have style 0.
int32_t MibKindStyle(int32_t kind);

}  // namespace mib
