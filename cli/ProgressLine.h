// A progress line on standard error for long work.
#pragma once

#include <cstdint>
#include <string>

/// One line on standard error, redrawn in place as work advances and erased at the end.
/// It shows only when standard error is a terminal and the work is large enough to wait for.
class ProgressLine {
public:
    /// Work smaller than this finishes before anyone would read a progress line.
    static constexpr int64_t threshold = 4 << 20;

    /// `terminal`: whether standard error is a terminal.
    explicit ProgressLine(bool terminal) : terminal(terminal) {}
    ~ProgressLine() { End(); }
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    /// Starts a phase of `total` bytes of work on the input called `name`.
    void Begin(const std::string &name, const char *phase, int64_t total);
    /// Reports that `done` of the phase's bytes are finished.
    void Update(int64_t done);
    /// Erases the line.
    void End();

private:
    bool terminal;
    bool shown = false;
    std::string label;
    int64_t total = 0;
    int lastPercent = -1;
};
