/*
 * Supplies the Mib lexer's style names in a constant table indexed by style number. Compile-time
 * checks cover the row count, the highest style constant and the order, so a mistake in the table
 * shows up as a failed build. A new style takes the row at its own index.
 */
#include "StyleNames.h"

#include "mib/MibKinds.h"

namespace {

// ORDER: one row per style number of the Mib lexer, 0 to 16; 8 is never written.
constexpr StyleName mibRows[] = {
    {0, "mib.default", "default", "everything else: plain words, type names, brackets and punctuation"},
    {1, "mib.comment", "comment", "comments"},
    {2, "mib.value.name", "identifier", "names of defined objects and values"},
    {3, "mib.string", "literal string", "strings"},
    {4, "mib.oid.value", "literal", "object identifier values in braces after \"::=\""},
    {5, "mib.number", "literal numeric", "numbers and well-formed hexadecimal and binary strings"},
    {6, "mib.keyword", "keyword", "keywords"},
    {7, "mib.access.value", "keyword", "access and status values"},
    {8, "", "", ""},
    {9, "mib.base.type", "keyword type", "base type names"},
    {10, "mib.assign", "operator", "\"::=\""},
    {11, "mib.oid.parent", "identifier", "the parent name at the start of an object identifier value"},
    {12, "mib.module.name", "identifier", "module names after FROM"},
    {13, "mib.error", "error",
     "error marks: a wrong initial letter, a malformed hexadecimal or binary string, a \"::=\" that ended "
     "a string"},
    {14, "mib.named.number", "identifier", "named numbers inside INTEGER braces"},
    {15, "mib.table.object", "identifier", "names of table objects"},
    {16, "mib.macro.name", "identifier", "the name of a macro being defined"},
};
// Row 8 counts although its texts are empty; without it, style 9 would find the row of style 10.
static_assert(sizeof(mibRows) / sizeof(mibRows[0]) == 17, "one row per Mib style, 0 to 16");
// StyleMacroName stands for the highest style, so a style added after it must take its place here.
static_assert(sizeof(mibRows) / sizeof(mibRows[0]) == mib::StyleMacroName + 1, "a row for every MibStyle");
// The 17 is confirmed by the assertion on the row count, so the loop stays inside the array.
static_assert(StyleRowsInOrder(mibRows, 17), "Mib rows are indexed by style number");

}  // namespace

const StyleNameTable mibStyleNames = {mibRows, int32_t(sizeof(mibRows) / sizeof(mibRows[0]))};
