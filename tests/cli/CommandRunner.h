// Runs the built tintworks command for end-to-end tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

/// How to run the command: its arguments, environment changes, standard input, and
/// whether standard output or standard error is a terminal (a pseudo-terminal).
struct CommandRun {
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> setEnvironment;
    std::vector<std::string> unsetEnvironment;
    std::string input;
    bool outputTerminal = false;
    bool errorTerminal = false;
};

/// What the command did: its exit code (-1 if a signal ended it) and what it wrote.
struct CommandResult {
    int exitCode = -1;
    std::string output;
    std::string error;
};

/// Whether this machine can open pseudo-terminals (containers without /dev/pts cannot).
bool PseudoTerminalsWork();

/// Runs the command at `program` in the directory `workingDirectory`; NO_COLOR and
/// COLORTERM are cleared first so that the caller's terminal does not leak in.
CommandResult RunCommand(const std::string &program, const std::string &workingDirectory,
                         const CommandRun &run);
