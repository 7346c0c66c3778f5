// What a Makefile defines, read off the Make lexer's own styles: rule targets, variables,
// macros, includes and the conditionals around them.
#pragma once

#include <cstdint>
#include <string_view>

#include "Outline.h"

namespace make {

/// The kinds of a Makefile's outline entries; OutlineEntry::kind holds the number.
enum MakeOutlineKind : uint8_t {
    OutlineTarget = 0,       // a target of a rule; operation ":" or "::", detail the prerequisites
    OutlineVariable = 1,     // a variable; operation as written ("", "=", ":=", ...), detail the value
    OutlineMacro = 2,        // a define ... endef; operation as written, detail the body
    OutlineInclude = 3,      // one file name of an include line
    OutlineConditional = 4,  // one branch of a conditional; its entries are scoped under it
};
constexpr int32_t makeOutlineKindCount = 5;

/// The bits of OutlineEntry::flags in a Makefile's outline.
constexpr uint32_t OutlineOverride = 1u << 0;        // "override" before a variable or macro
constexpr uint32_t OutlineExport = 1u << 1;          // "export" before it
constexpr uint32_t OutlineUnexport = 1u << 2;        // "unexport" before it
constexpr uint32_t OutlinePrivate = 1u << 3;         // "private" before it
constexpr uint32_t OutlineTargetSpecific = 1u << 4;  // a variable set for a target, and that target's entry
constexpr uint32_t OutlineDoubleColon = 1u << 5;     // a target of a "::" rule
constexpr uint32_t OutlinePattern = 1u << 6;         // a target with a "%": a pattern rule
constexpr uint32_t OutlineStaticPattern = 1u << 7;   // a target of a static pattern rule ("objs: %.o: %.c")
constexpr uint32_t OutlineRecipe = 1u << 8;          // a target whose rule has a recipe
constexpr uint32_t OutlineOptional = 1u << 9;  // an include that may be missing ("-include", "sinclude")
constexpr uint32_t OutlineNmake = 1u << 10;    // an nmake preprocessor line ("!include", "!IF")

/// The outline of a Makefile: its text lexed by the Make lexer, each definition read off
/// what the lexer styles as one. Keeps only the entries, never a style per byte.
Outline OutlineOf(std::string_view text);

/// The same from styles the Make lexer already wrote for the whole of `text` (as an editor
/// holds them), with whatever reference options were set: one style byte per text byte.
Outline OutlineFromStyles(std::string_view text, const char *styles);

}  // namespace make
