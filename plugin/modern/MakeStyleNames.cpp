/*
 * Supplies the Make lexer's style names as a constant table that StyleNameTable::Find reads by
 * index. The rows are known at compile time, so the assertions can stop the build when their
 * number or order is off. Numbers the lexer does not write still need a row, since removing one
 * would shift every later style.
 */
#include "StyleNames.h"

#include "make/MakeKinds.h"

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
// Numbers 0 to 22 make 23 rows, with the three empty ones counted.
static_assert(sizeof(makeRows) / sizeof(makeRows[0]) == 23, "one row per Make style, 0 to 22");
// Ties the table to the lexer's own constants. A style numbered above StyleNmakeDirective has to
// replace it here, or the check would keep passing without a row for the new style.
static_assert(sizeof(makeRows) / sizeof(makeRows[0]) == make::StyleNmakeDirective + 1,
              "a row for every MakeStyle");
// Find does not look at the number field: with rows 13 and 14 swapped, directives would be listed
// as functions.
static_assert(StyleRowsInOrder(makeRows, 23), "Make rows are indexed by style number");

}  // namespace

// The count comes from the array itself, so Find's upper bound follows the table.
const StyleNameTable makeStyleNames = {makeRows, int32_t(sizeof(makeRows) / sizeof(makeRows[0]))};
