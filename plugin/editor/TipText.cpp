/*
 * Builds the text of tips from a document's text and outline, without keeping any state. MakeTipAt
 * finds the reference under the position, then either describes an automatic variable or gathers
 * the matching outline entries, with DefinitionText turning each variable's source into one line.
 * An empty result means no tip.
 */
#include "TipText.h"

#include <cstring>

#include "MakeReferences.h"

bool QuietStyle(const LexerDescriptor &lexer, int style) {
    // A style the lexer doesn't describe is not quiet.
    const StyleDescriptor *descriptor = lexer.Style(style);
    return descriptor && (std::strcmp(descriptor->className, "comment") == 0 ||
                          std::strcmp(descriptor->className, "string") == 0);
}

std::string DefinitionText(std::string_view text, int32_t position, size_t limit) {
    std::string written;
    bool blank = false;
    // A negative position starts at the end, and so gives an empty text.
    for (size_t i = position < 0 ? text.size() : size_t(position); i < text.size(); i++) {
        char c = text[i];
        // Skips the backslash and the line break, where CR LF counts as one, so "A = b\" followed
        // by an indented "c" reads "A = b c".
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r')) {
            // A continuation: the next line joins this one with a blank.
            i += (text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n') ? 2 : 1;
            blank = true;
            continue;
        }
        if (c == '\n' || c == '\r')
            break;
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        // A blank is written only once another character follows, which drops leading and trailing
        // ones and makes a run of them one.
        if (blank && !written.empty())
            written += ' ';
        blank = false;
        // Checked before a character is added, so a text of exactly `limit` bytes gets no dots.
        // With a limit of 5, "A = bcd" gives "A = b...".
        if (written.size() >= limit) {
            written += "...";
            break;
        }
        written += c;
    }
    return written;
}

namespace {

/// What make sets an automatic variable to, by its first byte.
const char *AutomaticMeaning(char name) {
    switch (name) {
        case '@':
            return "the rule's target";
        case '<':
            return "the first prerequisite";
        case '^':
            return "every prerequisite, once each";
        case '+':
            return "every prerequisite, as listed";
        case '?':
            return "the prerequisites newer than the target";
        case '*':
            return "the stem of a pattern rule's match";
        case '|':
            return "the order-only prerequisites";
        case '%':
            return "the archive member of the target";
        default:
            return "";
    }
}

}  // namespace

std::string MakeTipAt(std::string_view text, const Outline &outline, int32_t position) {
    const MakeReference reference = MakeReferenceAt(text, position);
    if (reference.kind == MakeReference::Automatic) {
        std::string tip = "$";
        // One-byte names are shown as "$@", longer ones in parentheses, as "$(@D)".
        tip += reference.name.size() == 1 ? reference.name : "(" + reference.name + ")";
        tip += ": automatic variable, ";
        tip += AutomaticMeaning(reference.name[0]);
        // The second byte picks the variant: "@D" is the folder of the target, "@F" its file name.
        if (reference.name.size() == 2)
            tip += reference.name[1] == 'D' ? " (its folder)" : " (its file name)";
        return tip;
    }
    if (reference.kind != MakeReference::Variable)
        return std::string();
    constexpr int shownAtMost = 6;
    std::string tip;
    int definitions = 0;
    for (const OutlineEntry &entry : outline.entries) {
        const char *kind = outline.KindName(entry);
        if (entry.name != reference.name ||
            (std::strcmp(kind, "variable") != 0 && std::strcmp(kind, "macro") != 0))
            continue;
        // Counting goes on past the shown ones for the closing line: 8 definitions give 6 lines
        // and "and 2 more".
        if (++definitions > shownAtMost)
            continue;
        if (!tip.empty())
            tip += '\n';
        // A macro is shown by its name alone, as its body lies on the lines after the define.
        tip +=
            std::strcmp(kind, "macro") == 0 ? "define " + entry.name : DefinitionText(text, entry.position);
        // Outline lines count from 0, shown ones from 1.
        tip += "  (line " + std::to_string(entry.line + 1) + ")";
    }
    if (definitions > shownAtMost)
        tip += "\nand " + std::to_string(definitions - shownAtMost) + " more";
    if (definitions == 0)
        tip = reference.name + ": not defined in this Makefile";
    return tip;
}
