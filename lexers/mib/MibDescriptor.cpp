/*
 * Collects what the editor side needs to know about the MIB lexer without running a pass: how each
 * style looks, which files belong to the language, and which functions make the lexer and its
 * outline. The tables are constant data private to this file, and `descriptor` at the end gathers
 * them into the one object that other code reaches through its extern declaration in MibKinds.h.
 * Style numbers tie the table to MibStyle, so a change to that enum needs a matching row here.
 */
#include "MibKinds.h"
#include "MibLexer.h"
#include "MibOutline.h"

namespace mib {

namespace {

// Bit flags that a row joins with `|`: table objects take `B | U` to stand apart from other
// defined names, which are only bold; 0 means no attribute.
constexpr uint8_t B = AttributeBold;
constexpr uint8_t I = AttributeItalic;
constexpr uint8_t U = AttributeUnderline;
// Fills a colour slot that a row leaves unset. Only the error row sets a background as well as a
// foreground.
constexpr int32_t none = noColour;

// ORDER: one row per style number, 0 to StyleMacroName; 8 is never written.
// Columns: number, stable name, class name, tags, description, attributes, dark and light
// colours (foreground, background).
constexpr StyleDescriptor styles[] = {
    {0,
     "mib.default",
     "default",
     "default",
     "everything else: plain words, type names, brackets and punctuation",
     0,
     {none, none},
     {none, none}},
    {1, "mib.comment", "comment", "comment", "comments", I, {0x7f8c98, none}, {0x6a737d, none}},
    {2,
     "mib.value.name",
     "value-name",
     "identifier",
     "names of defined objects and values",
     B,
     {0x61afef, none},
     {0x2f5fd0, none}},
    {3, "mib.string", "string", "literal string", "strings", 0, {0x98c379, none}, {0x3f8a3a, none}},
    {4,
     "mib.oid.value",
     "oid-value",
     "literal",
     "object identifier values in braces after \"::=\"",
     0,
     {0x56b6c2, none},
     {0x0184bc, none}},
    {5,
     "mib.number",
     "number",
     "literal numeric",
     "numbers and well-formed hexadecimal and binary strings",
     0,
     {0xd19a66, none},
     {0xa65e00, none}},
    {6, "mib.keyword", "keyword", "keyword", "keywords", B, {0xc678dd, none}, {0xa626a4, none}},
    {7,
     "mib.access.value",
     "access-value",
     "keyword",
     "access and status values",
     0,
     {0xe5c07b, none},
     {0x8a6100, none}},
    {8, nullptr, nullptr, nullptr, nullptr, 0, {none, none}, {none, none}},
    {9,
     "mib.base.type",
     "base-type",
     "keyword type",
     "base type names",
     0,
     {0xe06c75, none},
     {0xc4373f, none}},
    {10, "mib.assign", "assign", "operator", "\"::=\"", B, {0x4fd6e0, none}, {0x0e7490, none}},
    {11,
     "mib.oid.parent",
     "oid-parent",
     "identifier",
     "the parent name at the start of an object identifier value",
     I,
     {0x9fb8ff, none},
     {0x5a3fd0, none}},
    {12,
     "mib.module.name",
     "module-name",
     "identifier",
     "module names after FROM",
     B,
     {0xff79c6, none},
     {0xc0168a, none}},
    {13,
     "mib.error",
     "error",
     "error",
     "error marks: a wrong initial letter, a malformed hexadecimal or binary string, a \"::=\" that ended a "
     "string",
     B,
     {0xffffff, 0xbe5046},
     {0xffffff, 0xd73a49}},
    {14,
     "mib.named.number",
     "named-number",
     "identifier",
     "named numbers inside INTEGER braces",
     0,
     {0x6fd0a8, none},
     {0x117a65, none}},
    {15,
     "mib.table.object",
     "table-object",
     "identifier",
     "names of table objects",
     B | U,
     {0x7cc4ff, none},
     {0x1f4fb8, none}},
    {16,
     "mib.macro.name",
     "macro-name",
     "identifier",
     "the name of a macro being defined",
     B,
     {0xffcb6b, none},
     {0x9a5300, none}},
};
// Counts the placeholder row 8 too: 17 rows for the numbers 0 to 16. Dropping that row would give
// 16 and move styles 9 to 16 down by one index.
constexpr int32_t styleCount = int32_t(sizeof(styles) / sizeof(styles[0]));
static_assert(styleCount == StyleMacroName + 1, "a row for every MibStyle");
// The count alone would not notice two swapped rows, such as 9 and 10, which would exchange their
// looks.
static_assert(StylesInOrder(styles, styleCount), "rows are indexed by style number");

// No whole file name marks a MIB module, so the list holds just its terminator.
const char *const fileNames[] = {nullptr};
// Extensions are written without the dot, and the closing nullptr must stay last because no count
// goes along with these lists.
const char *const extensions[] = {"mib", "my", "smi", nullptr};
// MIB modules are usually stored under their module name, which is upper case.
const char *const nameParts[] = {"-MIB", "-SMI", "-TC", nullptr};

}  // namespace

// The initialisers are positional, so their order must follow the fields of LexerDescriptor. The
// depth limit is the same constant that MibFold::LineEnded clamps to: a line at depth 16 is
// written as 15, since 16 would read back from four bits as 0.
const LexerDescriptor descriptor = {
    "Mib",                            // catalogue name
    u"MIB/ASN.1 (tintworks plugin)",  // status text
    CreateMibLexer,
    styles,
    styleCount,
    fileNames,
    extensions,
    nameParts,
    "--",                // line comment
    mibLevelDepthLimit,  // the most a level read back through four bits holds
    "SNMP MIB modules",
    OutlineOf,
};

}  // namespace mib
