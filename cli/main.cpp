// tintworks: highlights Makefiles and MIB modules on the command line, through the same
// lexer objects and interfaces that the editor uses.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "AnsiOutput.h"
#include "CheckListing.h"
#include "CommandLine.h"
#include "DisplayName.h"
#include "DocumentChecks.h"
#include "HtmlPage.h"
#include "InputFile.h"
#include "Language.h"
#include "LexerList.h"
#include "MibChecks.h"
#include "MibCommand.h"
#include "ModuleIndex.h"
#include "OptionListing.h"
#include "OutlineCommand.h"
#include "Output.h"
#include "ProgressLine.h"
#include "StyledDocument.h"
#include "StylesListing.h"

#ifndef TINTWORKS_VERSION
// Used when the build does not define the version.
#define TINTWORKS_VERSION "unknown"
#endif

namespace {

// Status 1 also covers output that could not be written and, with --check, findings that are
// errors.
constexpr int exitSuccess = 0;
constexpr int exitFileFailed = 1;
constexpr int exitUsage = 2;

// Returns the exit status so that a caller can report and leave in one statement.
int UsageError(const std::string &message) {
    std::fprintf(stderr, "tintworks: %s\nTry 'tintworks --help' for more information.\n", message.c_str());
    return exitUsage;
}

// A variable set to the empty string counts as not set.
bool EnvironmentSet(const char *name) {
    const char *value = std::getenv(name);
    return value && *value;
}

// Compares the whole value, case included; anything but these two words means no true colour.
bool TrueColourTerminal() {
    const char *value = std::getenv("COLORTERM");
    return value && (std::strcmp(value, "truecolor") == 0 || std::strcmp(value, "24bit") == 0);
}

/// Whether what was written reached standard output; says so on standard error when not.
bool OutputWritten(bool flushed) {
    // The message reads errno, so nothing that may change it should run between the failed flush
    // and this call.
    if (!flushed)
        std::fprintf(stderr, "tintworks: cannot write the output: %s\n", std::strerror(errno));
    return flushed;
}

/// Checks every --set name against the lexers that will run: a name none of them knows
/// is a usage error that lists their options.
bool CheckSettings(const CommandLine &line, const std::vector<const LexerDescriptor *> &lexers,
                   std::string &error) {
    for (const auto &setting : line.settings) {
        // One lexer that knows the name is enough: with Make and Mib files together, an option of
        // either one passes.
        bool known = false;
        for (const LexerDescriptor *descriptor : lexers) {
            // Created only to ask for its option names, and released before the next one is made.
            ILexer *lexer = descriptor->create();
            for (const std::string &name : OptionNames(lexer))
                known = known || name == setting.first;
            lexer->Release();
        }
        if (known)
            continue;
        // Only the first unknown name is reported, followed by the options of each lexer in
        // `lexers`.
        error = "unknown lexer option '" + setting.first + "' in --set";
        for (const LexerDescriptor *descriptor : lexers) {
            error += "\nOptions of the " + CommandName(*descriptor) + " lexer:";
            ILexer *lexer = descriptor->create();
            for (const std::string &name : OptionNames(lexer))
                error += "\n  " + name;
            lexer->Release();
        }
        return false;
    }
    return true;
}

/// A new lexer of the described kind with every --set it knows applied.
ILexer *ConfiguredLexer(const LexerDescriptor &descriptor, const CommandLine &line) {
    // The caller owns the result and must release it or hand it on; null means that the lexer
    // could not be created.
    ILexer *lexer = descriptor.create();
    if (!lexer)
        return nullptr;
    // PropertySet answers -1 for names of another lexer's options; those do not apply here.
    for (const auto &setting : line.settings)
        lexer->PropertySet(setting.first.c_str(), setting.second.c_str());
    return lexer;
}

std::string PageTitle(const std::vector<std::string> &files) {
    std::string title;
    for (const std::string &file : files)
        title += (title.empty() ? "" : ", ") + (file == "-" ? DisplayName(file) : file);
    return title;
}

/// --check: the findings of every file; exit status 1 when any is an error or a file failed.
int RunChecks(const CommandLine &line, const std::vector<const LexerDescriptor *> &lexers) {
    Output out(stdout);
    JsonFindings json(out);
    bool failed = false;
    bool error = false;
    // One index per search path, so that a module is read once for all the files.
    std::map<std::string, std::unique_ptr<mibdb::ModuleIndex>> indexes;
    // `lexers` runs parallel to the files, so lexers[i] belongs to files[i]; the loop needs the
    // index for that.
    for (size_t i = 0; i < line.files.size(); i++) {
        const std::string &file = line.files[i];
        std::string bytes;
        // A file that cannot be read does not stop the run: the rest are still checked, and the
        // exit status becomes 1 at the end.
        if (!ReadInputOrSay(file, bytes)) {
            failed = true;
            continue;
        }
        CheckContext context;
        // Standard input has no path, so its context carries an empty one.
        context.documentPath = file == "-" ? std::string() : file;
        context.mibPath = line.mibPath;
        std::vector<Finding> findings;
        try {
            mibdb::MibPath path = CheckPath(context);
            // The key is the ordered list of folders, each closed by a line feed: "a" and "b" give
            // "a\nb\n". The separator keeps the folders "ab", "c" apart from "a", "bc". It is
            // built before `path` is moved into the index.
            std::string key;
            for (const std::filesystem::path &folder : path.Folders())
                key += folder.u8string() + '\n';
            // The lookup inserts a null pointer for a new key, which the next lines fill. If
            // creating the index runs out of memory, the slot stays null and a later file with the
            // same key tries again.
            auto &index = indexes[key];
            if (!index)
                index = std::make_unique<mibdb::ModuleIndex>(std::move(path));
            // Only borrowed: the map owns the index and outlives the context.
            context.modules = index.get();
            findings = CheckDocument(*lexers[i], bytes, context);
        } catch (const std::bad_alloc &) {
            // Running out of memory costs only this file; the loop goes on with the next.
            std::fprintf(stderr, "tintworks: %s: not enough memory\n", DisplayName(file).c_str());
            failed = true;
            continue;
        }
        // Collected over the files, so a later file without errors does not reset it.
        error = error || AnyError(findings);
        if (line.format == Format::Json)
            json.Add(file, findings);
        else
            WriteFindings(out, file, findings);
        if (out.Failed())
            break;
    }
    // Also reached after the loop breaks off, so End runs once for each JSON run.
    if (line.format == Format::Json)
        json.End();
    // A failed write decides the exit status before the findings do.
    if (!OutputWritten(out.Flush()))
        return exitFileFailed;
    return failed || error ? exitFileFailed : exitSuccess;
}

int Run(const CommandLine &line) {
    // Help, version and the option listing are answered before the check for input files, so they
    // work without any.
    if (line.help) {
        std::fputs(UsageText().c_str(), stdout);
        return OutputWritten(std::fflush(stdout) == 0) ? exitSuccess : exitFileFailed;
    }
    if (line.version) {
        std::printf("tintworks %s\n", TINTWORKS_VERSION);
        return OutputWritten(std::fflush(stdout) == 0) ? exitSuccess : exitFileFailed;
    }
    Output out(stdout);
    if (line.listOptions) {
        // With --lexer only that lexer's options are listed; otherwise those of every lexer, with
        // an empty line between two of them.
        if (line.lexer) {
            WriteOptionListing(out, *line.lexer);
        } else {
            for (int32_t i = 0; i < lexerCount; i++) {
                if (i > 0)
                    out.Write("\n");
                WriteOptionListing(out, *lexerList[i]);
            }
        }
        return OutputWritten(out.Flush()) ? exitSuccess : exitFileFailed;
    }
    if (line.files.empty())
        return UsageError("no input files (give FILE, or - for standard input)");
    std::string pathError;
    if (!CheckMibPath(line, pathError))
        return UsageError(pathError);
    // This branch comes before lexers are chosen by file name, so an input whose name selects no
    // lexer is accepted here.
    if (line.oids) {
        // The listing reads MIB modules only, so a name the Mib lexer does not know is wrong.
        std::string error;
        if (!CheckSettings(line, {&mib::descriptor}, error))
            return UsageError(error);
        const bool allWell = WriteOidListings(out, line);
        // The flush stands on the left of && so that it runs even when a listing failed.
        return OutputWritten(out.Flush()) && allWell ? exitSuccess : exitFileFailed;
    }

    // Every file's lexer is settled before any output, so that a usage error stops cleanly.
    std::vector<const LexerDescriptor *> lexers;
    std::vector<const LexerDescriptor *> used;  // in catalogue order
    for (const std::string &file : line.files) {
        // --lexer applies to every file and overrides the name. Without it the name decides, and
        // standard input, having none, is a usage error.
        const LexerDescriptor *lexer = line.lexer;
        if (!lexer && file != "-")
            lexer = LexerFromFileName(file);
        if (!lexer) {
            const std::string choices = CommandNameChoices("--lexer ");
            if (file == "-")
                return UsageError("standard input has no name to choose a lexer by; use " + choices);
            return UsageError("cannot choose a lexer for '" + DisplayName(file) + "' by its name; use " +
                              choices);
        }
        lexers.push_back(lexer);
    }
    // Going through lexerList instead of `lexers` takes each lexer once, however many files share
    // it: three Make files and one MIB module give two entries.
    for (int32_t i = 0; i < lexerCount; i++) {
        if (std::find(lexers.begin(), lexers.end(), lexerList[i]) != lexers.end())
            used.push_back(lexerList[i]);
    }
    std::string error;
    if (!CheckSettings(line, used, error))
        return UsageError(error);
    if (line.outline) {
        const bool allWell = WriteOutlines(out, line, lexers);
        if (!OutputWritten(out.Flush()))
            return exitFileFailed;
        return allWell ? exitSuccess : exitFileFailed;
    }
    if (line.check)
        return RunChecks(line, lexers);

    const bool stdoutTerminal = isatty(STDOUT_FILENO) == 1;
    ProgressLine progress(isatty(STDERR_FILENO) == 1);
    AnsiSettings ansi;
    const char *term = std::getenv("TERM");
    const bool dumbTerminal = term && std::strcmp(term, "dumb") == 0;
    // An explicit Always wins over everything else. Auto needs standard output to be a terminal,
    // TERM other than "dumb", and NO_COLOR unset or empty; so with NO_COLOR=1 on a terminal, Auto
    // gives plain text and Always still gives colour.
    ansi.colour =
        line.colour == ColourChoice::Always ||
        (line.colour == ColourChoice::Auto && stdoutTerminal && !dumbTerminal && !EnvironmentSet("NO_COLOR"));
    ansi.trueColour = TrueColourTerminal();
    ansi.lineNumbers = line.lineNumbers;
    ansi.theme = line.theme;
    HtmlPage page(out, line.theme);
    // Set when the first HTML file is ready to be written. If every file fails before that,
    // neither Begin nor End is called on the page.
    bool pageBegun = false;
    bool fileFailed = false;

    for (size_t i = 0; i < line.files.size(); i++) {
        const std::string &file = line.files[i];
        const std::string shown = DisplayName(file);
        try {
            std::string bytes;
            if (!ReadInputOrSay(file, bytes)) {
                fileFailed = true;
                continue;
            }
            // Must be taken before `bytes` is moved into the styled document; both progress phases
            // use it as their total.
            const int64_t size = int64_t(bytes.size());
            ILexer *lexer = ConfiguredLexer(*lexers[i], line);
            if (!lexer) {
                std::fprintf(stderr, "tintworks: %s: cannot create the %s lexer\n", shown.c_str(),
                             CommandName(*lexers[i]).c_str());
                fileFailed = true;
                continue;
            }
            progress.Begin(shown, "styling", size);
            // Takes over the lexer, so there is no Release in this function.
            StyledDocument styled(lexer, std::move(bytes), line.chunk, progress);
            // A progress line on the terminal that shows the output would tangle with it.
            progress.End();
            // When this phase is not begun, the progress calls made while writing do nothing,
            // because End has just hidden the line.
            if (!stdoutTerminal)
                progress.Begin(shown, "writing", size);
            const MemoryDocument &document = styled.Document();
            switch (line.format) {
                case Format::Styles:
                    WriteStylesListing(out, document, file, *lexers[i], progress);
                    break;
                case Format::Html:
                    // The title names all the files, including any that fail later, because it is
                    // written before they are read.
                    if (!pageBegun)
                        page.Begin(PageTitle(line.files));
                    pageBegun = true;
                    page.AddFile(file, document, *lexers[i], progress);
                    break;
                case Format::Ansi:
                    // A heading is added only in colour and only for several files; plain output
                    // gets no such extra line.
                    if (ansi.colour && line.files.size() > 1)
                        out.Write(std::string("\x1b[0;1m==> ") + shown + " <==\x1b[0m\n");
                    WriteAnsi(out, document, *lexers[i], ansi, progress);
                    break;
                case Format::Tree:
                case Format::Json:
                    break;  // RunOutline's
            }
            progress.End();
        } catch (const std::bad_alloc &) {
            // Erases the line first, so that the message does not start in the middle of it.
            progress.End();
            std::fprintf(stderr, "tintworks: %s: not enough memory\n", shown.c_str());
            fileFailed = true;
        }
        // Once writing has failed, styling further files would be wasted work.
        if (out.Failed())
            break;
    }
    if (pageBegun)
        page.End();
    // Flushed even when a file failed, so that the output of the others still arrives.
    if (!OutputWritten(out.Flush()))
        return exitFileFailed;
    return fileFailed ? exitFileFailed : exitSuccess;
}

}  // namespace

int main(int argc, char **argv) {
    CommandLine line;
    std::string error;
    // The arguments are passed on without the program name in argv[0].
    if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), line, error))
        return UsageError(error);
    return Run(line);
}
