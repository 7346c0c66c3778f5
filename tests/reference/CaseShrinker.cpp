#include "CaseShrinker.h"

#include <algorithm>

namespace {

class Shrinker {
public:
    Shrinker(const StillDiffers &differs_, std::chrono::steady_clock::time_point deadline_)
        : differs(differs_), deadline(deadline_) {}

    bool OutOfTime() const { return std::chrono::steady_clock::now() > deadline; }

    /// Removes chunks of `items` (halves first, then smaller) while the case still
    /// differs without them. Returns whether anything went.
    template <typename Items>
    bool RemoveChunks(ComparisonCase &c, Items ComparisonCase::*member) {
        bool removedAny = false;
        for (size_t chunk = std::max<size_t>(1, (c.*member).size() / 2); chunk > 0 && !OutOfTime();
             chunk /= 2) {
            for (size_t start = 0; start < (c.*member).size() && !OutOfTime();) {
                ComparisonCase trial = c;
                Items &items = trial.*member;
                items.erase(items.begin() + start, items.begin() + std::min(items.size(), start + chunk));
                if (differs(trial)) {
                    c = std::move(trial);
                    removedAny = true;
                } else {
                    start += chunk;
                }
            }
        }
        return removedAny;
    }

    /// The same for the bytes each insertion adds.
    bool ShortenInsertions(ComparisonCase &c) {
        bool removedAny = false;
        for (size_t index = 0; index < c.steps.size() && !OutOfTime(); index++) {
            if (c.steps[index].kind != SessionStep::Insert)
                continue;
            for (size_t chunk = std::max<size_t>(1, c.steps[index].bytes.size() / 2);
                 chunk > 0 && !OutOfTime(); chunk /= 2) {
                for (size_t start = 0; start < c.steps[index].bytes.size() && !OutOfTime();) {
                    ComparisonCase trial = c;
                    trial.steps[index].bytes.erase(start, chunk);
                    if (differs(trial)) {
                        c = std::move(trial);
                        removedAny = true;
                    } else {
                        start += chunk;
                    }
                }
            }
        }
        return removedAny;
    }

private:
    const StillDiffers &differs;
    std::chrono::steady_clock::time_point deadline;
};

/// Writes each step's position and length as the host clamps them to the document at
/// that point, and a window that reaches the end as "to the end": the same session, in
/// numbers a reader can follow.
void ClampToTheDocument(ComparisonCase &c) {
    size_t length = c.text.size();
    for (SessionStep &step : c.steps) {
        const int64_t position = std::clamp<int64_t>(step.position, 0, int64_t(length));
        switch (step.kind) {
            case SessionStep::Show:
                if (int64_t(step.position) + step.length >= int64_t(length)) {
                    step.position = 0;
                    step.length = toTheEnd;
                }
                break;
            case SessionStep::Insert:
                step.position = int32_t(position);
                length += step.bytes.size();
                break;
            case SessionStep::Delete:
                step.position = int32_t(position);
                step.length = int32_t(std::clamp<int64_t>(step.length, 0, int64_t(length) - position));
                length -= size_t(step.length);
                break;
            case SessionStep::SetOption:
                break;
        }
    }
}

}  // namespace

ComparisonCase ShrinkCase(ComparisonCase failing, int32_t failingStep, const StillDiffers &differs,
                          std::chrono::steady_clock::duration budget) {
    Shrinker shrinker(differs, std::chrono::steady_clock::now() + budget);
    ComparisonCase c = failing;
    if (failingStep >= 0 && size_t(failingStep) + 1 < c.steps.size()) {
        c.steps.resize(size_t(failingStep) + 1);
        if (!differs(c))
            c = failing;
    }
    // Each kind of removal can open the way for another, so go round until none helps.
    for (bool progress = true; progress && !shrinker.OutOfTime();) {
        progress = shrinker.RemoveChunks(c, &ComparisonCase::steps);
        progress |= shrinker.RemoveChunks(c, &ComparisonCase::options);
        progress |= shrinker.RemoveChunks(c, &ComparisonCase::text);
        progress |= shrinker.ShortenInsertions(c);
    }
    ClampToTheDocument(c);
    return c;
}
