/*
 * Gives the Makefile lexer object its starting state: built-in keyword texts, default option
 * values, and the table that ties option names to members. The constructor fills each word list
 * from its text and then registers the options. The three string options are registered with a
 * Rebuild method, and all three of those go through RebuildList, so a list keeps in step with its
 * text. The host obtains the object from CreateMakeLexer, which turns a failed construction into
 * null.
 */
#include "MakeLexer.h"

#include <new>

namespace make {

namespace {

// The texts named default serve twice: as the constructor's starting values and as what
// RebuildList puts back when an option is set to an empty string.
const char defaultFunctions[] =
    "subst patsubst strip findstring filter filter-out sort word words wordlist firstword lastword dir "
    "notdir suffix basename addsuffix addprefix join wildcard realpath abspath error warning info shell "
    "origin flavor foreach if or and call eval value";
const char defaultDirectives[] =
    "define endef undefine ifdef ifeq ifneq else endif include sinclude -include override export "
    "unexport private vpath";
const char defaultNmakeDirectives[] =
    "cmdswitches error message include if ifdef ifndef else elseif elseifdef elseifndef endif undef";
// These two lists have no option behind them. Their words also stand in defaultDirectives, but
// changing the directives option leaves both lists as the constructor built them.
const char includeWords[] = "include sinclude -include";
const char variableDirectiveWords[] = "define undefine ifdef override export unexport private";

}  // namespace

MakeLexer::MakeLexer() {
    functions = defaultFunctions;
    functionList.SetWords(functions.c_str());
    directives = defaultDirectives;
    directiveList.SetWords(directives.c_str());
    includeList.SetWords(includeWords);
    variableDirectiveList.SetWords(variableDirectiveWords);
    nmakeDirectives = defaultNmakeDirectives;
    nmakeList.SetWords(nmakeDirectives.c_str());

    // These fields have no initialisers in the class, so a new option needs its default set here.
    // By default references are highlighted on both sides of an assignment, but not in targets,
    // recipes or prerequisites.
    unterminatedIdent = 2;
    fold = true;
    varInIdent = false;
    identInTarget = false;
    identInRecipe = false;
    identInPreRequisite = false;
    identInVariable = true;
    identInAssignSource = true;
    badEolCont = true;

    AddOption("fold", nullptr, &MakeLexer::fold);
    AddOption("lexer.makefile.unterminated.ident",
              "Highlight unterminated identifier. 0-don't highlight 1-highlight outermost 2-highlight "
              "innermost.",
              &MakeLexer::unterminatedIdent);
    AddOption("lexer.makefile.var.in.ident", "Highlight variable in identifier", &MakeLexer::varInIdent);
    AddOption("lexer.makefile.ident.in.target", "Highlight identifiers in target", &MakeLexer::identInTarget);
    AddOption("lexer.makefile.ident.in.recipe", "Highlight identifiers in recipe lines",
              &MakeLexer::identInRecipe);
    AddOption("lexer.makefile.ident.in.pre.requisite", "Highlight identifiers in pre-requisites",
              &MakeLexer::identInPreRequisite);
    AddOption("lexer.makefile.ident.in.variable",
              "Highlight identifiers in variables. Variables appear on the left side of an assignment or "
              "following specific directives like export",
              &MakeLexer::identInVariable);
    AddOption("lexer.makefile.ident.in.assign.source", "Highlight identifiers in right side of an asignment",
              &MakeLexer::identInAssignSource);
    AddOption("lexer.makefile.bad.eol.cont",
              "Highlight bad EOL continuation where space trails a backslash (\\) before EOL",
              &MakeLexer::badEolCont);
    // A string option needs its rebuild method as well as its field: without it the new text would
    // be stored while the word list still held the old words.
    AddOption("lexer.makefile.functions",
              "List of functions that are highlighted inside $(func ...) expressions.", &MakeLexer::functions,
              &MakeLexer::RebuildFunctionList);
    AddOption("lexer.makefile.directives", "List of directives that are recognized by the lexer.",
              &MakeLexer::directives, &MakeLexer::RebuildDirectiveList);
    AddOption("lexer.makefile.nmake.directives",
              "List of directives (in lower case) that are recognized inside an nmake pre processor line.",
              &MakeLexer::nmakeDirectives, &MakeLexer::RebuildNmakeList);
}

// Members end in reverse order: the five lists, then the three texts, then the base.
MakeLexer::~MakeLexer() = default;

void MakeLexer::RebuildFunctionList() {
    RebuildList(functions, functionList, defaultFunctions);
}

void MakeLexer::RebuildDirectiveList() {
    RebuildList(directives, directiveList, defaultDirectives);
}

void MakeLexer::RebuildNmakeList() {
    RebuildList(nmakeDirectives, nmakeList, defaultNmakeDirectives);
}

// Only a text of length zero brings the built-in words back; one made of blanks counts as set by
// the user. The default is written into the option's own text, not just into the list, so field
// and list agree afterwards.
void MakeLexer::RebuildList(std::string &text, WordList &list, const char *builtIn) {
    if (text.empty()) {
        try {
            text.assign(builtIn);
        } catch (const std::bad_alloc &) {
            // The empty text stays, and so does an empty list: nothing is lost.
        }
    }
    list.SetWords(text.c_str());
}

ILexer *CreateMakeLexer() {
    // The host calls through a plain function: a failed construction must come back
    // as null, never as an exception. The runtime releases the memory of an object
    // whose constructor threw.
    try {
        // The nothrow form covers only the memory of the object itself. The strings that the
        // constructor fills can still throw, which is what the catch is for.
        return new (std::nothrow) MakeLexer();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace make
