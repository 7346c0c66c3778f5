// Hostile and huge documents that every pass must survive on the editor's stack.
#pragma once

#include <string>
#include <vector>

#include "PassInvariants.h"

/// One hostile document for one lexer.
struct HostileCase {
    const char *name;
    const LexerRules *rules;
    std::string (*make)();
    /// Whether a pass's heap must stay small: the document is made of many short lines
    /// (Make) or definitions (Mib); false where one line or definition never closes.
    bool bounded;
};

/// Every case, the 50 MB ones first.
const std::vector<HostileCase> &HostileCases();

/// Texts that end in an open construct of the lexer's language, one per construct.
const std::vector<std::string> &OpenConstructEndings(const LexerRules &rules);

/// A sample file of the repository, read whole.
std::string ReadRepositoryFile(const char *path);
