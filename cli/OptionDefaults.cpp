/*
 * Answers what an option's default is from two fixed tables, one for makefiles and one for MIB
 * modules. OptionDefault picks the table by language and Find searches it.
 */
#include "OptionDefaults.h"

#include <cstring>

namespace {

struct OptionDefaultEntry {
    const char *name;
    const char *value;
};

// Values are kept as text whatever the option's type. Adjacent literals join into one string, so
// each piece of a word list but the last ends in a blank; without it "dir" and "notdir" would fuse
// into one word.
const OptionDefaultEntry makeDefaults[] = {
    {"fold", "1"},
    {"lexer.makefile.unterminated.ident", "2"},
    {"lexer.makefile.var.in.ident", "0"},
    {"lexer.makefile.ident.in.target", "0"},
    {"lexer.makefile.ident.in.recipe", "0"},
    {"lexer.makefile.ident.in.pre.requisite", "0"},
    {"lexer.makefile.ident.in.variable", "1"},
    {"lexer.makefile.ident.in.assign.source", "1"},
    {"lexer.makefile.bad.eol.cont", "1"},
    {"lexer.makefile.functions",
     "subst patsubst strip findstring filter filter-out sort word words wordlist firstword lastword dir "
     "notdir suffix basename addsuffix addprefix join wildcard realpath abspath error warning info shell "
     "origin flavor foreach if or and call eval value"},
    {"lexer.makefile.directives",
     "define endef undefine ifdef ifeq ifneq else endif include sinclude -include override export unexport "
     "private vpath"},
    {"lexer.makefile.nmake.directives",
     "cmdswitches error message include if ifdef ifndef else elseif elseifdef elseifndef endif undef"},
};

const OptionDefaultEntry mibDefaults[] = {
    {"fold", "1"},
    {"lexer.mib.extra.keywords", ""},
    {"lexer.mib.string.termination.helper.mode", "2"},
    {"lexer.mib.highlight.table.object", "1"},
};

// Taking the array by reference lets N follow the table, so entries can be added without keeping a
// count. Names must match exactly, case included, and `name` must not be null.
template <size_t N>
const char *Find(const OptionDefaultEntry (&entries)[N], const char *name) {
    for (const OptionDefaultEntry &entry : entries) {
        if (std::strcmp(entry.name, name) == 0)
            return entry.value;
    }
    return nullptr;
}

}  // namespace

const char *OptionDefault(Language language, const char *name) {
    switch (language) {
        case Language::Make:
            return Find(makeDefaults, name);
        case Language::Mib:
            return Find(mibDefaults, name);
        // A language without a table ends in the same null as an unlisted name.
        case Language::None:
            break;
    }
    return nullptr;
}
