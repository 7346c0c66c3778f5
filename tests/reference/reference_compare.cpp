// Compares the lexers of two builds of libtintworks.so byte for byte: the same documents,
// options and editing sessions, played through our host on both, must leave every style
// byte and fold level the same. Prints the first difference with a small case and exits 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "CaseGenerator.h"
#include "CaseShrinker.h"
#include "ComparisonCase.h"
#include "FuzzDictionary.h"
#include "LexerLibrary.h"
#include "SessionScript.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The default candidate's path is pasted in by literal concatenation, so TINTWORKS_PLUGIN_LIBRARY
// has to be a string literal.
const char usage[] =
    "usage: reference_compare --reference LIB [--candidate LIB] [--lexer make|mib]\n"
    "                         [--seconds N] [--iterations N] [--seed N]\n"
    "                         [--ignore-last-empty-line-level] [--skip-metadata]\n"
    "Plays the same documents, options and editing sessions on the lexers of two builds of\n"
    "libtintworks.so and reports the first style byte or fold level that differs.\n"
    "  --reference LIB   the build to compare against (required)\n"
    "  --candidate LIB   the build under test (default: this tree's " TINTWORKS_PLUGIN_LIBRARY
    ")\n"
    "  --lexer NAME      only this lexer (default: every lexer of the reference)\n"
    "  --seconds N       stop after N seconds\n"
    "  --iterations N    stop after N rounds (a round: one sample file and one generated\n"
    "                    document, each lexed whole, paged through and edited, per lexer);\n"
    "                    without either, one round per sample file, at least 50\n"
    "  --seed N          seed of the random choices (default 1); a run repeats from it\n"
    "  --ignore-last-empty-line-level\n"
    "                    leave out the level of the empty line after a final line end\n"
    "                    (the reference takes the candidate's there after every step)\n"
    "  --skip-metadata   do not compare catalogue, option names, types and descriptions\n";

// A zero in `seconds` or `iterations` means no limit of that kind, so "--seconds 0" acts as if it
// were not given. With both set, the limit reached first ends the run; with neither, main picks a
// number of rounds.
struct Settings {
    std::string reference;
    std::string candidate = TINTWORKS_PLUGIN_LIBRARY;
    std::string lexer;
    double seconds = 0;
    uint64_t iterations = 0;
    uint64_t seed = 1;
    bool skipMetadata = false;
    CompareSettings compare;
};

// The number has to reach the end of the text, so "10x" is refused. The test of *text refuses an
// empty argument, for which strtoull would also leave `end` at the terminator. `value` is written
// even on failure, which is why callers pass a scratch variable.
bool ParseNumber(const char *text, uint64_t &value) {
    char *end = nullptr;
    value = std::strtoull(text, &end, 10);
    return *text && *end == '\0';
}

/// Returns 0 when the arguments are good, else the exit status.
int ParseArguments(int argc, char **argv, Settings &settings) {
    // An option that lacks its value, or whose number does not parse, matches none of its branches
    // and falls through to the last one, which names the option itself as the bad argument.
    // Branches that take a value step `i` once more, past that value.
    for (int i = 1; i < argc; i++) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        uint64_t number = 0;
        if (argument == "--help" || argument == "-h") {
            std::fputs(usage, stdout);
            // Zero would tell main to go on, so help returns a negative value, which main turns
            // into exit status 0.
            return -1;
        } else if (argument == "--reference" && hasValue) {
            settings.reference = argv[++i];
        } else if (argument == "--candidate" && hasValue) {
            settings.candidate = argv[++i];
        } else if (argument == "--lexer" && hasValue) {
            settings.lexer = argv[++i];
        } else if (argument == "--seconds" && hasValue && ParseNumber(argv[i + 1], number)) {
            settings.seconds = double(number);
            i++;
        } else if (argument == "--iterations" && hasValue && ParseNumber(argv[i + 1], number)) {
            settings.iterations = number;
            i++;
        } else if (argument == "--seed" && hasValue && ParseNumber(argv[i + 1], number)) {
            settings.seed = number;
            i++;
        } else if (argument == "--ignore-last-empty-line-level") {
            settings.compare.ignoreLastEmptyLineLevel = true;
        } else if (argument == "--skip-metadata") {
            settings.skipMetadata = true;
        } else {
            std::fprintf(stderr, "reference_compare: bad argument '%s'\n%s", argument.c_str(), usage);
            return 2;
        }
    }
    // Checked after the loop, so that --help works without a reference and the options may come in
    // any order.
    if (settings.reference.empty()) {
        std::fprintf(stderr, "reference_compare: no reference library given, nothing compared\n%s", usage);
        return 2;
    }
    return 0;
}

struct SampleFile {
    std::string name;
    std::string text;
};

/// `text` with every LF that no CR precedes made a CR LF.
std::string WithCrLf(const std::string &text) {
    std::string converted;
    converted.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); i++) {
        // The look back is into `text`, not into `converted`, and the test of i == 0 keeps it in
        // range when the text starts with LF. "a\nb\r\n" becomes "a\r\nb\r\n": the first LF gains
        // a CR, the second already has one.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            converted += '\r';
        converted += text[i];
    }
    return converted;
}

/// The shared corpus (when present) and the samples bundled with the sources, each also
/// with CR LF line ends, as Windows editors save them.
std::vector<SampleFile> ReadSamples() {
    const fs::path source = TINTWORKS_SOURCE_DIR;
    const fs::path corpus = TINTWORKS_CORPUS_DIR;
    std::vector<fs::path> folders;
    for (const LexerRules &rules : EveryLexerRules())
        folders.push_back(corpus / LowerCaseName(rules));
    for (const char *bundled : {"examples", "fuzz/samples", "tests/scite/fixtures"})
        folders.push_back(source / bundled);
    std::vector<SampleFile> samples;
    for (const fs::path &folder : folders) {
        std::error_code error;
        std::vector<fs::path> files;
        // With the error_code overloads, a folder that does not exist sets `error` and is skipped
        // instead of throwing. A failed increment ends the walk of that folder in the same way.
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_regular_file())
                files.push_back(it->path());
        }
        // Directory order is unspecified. Rounds pick samples by index, so the files are sorted to
        // let the same seed meet the same file again.
        std::sort(files.begin(), files.end());
        for (const fs::path &file : files) {
            std::ifstream in(file, std::ios::binary);
            samples.push_back(SampleFile{file.string(), std::string(std::istreambuf_iterator<char>(in),
                                                                    std::istreambuf_iterator<char>())});
            std::string crlf = WithCrLf(samples.back().text);
            // A text without a lone LF converts to itself and would only be a duplicate, so it is
            // added once.
            if (crlf != samples.back().text)
                samples.push_back(SampleFile{file.string() + " (CR LF)", std::move(crlf)});
        }
    }
    return samples;
}

/// Tokens of both languages: the fuzzers' dictionaries, the lexer's own first, and the
/// fragments the session fuzzers insert.
std::vector<std::string> TokensFor(const std::string &lexer) {
    const fs::path fuzz = fs::path(TINTWORKS_SOURCE_DIR) / "fuzz";
    // Each lexer's dictionary is fuzz/<its name in lower case>.dict.
    std::vector<std::string> dictionaries;
    // Stays empty when no rules carry the lexer's name; then no dictionary gets extra weight.
    std::string own;
    for (const LexerRules &rules : EveryLexerRules()) {
        dictionaries.push_back(LowerCaseName(rules) + ".dict");
        if (LexerLibrary::SameName(rules.name, lexer))
            own = dictionaries.back();
    }
    dictionaries.push_back("lexer5.dict");
    std::vector<std::string> tokens;
    for (const std::string &dictionary : dictionaries) {
        std::vector<std::string> entries = ReadFuzzDictionary((fuzz / dictionary).string());
        // The lexer's own dictionary counts three times.
        for (int copies = dictionary == own ? 3 : 1; copies > 0; copies--)
            tokens.insert(tokens.end(), entries.begin(), entries.end());
    }
    const std::vector<std::string> &fragments = ScriptFragments();
    tokens.insert(tokens.end(), fragments.begin(), fragments.end());
    return tokens;
}

// Asks a throwaway lexer object for its options. PropertyNames gives one string with a name per
// line, which is cut up here, and each name is then asked for its type.
std::vector<ListedOption> OptionsOf(LexerFactoryFunction factory) {
    std::vector<ListedOption> options;
    ILexer *lexer = factory();
    if (!lexer)
        return options;
    const char *names = lexer->PropertyNames();
    std::string name;
    // A null list reads as an empty one. The terminator ends a name just as a line feed does, so
    // "a\nb" gives both "a" and "b", and empty lines give nothing.
    for (const char *p = names ? names : "";; p++) {
        if (*p == '\n' || *p == '\0') {
            if (!name.empty())
                options.push_back(ListedOption{name, lexer->PropertyType(name.c_str())});
            name.clear();
            if (*p == '\0')
                break;
        } else {
            name += *p;
        }
    }
    // The object is released only after the walk, because the walk reads through a pointer the
    // object returned and calls it for each type.
    lexer->Release();
    return options;
}

// One lexer with its factory from each library, and the material its cases are generated from. The
// factories point into the loaded libraries and the material into the sample texts, so both must
// outlive it.
struct LexerUnderTest {
    std::string name;
    LexerFactoryFunction reference;
    LexerFactoryFunction candidate;
    LexerMaterial material;
};

/// Compares one case; on a difference shrinks it, prints the report and returns false.
bool Check(const LexerUnderTest &lexer, const ComparisonCase &c, const Settings &settings) {
    const CaseDifference difference = CompareCase(lexer.reference, lexer.candidate, c, settings.compare);
    if (!difference.Found())
        return true;
    // Steps count from 0 inside and from 1 in the report, so step 0 prints as "step 1"; a negative
    // step means the options stage. The temporary string behind c_str() lives until printf
    // returns, so it must not be moved into a pointer variable before the call.
    std::printf(
        "DIFFERENCE in %s after %s: %s\n\n", c.origin.c_str(),
        difference.step < 0 ? "setting the options" : ("step " + std::to_string(difference.step + 1)).c_str(),
        difference.what.c_str());
    // Shrinking runs both lexers many more times and can take a while, so the first finding is
    // pushed out before it starts.
    std::fflush(stdout);
    const ComparisonCase shrunk = ShrinkCase(
        c, difference.step,
        [&](const ComparisonCase &trial) {
            // Any difference keeps a trial, not just the one first found. The shrunk case may
            // therefore differ at another step or in another way than the original.
            return CompareCase(lexer.reference, lexer.candidate, trial, settings.compare).Found();
        },
        std::chrono::seconds(60));
    // ShrinkCase hands back only a case, so it is compared once more to learn what to report for
    // it.
    const CaseDifference shrunkDifference =
        CompareCase(lexer.reference, lexer.candidate, shrunk, settings.compare);
    std::printf("Shrunk case:\n%s\nfirst difference after %s: %s\n", DescribeCase(shrunk).c_str(),
                shrunkDifference.step < 0 ? "setting the options"
                                          : ("step " + std::to_string(shrunkDifference.step + 1)).c_str(),
                shrunkDifference.what.c_str());
    std::printf("reference: %s\ncandidate: %s\n", settings.reference.c_str(), settings.candidate.c_str());
    return false;
}

}  // namespace

int main(int argc, char **argv) {
    Settings settings;
    if (const int status = ParseArguments(argc, argv, settings))
        return status < 0 ? 0 : status;

    // Declared before the lexers below, and so destroyed after them, since those hold factories
    // from these libraries.
    LexerLibrary reference(settings.reference);
    LexerLibrary candidate(settings.candidate);
    for (const LexerLibrary *library : {&reference, &candidate}) {
        if (!library->Loaded()) {
            std::fprintf(stderr, "reference_compare: cannot load %s: %s\n", library->Path().c_str(),
                         library->Error().c_str());
            return 2;
        }
    }
    if (!settings.skipMetadata) {
        const std::vector<std::string> referenceFacts = reference.Description();
        const std::vector<std::string> candidateFacts = candidate.Description();
        // Runs to the longer list's end, with "(nothing)" standing in for missing lines: with 3
        // facts against 2, index 2 compares the third fact with "(nothing)". A fact missing in the
        // middle shifts those after it, so only the first mismatch is telling.
        for (size_t i = 0; i < std::max(referenceFacts.size(), candidateFacts.size()); i++) {
            const std::string a = i < referenceFacts.size() ? referenceFacts[i] : "(nothing)";
            const std::string b = i < candidateFacts.size() ? candidateFacts[i] : "(nothing)";
            if (a != b) {
                std::printf("DIFFERENCE in what the libraries describe:\n  reference: %s\n  candidate: %s\n",
                            a.c_str(), b.c_str());
                return 1;
            }
        }
    }

    const std::vector<SampleFile> samples = ReadSamples();
    std::vector<LexerUnderTest> lexers;
    // The reference's catalogue decides what is compared. A lexer that only the candidate has gets
    // no cases here.
    for (const std::string &name : reference.LexerNames()) {
        if (!settings.lexer.empty() && !LexerLibrary::SameName(name, settings.lexer))
            continue;
        LexerUnderTest lexer{name, reference.Factory(name), candidate.Factory(name), {}};
        if (!lexer.candidate) {
            std::printf("DIFFERENCE: the candidate has no lexer %s\n", name.c_str());
            return 1;
        }
        lexer.material.tokens = TokensFor(name);
        // The candidate's option list is used for both sides, so with --skip-metadata it may name
        // options that the reference does not list.
        lexer.material.options = OptionsOf(lexer.candidate);
        // Only the addresses of the texts are kept, so `samples` must not grow or move from here
        // on.
        for (const SampleFile &sample : samples)
            lexer.material.samples.push_back(&sample.text);
        lexers.push_back(std::move(lexer));
    }
    if (lexers.empty()) {
        std::fprintf(stderr, "reference_compare: the reference has no lexer '%s'\n", settings.lexer.c_str());
        return 2;
    }
    uint64_t iterations = settings.iterations;
    // With 12 samples this gives 50 rounds, with 80 it gives 80, so each sample has its turn. When
    // only --seconds is given, `iterations` stays 0 and the clock alone ends the loop.
    if (iterations == 0 && settings.seconds == 0)
        iterations = std::max<uint64_t>(samples.size(), 50);

    const Clock::time_point started = Clock::now();
    const auto timeIsUp = [&] {
        return settings.seconds > 0 &&
               std::chrono::duration<double>(Clock::now() - started).count() >= settings.seconds;
    };
    uint64_t cases = 0, bytes = 0, round = 0;
    // The clock is read before each round and before each lexer, not within a batch, so a run can
    // go past its limit by one batch. A round cut short between lexers still counts as a round.
    for (; (iterations == 0 || round < iterations) && !timeIsUp(); round++) {
        for (size_t l = 0; l < lexers.size() && !timeIsUp(); l++) {
            const LexerUnderTest &lexer = lexers[l];
            // Every round has seeds of its own, so any case can be made again from them.
            std::seed_seq seed{uint32_t(settings.seed), uint32_t(settings.seed >> 32), uint32_t(round),
                               uint32_t(round >> 32), uint32_t(l)};
            // The generator's draws depend on the order of the calls below: adding, dropping or
            // moving one changes the later cases of the round for a given seed. The seed also
            // takes the lexer's index among those selected, so repeating a case needs the same
            // --lexer choice.
            CaseGenerator generator(lexer.material, seed);
            const std::string where =
                " (--seed " + std::to_string(settings.seed) + ", round " + std::to_string(round) + ")";
            std::vector<ComparisonCase> batch;
            if (!samples.empty()) {
                // The first round over the files keeps the defaults.
                const SampleFile &sample = samples[round % samples.size()];
                // With 12 samples, rounds 0 to 11 run with default options and round 12 returns to
                // the first file with generated ones. The three cases of a file share one set of
                // options.
                const auto options = round < samples.size() ? OptionSettings() : generator.Options();
                batch.push_back({lexer.name, sample.name + ", whole" + where, options, sample.text,
                                 generator.WholeLex()});
                batch.push_back({lexer.name, sample.name + ", paged" + where, options, sample.text,
                                 generator.Paging(sample.text.size())});
                // The count runs from 10 to 59 and starts over every 50 rounds: round 57 passes
                // 17.
                batch.push_back({lexer.name, sample.name + ", edited" + where, options, sample.text,
                                 generator.Editing(sample.text, 10 + int(round % 50))});
            }
            // One generated text and one set of options serve all three cases, which differ only
            // in the steps played.
            const std::string text = generator.Document();
            const auto options = generator.Options();
            batch.push_back(
                {lexer.name, "generated document, whole" + where, options, text, generator.WholeLex()});
            batch.push_back({lexer.name, "generated document, paged" + where, options, text,
                             generator.Paging(text.size())});
            // The count here runs from 5 to 44: round 45 passes 10.
            batch.push_back({lexer.name, "generated document, edited" + where, options, text,
                             generator.Editing(text, 5 + int(round % 40))});
            for (const ComparisonCase &c : batch) {
                if (!Check(lexer, c, settings))
                    return 1;
                cases++;
                // Counted per case, so a document played three ways adds its size three times to
                // the total.
                bytes += c.text.size();
            }
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    // The casts match %llu whatever type uint64_t is on the platform, and the test of `seconds`
    // avoids a division by zero.
    std::printf(
        "no difference: %llu cases in %llu rounds (%zu sample files), %.1f s, %.0f cases/s, %.1f MB of "
        "documents\n",
        static_cast<unsigned long long>(cases), static_cast<unsigned long long>(round), samples.size(),
        seconds, seconds > 0 ? double(cases) / seconds : 0.0, double(bytes) / 1e6);
    return 0;
}
