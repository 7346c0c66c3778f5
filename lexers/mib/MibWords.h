// The words that the rules of the MIB context machine ask about, classified once.
#pragma once

#include <cstdint>

namespace mib {

/// A word whose text some rule tests, or Other. Every word node is classified when it is
/// opened and keeps its class, so that later rules compare classes, never texts.
/// ORDER: as wordTexts in MibWords.cpp; the macro names first, together.
enum class MibWord : uint8_t {
    Other = 0,
    // The SMI macros whose invocation defines an object.
    AgentCapabilities,
    ModuleCompliance,
    ModuleIdentity,
    NotificationGroup,
    NotificationType,
    ObjectGroup,
    ObjectIdentity,
    ObjectType,
    TrapType,
    // Keywords with a rule of their own, and the words a later rule looks back at.
    Syntax,
    Of,
    Identifier,
    TextualConvention,
    Sequence,
    Imports,
    Exports,
    Macro,
    End,
    Integer,
    Description,
    Object,
    From,
    Count
};

// The lexer's fixed word lists, from which it builds its WordLists and LookUpWord its
// table. The keyword list is the macro names, the fixed keywords and the extra keywords.
inline constexpr char mibMacroNames[] =
    "AGENT-CAPABILITIES MODULE-COMPLIANCE MODULE-IDENTITY NOTIFICATION-GROUP NOTIFICATION-TYPE "
    "OBJECT-GROUP OBJECT-IDENTITY OBJECT-TYPE TRAP-TYPE";
inline constexpr char mibFixedKeywords[] =
    "ACCESS AUGMENTS BEGIN BITS CHOICE CONTACT-INFO DEFVAL DESCRIPTION DISPLAY-HINT END "
    "ENTERPRISE EXPORTS GROUP IDENTIFIER IMPLICIT IMPLIED IMPORTS INCLUDES INDEX LAST-UPDATED "
    "MACRO MANDATORY-GROUPS MAX-ACCESS MIN-ACCESS MODULE NOTATION OBJECT OBJECTS OF ORGANIZATION "
    "PRODUCT-RELEASE REFERENCE REVISION SEQUENCE SIZE STATUS SUPPORTS SYNTAX TEXTUAL-CONVENTION "
    "TYPE UNITS VALUE VARIABLES VARIATION";
inline constexpr char mibBaseTypes[] =
    "Counter Counter32 Counter64 DisplayString Gauge Gauge32 IDENTIFIER INTEGER Integer32 "
    "IpAddress NetworkAddress NsapAddress OBJECT OCTET Opaque PhysAddress STRING TimeTicks UNITS "
    "Unsigned32 MacAddress TruthValue TestAndIncr AutonomousType InstancePointer VariablePointer "
    "RowPointer RowStatus TimeStamp TimeInterval DateAndTime StorageType TDomain TAddress";
inline constexpr char mibAccessValues[] =
    "accessible accessible-for-notify create current deprecated for mandatory not not-accessible "
    "notify not-implemented obsolete only optional read read-create read-create read-only "
    "read-write write write-only";

/// Bits of MibWordInfo::lists: the fixed lists that hold a word.
enum MibWordList : uint8_t {
    InKeywords = 1,     // a macro name or a fixed keyword
    InBaseTypes = 2,    // mibBaseTypes
    InAccessValues = 4  // mibAccessValues
};

/// What one look-up tells about a word: its class and the fixed lists that hold it.
struct MibWordInfo {
    MibWord word;
    uint8_t lists;
};

/// The class of the word of `length` bytes at `text` and the fixed lists that hold it:
/// exact, case-sensitive; one hash and at most a comparison or two.
MibWordInfo LookUpWord(const char *text, int32_t length);

/// The class of the word of `length` bytes at `text`: exact, case-sensitive.
inline MibWord ClassifyWord(const char *text, int32_t length) {
    return LookUpWord(text, length).word;
}

/// Whether the word names a macro whose invocation defines an object.
inline bool IsMacroName(MibWord word) {
    return word >= MibWord::AgentCapabilities && word <= MibWord::TrapType;
}

}  // namespace mib
