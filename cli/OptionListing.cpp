/*
 * Lists a lexer's options by asking a newly created lexer object for their names, types, defaults
 * and descriptions. OptionNames splits the names, and WriteOptionListing builds the whole text in
 * memory, with AppendWrapped breaking long parts, before it writes once.
 */
#include "OptionListing.h"

#include "PluginLexer.h"

namespace {

const char *TypeName(int type) {
    switch (type) {
        case PropertyBoolean:
            return "boolean";
        case PropertyInteger:
            return "integer";
        case PropertyString:
            return "string";
    }
    return "unknown type";
}

/// Appends `text` broken into lines of at most `width` bytes at spaces, each indented.
void AppendWrapped(std::string &listing, const std::string &text, const char *indent, size_t width) {
    std::string line;
    std::string::size_type position = 0;
    while (position < text.size()) {
        std::string::size_type end = text.find(' ', position);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(position, end - position);
        // The 1 counts the joining blank: at width 80, a line of 70 bytes takes a word of 9 but
        // not one of 10. The indent is not counted. A word longer than the width gets a line of
        // its own, uncut.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            listing += indent + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        position = end + 1;
    }
    if (!line.empty())
        listing += indent + line + "\n";
}

}  // namespace

// Names are separated by newlines. Empty ones are dropped, the last needs no newline after it, and
// a null list gives no names.
std::vector<std::string> OptionNames(ILexer *lexer) {
    std::vector<std::string> names;
    const char *text = lexer->PropertyNames();
    if (!text)
        return names;
    std::string name;
    for (const char *p = text; *p; p++) {
        if (*p == '\n') {
            if (!name.empty())
                names.push_back(name);
            name.clear();
        } else {
            name.push_back(*p);
        }
    }
    if (!name.empty())
        names.push_back(name);
    return names;
}

void WriteOptionListing(Output &out, const LexerDescriptor &descriptor) {
    ILexer *lexer = descriptor.create();
    if (!lexer)
        return;
    // A fresh object holds the defaults; the editor's interface has no call that reads a
    // value, but every factory of ours makes a PluginLexer, which does.
    const PluginLexer *values = static_cast<const PluginLexer *>(lexer);
    std::string listing = "Options of the " + CommandName(descriptor) + " lexer:\n";
    for (const std::string &name : OptionNames(lexer)) {
        std::string defaultValue;
        const bool known = values->OptionValueText(name.c_str(), defaultValue);
        const char *description = lexer->DescribeProperty(name.c_str());
        listing += "\n  " + name + "\n";
        listing += std::string("      type: ") + TypeName(lexer->PropertyType(name.c_str()));
        // Up to 40 bytes the default stays on the type's line; from 41 on it moves to a wrapped
        // block below.
        if (!known)
            listing += ", default: unknown\n";
        else if (defaultValue.empty())
            listing += ", default: empty\n";
        else if (defaultValue.size() <= 40)
            listing += ", default: " + defaultValue + "\n";
        else {
            listing += ", default:\n";
            AppendWrapped(listing, defaultValue, "        ", 80);
        }
        if (description)
            AppendWrapped(listing, description, "      ", 84);
    }
    // Release comes after the last use of `lexer` and of `values`, which points to the same
    // object. The listing holds its own copies of the texts, so it can be written afterwards.
    lexer->Release();
    out.Write(listing);
}
