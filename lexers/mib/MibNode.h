// The context node of the MIB lexer.
#pragma once

#include <cstdint>

#include "ContextNode.h"
#include "MibWords.h"

namespace mib {

/// A MIB context: its style follows from its kind alone, it counts the words read
/// directly inside it, and a word node keeps the class of its text.
class MibNode : public ContextNode {
public:
    MibNode(int32_t kind, int32_t start) : ContextNode(kind, start) {}

    /// The style of the node's kind; a table name's depends on the table-object option.
    int StyleOf(LexRequest &request) override;
    ContextNode *CreateChild(int32_t kind, int32_t start) override {
        return pool ? pool->Make<MibNode>(kind, start) : nullptr;
    }

    MibNode *Parent() const { return static_cast<MibNode *>(parent); }
    MibNode *PrevSibling() const { return static_cast<MibNode *>(prevSibling); }

    int32_t wordCount = 0;
    MibWord word = MibWord::Other;  // set when a word node is opened
};

/// The style of a context kind when table objects are highlighted; kinds outside the
/// table have style 0.
int32_t MibKindStyle(int32_t kind);

}  // namespace mib
