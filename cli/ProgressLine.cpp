/*
 * Draws a progress percentage on standard error between Begin, which first erases any earlier
 * phase, and End; Update does nothing while no line is shown.
 */
#include "ProgressLine.h"

#include <cstdio>

void ProgressLine::Begin(const std::string &name, const char *phase, int64_t total_) {
    End();
    if (!terminal || total_ < threshold)
        return;
    label = "tintworks: " + name + ": " + phase;
    total = total_;
    // No percentage is -1, so the Update(0) below always draws.
    lastPercent = -1;
    shown = true;
    Update(0);
}

void ProgressLine::Update(int64_t done) {
    if (!shown)
        return;
    const int percent = total > 0 ? int(done * 100 / total) : 100;
    if (percent == lastPercent)
        return;
    lastPercent = percent;
    std::fprintf(stderr, "\r%s %3d%% of %.1f MiB\x1b[K", label.c_str(), percent > 100 ? 100 : percent,
                 double(total) / (1 << 20));
    std::fflush(stderr);
}

void ProgressLine::End() {
    if (!shown)
        return;
    shown = false;
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
}
