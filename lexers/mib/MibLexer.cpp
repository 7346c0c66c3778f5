#include "MibLexer.h"

#include <new>

#include "MibWords.h"

namespace mib {

namespace {

const char helperModeDescription[] =
    "Normally every addition/deletion of a quotation mark will change all strings to non-strings "
    "and all non-strings to strings throughout the file. Values: 0 - no helper, 1 - empty line "
    "terminates string, 2 assign op (::=) terminates string.";

}  // namespace

MibLexer::MibLexer() : stringHelperMode(2), fold(true), highlightTableObject(true) {
    macroNameList.SetWords(mibMacroNames);
    baseTypeList.SetWords(mibBaseTypes);
    accessValueList.SetWords(mibAccessValues);
    baseTypeFilter.Learn(baseTypeList);
    accessValueFilter.Learn(accessValueList);
    macroNameFilter.Learn(macroNameList);
    RebuildKeywordList();
    AddOption("fold", nullptr, &MibLexer::fold);
    AddOption("lexer.mib.extra.keywords", "List of additional keywords to highlight.",
              &MibLexer::extraKeywords, &MibLexer::RebuildKeywordList);
    AddOption("lexer.mib.string.termination.helper.mode", helperModeDescription, &MibLexer::stringHelperMode);
    AddOption("lexer.mib.highlight.table.object",
              "Use different highlighting for table objects based on the existence of SEQUENCE OF.",
              &MibLexer::highlightTableObject);
}

MibLexer::~MibLexer() {
    extraKeywords.clear();
    extraKeywords.shrink_to_fit();
    macroNameList.Clear();
    accessValueList.Clear();
    baseTypeList.Clear();
    keywordList.Clear();
    restarts.Release();
}

void MibLexer::RebuildKeywordList() {
    try {
        std::string text;
        text.reserve(sizeof mibMacroNames + sizeof mibFixedKeywords + 1 + extraKeywords.size());
        text += mibMacroNames;
        text += ' ';
        text += mibFixedKeywords;
        if (!extraKeywords.empty()) {
            text += ' ';
            text += extraKeywords;
        }
        keywordList.SetWords(text.c_str());
        keywordFilter.Learn(keywordList);
        // The table of LookUpWord answers for the lists only while they hold exactly the
        // fixed words: not with extra keywords, nor for a list that memory ran out for.
        wordTableServes = extraKeywords.empty() && keywordList.count > 0 && baseTypeList.count > 0 &&
                          accessValueList.count > 0;
    } catch (const std::bad_alloc &) {
        // Without memory for the text the list keeps its old words.
    }
}

ILexer *CreateMibLexer() {
    try {
        // A constructor that throws half way releases its members and its memory.
        return new (std::nothrow) MibLexer();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace mib
