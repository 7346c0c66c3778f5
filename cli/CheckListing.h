// The command's report of what the checks found, as compilers write it or as JSON.
#pragma once

#include <string>
#include <vector>

#include "Finding.h"
#include "Output.h"

/// "file:line:column: severity: message [name]" per finding, lines and columns from 1.
void WriteFindings(Output &out, const std::string &file, const std::vector<Finding> &findings);

/// Writes the JSON report of every file's findings: an array of objects with file, line,
/// column (from 1), position, length (bytes), severity, name and message.
class JsonFindings {
public:
    explicit JsonFindings(Output &out) : out_(out) {}
    void Add(const std::string &file, const std::vector<Finding> &findings);
    /// Closes the array; writes "[]" when nothing was added.
    void End();

private:
    Output &out_;
    bool begun_ = false;
};
