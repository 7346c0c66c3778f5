#include "OutlineListing.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "JsonText.h"

namespace {

/// How much of a detail the tree shows: it is for a glance, JSON has the whole.
constexpr size_t treeDetailLimit = 100;
/// The deepest indent the tree draws.
constexpr int treeIndentLimit = 32;

/// The children of every entry, and the entries at the top, in the order of the list. An
/// entry whose scope is not an earlier entry counts as a top entry, so every entry is drawn
/// once.
struct ScopeTree {
    std::vector<std::vector<int32_t>> children;
    std::vector<int32_t> top;

    explicit ScopeTree(const Outline &outline) : children(outline.entries.size()) {
        for (size_t i = 0; i < outline.entries.size(); i++) {
            const int32_t scope = outline.entries[i].scope;
            if (scope >= 0 && size_t(scope) < i)
                children[size_t(scope)].push_back(int32_t(i));
            else
                top.push_back(int32_t(i));
        }
    }

    /// Calls enter(index, depth) for every entry, parents before children, and
    /// leave(index) after an entry's children. Without recursion: conditionals can nest as
    /// deep as the file likes.
    template <typename Enter, typename Leave>
    void Walk(Enter enter, Leave leave) const {
        std::vector<std::pair<int32_t, size_t>> open;  // an entry and its next child
        for (int32_t index : top) {
            enter(index, 0);
            open.emplace_back(index, 0);
            while (!open.empty()) {
                auto &[entry, next] = open.back();
                const std::vector<int32_t> &below = children[size_t(entry)];
                if (next < below.size()) {
                    const int32_t child = below[next++];
                    enter(child, int(open.size()));
                    open.emplace_back(child, 0);
                } else {
                    leave(entry);
                    open.pop_back();
                }
            }
        }
    }
};

/// The names of the entry's flags, in the lexer's order.
std::vector<const char *> FlagNames(const Outline &outline, const OutlineEntry &entry) {
    std::vector<const char *> names;
    for (int32_t i = 0; i < outline.flagNameCount; i++) {
        if (entry.flags & outline.flagNames[i].bit)
            names.push_back(outline.flagNames[i].name);
    }
    return names;
}

/// The first line of `text`, cut to the tree's limit; " ..." marks what was left out.
std::string Glance(std::string text) {
    text.erase(0, text.find_first_not_of(" \t\r\n"));
    size_t end = text.find_first_of("\r\n");
    bool cut = end != std::string::npos;
    if (!cut)
        end = text.size();
    if (end > treeDetailLimit) {
        end = treeDetailLimit;
        cut = true;
    }
    std::string shown;
    for (size_t i = 0; i < end; i++) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        // Control bytes would disturb the terminal; a tab reads as a blank.
        shown += ch < 0x20 || ch == 0x7f ? ' ' : char(ch);
    }
    return cut ? shown + " ..." : shown;
}

/// "all: a b", "CC := gcc": the name with its operation and detail. An operation made of
/// colons follows the name directly, as rules are written; others stand between blanks.
std::string Summary(const OutlineEntry &entry) {
    std::string text = Glance(entry.name);
    if (!entry.operation.empty()) {
        const bool colons = entry.operation.find_first_not_of(':') == std::string::npos;
        text += (colons ? "" : " ") + entry.operation;
    }
    if (!entry.detail.empty())
        text += " " + Glance(entry.detail);
    return text;
}

std::string TreeLine(const Outline &outline, const OutlineEntry &entry, int depth) {
    // Deeper levels are drawn at the deepest indent, so the output stays linear in the file.
    std::string line(size_t(2 * (std::min(depth, treeIndentLimit) + 1)), ' ');
    line += outline.KindName(entry);
    line += " " + Summary(entry) + "  (line " + std::to_string(int64_t(entry.line) + 1) + ")";
    const std::vector<const char *> flags = FlagNames(outline, entry);
    for (size_t i = 0; i < flags.size(); i++)
        line += std::string(i == 0 ? "  [" : ", ") + flags[i];
    if (!flags.empty())
        line += "]";
    return line + "\n";
}

void AppendJsonFields(std::string &json, const Outline &outline, const OutlineEntry &entry) {
    json += "{\"kind\":" + JsonText(outline.KindName(entry));
    json += ",\"name\":" + JsonText(entry.name);
    json += ",\"line\":" + std::to_string(int64_t(entry.line) + 1);
    json += ",\"position\":" + std::to_string(entry.position);
    json += ",\"length\":" + std::to_string(entry.length);
    json += ",\"operation\":" + JsonText(entry.operation);
    json += ",\"detail\":" + JsonText(entry.detail);
    json += ",\"flags\":[";
    const std::vector<const char *> flags = FlagNames(outline, entry);
    for (size_t i = 0; i < flags.size(); i++)
        json += (i == 0 ? "" : ",") + JsonText(flags[i]);
    json += "]";
}

}  // namespace

void WriteOutlineTree(Output &out, const std::string &shown, const LexerDescriptor &lexer,
                      const Outline &outline) {
    out.Write("==> " + shown + " <== (" + lexer.name + ")\n");
    ScopeTree(outline).Walk(
        [&](int32_t index, int depth) {
            out.Write(TreeLine(outline, outline.entries[size_t(index)], depth));
        },
        [](int32_t) {});
}

std::string OutlineJson(const std::string &shown, const LexerDescriptor &lexer, const Outline &outline) {
    std::string json = "{\"file\":" + JsonText(shown) + ",\"lexer\":" + JsonText(lexer.name);
    json += ",\"entries\":[";
    const ScopeTree tree(outline);
    // Each entry opens its object; its first child opens the children's array, every later
    // one follows a comma; leaving closes the array (if any) and the object.
    std::vector<bool> hasChildren(outline.entries.size(), false);
    bool first = true;
    std::vector<int32_t> path;
    tree.Walk(
        [&](int32_t index, int depth) {
            path.resize(size_t(depth));
            if (depth > 0) {
                const int32_t parent = path.back();
                json += hasChildren[size_t(parent)] ? "," : ",\"children\":[";
                hasChildren[size_t(parent)] = true;
            } else {
                json += first ? "" : ",";
                first = false;
            }
            path.push_back(index);
            AppendJsonFields(json, outline, outline.entries[size_t(index)]);
        },
        [&](int32_t index) { json += hasChildren[size_t(index)] ? "]}" : "}"; });
    return json + "]}";
}
