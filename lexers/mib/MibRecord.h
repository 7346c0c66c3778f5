// What a MIB text defines, as the Mib lexer reads it: modules, their imports and every
// definition with the clauses that tools show. It is the input of OID resolution and the
// source of the Mib outline.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mib {

/// What a definition is. ORDER: mibKindNames in MibRecord.cpp follows this enumeration.
enum MibKind : uint8_t {
    KindModule = 0,              // NAME DEFINITIONS ::= BEGIN
    KindImport = 1,              // a symbol of IMPORTS, with the module it comes from
    KindObjectType = 2,          // OBJECT-TYPE
    KindObjectIdentifier = 3,    // NAME OBJECT IDENTIFIER ::= { ... }
    KindModuleIdentity = 4,      // MODULE-IDENTITY
    KindObjectIdentity = 5,      // OBJECT-IDENTITY
    KindNotificationType = 6,    // NOTIFICATION-TYPE
    KindTrapType = 7,            // TRAP-TYPE (SMIv1): ENTERPRISE and a number
    KindObjectGroup = 8,         // OBJECT-GROUP
    KindNotificationGroup = 9,   // NOTIFICATION-GROUP
    KindModuleCompliance = 10,   // MODULE-COMPLIANCE
    KindAgentCapabilities = 11,  // AGENT-CAPABILITIES
    KindTextualConvention = 12,  // Name ::= TEXTUAL-CONVENTION
    KindType = 13,               // any other type assignment, Name ::= type
    KindMacro = 14,              // NAME MACRO ::= BEGIN ... END
    KindArc = 15,                // a named arc of another's OID value: org(3) in { iso org(3) 6 }
};
constexpr int32_t mibKindCount = KindArc + 1;

/// The names of the kinds, indexed by MibKind: "module", "OBJECT-TYPE", ...
extern const char *const mibKindNames[mibKindCount];

/// Whether definitions of the kind have an OID value (a TRAP-TYPE's is its ENTERPRISE and
/// number).
bool HasOidValue(MibKind kind);

/// One component of an OID value as written: `ifEntry`, `org(3)` or `10`.
struct MibOidComponent {
    std::string name;     // empty for a bare number
    uint32_t number = 0;  // meaningful when `numbered`
    bool numbered = false;
    int32_t line = 0;
    int32_t position = 0;  // of the component's first byte
};

/// One imported symbol.
struct MibImport {
    std::string symbol;
    std::string module;  // the module after FROM; empty when the list broke off before it
    int32_t line = 0;
    int32_t position = 0;
};

/// One definition of a module, its clauses as written (blanks collapsed, comments left out).
struct MibDefinition {
    std::string name;
    MibKind kind = KindType;
    int32_t line = 0;                  // 0-based line of the name
    int32_t position = 0;              // byte offset of the name
    int32_t length = 0;                // bytes of the name
    std::vector<MibOidComponent> oid;  // the OID value's components, in order
    std::string oidText;               // the OID value as written: "{ ifEntry 10 }"
    bool oidComplete = false;          // the value's closing brace was read
    std::string syntax;                // SYNTAX, or the type of a type assignment
    std::string maxAccess;             // MAX-ACCESS or SMIv1's ACCESS
    std::string status;
    std::string description;  // the text between the quotation marks
    std::string enterprise;   // TRAP-TYPE's ENTERPRISE
    int64_t trapNumber = -1;  // TRAP-TYPE's number, -1 when absent
};

/// One module of a text.
struct MibModule {
    std::string name;  // empty for definitions read outside any module header
    int32_t line = 0;
    int32_t position = 0;
    int32_t length = 0;
    bool ended = false;  // its END was read
    std::vector<MibImport> imports;
    std::vector<MibDefinition> definitions;

    /// The definition named `name` (the first; a named arc only where nothing else has the
    /// name), or null.
    const MibDefinition *Find(std::string_view name) const;
    /// The import of `symbol`, or null.
    const MibImport *ImportOf(std::string_view symbol) const;
};

/// Everything a text defines, modules in the order of the text.
struct MibRecord {
    std::vector<MibModule> modules;
};

/// Reads what `text` defines: the text is styled with a new Mib lexer, its string helper
/// off (a string ends only at its closing quotation mark), and the definitions are read
/// where the lexer styles them as such. Any text gives a record, possibly empty.
MibRecord ReadMibRecord(std::string_view text);

}  // namespace mib
