#include "MibNode.h"

#include "MibKinds.h"
#include "MibLexer.h"

namespace mib {

namespace {

// Indexed by MibContext.
const int8_t kindStyles[] = {
    StyleDefault,      // CtxRoot
    StyleDefault,      // CtxWord
    StyleValueName,    // CtxDefinedName
    StyleTableObject,  // CtxTableName (StyleValueName without table highlighting)
    StyleValueName,    // CtxValueName
    StyleNamedNumber,  // CtxNamedNumber
    StyleDefault,      // CtxTypeName
    StyleError,        // CtxError
    StyleOidParent,    // CtxOidParent
    StyleNumber,       // CtxNumber
    StyleString,       // CtxString
    StyleKeyword,      // CtxKeyword
    StyleKeyword,      // CtxSequenceOf
    StyleBaseType,     // CtxBaseType
    StyleAccessValue,  // CtxAccessValue
    StyleModuleName,   // CtxModuleName
    StyleDefault,      // CtxUnused
    StyleAssign,       // CtxAssign
    StyleDefault,      // CtxBraces
    StyleDefault,      // CtxNamedNumbers
    StyleDefault,      // CtxSequenceItem
    StyleOidValue,     // CtxOidValue
    StyleDefault,      // CtxParens
    StyleDefault,      // CtxSymbolList
    StyleMacroName,    // CtxMacroName
    StyleComment,      // CtxComment
    StyleComment,      // CtxCommentRun (its gaps take the parent's style)
};
static_assert(sizeof kindStyles / sizeof kindStyles[0] == mibContextCount, "one style per context kind");

}  // namespace

int32_t MibKindStyle(int32_t kind) {
    return kind >= 0 && kind < mibContextCount ? int32_t(kindStyles[kind]) : int32_t(StyleDefault);
}

int MibNode::StyleOf(const MibLexer &lexer) const {
    // One unsigned test keeps the kinds outside the table out.
    if (uint32_t(kind) >= uint32_t(mibContextCount))
        return StyleDefault;
    if (kind == CtxTableName && !lexer.highlightTableObject)
        return StyleValueName;
    return kindStyles[kind];
}

}  // namespace mib
