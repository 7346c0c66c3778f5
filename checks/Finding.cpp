/*
 * Gathers findings by byte offset, then sorts them and derives lines and columns in one pass. The
 * viewed text must outlive the list, and Take, which moves the findings out, comes last.
 */
#include "Finding.h"

#include <algorithm>

const char *SeverityName(Severity severity) {
    return severity == Severity::Error ? "error" : "warning";
}

void FindingList::Add(const char *name, Severity severity, size_t position, size_t length,
                      std::string message) {
    // Clamped first, so the subtraction cannot wrap: in 10 bytes, position 8 with length 5 gets
    // length 2.
    position = std::min(position, text_.size());
    length = std::min(length, text_.size() - position);
    if (length == 0 && position < text_.size())
        length = 1;
    Finding finding;
    finding.name = name;
    finding.severity = severity;
    finding.position = int32_t(position);
    finding.length = int32_t(length);
    finding.message = std::move(message);
    findings_.push_back(std::move(finding));
}

std::vector<Finding> FindingList::Take() {
    // The sweep below never goes back, so positions must ascend; ties keep the order they were
    // added.
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding &a, const Finding &b) { return a.position < b.position; });
    size_t scanned = 0;
    size_t lineStart = 0;
    int32_t line = 0;
    for (Finding &finding : findings_) {
        for (; scanned < size_t(finding.position); scanned++) {
            if (EndsLine(text_, scanned)) {
                line++;
                lineStart = scanned + 1;
            }
        }
        finding.line = line;
        finding.column = int32_t(size_t(finding.position) - lineStart);
    }
    return std::move(findings_);
}

bool AnyError(const std::vector<Finding> &findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding &finding) { return finding.severity == Severity::Error; });
}
