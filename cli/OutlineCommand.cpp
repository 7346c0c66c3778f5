#include "OutlineCommand.h"

#include <cstdio>
#include <new>
#include <string>

#include "DisplayName.h"
#include "InputFile.h"
#include "LexerList.h"
#include "MibCommand.h"
#include "MibListing.h"
#include "OutlineListing.h"

namespace {

/// Whether the lexer's outline is drawn in a form of its own: a MIB module's OID tree.
bool HasOwnForm(const LexerDescriptor &lexer) {
    return &lexer == &mib::descriptor;
}

/// Whether `bytes` look like a binary file rather than text: a NUL byte in them.
bool LooksBinary(const std::string &bytes) {
    return bytes.find('\0') != std::string::npos;
}

/// The outline of one file in the generic form, or false with the reason on standard error.
bool WriteOne(Output &out, const std::string &file, const LexerDescriptor &lexer, bool json) {
    const std::string shown = DisplayName(file);
    try {
        std::string bytes;
        if (!ReadInputOrSay(file, bytes))
            return false;
        if (LooksBinary(bytes)) {
            std::fprintf(stderr, "tintworks: %s: a binary file (it holds NUL bytes), not a %s text\n",
                         shown.c_str(), lexer.name);
            return false;
        }
        if (!lexer.outline) {
            std::fprintf(stderr, "tintworks: %s: the %s lexer has no outline\n", shown.c_str(), lexer.name);
            return false;
        }
        const Outline outline = lexer.outline(bytes);
        if (json)
            out.Write(OutlineJson(shown, lexer, outline));
        else
            WriteOutlineTree(out, shown, lexer, outline);
        return true;
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "tintworks: %s: not enough memory\n", shown.c_str());
        return false;
    }
}

/// A MIB file's OID tree, resolved along its own path. `written` tells whether a tree or an
/// object was written: a module that does not resolve cleanly still gets what is known of it.
bool WriteMib(Output &out, MibResolutions &resolutions, const std::string &file, bool json, bool &written) {
    const std::string shown = DisplayName(file);
    try {
        std::string bytes;
        if (!ReadInputOrSay(file, bytes))
            return false;
        bool clean = true;
        const ResolvedMibFile resolved = resolutions.Resolve(file, bytes, clean);
        if (json) {
            out.Write(MibJson(resolved));
        } else {
            out.Write("==> " + shown + " <== (Mib)\n");
            WriteMibOidTree(out, resolved);
        }
        written = true;
        return clean;
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "tintworks: %s: not enough memory\n", shown.c_str());
        return false;
    }
}

}  // namespace

bool WriteOutlines(Output &out, const CommandLine &line, const std::vector<const LexerDescriptor *> &lexers) {
    const bool json = line.format == Format::Json;
    // MIB modules share the index of their search path: a module they import is read once.
    MibResolutions resolutions(line);
    bool allWell = true;
    bool any = false;  // whether an object or a tree was written
    if (json)
        out.Write("[");
    for (size_t i = 0; i < line.files.size(); i++) {
        if (any)
            out.Write(json ? ",\n" : "\n");
        bool written = false;
        bool well = false;
        if (HasOwnForm(*lexers[i]))
            well = WriteMib(out, resolutions, line.files[i], json, written);
        else
            written = well = WriteOne(out, line.files[i], *lexers[i], json);
        allWell = allWell && well;
        any = any || written;
        if (out.Failed())
            break;
    }
    if (json)
        out.Write("]\n");
    return allWell;
}
