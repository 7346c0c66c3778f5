// Hostile and huge documents that every pass must survive on the editor's stack.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "PassInvariants.h"

/// One hostile document for one lexer.
struct HostileCase {
    std::string name;
    const LexerRules *rules;
    std::function<std::string()> make;
    /// Whether a pass's heap must stay small: the document is made of many short lines
    /// (Make), or of definitions or open constructs whose nodes settle as they are read
    /// (Mib); false where one line never closes.
    bool bounded;
};

inline void PrintTo(const HostileCase &hostile, std::ostream *out) {
    *out << hostile.name;
}

/// Every case, the 50 MB ones first: those that any lexer must survive for every lexer of
/// the list, and those aimed at one lexer's language.
const std::vector<HostileCase> &HostileCases();

/// The rules of the lexer called `name` in the catalogue, among EveryLexerRules().
const LexerRules &RulesNamed(const char *name);

/// The repository's files in the lexer's language that the cases are made of, its sample
/// of examples/ first; empty for a lexer that has none yet.
const std::vector<const char *> &SampleFiles(const LexerRules &rules);

/// Texts that end in an open construct of the lexer's language, one per construct.
const std::vector<std::string> &OpenConstructEndings(const LexerRules &rules);

/// A sample file of the repository, read whole.
std::string ReadRepositoryFile(const char *path);
