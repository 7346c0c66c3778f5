// What a check found in a document: a problem with its place, for the command, the editor's
// squiggles and its tips alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// How bad a finding is: an error stops the tool that reads the file, a warning does not.
enum class Severity : uint8_t { Warning = 0, Error = 1 };

/// "error" or "warning".
const char *SeverityName(Severity severity);

/// One problem in a document. `name` is the check's short stable name ("recipe-spaces"),
/// `message` one line that says what to change.
struct Finding {
    const char *name = "";
    Severity severity = Severity::Error;
    int32_t line = 0;      // 0-based
    int32_t column = 0;    // 0-based byte column
    int32_t position = 0;  // byte offset in the document
    int32_t length = 0;    // bytes the finding covers, at least 1 where the document has any
    std::string message;
};

/// Gathers findings while a check walks a document: a check says only where a problem is, by
/// byte offset; lines and columns are counted once, in one sweep, when the findings are taken.
class FindingList {
public:
    explicit FindingList(std::string_view text) : text_(text) {}

    /// Adds a finding at `position` covering `length` bytes (clamped to the document).
    void Add(const char *name, Severity severity, size_t position, size_t length, std::string message);

    /// The findings in the order of the document.
    std::vector<Finding> Take();

private:
    std::string_view text_;
    std::vector<Finding> findings_;
};

/// Whether a line ends at byte `i` of `text`: a LF, or a CR that no LF follows, as the
/// lines and columns of findings count them.
inline bool EndsLine(std::string_view text, size_t i) {
    return text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
}

/// Whether any finding is an error.
bool AnyError(const std::vector<Finding> &findings);
