#include "MibLexer.h"

#include <new>

namespace mib {

namespace {

const char macroNames[] =
    "AGENT-CAPABILITIES MODULE-COMPLIANCE MODULE-IDENTITY NOTIFICATION-GROUP NOTIFICATION-TYPE "
    "OBJECT-GROUP OBJECT-IDENTITY OBJECT-TYPE TRAP-TYPE";

// Begins with a space: it is appended directly to the macro names.
const char fixedKeywords[] =
    " ACCESS AUGMENTS BEGIN BITS CHOICE CONTACT-INFO DEFVAL DESCRIPTION DISPLAY-HINT END "
    "ENTERPRISE EXPORTS GROUP IDENTIFIER IMPLICIT IMPLIED IMPORTS INCLUDES INDEX LAST-UPDATED "
    "MACRO MANDATORY-GROUPS MAX-ACCESS MIN-ACCESS MODULE NOTATION OBJECT OBJECTS OF ORGANIZATION "
    "PRODUCT-RELEASE REFERENCE REVISION SEQUENCE SIZE STATUS SUPPORTS SYNTAX TEXTUAL-CONVENTION "
    "TYPE UNITS VALUE VARIABLES VARIATION";

const char baseTypes[] =
    "Counter Counter32 Counter64 DisplayString Gauge Gauge32 IDENTIFIER INTEGER Integer32 "
    "IpAddress NetworkAddress NsapAddress OBJECT OCTET Opaque PhysAddress STRING TimeTicks UNITS "
    "Unsigned32 MacAddress TruthValue TestAndIncr AutonomousType InstancePointer VariablePointer "
    "RowPointer RowStatus TimeStamp TimeInterval DateAndTime StorageType TDomain TAddress";

const char accessValues[] =
    "accessible accessible-for-notify create current deprecated for mandatory not not-accessible "
    "notify not-implemented obsolete only optional read read-create read-create read-only "
    "read-write write write-only";

const char helperModeDescription[] =
    "Normally every addition/deletion of a quotation mark will change all strings to non-strings "
    "and all non-strings to strings throughout the file. Values: 0 - no helper, 1 - empty line "
    "terminates string, 2 assign op (::=) terminates string.";

}  // namespace

MibLexer::MibLexer() : stringHelperMode(2), fold(true), highlightTableObject(true) {
    macroNameList.SetWords(macroNames);
    baseTypeList.SetWords(baseTypes);
    accessValueList.SetWords(accessValues);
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
        text.reserve(sizeof macroNames + sizeof fixedKeywords + 1 + extraKeywords.size());
        text += macroNames;
        text += fixedKeywords;
        if (!extraKeywords.empty()) {
            text += ' ';
            text += extraKeywords;
        }
        keywordList.SetWords(text.c_str());
        keywordFilter.Learn(keywordList);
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
