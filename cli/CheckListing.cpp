#include "CheckListing.h"

#include <cstdio>

#include "DisplayName.h"

namespace {

std::string JsonString(const std::string &text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            // Non-ASCII bytes too: a file's bytes need not be UTF-8.
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

}  // namespace

void WriteFindings(Output &out, const std::string &file, const std::vector<Finding> &findings) {
    const std::string shown = DisplayName(file);
    for (const Finding &finding : findings) {
        out.Write(shown + ":" + std::to_string(finding.line + 1) + ":" + std::to_string(finding.column + 1) +
                  ": " + SeverityName(finding.severity) + ": " + finding.message + " [" + finding.name +
                  "]\n");
    }
}

void JsonFindings::Add(const std::string &file, const std::vector<Finding> &findings) {
    for (const Finding &finding : findings) {
        out_.Write(begun_ ? ",\n  " : "[\n  ");
        begun_ = true;
        out_.Write("{\"file\": " + JsonString(file) + ", \"line\": " + std::to_string(finding.line + 1) +
                   ", \"column\": " + std::to_string(finding.column + 1) +
                   ", \"position\": " + std::to_string(finding.position) +
                   ", \"length\": " + std::to_string(finding.length) + ", \"severity\": \"" +
                   SeverityName(finding.severity) + "\", \"name\": " + JsonString(finding.name) +
                   ", \"message\": " + JsonString(finding.message) + "}");
    }
}

void JsonFindings::End() {
    out_.Write(begun_ ? "\n]\n" : "[]\n");
}
