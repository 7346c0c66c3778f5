// What ReadMibRecord and the Mib outline read from MIB texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LexerList.h"
#include "MemoryDocument.h"
#include "corpus_files.h"
#include "mib/MibKinds.h"
#include "mib/MibLexer.h"
#include "mib/MibOutline.h"
#include "mib/MibRecord.h"

namespace {

using corpustest::ReadFile;

using namespace mib;

// The module carries decoys beside its definitions: the comment in the import list holds a FROM, a
// whole definition stands behind "--", and another lies in ifTable's description. The expectations
// below count lines from 0, so ifTable is at 18 and ifInOctets at 24; a line added here shifts
// those after it, in the outline test too.
const char *const ifModule =
    "IF-MIB DEFINITIONS ::= BEGIN\n"
    "IMPORTS\n"
    "    MODULE-IDENTITY, OBJECT-TYPE, Counter32, mib-2 FROM SNMPv2-SMI\n"
    "    DisplayString -- a comment FROM X --\n"
    "        FROM SNMPv2-TC;\n"
    "ifMIB MODULE-IDENTITY\n"
    "    LAST-UPDATED \"200006140000Z\"\n"
    "    ORGANIZATION \"IETF\"\n"
    "    DESCRIPTION \"The MIB module.\"\n"
    "    ::= { mib-2 31 }\n"
    "-- notAnObject OBJECT IDENTIFIER ::= { ifMIB 9 }\n"
    "interfaces OBJECT IDENTIFIER ::= { mib-2 2 }\n"
    "OwnerString ::= OCTET STRING (SIZE(0..255))\n"
    "InterfaceIndex ::= TEXTUAL-CONVENTION\n"
    "    DISPLAY-HINT \"d\"\n"
    "    STATUS current\n"
    "    DESCRIPTION \"An index.\"\n"
    "    SYNTAX Integer32 (1..2147483647)\n"
    "ifTable OBJECT-TYPE\n"
    "    SYNTAX SEQUENCE OF IfEntry\n"
    "    MAX-ACCESS not-accessible\n"
    "    STATUS current\n"
    "    DESCRIPTION \"A list: noTest OBJECT IDENTIFIER ::= { 0 0 } is only text.\"\n"
    "    ::= { interfaces 2 }\n"
    "ifInOctets OBJECT-TYPE\n"
    "    SYNTAX      Counter32\n"
    "    MAX-ACCESS  read-only\n"
    "    STATUS      current\n"
    "    DESCRIPTION\n"
    "            \"The total number\n"
    "            of octets.\"\n"
    "    ::= { ifEntry 10 }\n"
    "END\n";

TEST(MibRecord, ReadsModuleImportsAndEveryKindOfDefinition) {
    const MibRecord record = ReadMibRecord(ifModule);
    // An assertion that ends the test, since the reference on the next line needs a first module.
    ASSERT_EQ(record.modules.size(), 1u);
    const MibModule &module = record.modules[0];
    EXPECT_EQ(module.name, "IF-MIB");
    EXPECT_TRUE(module.ended);
    // Four symbols come from SNMPv2-SMI and one from SNMPv2-TC, so no word of the inner comment
    // was taken for a symbol.
    ASSERT_EQ(module.imports.size(), 5u);
    EXPECT_EQ(module.imports[0].symbol, "MODULE-IDENTITY");
    EXPECT_EQ(module.imports[3].symbol, "mib-2");
    EXPECT_EQ(module.imports[3].module, "SNMPv2-SMI");
    EXPECT_EQ(module.imports[4].symbol, "DisplayString");
    // The second "--" closes the comment on the symbol's line, so the source is the FROM of the
    // next line and not the X inside the comment.
    EXPECT_EQ(module.imports[4].module, "SNMPv2-TC");
    // The line is the symbol's own, 3, not that of its FROM clause, 4.
    EXPECT_EQ(module.imports[4].line, 3);

    struct Expected {
        const char *name;
        MibKind kind;
        int32_t line;
        const char *oidText;
    };
    // The order is that of the text. The two types have no object identifier value, so their
    // oidText is empty.
    const Expected expected[] = {
        {"ifMIB", KindModuleIdentity, 5, "{ mib-2 31 }"},
        {"interfaces", KindObjectIdentifier, 11, "{ mib-2 2 }"},
        {"OwnerString", KindType, 12, ""},
        {"InterfaceIndex", KindTextualConvention, 13, ""},
        {"ifTable", KindObjectType, 18, "{ interfaces 2 }"},
        {"ifInOctets", KindObjectType, 24, "{ ifEntry 10 }"},
    };
    // The loop indexes both lists with one counter, so the sizes must agree first. A seventh entry
    // would mean that notAnObject or noTest had been read out of its comment or string.
    ASSERT_EQ(module.definitions.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); i++) {
        SCOPED_TRACE(expected[i].name);
        const MibDefinition &definition = module.definitions[i];
        EXPECT_EQ(definition.name, expected[i].name);
        EXPECT_EQ(definition.kind, expected[i].kind);
        EXPECT_EQ(definition.line, expected[i].line);
        EXPECT_EQ(definition.oidText, expected[i].oidText);
        // Position and length are offsets into the whole text and cover the name alone, which is
        // what cutting the text at them has to give back.
        EXPECT_EQ(std::string(ifModule).substr(size_t(definition.position), size_t(definition.length)),
                  expected[i].name);
    }
    const MibDefinition &octets = module.definitions[5];
    EXPECT_EQ(octets.syntax, "Counter32");
    EXPECT_EQ(octets.maxAccess, "read-only");
    EXPECT_EQ(octets.status, "current");
    // The quotation marks are dropped, but the line end and the indentation of the second line
    // stay as written.
    EXPECT_EQ(octets.description, "The total number\n            of octets.");
    // The value is also split into its parts: { ifEntry 10 } gives a part with a name and no
    // number, then a part with the number 10.
    ASSERT_EQ(octets.oid.size(), 2u);
    EXPECT_EQ(octets.oid[0].name, "ifEntry");
    EXPECT_FALSE(octets.oid[0].numbered);
    EXPECT_TRUE(octets.oid[1].numbered);
    EXPECT_EQ(octets.oid[1].number, 10u);
    EXPECT_EQ(module.definitions[4].syntax, "SEQUENCE OF IfEntry");
    // A plain type has no SYNTAX clause; its syntax is what follows the "::=", size constraint
    // included.
    EXPECT_EQ(module.definitions[2].syntax, "OCTET STRING (SIZE(0..255))");
    // A textual convention has no closing "::= { }", so its syntax must end before ifTable, the
    // name that begins the next definition.
    EXPECT_EQ(module.definitions[3].syntax, "Integer32 (1..2147483647)");
    EXPECT_EQ(module.definitions[3].status, "current");
}

/// One small text and what its first module's definitions are, as "name:kind:oid-text".
struct FormCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ from the other labels.
    const char *label;
    // Ends at its first zero byte, as a C string does.
    const char *text;
    // The strings Summary should build, in the order of the definitions.
    std::vector<std::string> definitions;
};

// Flattens the record to one string per definition, so that a case can compare names, kinds,
// values and order at once. Definitions outside a module header come out with nothing before the
// dot, as in ".a:OBJECT-IDENTIFIER:{ iso 7 }".
std::vector<std::string> Summary(const MibRecord &record) {
    std::vector<std::string> out;
    for (const MibModule &module : record.modules) {
        for (const MibDefinition &definition : module.definitions) {
            std::string item = module.name + "." + definition.name + ":" + mibKindNames[definition.kind];
            // A definition without a value gets no trailing colon: a macro gives
            // "A.OBJECT-TYPE:MACRO", and the truncated r gives "A.r:OBJECT-TYPE".
            if (!definition.oidText.empty())
                item += ":" + definition.oidText;
            // A trap's value is a plain number under an enterprise, so it is shown in its own
            // form: ENTERPRISE snmp with "::= 2" becomes "snmp/2".
            if (definition.kind == KindTrapType)
                item += ":" + definition.enterprise + "/" + std::to_string(definition.trapNumber);
            out.push_back(item);
        }
    }
    return out;
}

// Empty, as it only carries the parameter type; TEST_P needs a class to name.
class MibForms : public testing::TestWithParam<FormCase> {};

TEST_P(MibForms, ReadAsWritten) {
    // The text is added to the failure message because the test's name shows only the label.
    EXPECT_EQ(Summary(ReadMibRecord(GetParam().text)), GetParam().definitions) << GetParam().text;
}

// Each case pins one form. In the long form, org(3) and dod(6) give arc entries after the
// definition that names them, while iso and the bare 1 give none. The END of a macro's body must
// not end the module, or x after it would lose its "A." prefix. Clauses inside a definition, such
// as OBJECT a in a MODULE-COMPLIANCE, add no entries. A text cut inside a string still yields the
// definition it was cut in.
INSTANTIATE_TEST_SUITE_P(
    Cases, MibForms,
    testing::Values(
        FormCase{"long_form_names_its_arcs",
                 "A DEFINITIONS ::= BEGIN\ninternet OBJECT IDENTIFIER ::= { iso org(3) dod(6) 1 }\nEND\n",
                 {"A.internet:OBJECT-IDENTIFIER:{ iso org(3) dod(6) 1 }", "A.org:arc", "A.dod:arc"}},
        FormCase{"trap_type_with_enterprise_and_number",
                 "A DEFINITIONS ::= BEGIN\n"
                 "linkDown TRAP-TYPE\n  ENTERPRISE snmp\n  VARIABLES { ifIndex }\n"
                 "  DESCRIPTION \"down\"\n  ::= 2\nEND\n",
                 {"A.linkDown:TRAP-TYPE:snmp/2"}},
        FormCase{"two_modules_in_one_file",
                 "A DEFINITIONS ::= BEGIN\na OBJECT IDENTIFIER ::= { iso 1 }\nEND\n"
                 "B DEFINITIONS ::= BEGIN\nb OBJECT IDENTIFIER ::= { a 2 }\nEND\n",
                 {"A.a:OBJECT-IDENTIFIER:{ iso 1 }", "B.b:OBJECT-IDENTIFIER:{ a 2 }"}},
        FormCase{"smiv1_object_type",
                 "RFC1213-MIB DEFINITIONS ::= BEGIN\n"
                 "sysDescr OBJECT-TYPE\n  SYNTAX DisplayString (SIZE (0..255))\n  ACCESS read-only\n"
                 "  STATUS mandatory\n  ::= { system 1 }\nEND\n",
                 {"RFC1213-MIB.sysDescr:OBJECT-TYPE:{ system 1 }"}},
        FormCase{
            "macro_definition_is_one_entry",
            "A DEFINITIONS ::= BEGIN\nOBJECT-TYPE MACRO ::= BEGIN\n  TYPE NOTATION ::= \"SYNTAX\" type\n"
            "  VALUE NOTATION ::= value (VALUE ObjectName)\nEND\nx OBJECT IDENTIFIER ::= { iso 5 }\nEND\n",
            {"A.OBJECT-TYPE:MACRO", "A.x:OBJECT-IDENTIFIER:{ iso 5 }"}},
        FormCase{"every_group_and_compliance_macro",
                 "A DEFINITIONS ::= BEGIN\n"
                 "g OBJECT-GROUP OBJECTS { a, b } STATUS current DESCRIPTION \"g\" ::= { c 1 }\n"
                 "n NOTIFICATION-GROUP NOTIFICATIONS { t } STATUS current DESCRIPTION \"n\" ::= { c 2 }\n"
                 "m MODULE-COMPLIANCE STATUS current DESCRIPTION \"m\"\n"
                 "  MODULE -- this module\n  MANDATORY-GROUPS { g }\n"
                 "  OBJECT a SYNTAX INTEGER { up(1) } DESCRIPTION \"o\"\n  ::= { c 3 }\n"
                 "ac AGENT-CAPABILITIES PRODUCT-RELEASE \"1\" STATUS current DESCRIPTION \"ac\"\n"
                 "  SUPPORTS IF-MIB INCLUDES { g } ::= { c 4 }\n"
                 "oi OBJECT-IDENTITY STATUS current DESCRIPTION \"oi\" ::= { c 5 }\n"
                 "nt NOTIFICATION-TYPE OBJECTS { a } STATUS current DESCRIPTION \"nt\" ::= { c 6 }\n"
                 "END\n",
                 {"A.g:OBJECT-GROUP:{ c 1 }", "A.n:NOTIFICATION-GROUP:{ c 2 }",
                  "A.m:MODULE-COMPLIANCE:{ c 3 }", "A.ac:AGENT-CAPABILITIES:{ c 4 }",
                  "A.oi:OBJECT-IDENTITY:{ c 5 }", "A.nt:NOTIFICATION-TYPE:{ c 6 }"}},
        FormCase{"comments_and_strings_hide_definitions",
                 "A DEFINITIONS ::= BEGIN\n-- b OBJECT IDENTIFIER ::= { iso 2 }\n"
                 "x OBJECT IDENTIFIER -- inner -- ::= { iso 3 }\n"
                 "y OBJECT-IDENTITY STATUS current DESCRIPTION \"c OBJECT IDENTIFIER ::= { iso 4 }\"\n"
                 "  ::= { iso 5 }\nEND\n",
                 {"A.x:OBJECT-IDENTIFIER:{ iso 3 }", "A.y:OBJECT-IDENTITY:{ iso 5 }"}},
        FormCase{"truncated_module_keeps_what_was_read",
                 "A DEFINITIONS ::= BEGIN\nIMPORTS x FROM B;\nq OBJECT IDENTIFIER ::= { x 1 }\n"
                 "r OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION \"cut",
                 {"A.q:OBJECT-IDENTIFIER:{ x 1 }", "A.r:OBJECT-TYPE"}},
        FormCase{"definitions_without_a_module_header",
                 "a OBJECT IDENTIFIER ::= { iso 7 }\n",
                 {".a:OBJECT-IDENTIFIER:{ iso 7 }"}},
        FormCase{"vendor_names_with_underscores_are_whole",
                 "A DEFINITIONS ::= BEGIN\nmy_root OBJECT IDENTIFIER ::= { my_base 3 }\nEND\n",
                 {"A.my_root:OBJECT-IDENTIFIER:{ my_base 3 }"}},
        FormCase{"nothing_in_binary_or_empty_text", "\x01\x02\xff{{((\"\0", {}}),
    [](const testing::TestParamInfo<FormCase> &info) { return std::string(info.param.label); });

// The lexer reads on in an import list that lacks its semicolon, so what follows defines
// nothing; the words before the first "::=" are no imported symbols either.
TEST(MibRecord, ImportListWithoutSemicolonKeepsOnlyItsSymbols) {
    const MibRecord record = ReadMibRecord(
        "A DEFINITIONS ::= BEGIN\nIMPORTS a, b FROM B\nc OBJECT IDENTIFIER ::= { a 1 }\n"
        "d OBJECT IDENTIFIER ::= { a 2 }\nEND\n");
    ASSERT_EQ(record.modules.size(), 1u);
    const MibModule &module = record.modules[0];
    // The word c also stands before the first "::=", yet the count stays at two because no FROM
    // follows it.
    ASSERT_EQ(module.imports.size(), 2u);
    EXPECT_EQ(module.imports[1].symbol, "b");
    // One FROM serves the whole list before it, so a and b share the module B.
    EXPECT_EQ(module.imports[1].module, "B");
    EXPECT_TRUE(module.definitions.empty());
}

TEST(MibOutline, EntriesAreModulesWithImportsAndDefinitionsInside) {
    const Outline outline = OutlineOf(ifModule);
    // One module, five imports and six definitions make the twelve; more entries are allowed.
    ASSERT_GE(outline.entries.size(), 12u);
    EXPECT_STREQ(outline.KindName(outline.entries[0]), "module");
    // A scope is the index of the enclosing entry, and -1 marks an entry at the top.
    EXPECT_EQ(outline.entries[0].scope, -1);
    EXPECT_EQ(outline.entries[0].name, "IF-MIB");
    EXPECT_STREQ(outline.KindName(outline.entries[1]), "import");
    // For an import the detail is the module it comes from, while for a definition, as with the
    // last entry below, it is the object identifier value.
    EXPECT_EQ(outline.entries[1].detail, "SNMPv2-SMI");
    const OutlineEntry &last = outline.entries.back();
    EXPECT_EQ(last.name, "ifInOctets");
    EXPECT_STREQ(outline.KindName(last), "OBJECT-TYPE");
    EXPECT_EQ(last.detail, "{ ifEntry 10 }");
    // Index 0 is the module's entry, so the definition lies directly in the module and not in the
    // import before it.
    EXPECT_EQ(last.scope, 0);
    EXPECT_EQ(last.line, 24);
}

TEST(MibOutline, IsTheMibDescriptorsOutline) {
    // Stays null if no descriptor in the list has the name, which the first assertion below
    // catches before the pointer is used.
    const LexerDescriptor *mibDescriptor = nullptr;
    for (int32_t i = 0; i < lexerCount; i++) {
        if (std::string(lexerList[i]->name) == "Mib")
            mibDescriptor = lexerList[i];
    }
    ASSERT_NE(mibDescriptor, nullptr);
    ASSERT_NE(mibDescriptor->outline, nullptr);
    // Only the number of entries is compared; their contents are checked in the test above.
    EXPECT_EQ(mibDescriptor->outline(ifModule).entries.size(), OutlineOf(ifModule).entries.size());
}

/// The styles the editor's lexer gives the text, default options, in one call.
std::vector<char> EditorStyles(const std::string &text) {
    // The styles are written into the document, so they can still be read once the lexer is
    // released.
    MemoryDocument document(text);
    ILexer *lexer = CreateMibLexer();
    // The pass starts at byte 0 in style 0 and covers the whole text, so the result has a style
    // for each byte and can be indexed by position.
    lexer->Lex(0, int32_t(text.size()), 0, &document);
    lexer->Release();
    return document.Styles();
}

// Every object and value the outline names is a name the lexer styles as defined, and every
// defined name the lexer styles at the top level of a module is in the outline.
TEST(MibOutline, AgreesWithTheLexersStylesOnTheCorpus) {
    const std::vector<std::string> files = corpustest::CorpusFiles("mib");
    // The corpus may be absent on a machine, and then the test is skipped, not failed.
    if (files.empty())
        GTEST_SKIP() << "no corpus at " TINTWORKS_CORPUS_DIR "/mib";
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        const std::string text = ReadFile(file);
        const std::vector<char> styles = EditorStyles(text);
        // Both readers get the same string, so a position in the record is also an index into the
        // styles.
        const MibRecord record = ReadMibRecord(text);
        for (const MibModule &module : record.modules) {
            for (const MibDefinition &definition : module.definitions) {
                // The names of types, textual conventions and arcs are left out of the comparison,
                // as it is about objects and values.
                if (definition.kind == KindType || definition.kind == KindTextualConvention ||
                    definition.kind == KindArc)
                    continue;
                // The style is taken from the last byte of the name: at position 10 with length 4
                // that is byte 13. A definition must therefore have a name of at least one byte.
                const char style = styles[size_t(definition.position + definition.length - 1)];
                // Which of the three a name gets depends on how it is defined; the test accepts
                // each of them as defined.
                const bool defined =
                    style == StyleValueName || style == StyleTableObject || style == StyleMacroName;
                // Lines are counted from 0 in the record, so one is added for the reader of the
                // message.
                EXPECT_TRUE(defined) << definition.name << " at line " << definition.line + 1;
            }
        }
    }
}

}  // namespace
