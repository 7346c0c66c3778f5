// End-to-end tests of the tintworks command, run as a user runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CommandRunner.h"
#include "LexerList.h"

namespace {

// Both folders come in as compile-time macros. The command runs inside sourceDir, so a sample can
// be given by a relative path such as examples/Makefile, and that is the name its headers then
// show.
const std::string sourceDir = TINTWORKS_SOURCE_DIR;
const std::string corpusDir = TINTWORKS_CORPUS_DIR;
const char *const makeSample = "examples/Makefile";
const char *const mibSample = "examples/TINTWORKS-EXAMPLE-MIB.mib";

// The form for runs that need standard input, environment changes or a terminal. The form below,
// for plain argument lists, goes through it, so both share one program and one working directory.
CommandResult Tintworks(CommandRun run) {
    return RunCommand(TINTWORKS_COMMAND, sourceDir, run);
}

CommandResult Tintworks(std::vector<std::string> arguments) {
    CommandRun run;
    run.arguments = std::move(arguments);
    return Tintworks(run);
}

// A file that cannot be opened gives an empty string and no failure, so a caller that depends on
// the file must check for that. Binary mode keeps CR LF and NUL bytes as they are.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The stream is flushed and closed on return, so a command started right afterwards reads the
// complete file.
void WriteFile(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

/// A fresh directory for one test's files, removed afterwards.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
        // array and not a string constant.
        char pattern[] = "/tmp/tintworks-cli-XXXXXX";
        path = mkdtemp(pattern);
    }
    // Only the folder is named to the shell. The files inside, some of which have quotes or
    // control bytes in their names, never pass through its quoting.
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    // Returns the absolute path, which the command needs because it runs in sourceDir and not in
    // this folder.
    std::string Add(const std::string &name, const std::string &bytes) const {
        WriteFile(path + "/" + name, bytes);
        return path + "/" + name;
    }
    std::string path;
};

/// One line of a styles listing.
struct ListedLine {
    int number;
    // Written in the listing as four hexadecimal digits: "0402" is read as 0x402.
    int level;
    std::vector<std::pair<int, int>> runs;  // style, length
};

/// Parses the listing of one file; fails the test on anything malformed.
std::vector<ListedLine> ParseListing(const std::string &listing, std::string *header = nullptr) {
    // Takes the listing of a single file, with its header line first. The line "29 0402 12:7 3:9"
    // becomes number 29, level 0x402 and the runs {12, 7} and {3, 9}. The expectations do not stop
    // the parse; a field that is no number makes std::stoi or std::stoul throw, which GoogleTest
    // also reports as a failure.
    std::vector<ListedLine> lines;
    std::istringstream in(listing);
    std::string text;
    EXPECT_TRUE(std::getline(in, text));
    EXPECT_EQ(text.rfind("# tintworks styles: ", 0), 0u) << text;
    if (header)
        *header = text;
    while (std::getline(in, text)) {
        std::istringstream fields(text);
        ListedLine line;
        std::string level, run;
        // The level is read as text first, so that its width can be checked before it is
        // converted.
        fields >> line.number >> level;
        EXPECT_EQ(level.size(), 4u) << text;
        line.level = int(std::stoul(level, nullptr, 16));
        while (fields >> run) {
            const auto colon = run.find(':');
            EXPECT_NE(colon, std::string::npos) << text;
            line.runs.emplace_back(std::stoi(run.substr(0, colon)), std::stoi(run.substr(colon + 1)));
        }
        lines.push_back(line);
    }
    return lines;
}

/// The text with every SGR escape sequence removed.
std::string WithoutColours(const std::string &text) {
    // Static, so the expression is compiled once. It matches only sequences that end in m; another
    // one, such as the line erasure \x1b[K, stays in the text and shows up as a difference in the
    // comparison.
    static const std::regex sequence("\x1b\\[[0-9;]*m");
    return std::regex_replace(text, sequence, "");
}

/// "make": the lexer's name on the command line and its folder in the corpus.
std::string LowerCaseName(const LexerDescriptor &lexer) {
    std::string name = lexer.name;
    // std::tolower is defined only for EOF and the values of unsigned char, so a plain char that
    // may be negative has to be cast first.
    for (char &ch : name)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

/// A bundled sample and the lexer that the command chose for it by its name.
struct Sample {
    std::string path;  // from the source folder, "examples/Makefile"
    // Points at the entry of lexerList and owns nothing, so two samples of one lexer hold the same
    // address.
    const LexerDescriptor *lexer;
};

/// Every file of examples/, in the order of the lexer list.
const std::vector<Sample> &Samples() {
    // Finding the samples runs the command once for each pair of lexer and file, so the list is
    // built on the first call and kept for the later tests. A file whose header names none of the
    // lexers is left out.
    static const std::vector<Sample> samples = [] {
        std::vector<std::string> paths;
        if (DIR *dir = opendir((sourceDir + "/examples").c_str())) {
            while (dirent *entry = readdir(dir)) {
                // Leaves out the entries "." and ".." along with hidden files.
                if (entry->d_name[0] != '.')
                    paths.push_back(std::string("examples/") + entry->d_name);
            }
            closedir(dir);
        }
        std::vector<Sample> found;
        for (const LexerDescriptor *lexer : lexerList) {
            for (const std::string &path : paths) {
                const std::string header = Tintworks({"--format", "styles", path}).output.substr(0, 200);
                // The spaces on both sides make the name match as a whole: " lexer=make " is not
                // found in a header that says " lexer=makefile ".
                if (header.find(" lexer=" + LowerCaseName(*lexer) + " ") != std::string::npos)
                    found.push_back({path, lexer});
            }
        }
        return found;
    }();
    return samples;
}

/// The checked-in listing of a sample: examples/NAME.EXT has tests/cli/expected/NAME.styles.
std::string ListingOf(const Sample &sample) {
    // The name is cut at its first dot: examples/TINTWORKS-EXAMPLE-MIB.mib gives
    // tests/cli/expected/TINTWORKS-EXAMPLE-MIB.styles. Makefile has no dot, so find returns npos
    // and substr keeps the whole name. Two samples that differ only after the first dot would
    // share one listing.
    std::string name = sample.path.substr(sample.path.rfind('/') + 1);
    name = name.substr(0, name.find('.'));
    return "tests/cli/expected/" + name + ".styles";
}

// ---------------------------------------------------------------------------------------

struct NameCase {
    const char *name;
    const char *lexer;  // null: the name decides nothing
};

TEST(CliLexerChoice, FileNamesPickTheLexerOrStopWithAUsageError) {
    // The near misses mark the borders of the rules. Makefile.in only begins like a known name,
    // and mk is an extension without its dot. OLD.MAK is accepted in capitals, whereas if-mib.txt
    // is refused although IF-MIB.txt is taken.
    const NameCase cases[] = {
        {"Makefile", "make"},    {"makefile", "make"},      {"GNUmakefile", "make"}, {"rules.mk", "make"},
        {"win.mak", "make"},     {"all.make", "make"},      {"OLD.MAK", "make"},     {"IF-MIB", "mib"},
        {"IF-MIB.txt", "mib"},   {"SNMPv2-SMI.txt", "mib"}, {"SNMPv2-TC", "mib"},    {"x.mib", "mib"},
        {"CISCO.my", "mib"},     {"y.smi", "mib"},          {"notes.txt", nullptr},  {"Makefile.in", nullptr},
        {"if-mib.txt", nullptr}, {"mk", nullptr},
    };
    TempDir dir;
    for (const NameCase &c : cases) {
        // The content is the same for each name and says nothing about a language, so the choice
        // can rest on the name alone.
        const std::string path = dir.Add(c.name, "x\n");
        const CommandResult result = Tintworks({"--format", "styles", path});
        if (c.lexer) {
            EXPECT_EQ(result.exitCode, 0) << c.name << ": " << result.error;
            EXPECT_NE(result.output.find(std::string(" lexer=") + c.lexer + " "), std::string::npos)
                << c.name << ": " << result.output;
        } else {
            // Exit code 2 stands for a usage error, as opposed to 1 for a file that failed. The
            // message has to name the file and mention --lexer as the way to decide.
            EXPECT_EQ(result.exitCode, 2) << c.name;
            EXPECT_EQ(result.output, "") << c.name;
            EXPECT_NE(result.error.find(c.name), std::string::npos) << result.error;
            EXPECT_NE(result.error.find("--lexer"), std::string::npos) << result.error;
        }
    }
}

TEST(CliLexerChoice, LexerOptionOverridesTheName) {
    // The name Makefile alone would choose make, so a header with mib shows that the option wins.
    const CommandResult result = Tintworks({"--format", "styles", "--lexer", "mib", makeSample});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find(" lexer=mib "), std::string::npos);
    // An undecided name is fine once the lexer is given, and no file is read before a usage error.
    TempDir dir;
    const std::string notes = dir.Add("notes.txt", "all: x\n");
    EXPECT_EQ(Tintworks({"--lexer=make", notes}).exitCode, 0);
    // makeSample stands first and would be printed without trouble if it were alone. The empty
    // output therefore shows that the undecided second name is noticed before anything is written.
    const CommandResult mixed = Tintworks({makeSample, notes});
    EXPECT_EQ(mixed.exitCode, 2);
    EXPECT_EQ(mixed.output, "");
}

TEST(CliStandardInput, DashReadsStandardInputAndNeedsALexer) {
    const std::string sample = ReadFile(sourceDir + "/" + makeSample);
    CommandRun run;
    run.arguments = {"-"};
    run.input = sample;
    // The input is a complete makefile, so the refusal shows that the lexer is not guessed from
    // the content.
    const CommandResult undecided = Tintworks(run);
    EXPECT_EQ(undecided.exitCode, 2);
    EXPECT_NE(undecided.error.find("standard input"), std::string::npos) << undecided.error;

    run.arguments = {"--lexer", "make", "--format", "styles", "-"};
    const CommandResult fromInput = Tintworks(run);
    const CommandResult fromFile = Tintworks({"--format", "styles", makeSample});
    ASSERT_EQ(fromInput.exitCode, 0) << fromInput.error;
    // Same listing but for the name in the header.
    EXPECT_EQ(fromInput.output.substr(fromInput.output.find('\n')),
              fromFile.output.substr(fromFile.output.find('\n')));
    EXPECT_NE(fromInput.output.find("<stdin>"), std::string::npos);

    // run.input still holds the sample. Without --format the text itself is printed, and since
    // standard output is a pipe here, it must come back without colours.
    run.arguments = {"--lexer", "make", "-"};
    EXPECT_EQ(Tintworks(run).output, sample);
}

TEST(CliSettings, SetReachesTheLexerAndUnknownNamesListTheOptions) {
    const CommandResult folded = Tintworks({"--format", "styles", "--set", "fold=0", makeSample, mibSample});
    ASSERT_EQ(folded.exitCode, 0) << folded.error;
    // Two files give two listings in one output, and ParseListing takes one at a time. The newline
    // before the second "# " is the border: the first part ends ahead of it, and the + 1 starts
    // the second part after it, at its header.
    for (const std::string &listing : {folded.output.substr(0, folded.output.find("\n# ")),
                                       folded.output.substr(folded.output.find("\n# ") + 1)}) {
        for (const ListedLine &line : ParseListing(listing))
            EXPECT_EQ(line.level, 0x400) << "line " << line.number;
    }

    const CommandResult unknown = Tintworks({"--set", "no.such.option=1", makeSample});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.output, "");
    EXPECT_NE(unknown.error.find("no.such.option"), std::string::npos) << unknown.error;
    // The newline and the two spaces match fold as an entry of the option list; the word inside a
    // sentence would not count.
    EXPECT_NE(unknown.error.find("\n  fold"), std::string::npos) << unknown.error;

    // The three values lack the equals sign, the option name, and both. They must be reported as
    // malformed and not as unknown options, hence the search for NAME=VALUE.
    for (const char *malformed : {"fold", "=1", ""}) {
        const CommandResult result = Tintworks({"--set", malformed, makeSample});
        EXPECT_EQ(result.exitCode, 2) << malformed;
        EXPECT_NE(result.error.find("NAME=VALUE"), std::string::npos) << result.error;
    }
}

TEST(CliSettings, OptionsOfOneLexerApplyOnlyToItsFiles) {
    // Each of the two options belongs to one lexer, yet the run has to succeed because a file of
    // each lexer is present.
    const CommandResult result =
        Tintworks({"--format", "styles", "--set", "lexer.makefile.ident.in.recipe=1", "--set",
                   "lexer.mib.highlight.table.object=0", makeSample, mibSample});
    EXPECT_EQ(result.exitCode, 0) << result.error;
    // Line 29 is «<tab>$(CC) $(CFLAGS) -c $< -o $@»: $(CFLAGS) turns from recipe text into a
    // reference. Line 37 names a table object, now styled as any defined name.
    EXPECT_NE(result.output.find("\n29 0402 12:7 3:9 "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("\n37 2400 2:9 "), std::string::npos) << result.output;
    const std::string defaults = Tintworks({"--format", "styles", makeSample, mibSample}).output;
    // The tab, $(CC) and a space are 7 bytes, $(CFLAGS) is 9, and " -c " is 4. By default style 12
    // covers all 20 of them up to $<. With the option, its run stops after 7 and $(CFLAGS) becomes
    // a run of its own, 3:9.
    EXPECT_NE(defaults.find("\n29 0402 12:20 "), std::string::npos);
    // The same 9 bytes as in the changed listing: only the style number differs, 15 here and 2
    // there.
    EXPECT_NE(defaults.find("\n37 2400 15:9 "), std::string::npos);
    // With no makefile in the run the option applies to nothing, so it is a usage error, and the
    // message lists what the mib lexer does accept.
    const CommandResult onlyMib = Tintworks({"--set", "lexer.makefile.ident.in.recipe=1", mibSample});
    EXPECT_EQ(onlyMib.exitCode, 2);
    EXPECT_NE(onlyMib.error.find("lexer.mib.extra.keywords"), std::string::npos) << onlyMib.error;
}

TEST(CliSettings, ListOptionsDescribesEveryOptionFromTheLexer) {
    const CommandResult both = Tintworks({"--list-options"});
    EXPECT_EQ(both.exitCode, 0);
    // Without --lexer the list must hold one section for each entry of lexerList, so a newly added
    // lexer is checked here without a change to the test.
    for (const LexerDescriptor *lexer : lexerList)
        EXPECT_NE(both.output.find("Options of the " + LowerCaseName(*lexer) + " lexer:"), std::string::npos);
    EXPECT_NE(both.output.find("  fold\n      type: boolean, default: 1\n"), std::string::npos)
        << both.output;
    // Every option the lexers name has a known default.
    EXPECT_EQ(both.output.find("default: unknown"), std::string::npos) << both.output;

    const CommandResult mib = Tintworks({"--list-options", "--lexer", "mib"});
    EXPECT_EQ(mib.exitCode, 0);
    // These words come from the heading "Options of the make lexer:", so their absence shows that
    // the other section is left out.
    EXPECT_EQ(mib.output.find("make lexer"), std::string::npos);
    // One search across three lines ties the type, the default and the start of the description to
    // this option. Separate searches could each match at a different option.
    EXPECT_NE(mib.output.find("  lexer.mib.string.termination.helper.mode\n      type: integer, default: 2\n"
                              "      Normally every addition/deletion"),
              std::string::npos)
        << mib.output;
}

// ---------------------------------------------------------------------------------------

TEST(CliStylesFormat, EveryLexerHasOneBundledSample) {
    for (const LexerDescriptor *lexer : lexerList) {
        int count = 0;
        // Samples() stores pointers from lexerList itself, so comparing addresses is enough, and
        // each match adds 1. This test also guards the others: with an empty sample list their
        // loops would pass without comparing anything.
        for (const Sample &sample : Samples())
            count += sample.lexer == lexer;
        EXPECT_EQ(count, 1) << "examples/ should hold one file that the command lexes as " << lexer->name;
    }
}

TEST(CliStylesFormat, ListingCoversEveryByteOfEveryLine) {
    for (const Sample &each : Samples()) {
        const char *sample = each.path.c_str();
        const std::string text = ReadFile(sourceDir + "/" + sample);
        const CommandResult result = Tintworks({"--format", "styles", sample});
        ASSERT_EQ(result.exitCode, 0) << result.error;
        std::string header;
        const std::vector<ListedLine> lines = ParseListing(result.output, &header);
        EXPECT_NE(header.find(std::string(sample) + " lexer="), std::string::npos) << header;
        EXPECT_NE(header.find(" bytes=" + std::to_string(text.size()) + " "), std::string::npos) << header;
        size_t position = 0;
        for (size_t i = 0; i < lines.size(); i++) {
            EXPECT_EQ(lines[i].number, int(i + 1));
            const size_t end = text.find('\n', position);
            // The last line may have no newline and then ends with the text. An empty line listed
            // after the final newline has 0 bytes to cover, which agrees as well.
            const size_t lineEnd = end == std::string::npos ? text.size() : end + 1;
            int covered = 0;
            for (const auto &run : lines[i].runs)
                covered += run.second;
            EXPECT_EQ(covered, int(lineEnd - position)) << sample << " line " << i + 1;
            position = lineEnd;
        }
        // The sums above check only the lines that are listed. This catches a listing that stops
        // before the end of the text.
        EXPECT_EQ(position, text.size());
    }
}

TEST(CliStylesFormat, SamplesMatchTheirCheckedInListings) {
    for (const Sample &sample : Samples()) {
        const std::string listing = ListingOf(sample);
        const std::string expected = ReadFile(sourceDir + "/" + listing);
        // ReadFile returns an empty string for a missing file, so this tells a listing that was
        // never made from one that differs.
        ASSERT_FALSE(expected.empty()) << listing << " is missing";
        const CommandResult result = Tintworks({"--format", "styles", sample.path});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.output, expected)
            << "If the change is intended, regenerate with scripts/update-cli-expectations.sh "
               "and review the new listing.";
    }
}

TEST(CliStylesFormat, SamplesShowEveryStyleTheirLexerWrites) {
    for (const Sample &sample : Samples()) {
        std::vector<int> written;
        for (int32_t number = 0; number < sample.lexer->styleCount; number++) {
            // Numbers for which Style gives nothing are gaps in the numbering, and the sample does
            // not have to show them.
            if (sample.lexer->Style(number))
                written.push_back(number);
        }
        std::set<int> seen;
        for (const ListedLine &line : ParseListing(Tintworks({"--format", "styles", sample.path}).output)) {
            for (const auto &run : line.runs)
                seen.insert(run.first);
        }
        // The set yields its numbers in ascending order, the order in which written was filled, so
        // the two compare element by element. The test fails both for a style that the sample
        // never shows and for one that appears although the lexer does not declare it.
        EXPECT_EQ(std::vector<int>(seen.begin(), seen.end()), written) << sample.path;
    }
}

// ---------------------------------------------------------------------------------------

TEST(CliAnsiFormat, PlainOutputIsTheInputByteForByte) {
    // Any byte passes through: NUL, lone CR, CR LF, bytes of other encodings, no final line end.
    std::string blob = "all: x\r\n\ttab\rlone\0nul\xff\xfe\x80 latin\xe9\n";
    blob.push_back('\0');
    blob += "$(open";
    TempDir dir;
    const std::string path = dir.Add("bytes.mk", blob);
    std::vector<std::string> files;
    for (const Sample &sample : Samples())
        files.push_back(sourceDir + "/" + sample.path);
    // The samples go in by absolute path here, like the file from the temporary folder, so that
    // ReadFile and the command can use the same string.
    files.push_back(path);
    for (const std::string &file : files) {
        const std::string text = ReadFile(file);
        const CommandResult plain = Tintworks({file});
        EXPECT_EQ(plain.exitCode, 0);
        EXPECT_EQ(plain.output, text) << file;
        // Colours add sequences and nothing else.
        const CommandResult coloured = Tintworks({"--color=always", file});
        EXPECT_EQ(WithoutColours(coloured.output), text) << file;
        CommandRun noColor;
        noColor.arguments = {file};
        noColor.setEnvironment = {{"NO_COLOR", "1"}};
        // On a terminal the colours would normally be on, so NO_COLOR has something to turn off.
        // Where no terminal can be opened the run falls back to a pipe. The comparison by bytes
        // works on a terminal only because RunCommand puts it in raw mode.
        noColor.outputTerminal = PseudoTerminalsWork();
        EXPECT_EQ(Tintworks(noColor).output, text) << file;
    }
}

TEST(CliAnsiFormat, LineNumbersPrefixEveryLine) {
    TempDir dir;
    const std::string path = dir.Add("n.mk", "a = 1\nb = 2\n\nc = 3");
    // The empty third line still gets its number and the two spaces. The last line has no line
    // end, and none may be added.
    const CommandResult numbered = Tintworks({"-n", path});
    EXPECT_EQ(numbered.output, "1  a = 1\n2  b = 2\n3  \n4  c = 3");
    // --color without a value must not swallow the next argument: the path has to remain the file
    // to print.
    const CommandResult coloured = Tintworks({"--line-numbers", "--color", path});
    EXPECT_EQ(WithoutColours(coloured.output), numbered.output);
}

TEST(CliAnsiFormat, TerminalsGetColoursUnlessNoColorIsSet) {
    if (!PseudoTerminalsWork())
        GTEST_SKIP() << "no pseudo-terminals here";
    CommandRun run;
    run.arguments = {makeSample};
    run.outputTerminal = true;
    // RunCommand removes COLORTERM, so this run gets palette colours, written as 38;5;N, whatever
    // terminal the tests are started from. The direct colours, 38;2;R;G;B, must come only with
    // COLORTERM=truecolor below.
    const CommandResult palette = Tintworks(run);
    EXPECT_NE(palette.output.find("\x1b[0;1;38;5;"), std::string::npos);
    EXPECT_EQ(palette.output.find(";38;2;"), std::string::npos);
    run.setEnvironment = {{"COLORTERM", "truecolor"}};
    const CommandResult trueColour = Tintworks(run);
    EXPECT_NE(trueColour.output.find(";38;2;"), std::string::npos);
    EXPECT_EQ(WithoutColours(trueColour.output), ReadFile(sourceDir + "/" + makeSample));
    // From here on run carries over its settings, and each step replaces only arguments or
    // setEnvironment. This one still has COLORTERM=truecolor, so the theme is the sole difference
    // from trueColour.
    run.arguments = {"--theme", "light", makeSample};
    const CommandResult light = Tintworks(run);
    EXPECT_NE(light.output, trueColour.output);
    EXPECT_EQ(WithoutColours(light.output), WithoutColours(trueColour.output));
    // Still a terminal with COLORTERM set, so it is the option that turns the colours off.
    run.arguments = {"--color=never", makeSample};
    EXPECT_EQ(Tintworks(run).output.find('\x1b'), std::string::npos);
    run.arguments = {makeSample};
    run.setEnvironment = {{"NO_COLOR", "1"}};
    EXPECT_EQ(Tintworks(run).output.find('\x1b'), std::string::npos);
    // NO_COLOR is still set from the step before: an explicit --color=always outranks it.
    run.arguments = {"--color=always", makeSample};
    EXPECT_NE(Tintworks(run).output.find('\x1b'), std::string::npos);
    run.arguments = {makeSample};
    // The assignment replaces the whole list, so NO_COLOR is gone again and TERM=dumb alone has to
    // stop the colours.
    run.setEnvironment = {{"TERM", "dumb"}};
    EXPECT_EQ(Tintworks(run).output.find('\x1b'), std::string::npos);
}

// ---------------------------------------------------------------------------------------

TEST(CliHtmlFormat, PageIsSelfContainedWithAClassPerStyle) {
    const CommandResult result = Tintworks({"--format", "html", makeSample, mibSample});
    ASSERT_EQ(result.exitCode, 0) << result.error;
    const std::string &page = result.output;
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_NE(page.find("</html>\n"), std::string::npos);
    EXPECT_NE(page.find("Content-Security-Policy\" content=\"default-src 'none'"), std::string::npos);
    // The brace after each name matches a rule of the style sheet. The span checks further down
    // look for classes used in the text, so a rule without use, or a use without its rule, can be
    // told apart.
    for (const char *name :
         {".make-target{", ".make-target-pattern{", ".make-unterminated-function{", ".make-nmake-directive{",
          ".mib-oid-value{", ".mib-table-object{", ".mib-macro-name{"})
        EXPECT_NE(page.find(name), std::string::npos) << name;
    // A page that loads nothing from elsewhere has no script, source or link attribute; these
    // searches cover both listings as well as the frame around them.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find(" src="), std::string::npos);
    EXPECT_EQ(page.find(" href="), std::string::npos);
    EXPECT_NE(page.find("data-n=\"50\""), std::string::npos);
    EXPECT_NE(page.find("<span class=\"make-target\">"), std::string::npos);
    EXPECT_NE(page.find("<span class=\"mib-oid-value\">"), std::string::npos);
    EXPECT_NE(page.find("<details class=\"fold\" open><summary class=\"line\""), std::string::npos);
}

TEST(CliHtmlFormat, APageStillComesWhenOneFileFails) {
    // The failing file comes first, so the page must be opened and closed properly around the one
    // file that is left.
    const CommandResult result = Tintworks({"--format", "html", "/no/such.mk", makeSample});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.error.find("/no/such.mk: cannot open"), std::string::npos);
    EXPECT_EQ(result.output.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_NE(result.output.find("<h1>examples/Makefile<span class=\"lexer\">make</span></h1>"),
              std::string::npos);
    // "</html>\n" is 8 bytes long, so this also shows that nothing follows the end of the page.
    EXPECT_EQ(result.output.substr(result.output.size() - 8), "</html>\n");
}

TEST(CliHtmlFormat, EveryByteOfTheInputIsEscaped) {
    // Holds the values 0 to 255 once each and in order, then text that would be markup if it were
    // copied unchanged.
    std::string everyByte;
    for (int byte = 0; byte < 256; byte++)
        everyByte.push_back(char(byte));
    everyByte += "\n<script>alert(1)</script> & \"quoted\" 'single' <!-- -->\n";
    TempDir dir;
    // The file name contains markup too, because it is printed in the title and the heading and
    // needs the same escaping as the text.
    const std::string path = dir.Add("<b>name&\"q\".mk", everyByte);
    const CommandResult result = Tintworks({"--format", "html", path});
    ASSERT_EQ(result.exitCode, 0) << result.error;
    const std::string &page = result.output;
    // The page is expected to contain none of these three itself, so a hit can only be input that
    // was copied without escaping.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("<!--"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;quoted&quot; &#39;single&#39;"),
              std::string::npos);
    for (const char ch : page) {
        const unsigned char byte = static_cast<unsigned char>(ch);
        // The page is ASCII: the input's other bytes are character references or marks.
        EXPECT_TRUE((byte >= 0x20 && byte < 0x7f) || byte == '\n' || byte == '\t') << int(byte);
        // Stops at the first wrong byte instead of reporting each one. HasFailure also counts
        // earlier expectations of this test, so after one of those the loop ends with its first
        // byte.
        if (HasFailure())
            break;
    }
    // A control byte is shown by a picture character: 0x00 as U+2400 here, and 0x01 as U+2401 in
    // the file name below.
    EXPECT_NE(page.find("title=\"byte 0x00\">&#x2400;</span>"), std::string::npos);
    EXPECT_NE(page.find("&#xE9;"), std::string::npos);  // 0xE9 of a Latin-1 file

    // Well-formed UTF-8 becomes one reference per character, not per byte: C3 BC gives &#xFC; and
    // the four bytes F0 9F 8E A8 give &#x1F3A8;. In everyByte, E9 was followed by EA, which cannot
    // continue a sequence, so it counted as a single Latin-1 byte.
    const std::string utf8 = dir.Add("u.mk", "# gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x8e\xa8\n");
    const CommandResult unicode = Tintworks({"--format", "html", utf8});
    EXPECT_NE(unicode.output.find("gr&#xFC;&#xDF; &#x20AC; &#x1F3A8;"), std::string::npos);

    // A page's title is text only: a control byte of a file name is a mark without a span there.
    const std::string control = dir.Add("c\x01.mk", "a:\n");
    const std::string titled = Tintworks({"--format", "html", control}).output;
    EXPECT_NE(titled.find("<title>" + dir.path + "/c&#x2401;.mk</title>"), std::string::npos) << titled;
    EXPECT_NE(titled.find("title=\"byte 0x01\">&#x2401;</span>.mk<span class=\"lexer\">"), std::string::npos);
}

// ---------------------------------------------------------------------------------------

TEST(CliChunk, PagingThroughEqualsStylingTheWholeSample) {
    for (const Sample &each : Samples()) {
        const std::string &sample = each.path;
        // The listing made without --chunk is the reference. The sizes move the window borders to
        // different places, and none of them may change a level, a run or the header.
        const std::string whole = Tintworks({"--format", "styles", sample}).output;
        for (const char *chunk : {"1", "7", "64", "4000", "100000"}) {
            const CommandResult paged = Tintworks({"--format", "styles", "--chunk", chunk, sample});
            EXPECT_EQ(paged.exitCode, 0);
            EXPECT_EQ(paged.output, whole) << sample << " in windows of " << chunk;
        }
    }
}

TEST(CliChunk, PagingThroughEqualsStylingTheWholeCorpus) {
    // Counts the files compared, so that a missing corpus ends as a skipped test and not as a
    // passed one.
    int files = 0;
    for (const LexerDescriptor *lexer : lexerList) {
        const std::string language = LowerCaseName(*lexer);
        const std::string folder = corpusDir + "/" + language;
        DIR *dir = opendir(folder.c_str());
        // A corpus may lack the folder of one lexer; the others are still compared.
        if (!dir)
            continue;
        std::vector<std::string> paths;
        while (dirent *entry = readdir(dir)) {
            if (entry->d_name[0] != '.')
                paths.push_back(folder + "/" + entry->d_name);
        }
        closedir(dir);
        for (const std::string &path : paths) {
            files++;
            // The lexer is given explicitly because the names of corpus files need not decide it.
            // The same option goes into the paged run, which leaves --chunk as the only
            // difference.
            const CommandResult whole = Tintworks({"--format", "styles", "--lexer", language, path});
            ASSERT_EQ(whole.exitCode, 0) << path << ": " << whole.error;
            for (const char *chunk : {"1000", "4096", "65536"}) {
                const CommandResult paged =
                    Tintworks({"--format", "styles", "--lexer", language, "--chunk", chunk, path});
                EXPECT_EQ(paged.output, whole.output) << path << " in windows of " << chunk;
            }
        }
    }
    if (files == 0)
        GTEST_SKIP() << "no corpus at " << corpusDir;
}

// ---------------------------------------------------------------------------------------

TEST(CliExitCodes, FailedFilesAreNamedAndTheOthersStillProcessed) {
    TempDir dir;
    // sub.mk does not exist yet, so in this run makeSample stands between two files that cannot be
    // opened. The mkdir that follows turns the same path into a directory for the second run, so
    // the two runs must keep this order.
    const CommandResult result = Tintworks({"/no/such/dir/x.mk", makeSample, dir.path + "/sub.mk"});
    mkdir((dir.path + "/sub.mk").c_str(), 0755);
    const CommandResult withDirectory = Tintworks({dir.path + "/sub.mk", makeSample});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.error.find("tintworks: /no/such/dir/x.mk: cannot open: No such file or directory"),
              std::string::npos)
        << result.error;
    // Equality, not a search: the failed files may leave no trace in standard output.
    EXPECT_EQ(result.output, ReadFile(sourceDir + "/" + makeSample));
    if (getuid() != 0) {  // root reads any file
        const std::string locked = dir.Add("locked.mk", "x\n");
        // Mode 0 denies reading to the owner as well. The file can still be removed with the
        // folder, since deleting depends on the permissions of the folder.
        chmod(locked.c_str(), 0);
        const CommandResult denied = Tintworks({locked, makeSample});
        EXPECT_EQ(denied.exitCode, 1);
        EXPECT_NE(denied.error.find("locked.mk: cannot open: Permission denied"), std::string::npos)
            << denied.error;
    }
    EXPECT_EQ(withDirectory.exitCode, 1);
    EXPECT_NE(withDirectory.error.find("sub.mk: is a directory"), std::string::npos) << withDirectory.error;
    EXPECT_EQ(withDirectory.output, ReadFile(sourceDir + "/" + makeSample));
}

TEST(CliExitCodes, FilesOfTwoGibibytesAreRefused) {
    TempDir dir;
    const std::string path = dir.path + "/huge.mk";
    {
        std::FILE *file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // 1 << 31 is 2147483648 bytes, one more than a signed 32-bit integer can hold; the cast
        // comes before the shift because the shift would overflow an int. ftruncate sets the size
        // without writing, so on a file system with sparse files almost no disk space is used.
        const bool sparse = ftruncate(fileno(file), off_t(1) << 31) == 0;
        // Closed before the skip, which returns from the test at once.
        std::fclose(file);
        if (!sparse)
            GTEST_SKIP() << "cannot make a sparse file here";
    }
    const CommandResult result = Tintworks({"--format", "styles", path, makeSample});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.error.find("huge.mk: too large (2147483648 bytes)"), std::string::npos) << result.error;
    EXPECT_NE(result.output.find("examples/Makefile"), std::string::npos);
}

TEST(CliExitCodes, UsageErrorsExitWithTwoAndWriteNothing) {
    // The rows cover unknown options and values, a missing value (--lexer at the end), a value for
    // an option that takes none (-n=3, --help=yes), an empty command line, and modes that exclude
    // each other. The last row gives an option of the make lexer to a mode that works on modules.
    const std::vector<std::vector<std::string>> cases = {
        {"--frobnicate", makeSample},
        {"--lexer", "cobol", makeSample},
        {"--lexer"},
        {"--format", "pdf", makeSample},
        {"--theme", "sepia", makeSample},
        {"--chunk", "0", makeSample},
        {"--chunk", "x", makeSample},
        {"--color=sometimes", makeSample},
        {"--set", "fold", makeSample},
        {},
        {"-n=3", makeSample},
        {"--help=yes"},
        {"--check", "--outline", makeSample},
        {"--outline", "--oids", mibSample},
        {"--oids", "--check", mibSample},
        {"--oids", "--format", "styles", mibSample},
        {"--oids", "--set", "lexer.makefile.functions=x", mibSample},
    };
    for (const auto &arguments : cases) {
        const CommandResult result = Tintworks(arguments);
        std::string shown = "(none)";
        // The first argument replaces "(none)" and the later ones are appended after a space, so
        // only the row without arguments is shown as "(none)".
        for (size_t i = 0; i < arguments.size(); i++)
            shown = (i == 0 ? "" : shown + " ") + arguments[i];
        EXPECT_EQ(result.exitCode, 2) << shown;
        EXPECT_EQ(result.output, "");
        EXPECT_NE(result.error.find("Try 'tintworks --help'"), std::string::npos) << result.error;
    }
    const CommandResult help = Tintworks({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output.rfind("Usage: tintworks [OPTION]... FILE...\n", 0), 0u);
    const CommandResult version = Tintworks({"-V"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.rfind("tintworks ", 0), 0u);
    EXPECT_EQ(Tintworks({"--", makeSample}).exitCode, 0);
}

TEST(CliExitCodes, OutputThatCannotBeWrittenFailsAndSaysSo) {
    // On Linux, a write to /dev/full fails with ENOSPC, which imitates a full disk without filling
    // one.
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full here";
    const std::vector<std::string> cases = {
        "examples/Makefile",
        "--format styles examples/Makefile",
        "--outline examples/Makefile",
        "--oids examples/TINTWORKS-EXAMPLE-MIB.mib",
        "--check examples/Makefile",
        "--list-options",
        "--help",
        "--version",
    };
    for (const std::string &arguments : cases) {
        // Standard error to the pipe, standard output to a device that is always full.
        const std::string command = "cd '" + sourceDir + "' && SMIPATH= '" + TINTWORKS_COMMAND + "' " +
                                    arguments + " 2>&1 >/dev/full";
        // The shell carries out 2>&1 while standard output is still the pipe of popen, and only
        // then sends standard output to the device. In the other order the message would go to the
        // device as well.
        std::FILE *pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string error;
        char block[4096];
        // Reads to the end before pclose, so that the command can write its whole message and does
        // not lose its reader.
        for (size_t got; (got = std::fread(block, 1, sizeof(block), pipe)) > 0;)
            error.append(block, got);
        // pclose returns a wait status as waitpid does, so the exit code has to be unpacked. The
        // expected code is 1, the one for failed work, since the arguments themselves are correct.
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << arguments << ": " << status;
        EXPECT_NE(error.find("tintworks: cannot write the output: "), std::string::npos)
            << arguments << ": " << error;
    }
}

// ---------------------------------------------------------------------------------------

TEST(CliProgress, LargeFilesShowProgressOnlyOnATerminal) {
    if (!PseudoTerminalsWork())
        GTEST_SKIP() << "no pseudo-terminals here";
    std::string big;
    const std::string sample = ReadFile(sourceDir + "/" + makeSample);
    // Appends whole copies of the sample until the text has at least 5 * 1048576 = 5242880 bytes.
    while (big.size() < (5u << 20))
        big += sample;
    TempDir dir;
    const std::string path = dir.Add("big.mk", big);
    CommandRun run;
    run.arguments = {"--format", "styles", path};
    const CommandResult piped = Tintworks(run);
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.error, "");
    // Only standard error becomes a terminal and standard output stays a pipe, so it is standard
    // error that decides whether progress is shown.
    run.errorTerminal = true;
    const CommandResult shown = Tintworks(run);
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_NE(shown.error.find("big.mk: styling"), std::string::npos) << shown.error;
    EXPECT_NE(shown.error.find("100%"), std::string::npos) << shown.error;
    // The line is erased at the end, and the output is what it is without it.
    EXPECT_EQ(shown.error.substr(shown.error.size() - 4), "\r\x1b[K");
    EXPECT_EQ(shown.output, piped.output);
}

}  // namespace

namespace {

TEST(CliCheck, PrintsFindingsAsCompilersDoAndFailsOnErrors) {
    TempDir dir;
    const std::string broken = dir.Add("Makefile", "all:\n    echo hi\na:\n\techo 1\na:\n\techo 2\n");
    const std::string warned = dir.Add("warned.mk", "a:\n\techo 1\na:\n\techo 2\n");
    const std::string clean = dir.Add("clean.mk", "all:\n\techo hi\n");
    // The clean file adds nothing to the output and does not bring the exit code back to 0: one
    // error in one file decides it.
    CommandResult result = Tintworks({"--check", broken, clean});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output,
              broken +
                  ":2:1: error: this recipe line begins with spaces: make needs a tab here "
                  "[recipe-spaces]\n" +
                  broken +
                  ":6:2: warning: this recipe for 'a' replaces the one given at line 3: merge the "
                  "two rules or remove one [overriding-recipe]\n");
    // Warnings alone succeed; so does a clean file.
    EXPECT_EQ(Tintworks({"--check", warned}).exitCode, 0);
    result = Tintworks({"--check", clean});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "");
}

TEST(CliCheck, JsonListsEveryFindingForTools) {
    TempDir dir;
    const std::string broken = dir.Add("Makefile", "all:\n    echo \"hi\"\n");
    CommandResult result = Tintworks({"--check", "--format", "json", broken});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output,
              "[\n  {\"file\": \"" + broken +
                  "\", \"line\": 2, \"column\": 1, \"position\": 5, \"length\": 4, \"severity\": "
                  "\"error\", \"name\": \"recipe-spaces\", \"message\": \"this recipe line begins "
                  "with spaces: make needs a tab here\"}\n]\n");
    // Without findings the output is still a complete JSON array, whereas the plain format prints
    // nothing.
    result = Tintworks({"--check", "--format=json", dir.Add("clean.mk", "all:\n\t@:\n")});
    EXPECT_EQ(result.output, "[]\n");
    CommandRun piped;
    piped.arguments = {"--check", "--format", "json", "--lexer", "make", "-"};
    piped.input = ReadFile(broken);
    EXPECT_EQ(Tintworks(piped).output.rfind("[\n  {\"file\": \"<stdin>\", \"line\": 2,", 0), 0u);
    // json goes only with --check here, and --check does not take html, so both mixtures are usage
    // errors.
    EXPECT_EQ(Tintworks({"--check", "--format", "html", broken}).exitCode, 2);
    EXPECT_EQ(Tintworks({"--format", "json", broken}).exitCode, 2);
}

TEST(CliCheck, JsonKeepsUtf8AndStaysValidForAnyBytes) {
    // A file's bytes need not be UTF-8: well-formed sequences stay as they are, and any other
    // byte is U+FFFD, never a \u00XX that would read as a Latin-1 letter.
    TempDir dir;
    // The file name and the first target hold valid UTF-8; the second target ends in a lone FF,
    // which is never valid. Both targets have two recipes, because the warning about the replaced
    // one quotes the target's name.
    const std::string file =
        dir.Add("gr\xc3\xbc\xc3\x9f.mk", "t\xc3\xa4:\n\t@a\nt\xc3\xa4:\n\t@b\nx\xff:\n\t@a\nx\xff:\n\t@b\n");
    const std::string output = Tintworks({"--check", "--format", "json", file}).output;
    EXPECT_NE(output.find("{\"file\": \"" + file + "\""), std::string::npos) << output;
    EXPECT_NE(output.find("this recipe for 't\xc3\xa4' replaces"), std::string::npos) << output;
    EXPECT_NE(output.find("this recipe for 'x\\ufffd' replaces"), std::string::npos) << output;
    EXPECT_EQ(output.find("\\u00"), std::string::npos) << output;
}

TEST(CliCheck, ImportedModulesAreFoundOnTheMibPathAndSmipath) {
    // The importing module and the imported one lie in separate folders, so A-MIB can be found
    // only through a path that names its folder.
    TempDir dir, modules;
    modules.Add("A-MIB.txt", "A-MIB DEFINITIONS ::= BEGIN\naRoot OBJECT IDENTIFIER ::= { iso 1 }\nEND\n");
    // In the second line of this module aLost begins at column 16 and A-MIB at column 27, the
    // places of the two findings below. A-MIB defines aRoot but not aLost, so that only the latter
    // can be reported as unknown.
    const std::string module = dir.Add("T-MIB.mib",
                                       "T-MIB DEFINITIONS ::= BEGIN\nIMPORTS aRoot, aLost FROM A-MIB;\n"
                                       "tRoot OBJECT IDENTIFIER ::= { aRoot 1 }\nEND\n");
    CommandRun run;
    run.arguments = {"--check", module};
    // A value inherited from the caller could lead to another A-MIB, so the variable is removed.
    // The folder of the checked file is then the one place searched.
    run.unsetEnvironment = {"SMIPATH"};
    CommandResult result = Tintworks(run);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find(module + ":2:27: warning: module A-MIB is not on the MIB path (searched " +
                                 dir.path +
                                 "): add its folder to the path, or correct the name [module-not-found]"),
              std::string::npos)
        << result.output;
    const std::string lost = module +
                             ":2:16: error: module A-MIB does not define 'aLost': correct the name or the "
                             "module it is imported from [unknown-import]\n";
    // Once A-MIB is found, the warning about the module gives way to the error about aLost, and
    // the exit code rises from 0 to 1.
    run.arguments = {"--check", "--mib-path", modules.path, module};
    result = Tintworks(run);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, lost);
    run.arguments = {"--check", module};
    // A folder that does not exist comes first, so the search has to go on to the next entry after
    // the colon. The result must be the same as with --mib-path.
    run.setEnvironment = {{"SMIPATH", "/nonexistent:" + modules.path}};
    run.unsetEnvironment.clear();
    EXPECT_EQ(Tintworks(run).output, lost);
}

}  // namespace
