// Reports, for every hostile document, the heap that one whole-document pass uses at
// its peak and the process's peak resident memory; fails when a pass over a document of
// short lines or definitions needs more than a small fixed amount plus the restart table,
// or one over a long Makefile line that holds its styles back more than one line's tree.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "HeapMeter.h"
#include "HostileInputs.h"
#include "StackThread.h"
#include "make/MakeLexer.h"
#include "make/MakeResume.h"
#include "mib/MibResumeTable.h"

namespace {

/// What a bounded pass may hold: its nodes for one line or definition (or, in an open
/// Mib definition, for the stretch between two saved states), the Mib restart table, 4
/// bytes per 256 document bytes, and its saved states, one of at most 64 nodes per 16 KB
/// (Make: 32 nodes per 16 KB of a long line), each up to twice that while they double.
int64_t BoundFor(const HostileCase &hostile, int64_t documentLength) {
    if (hostile.rules != &RulesNamed("Mib")) {
        // The Make lexer keeps the checkpoints of its last long line: one, with a state of at
        // most a few nodes, per so many bytes.
        const int64_t checkpoints = documentLength / make::checkpointEvery + 1;
        return 256 * 1024 +
               checkpoints *
                   int64_t(sizeof(make::Checkpoint) + make::mostSavedNodes * sizeof(make::SavedNode)) * 2;
    }
    const int64_t nodes = 1024 * 1024;
    const int64_t states =
        documentLength / mib::MibResumeTable::defaultSpacing *
        int64_t(sizeof(mib::MibResumePoint) + mib::MibResumeTable::maxNodes * sizeof(mib::MibSavedNode));
    return nodes + (documentLength / 256 * 4 + states) * 2;
}

/// Makefile lines that hold their styles back until they end: words with references before
/// a colon, and references left open. A pass holds for one of them at most the tree of one
/// line up to the lexer's limit and a settling's worth more, and the runs the line's record
/// keeps (about 5 bytes each, twice that while their arrays double).
bool HoldsBackItsLine(const std::string &name) {
    return name == "make_4mb_line_of_words_then_a_colon" || name == "make_1mb_dollar_paren" ||
           name == "make_1mb_dollar_brace";
}

int64_t LineBound() {
    const int64_t nodes =
        int64_t(make::MakeLexer::defaultLineNodeLimit) + 2 * make::MakeLexState::settleEvery;
    return nodes * int64_t(sizeof(make::MakeNode)) + int64_t(make::MakeLineRecord::mostRuns) * 5 * 2;
}

/// Runs one case in this process and prints its line; returns whether it stayed in bounds.
bool Measure(const HostileCase &hostile) {
    int64_t passPeak = 0;
    int64_t length = 0;
    RunOnStack(editorStackBytes, [&] {
        MemoryDocument document(hostile.make());
        length = document.Length();
        ILexer *lexer = hostile.rules->create();
        passPeak = HeapMeter::PeakDuring([&] { lexer->Lex(0, document.Length(), 0, &document); });
        lexer->Release();
    });
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const bool inBounds = hostile.bounded                  ? passPeak <= BoundFor(hostile, length)
                          : HoldsBackItsLine(hostile.name) ? passPeak <= LineBound()
                                                           : true;
    std::printf("%-30s %10lld bytes  pass heap peak %10lld bytes  peak RSS %7ld KiB%s\n",
                hostile.name.c_str(), (long long)length, (long long)passPeak, usage.ru_maxrss,
                inBounds ? "" : "  ** over its bound **");
    std::fflush(stdout);
    return inBounds;
}

}  // namespace

int main(int argc, char **argv) {
    bool allInBounds = true;
    for (const HostileCase &hostile : HostileCases()) {
        if (argc > 1 && hostile.name != argv[1])
            continue;
        // One child per case, so each peak RSS is that case's own.
        const pid_t child = fork();
        if (child == 0)
            _exit(Measure(hostile) ? 0 : 1);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            allInBounds = false;
    }
    return allInBounds ? 0 : 1;
}
