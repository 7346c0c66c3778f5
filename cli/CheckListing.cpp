/*
 * Writes findings either as one text line each or as the elements of one JSON array. JsonFindings
 * spreads that array over several Add calls: begun_ remembers whether the bracket is open, and End
 * must come once, after the last Add.
 */
#include "CheckListing.h"

#include "DisplayName.h"
#include "JsonText.h"

void WriteFindings(Output &out, const std::string &file, const std::vector<Finding> &findings) {
    const std::string shown = DisplayName(file);
    for (const Finding &finding : findings) {
        // Findings count lines and columns from 0, the report from 1.
        out.Write(shown + ":" + std::to_string(finding.line + 1) + ":" + std::to_string(finding.column + 1) +
                  ": " + SeverityName(finding.severity) + ": " + finding.message + " [" + finding.name +
                  "]\n");
    }
}

void JsonFindings::Add(const std::string &file, const std::vector<Finding> &findings) {
    // Standard input has the name the text listing and the outline give it; a file keeps its bytes.
    const std::string name = file == "-" ? DisplayName(file) : file;
    for (const Finding &finding : findings) {
        // The separator precedes each object, so no comma trails the last one. A file without
        // findings writes nothing.
        out_.Write(begun_ ? ",\n  " : "[\n  ");
        begun_ = true;
        out_.Write("{\"file\": " + JsonText(name) + ", \"line\": " + std::to_string(finding.line + 1) +
                   ", \"column\": " + std::to_string(finding.column + 1) +
                   ", \"position\": " + std::to_string(finding.position) +
                   ", \"length\": " + std::to_string(finding.length) + ", \"severity\": \"" +
                   SeverityName(finding.severity) + "\", \"name\": " + JsonText(finding.name) +
                   ", \"message\": " + JsonText(finding.message) + "}");
    }
}

void JsonFindings::End() {
    // With nothing added the bracket was never opened, so both are written here.
    out_.Write(begun_ ? "\n]\n" : "[]\n");
}
