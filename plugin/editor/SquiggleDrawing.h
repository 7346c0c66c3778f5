// Squiggles brought in line with what a check found, a few of the editing component's messages
// at a time: each message to a view costs a good part of a millisecond in the editor, and a key
// typed meanwhile must not wait for hundreds of them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "Finding.h"

class SquiggleDrawing {
public:
    /// A stretch of the document, from its first byte to the one after its last.
    using Stretch = std::pair<int32_t, int32_t>;

    /// What the squiggles of `findings` cover in a document of `length` bytes, in order, with
    /// overlapping and touching ones joined as the indicator joins them.
    static std::vector<Stretch> StretchesOf(const std::vector<Finding> &findings, int32_t length);

    /// Starts bringing `indicator` in the document of `view` to cover `wanted` and nothing
    /// else. Only what differs is changed: squiggles move with the text, so after an edit
    /// nearly all are where they belong, and every change has the view repaint.
    void Begin(HWND view, int indicator, std::vector<Stretch> wanted);
    /// Goes on for at most about `messages` messages; true once the document shows `wanted`.
    /// The document must not have changed since Begin.
    bool Step(int messages);
    void Stop() { phase = Phase::Idle; }
    bool Active() const { return phase != Phase::Idle; }

private:
    enum class Phase { Idle, Reading, Clearing, Filling };
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    HWND view = nullptr;
    int indicator = -1;
    Phase phase = Phase::Idle;
    int32_t length = 0;
    std::vector<Stretch> wanted;
    std::vector<Stretch> drawn;  // read from the document
    int32_t read = 0;            // how far it is read
    size_t next = 0;             // the stretch of `drawn` or `wanted` to look at
};
