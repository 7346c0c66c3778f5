// The lexer object for SNMP MIB modules written in ASN.1.
#pragma once

#include <cstdint>
#include <string>

#include "ILexer.h"
#include "MibRestartTable.h"
#include "MibResumeTable.h"
#include "MibWordFilter.h"
#include "PluginLexer.h"
#include "WordList.h"

namespace mib {

/// The "Mib" lexer: its four options, its four keyword lists and the restart points
/// that let a styling pass begin in the middle of a module.
class MibLexer : public PluginLexer {
public:
    MibLexer();
    ~MibLexer() override;

    /// Styles the requested range, restarting at the last restart point before it.
    void DoLex(LexRequest &request) override;

    MibRestartTable restarts;
    /// States saved inside open definitions, of the same document as `restarts`.
    MibResumeTable resumePoints;
    /// The document that the restart points and saved states belong to; a pass over any
    /// other drops them first.
    const IDocument *styledDocument = nullptr;
    /// Where the last pass over that document stopped styling, as the editor's styled
    /// position is right after it.
    int32_t styledEnd = 0;
    WordList keywordList;      // macro names, fixed keywords and the extra keywords
    WordList baseTypeList;     // built-in and common SMI type names
    WordList accessValueList;  // values of the access and status clauses
    WordList macroNameList;    // the SMI macros that define an object
    // What the lists may hold, learned whenever a list is built.
    MibWordFilter keywordFilter;
    MibWordFilter baseTypeFilter;
    MibWordFilter accessValueFilter;
    MibWordFilter macroNameFilter;
    std::string extraKeywords;
    /// Whether LookUpWord's lists answer for keywordList, baseTypeList and accessValueList.
    bool wordTableServes = false;
    int32_t stringHelperMode;
    bool fold;
    bool highlightTableObject;

private:
    /// DoLex once the document and what is kept of its styles are known.
    void LexRange(LexRequest &request);
    /// Builds the keyword list from the fixed keywords and the extra ones, when the extra
    /// keywords change.
    void RebuildKeywordList();
};

/// Makes a new Mib lexer object, or null when there is no memory for one; the caller
/// ends it with Release.
ILexer *CreateMibLexer();

}  // namespace mib
