#include "OutlineCommand.h"

#include <cstdio>
#include <filesystem>
#include <new>
#include <string>

#include "DisplayName.h"
#include "InputFile.h"
#include "LexerList.h"
#include "MibCommand.h"
#include "MibListing.h"
#include "MibPath.h"
#include "ModuleIndex.h"
#include "OidResolver.h"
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
        std::string bytes, error;
        if (!ReadInput(file, bytes, error)) {
            std::fprintf(stderr, "tintworks: %s: %s\n", shown.c_str(), error.c_str());
            return false;
        }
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

/// A MIB module's OID tree among files of other lexers, resolved along its own path.
bool WriteMib(Output &out, const CommandLine &line, const std::string &file, bool json) {
    const std::string shown = DisplayName(file);
    try {
        std::string bytes, error;
        if (!ReadInput(file, bytes, error)) {
            std::fprintf(stderr, "tintworks: %s: %s\n", shown.c_str(), error.c_str());
            return false;
        }
        mibdb::MibPath path;
        if (file != "-")
            path.Add(mibdb::FolderOf(std::filesystem::u8path(file)));
        for (const std::string &folder : line.mibPath)
            path.Add(std::filesystem::u8path(folder));
        path.AddEnvironment();
        mibdb::ModuleIndex index(std::move(path));
        mibdb::OidResolver resolver(index);
        const ResolvedMibFile resolved = ResolveMibFile(shown, bytes, resolver);
        for (const std::string &problem : resolved.problems)
            std::fprintf(stderr, "tintworks: %s\n", problem.c_str());
        if (json) {
            out.Write(MibJson(resolved));
        } else {
            out.Write("==> " + shown + " <==\n");
            WriteMibOidTree(out, resolved);
        }
        return resolved.problems.empty();
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "tintworks: %s: not enough memory\n", shown.c_str());
        return false;
    }
}

}  // namespace

bool WriteOutlines(Output &out, const CommandLine &line, const std::vector<const LexerDescriptor *> &lexers) {
    const bool json = line.format == Format::Json;
    bool allMib = true;
    for (const LexerDescriptor *lexer : lexers)
        allMib = allMib && HasOwnForm(*lexer);
    // MIB modules together share the index of their search path.
    if (allMib)
        return WriteMibListings(out, line, json ? MibListing::Json : MibListing::Tree);

    bool allWell = true;
    bool any = false;  // whether an object or a tree was written
    if (json)
        out.Write("[");
    for (size_t i = 0; i < line.files.size(); i++) {
        if (any)
            out.Write(json ? ",\n" : "\n");
        const bool written = HasOwnForm(*lexers[i]) ? WriteMib(out, line, line.files[i], json)
                                                    : WriteOne(out, line.files[i], *lexers[i], json);
        allWell = allWell && written;
        any = any || written;
        if (out.Failed())
            break;
    }
    if (json)
        out.Write("]\n");
    return allWell;
}
