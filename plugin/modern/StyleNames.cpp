/*
 * Keeps the style names of both lexers side by side and publishes each set as a StyleNameTable.
 * The row arrays are private to this unit, and other code reaches them through the two tables at
 * the end. Lookup goes by index alone, so the position of a row decides which style it describes.
 * The assertions verify the size and order of both arrays while compiling, and nothing has to be
 * set up at run time.
 */
#include "StyleNames.h"

namespace {

// ORDER: one row per style number of the Make lexer, 0 to 22; 7 to 9 are never written.
constexpr StyleName makeRows[] = {
    {0, "make.default", "default", "unclassified lines, blanks and words between classified nodes"},
    {1, "make.comment", "comment", "comments"},
    {2, "make.preprocessor", "preprocessor", "nmake preprocessor lines"},
    {3, "make.identifier", "identifier",
     "references: a \"$\" with one byte, and references in parentheses or braces"},
    {4, "make.operator", "operator", "assignment operators"},
    {5, "make.target", "identifier target", "rule targets with the rule colon"},
    {6, "make.target.pattern", "identifier target",
     "target pattern of a static pattern rule, with its colon"},
    {7, "", "", ""},
    {8, "", "", ""},
    {9, "", "", ""},
    {10, "make.prerequisite", "identifier", "prerequisites"},
    {11, "make.prerequisite.pattern", "identifier", "prerequisite patterns of a static pattern rule"},
    {12, "make.recipe", "default", "recipe text"},
    {13, "make.directive", "keyword", "directive keywords"},
    {14, "make.function", "identifier function", "function names in references"},
    {15, "make.variable", "identifier variable", "variable names"},
    {16, "make.assign.value", "default", "right sides of assignments"},
    {17, "make.bad.continuation", "error", "backslash and trailing blanks before a line end"},
    {18, "make.unterminated", "error identifier", "references still open at the end of their logical line"},
    {19, "make.unterminated.function", "error identifier function", "function names in such references"},
    {20, "make.vpath.argument", "literal string", "the pattern word after \"vpath\""},
    {21, "make.include.argument", "literal string", "the file part of an include line"},
    {22, "make.nmake.directive", "preprocessor keyword", "directive keywords in nmake preprocessor lines"},
};
// A row left out or added by mistake fails here. The number also confirms the count given to the
// order check further down, which therefore reads no row past the end.
static_assert(sizeof(makeRows) / sizeof(makeRows[0]) == 23, "one row per Make style, 0 to 22");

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
// Styles 0 to 16 make 17 rows, including the empty one that holds place 8.
static_assert(sizeof(mibRows) / sizeof(mibRows[0]) == 17, "one row per Mib style, 0 to 16");

// Being constexpr, this can run inside a static_assert. The caller must pass a count no larger
// than the array; a count of 0 passes without reading a row.
constexpr bool NumbersInOrder(const StyleName *rows, int32_t count) {
    for (int32_t i = 0; i < count; i++) {
        // One mismatch settles the answer. If the row for style 10 followed directly on the row
        // for style 6, index 7 would hold number 10 and the result would be false.
        if (rows[i].number != i)
            return false;
    }
    return true;
}
// Catches swapped or misnumbered rows, which the size check cannot see because the count stays the
// same.
static_assert(NumbersInOrder(makeRows, 23), "Make rows are indexed by style number");
// Has to follow the function's definition, since a constexpr function must be defined before a
// constant expression can use it.
static_assert(NumbersInOrder(mibRows, 17), "Mib rows are indexed by style number");

}  // namespace

// StyleNames.h declares this table extern, which gives the constant external linkage; a const at
// namespace scope would otherwise be local to this unit.
const StyleNameTable makeStyleNames = {makeRows, int32_t(sizeof(makeRows) / sizeof(makeRows[0]))};
// Dividing the array's size by that of one row gives 17, so Find accepts styles 0 to 16 and
// answers null for 17.
const StyleNameTable mibStyleNames = {mibRows, int32_t(sizeof(mibRows) / sizeof(mibRows[0]))};
