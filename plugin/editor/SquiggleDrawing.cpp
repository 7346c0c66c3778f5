/*
 * Works out which stretches of a document the squiggles should cover, then brings the indicator
 * there in small steps. Begin stores the target and resets the progress; each Step goes on from
 * the stored phase and position, first reading what is drawn, then clearing what is not wanted,
 * then filling what is missing. The phases share the two sorted lists, and every message goes to
 * the view given to Begin.
 */
#include "SquiggleDrawing.h"

#include <algorithm>

#include "ViewMessages.h"

std::vector<SquiggleDrawing::Stretch> SquiggleDrawing::StretchesOf(const std::vector<Finding> &findings,
                                                                   int32_t length) {
    std::vector<Stretch> stretches;
    for (const Finding &finding : findings) {
        // The end is clipped to the document. A finding of no length, or one that starts at or
        // past the end, leaves nothing to cover and is dropped.
        const int32_t end = std::min(finding.position + std::max(finding.length, 0), length);
        if (finding.position >= 0 && finding.position < end)
            stretches.emplace_back(finding.position, end);
    }
    // Joining looks only at the last joined stretch, so the order matters: (3,7), (7,9) and
    // (12,14) become (3,9) and (12,14). Step's binary searches rely on the result staying sorted.
    std::sort(stretches.begin(), stretches.end());
    std::vector<Stretch> joined;
    for (const Stretch &stretch : stretches) {
        if (!joined.empty() && stretch.first <= joined.back().second)
            joined.back().second = std::max(joined.back().second, stretch.second);
        else
            joined.push_back(stretch);
    }
    return joined;
}

LRESULT SquiggleDrawing::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendMessageW(view, message, wParam, lParam);
}

void SquiggleDrawing::Begin(HWND window, int number, std::vector<Stretch> stretches) {
    view = window;
    indicator = number;
    wanted = std::move(stretches);
    drawn.clear();
    read = 0;
    next = 0;
    length = view ? int32_t(Send(view::GetLength)) : 0;
    phase = view ? Phase::Reading : Phase::Idle;
}

bool SquiggleDrawing::Step(int messages) {
    // Another part of the editor may have taken the current indicator meanwhile.
    bool current = false;
    // Selects the indicator before the first change of a Step and counts that message too. Changes
    // take a start and a length, not an end.
    const auto change = [&](UINT message, const Stretch &stretch) {
        if (!current) {
            Send(view::SetIndicatorCurrent, WPARAM(indicator));
            current = true;
            messages--;
        }
        Send(message, WPARAM(stretch.first), LPARAM(stretch.second - stretch.first));
        messages--;
    };
    // The budget is checked between stretches, so a Step can overrun it by a message; stretches
    // that need no change cost nothing.
    while (messages > 0 && phase != Phase::Idle) {
        switch (phase) {
            case Phase::Reading: {
                // A document the indicator was never used in answers 0.
                const int32_t end =
                    read < length ? int32_t(Send(view::IndicatorEnd, WPARAM(indicator), LPARAM(read))) : 0;
                // No progress means the whole document is read. If it already matches, no change
                // is sent.
                if (end <= read) {
                    phase = drawn == wanted ? Phase::Idle : Phase::Clearing;
                    next = 0;
                    break;
                }
                if (Send(view::IndicatorValueAt, WPARAM(indicator), LPARAM(read)))
                    drawn.emplace_back(read, end);
                read = end;
                messages -= 2;
                break;
            }
            // Clearing comes before filling: with (3,9) drawn and (3,5) wanted, clearing
            // afterwards would wipe the new squiggle.
            case Phase::Clearing:
                if (next == drawn.size()) {
                    phase = Phase::Filling;
                    next = 0;
                    break;
                }
                if (!std::binary_search(wanted.begin(), wanted.end(), drawn[next]))
                    change(view::IndicatorClearRange, drawn[next]);
                next++;
                break;
            case Phase::Filling:
                if (next == wanted.size()) {
                    phase = Phase::Idle;
                    break;
                }
                if (!std::binary_search(drawn.begin(), drawn.end(), wanted[next]))
                    change(view::IndicatorFillRange, wanted[next]);
                next++;
                break;
            case Phase::Idle:
                break;
        }
    }
    return phase == Phase::Idle;
}
