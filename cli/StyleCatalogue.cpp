/*
 * Holds one constant table of styles for each of the two lexers, and looks styles up in them.
 * StylesOf picks the table for a language and reports its size; FindStyle goes through StylesOf
 * and searches that table by number. The tables are read-only and live as long as the program, so
 * the returned pointers stay valid and are not freed. Each row's number must match what the lexer
 * writes, because the number is the only link between the two.
 */
#include "StyleCatalogue.h"

namespace {

// The rows combine attributes with |, so B | U is 1 | 4 = 5. That result has type int, and a
// braced uint8_t field accepts it only because it is a constant that fits; these names must
// therefore stay compile-time constants.
constexpr uint8_t B = AttributeBold;
constexpr uint8_t I = AttributeItalic;
constexpr uint8_t U = AttributeUnderline;
// As -1 it lies outside the range 0x000000 to 0xFFFFFF, so black, which is 0, remains a usable
// colour.
constexpr int32_t none = noColour;

// The styles the Make lexer writes; 7 to 9 are never written. ORDER: by number.
const StyleInfo makeStyles[] = {
    {0,
     "default",
     "unclassified lines, blanks and words between classified nodes",
     0,
     {none, none},
     {none, none}},
    {1, "comment", "comments", I, {0x7f8c98, none}, {0x6a737d, none}},
    {2, "preprocessor", "nmake preprocessor lines", 0, {0xd19a66, none}, {0xa65e00, none}},
    {3,
     "identifier",
     "references: a \"$\" with one byte, and references in parentheses or braces",
     0,
     {0xe5c07b, none},
     {0x8a6100, none}},
    {4, "operator", "assignment operators", B, {0x56b6c2, none}, {0x0184bc, none}},
    {5, "target", "rule targets with the rule colon", B, {0x61afef, none}, {0x2f5fd0, none}},
    {6,
     "target-pattern",
     "target pattern of a static pattern rule, with its colon",
     B,
     {0x9fb8ff, none},
     {0x5a3fd0, none}},
    {10, "prerequisite", "prerequisites", 0, {0x98c379, none}, {0x3f8a3a, none}},
    {11,
     "prereq-pattern",
     "prerequisite patterns of a static pattern rule",
     0,
     {0x6fd0a8, none},
     {0x117a65, none}},
    {12, "recipe", "recipe text", 0, {0xb4bcc8, none}, {0x4f5866, none}},
    {13, "directive", "directive keywords", B, {0xc678dd, none}, {0xa626a4, none}},
    {14, "function", "function names in references", B, {0x4fd6e0, none}, {0x0e7490, none}},
    {15, "variable", "variable names", 0, {0xe06c75, none}, {0xc4373f, none}},
    {16, "assign-value", "right sides of assignments", 0, {0xd7c797, none}, {0x6b5a2a, none}},
    {17,
     "bad-continuation",
     "backslash and trailing blanks before a line end",
     B,
     {0xffffff, 0xbe5046},
     {0xffffff, 0xd73a49}},
    {18,
     "unterminated",
     "references still open at the end of their logical line",
     U,
     {0xff6b6b, none},
     {0xcb2431, none}},
    {19,
     "unterminated-function",
     "function names in such references",
     B | U,
     {0xff9e9e, none},
     {0x9f1c25, none}},
    {20, "vpath-arg", "the pattern word after \"vpath\"", I, {0xe0a36a, none}, {0x9a5300, none}},
    {21, "include-arg", "the file part of an include line", I, {0x8fd3c8, none}, {0x1d7f74, none}},
    {22,
     "nmake-directive",
     "directive keywords in nmake preprocessor lines",
     B,
     {0xff79c6, none},
     {0xc0168a, none}},
};
// Styles 0 to 6 make 7 rows and 10 to 22 make 13, together 20. The check catches a row added or
// dropped, but not a wrong number or rows out of order.
static_assert(sizeof(makeStyles) / sizeof(makeStyles[0]) == 20, "Make writes styles 0-6 and 10-22");

// The styles the Mib lexer writes; 8 is never written. ORDER: by number.
const StyleInfo mibStyles[] = {
    {0,
     "default",
     "everything else: plain words, type names, brackets and punctuation",
     0,
     {none, none},
     {none, none}},
    {1, "comment", "comments", I, {0x7f8c98, none}, {0x6a737d, none}},
    {2, "value-name", "names of defined objects and values", B, {0x61afef, none}, {0x2f5fd0, none}},
    {3, "string", "strings", 0, {0x98c379, none}, {0x3f8a3a, none}},
    {4,
     "oid-value",
     "object identifier values in braces after \"::=\"",
     0,
     {0x56b6c2, none},
     {0x0184bc, none}},
    {5,
     "number",
     "numbers and well-formed hexadecimal and binary strings",
     0,
     {0xd19a66, none},
     {0xa65e00, none}},
    {6, "keyword", "keywords", B, {0xc678dd, none}, {0xa626a4, none}},
    {7, "access-value", "access and status values", 0, {0xe5c07b, none}, {0x8a6100, none}},
    {9, "base-type", "base type names", 0, {0xe06c75, none}, {0xc4373f, none}},
    {10, "assign", "\"::=\"", B, {0x4fd6e0, none}, {0x0e7490, none}},
    {11,
     "oid-parent",
     "the parent name at the start of an object identifier value",
     I,
     {0x9fb8ff, none},
     {0x5a3fd0, none}},
    {12, "module-name", "module names after FROM", B, {0xff79c6, none}, {0xc0168a, none}},
    {13,
     "error",
     "error marks: a wrong initial letter, a malformed hexadecimal or binary string, a \"::=\" "
     "that ended a string",
     B,
     {0xffffff, 0xbe5046},
     {0xffffff, 0xd73a49}},
    {14, "named-number", "named numbers inside INTEGER braces", 0, {0x6fd0a8, none}, {0x117a65, none}},
    {15, "table-object", "names of table objects", B | U, {0x7cc4ff, none}, {0x1f4fb8, none}},
    {16, "macro-name", "the name of a macro being defined", B, {0xffcb6b, none}, {0x9a5300, none}},
};
// Styles 0 to 7 and 9 to 16 make 8 rows each, together 16.
static_assert(sizeof(mibStyles) / sizeof(mibStyles[0]) == 16, "Mib writes styles 0-7 and 9-16");

}  // namespace

// Writes `*count` on every path, so `count` must not be null.
const StyleInfo *StylesOf(Language language, int32_t *count) {
    switch (language) {
        case Language::Make:
            *count = int32_t(sizeof(makeStyles) / sizeof(makeStyles[0]));
            return makeStyles;
        case Language::Mib:
            *count = int32_t(sizeof(mibStyles) / sizeof(mibStyles[0]));
            return mibStyles;
        // No default label here: compilers can then warn when a new Language value has no case.
        // None leaves the switch and gets an empty table.
        case Language::None:
            break;
    }
    *count = 0;
    return nullptr;
}

// Compares numbers row by row because the gaps keep a number from serving as an index: Make style
// 10 is at index 7, and Mib style 9 at index 8. A number in a gap, such as Make 8, matches no row.
const StyleInfo *FindStyle(Language language, int32_t number) {
    int32_t count = 0;
    const StyleInfo *styles = StylesOf(language, &count);
    // For Language::None the count is 0, so the null table is never read.
    for (int32_t i = 0; i < count; i++) {
        if (styles[i].number == number)
            return &styles[i];
    }
    return nullptr;
}
