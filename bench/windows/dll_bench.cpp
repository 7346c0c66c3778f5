// Times tintworks.dll as the editor loads it, in a Windows console program run under wine:
// the library by path, its lexers from the exported catalogue (GetLexerFactory, as the
// editor before the fifth interface; CreateLexer with --interface 5, as current releases),
// driven by the in-memory editor emulation of host/. Every document is made when the
// program starts.
//
//   dll_bench <dll> [--sizes 1,10,30] [--only TEXT] [--interface 0|5|both]
//       medians of keystrokes and paging ratios, one table each, on stdout; after each
//       cell the styles and levels are compared with a fresh whole-document call. With
//       "both", each cell drives a lexer of either interface over the same text, their
//       keystrokes and pagings in turn, and gives the two medians and their ratio
//   dll_bench <dll> memory [--only TEXT]
//       the memory of one whole-document Lex per document, each in a process of its own;
//       a slow case only when TEXT is its whole name
//   dll_bench <dll> memory-case NAME
//       one row of that table (what `memory` runs)
//   dll_bench <dll> whole [--sizes 10] [--rounds 15]
//       whole-document calls on the Make corpus, LF and CR LF, each on a fresh lexer: the
//       fastest and the median, to compare two builds run in turn
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CorpusText.h"
#include "EditorSession.h"
#include "EditorSession5.h"
#include "HostileInputs.h"
#include "ILexer5.h"
#include "MibText.h"
#include "OpenConstructText.h"

namespace {

typedef int(TW_METHOD *GetLexerCountFunction)();
typedef void(TW_METHOD *GetLexerNameFunction)(unsigned int, char *, int);
typedef LexerFactoryFunction(TW_METHOD *GetLexerFactoryFunction)(unsigned int);
typedef ILexer5 *(TW_METHOD *CreateLexerFunction)(const char *);

constexpr size_t megabyte = 1 << 20;

void Fail(const std::string &what) {
    std::fprintf(stderr, "dll_bench: %s\n", what.c_str());
    std::exit(1);
}

/// The export `name` as a function of type F; through void (*)() so that no cast warns.
template <class F>
F Resolve(HMODULE module, const char *name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

/// The loaded DLL and the catalogue functions the editor calls.
struct Library {
    GetLexerCountFunction count = nullptr;
    GetLexerNameFunction name = nullptr;
    GetLexerFactoryFunction factory = nullptr;
    CreateLexerFunction create = nullptr;

    explicit Library(const char *path) {
        HMODULE module = LoadLibraryA(path);
        if (!module)
            Fail(std::string("LoadLibrary failed for ") + path + ", error " + std::to_string(GetLastError()));
        count = Resolve<GetLexerCountFunction>(module, "GetLexerCount");
        name = Resolve<GetLexerNameFunction>(module, "GetLexerName");
        factory = Resolve<GetLexerFactoryFunction>(module, "GetLexerFactory");
        create = Resolve<CreateLexerFunction>(module, "CreateLexer");
        if (!count || !name || !factory)
            Fail("the DLL lacks a catalogue export");
    }

    /// A version-0 lexer from the catalogue entry called `lexer`.
    ILexer *Make0(const std::string &lexer) const {
        for (int index = 0; index < count(); index++) {
            char entry[64] = {};
            name(unsigned(index), entry, int(sizeof(entry)));
            if (lexer == entry) {
                LexerFactoryFunction make = factory(unsigned(index));
                ILexer *made = make ? make() : nullptr;
                if (!made)
                    Fail("the factory of " + lexer + " made no lexer");
                return made;
            }
        }
        Fail("no lexer " + lexer + " in the catalogue");
        return nullptr;
    }
    ILexer5 *Make5(const std::string &lexer) const {
        ILexer5 *made = create ? create(lexer.c_str()) : nullptr;
        if (!made)
            Fail("CreateLexer(" + lexer + ") made no lexer");
        return made;
    }
};

/// The editor emulation over either interface.
class Session {
public:
    virtual ~Session() = default;
    virtual void Insert(int32_t position, const std::string &bytes) = 0;
    virtual void Delete(int32_t position, int32_t length) = 0;
    virtual bool ShowWindow(int32_t position, int32_t length) = 0;
    virtual void PageThrough(int32_t windowLength) = 0;
    virtual MemoryDocument &Document() = 0;
    void StyleAll() { ShowWindow(0, Document().Length()); }
};

template <class S>
class SessionOf : public Session {
public:
    template <class L>
    SessionOf(L *lexer, std::string text) : session(lexer, std::move(text)) {}
    void Insert(int32_t position, const std::string &bytes) override { session.Insert(position, bytes); }
    void Delete(int32_t position, int32_t length) override { session.Delete(position, length); }
    bool ShowWindow(int32_t position, int32_t length) override {
        return session.ShowWindow(position, length);
    }
    void PageThrough(int32_t windowLength) override { session.PageThrough(windowLength); }
    MemoryDocument &Document() override { return session.Document(); }

private:
    S session;
};

/// 0 or 5; `bothInterfaces` for the two side by side.
constexpr int bothInterfaces = -1;
int lexerInterface = 0;

std::unique_ptr<Session> Open(const Library &library, const std::string &lexer, std::string text,
                              int lexerInterface_ = lexerInterface) {
    if (lexerInterface_ == 5)
        return std::make_unique<SessionOf<EditorSession5>>(library.Make5(lexer), std::move(text));
    return std::make_unique<SessionOf<EditorSession>>(library.Make0(lexer), std::move(text));
}

double Seconds() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

/// Ordinary documents: the corpus of `language`, or the repository's sample without it,
/// repeated to `size` bytes.
std::string Ordinary(const char *language, size_t size) {
    static const std::string make = [] {
        const std::string corpus = ReadCorpus("make");
        return corpus.empty() ? ReadRepositoryFile("examples/Makefile") : corpus;
    }();
    static const std::string mib = [] {
        const std::string corpus = ReadCorpus("mib");
        return corpus.empty() ? ReadRepositoryFile("examples/TINTWORKS-EXAMPLE-MIB.mib") : corpus;
    }();
    return RepeatToSize(std::strcmp(language, "make") == 0 ? make : mib, size);
}

/// A document and where a keystroke goes in it, with the window the editor then shows:
/// from `before` bytes above the keystroke, `window` bytes long.
struct Edited {
    std::string text;
    int32_t position = 0;
    int32_t before = 2000;
    int32_t window = 4000;
};

/// A row of the tables: one kind of document at every size.
struct Row {
    const char *name;
    const char *lexer;
    std::function<Edited(size_t size)> make;
    /// The sizes it is made at; empty for the sizes of the command line.
    std::vector<size_t> sizes;
};

Edited MibConstruct(int kind, size_t size) {
    Edited edited;
    edited.text = OpenConstruct(kind, size, edited.position);
    return edited;
}

Edited MakeLineOf(const char *piece, size_t size) {
    Edited edited;
    edited.text = LongLine(piece, size) + "\n";
    edited.position = int32_t(edited.text.size() / 2);
    edited.before = 2048;
    edited.window = 4096;
    return edited;
}

Edited MakeCorpus(size_t size) {
    Edited edited;
    edited.text = Ordinary("make", size);
    edited.position = int32_t(edited.text.size() / 2);
    edited.before = 2048;
    edited.window = 4096;
    return edited;
}

Edited MibCorpus(size_t size) {
    Edited edited;
    edited.text = Ordinary("mib", size);
    edited.position = MiddleOfADescription(edited.text);
    return edited;
}

// The keystrokes of the native benchmarks (BM_MibKeystrokeInOpenConstruct,
// BM_MakeKeystrokeInLongLine, BM_MakeKeystroke, BM_MibKeystroke), with their windows.
const std::vector<Row> &KeystrokeRows() {
    static const std::vector<Row> rows = {
        {"Mib: IMPORTS left open at the top", "Mib", [](size_t s) { return MibConstruct(0, s); }, {}},
        {"Mib: a string left open near the top", "Mib", [](size_t s) { return MibConstruct(1, s); }, {}},
        {"Mib: a 4 MB line of braces (1 MB at 1 MB)", "Mib", [](size_t s) { return MibConstruct(2, s); }, {}},
        {"Mib: a string open in a definition that never ends",
         "Mib",
         [](size_t s) { return MibConstruct(3, s); },
         {}},
        {"Mib: a word, then nothing but comment lines",
         "Mib",
         [](size_t s) { return MibConstruct(5, s); },
         {}},
        {"Make: one line of words", "Make", [](size_t s) { return MakeLineOf("word ", s); }, {}},
        {"Mib: generated module, nothing open", "Mib", [](size_t s) { return MibConstruct(4, s); }, {}},
        {"Mib: corpus repeated", "Mib", MibCorpus, {}},
        {"Make: corpus repeated", "Make", MakeCorpus, {}},
    };
    return rows;
}

// The paging of the native benchmarks (BM_MibPagingOpenConstruct, BM_MakePagingLongLine*)
// and of the ordinary documents.
const std::vector<Row> &PagingRows() {
    static const std::vector<Row> rows = {
        {"Mib: IMPORTS left open at the top", "Mib", [](size_t s) { return MibConstruct(0, s); }, {}},
        {"Mib: a string left open near the top", "Mib", [](size_t s) { return MibConstruct(1, s); }, {}},
        {"Mib: a 4 MB line of braces (1 MB at 1 MB)", "Mib", [](size_t s) { return MibConstruct(2, s); }, {}},
        // Quadratic: each window reads to the end of the comments, 90 s for 10 MB.
        {"Mib: a word, then nothing but comment lines",
         "Mib",
         [](size_t s) { return MibConstruct(5, s); },
         {megabyte, 10 * megabyte}},
        {"Make: one line of $( (the document)",
         "Make",
         [](size_t s) { return MakeLineOf("$(", s); },
         {megabyte, 4 * megabyte}},
        {"Make: one line of words (the document)",
         "Make",
         [](size_t s) { return MakeLineOf("word ", s); },
         {megabyte, 4 * megabyte}},
        {"Mib: generated module, nothing open", "Mib", [](size_t s) { return MibConstruct(4, s); }, {}},
        {"Mib: corpus repeated", "Mib", MibCorpus, {}},
        {"Make: corpus repeated", "Make", MakeCorpus, {}},
    };
    return rows;
}

struct Keystrokes {
    double median = 0;
    double slowest = 0;
    size_t count = 0;
    bool same = false;
};

/// Styles what is left of the session's document and answers whether its styles and fold
/// levels are those one whole-document call on a fresh lexer writes.
bool SameAsFresh(const Library &library, const Row &row, Session &session,
                 int lexerInterface_ = lexerInterface) {
    session.StyleAll();
    std::unique_ptr<Session> fresh = Open(library, row.lexer, session.Document().Text(), lexerInterface_);
    fresh->StyleAll();
    return fresh->Document().Styles() == session.Document().Styles() &&
           fresh->Document().Levels() == session.Document().Levels();
}

/// Cells whose styles or levels were not those of a fresh whole-document call.
int differences = 0;

/// Keystrokes in the middle of the construct, as the editor handles them: the byte goes
/// in (or out again, so that the text stays the same), then the window that shows it is
/// restyled. Only the restyle is timed; at least 21 keystrokes, and more up to 200 while
/// they take less than three seconds in all.
Keystrokes TimeKeystrokes(const Library &library, const Row &row, Edited edited) {
    const int32_t position = edited.position;
    const int32_t from = std::max(0, position - edited.before);
    const int32_t window = edited.window;
    std::unique_ptr<Session> session = Open(library, row.lexer, std::move(edited.text));
    session->StyleAll();
    std::vector<double> samples;
    double total = 0;
    bool inserted = false;
    while (samples.size() < 21 || (samples.size() < 200 && total < 3.0)) {
        if (inserted)
            session->Delete(position, 1);
        else
            session->Insert(position, "x");
        inserted = !inserted;
        const double begin = Seconds();
        session->ShowWindow(from, window);
        const double seconds = Seconds() - begin;
        samples.push_back(seconds);
        total += seconds;
    }
    std::sort(samples.begin(), samples.end());
    if (inserted)
        session->Delete(position, 1);
    const bool same = SameAsFresh(library, row, *session);
    return Keystrokes{samples[samples.size() / 2], samples.back(), samples.size(), same};
}

/// The keystrokes of TimeKeystrokes in two sessions over the same text, one with a lexer of
/// each interface: each keystroke goes into both and both windows are restyled, in turn
/// first, so that a change of the machine's speed weighs on both alike.
std::pair<Keystrokes, Keystrokes> TimeKeystrokesOfBoth(const Library &library, const Row &row,
                                                       Edited edited) {
    const int32_t position = edited.position;
    const int32_t from = std::max(0, position - edited.before);
    const int32_t window = edited.window;
    std::unique_ptr<Session> sessions[2] = {Open(library, row.lexer, edited.text, 0),
                                            Open(library, row.lexer, std::move(edited.text), 5)};
    std::vector<double> samples[2];
    double total = 0;
    bool inserted = false;
    for (std::unique_ptr<Session> &session : sessions)
        session->StyleAll();
    while (samples[0].size() < 21 || (samples[0].size() < 200 && total < 6.0)) {
        const size_t first = samples[0].size() % 2;
        for (size_t turn = 0; turn < 2; turn++) {
            Session &session = *sessions[first ^ turn];
            if (inserted)
                session.Delete(position, 1);
            else
                session.Insert(position, "x");
            const double begin = Seconds();
            session.ShowWindow(from, window);
            const double seconds = Seconds() - begin;
            samples[first ^ turn].push_back(seconds);
            total += seconds;
        }
        inserted = !inserted;
    }
    Keystrokes timed[2];
    for (size_t k = 0; k < 2; k++) {
        std::sort(samples[k].begin(), samples[k].end());
        if (inserted)
            sessions[k]->Delete(position, 1);
        const bool same = SameAsFresh(library, row, *sessions[k], k == 0 ? 0 : 5);
        timed[k] = Keystrokes{samples[k][samples[k].size() / 2], samples[k].back(), samples[k].size(), same};
    }
    return {timed[0], timed[1]};
}

struct Paging {
    double whole = 0;
    double paging = 0;
    bool same = false;
};

/// One whole-document styling call (Lex and Fold over everything, on a fresh lexer), and
/// paging through the document top to bottom in the construct's windows on another: the
/// median of three of each, or the first alone when paging took more than ten seconds.
Paging TimePaging(const Library &library, const Row &row, const Edited &edited) {
    std::vector<double> whole, paging;
    bool same = true;
    for (int round = 0; round < 3; round++) {
        {
            std::unique_ptr<Session> session = Open(library, row.lexer, edited.text);
            const double begin = Seconds();
            session->StyleAll();
            whole.push_back(Seconds() - begin);
        }
        std::unique_ptr<Session> session = Open(library, row.lexer, edited.text);
        const double begin = Seconds();
        session->PageThrough(edited.window);
        paging.push_back(Seconds() - begin);
        if (round == 0)
            same = SameAsFresh(library, row, *session);
        if (paging.back() > 10)
            break;
    }
    std::sort(whole.begin(), whole.end());
    std::sort(paging.begin(), paging.end());
    return Paging{whole[whole.size() / 2], paging[paging.size() / 2], same};
}

/// Paging as TimePaging through a lexer of each interface, in turn first: the medians of
/// three rounds each, or of the first alone when a paging took more than ten seconds.
std::pair<Paging, Paging> TimePagingOfBoth(const Library &library, const Row &row, const Edited &edited) {
    std::vector<double> paging[2];
    bool same[2] = {true, true};
    for (int round = 0; round < 3; round++) {
        for (int turn = 0; turn < 2; turn++) {
            const int k = (round + turn) % 2;
            std::unique_ptr<Session> session = Open(library, row.lexer, edited.text, k == 0 ? 0 : 5);
            const double begin = Seconds();
            session->PageThrough(edited.window);
            paging[k].push_back(Seconds() - begin);
            if (round == 0)
                same[k] = SameAsFresh(library, row, *session, k == 0 ? 0 : 5);
        }
        if (paging[0].back() > 10 || paging[1].back() > 10)
            break;
    }
    Paging timed[2];
    for (int k = 0; k < 2; k++) {
        std::sort(paging[k].begin(), paging[k].end());
        timed[k] = Paging{0, paging[k][paging[k].size() / 2], same[k]};
    }
    return {timed[0], timed[1]};
}

std::string Milliseconds(double seconds) {
    char text[32];
    const double ms = seconds * 1e3;
    std::snprintf(text, sizeof(text), ms < 0.1 ? "%.3f" : ms < 10 ? "%.2f" : ms < 100 ? "%.1f" : "%.0f", ms);
    return text;
}

std::string SizeName(size_t size) {
    return std::to_string(size / megabyte) + " MB";
}

bool Selected(const char *name, const char *only) {
    return !only || std::strstr(name, only) != nullptr;
}

void PrintHeader(const char *first, const std::vector<size_t> &sizes) {
    std::printf("| %s |", first);
    for (size_t size : sizes)
        std::printf(" %s |", SizeName(size).c_str());
    std::printf("\n|---|");
    for (size_t i = 0; i < sizes.size(); i++)
        std::printf("---|");
    std::printf("\n");
}

void RunTimingsOfBoth(const Library &library, const std::vector<size_t> &sizes, const char *only);

void RunTimings(const Library &library, const std::vector<size_t> &sizes, const char *only) {
    if (lexerInterface == bothInterfaces) {
        RunTimingsOfBoth(library, sizes, only);
        return;
    }
    std::printf(
        "Keystroke, then the window that shows it restyled: median ms (slowest ms, keystrokes); "
        "interface %d\n\n",
        lexerInterface);
    PrintHeader("Keystroke in", sizes);
    std::fflush(stdout);
    for (const Row &row : KeystrokeRows()) {
        if (!Selected(row.name, only))
            continue;
        std::printf("| %s |", row.name);
        for (size_t size : row.sizes.empty() ? sizes : row.sizes) {
            const Keystrokes timed = TimeKeystrokes(library, row, row.make(size));
            differences += !timed.same;
            std::printf(" %s (%s, %zu)%s |", Milliseconds(timed.median).c_str(),
                        Milliseconds(timed.slowest).c_str(), timed.count, timed.same ? "" : " **differs**");
            std::fflush(stdout);
        }
        std::printf("\n");
    }

    std::printf(
        "\nPaging top to bottom in windows of 4000 bytes (Mib) or 4096 (Make) against one "
        "whole-document styling call, medians of three: ratio (paging s / whole s)\n\n");
    PrintHeader("Paging through", sizes);
    for (const Row &row : PagingRows()) {
        if (!Selected(row.name, only))
            continue;
        std::printf("| %s |", row.name);
        const std::vector<size_t> &rowSizes = row.sizes.empty() ? sizes : row.sizes;
        for (size_t size : rowSizes) {
            const Paging timed = TimePaging(library, row, row.make(size));
            char cell[96];
            std::snprintf(cell, sizeof(cell), "%.2f (%.3f / %.3f)%s%s", timed.paging / timed.whole,
                          timed.paging, timed.whole, row.sizes.empty() ? "" : " at ",
                          row.sizes.empty() ? "" : SizeName(size).c_str());
            differences += !timed.same;
            std::printf(" %s%s |", cell, timed.same ? "" : " **differs**");
            std::fflush(stdout);
        }
        for (size_t i = rowSizes.size(); i < sizes.size(); i++)
            std::printf(" |");
        std::printf("\n");
    }
    std::printf(
        "\nStyles and fold levels after the keystrokes and after paging, against one "
        "whole-document call on a fresh lexer: %s\n",
        differences == 0 ? "the same in every cell" : "**differ** in the cells marked");
}

/// The tables of RunTimings for both interfaces side by side.
void RunTimingsOfBoth(const Library &library, const std::vector<size_t> &sizes, const char *only) {
    std::printf(
        "Keystroke, then the window that shows it restyled, through GetLexerFactory (interface 0) "
        "and CreateLexer (interface 5) in turn over the same text: median ms of each, and the "
        "ratio 5 / 0\n\n");
    PrintHeader("Keystroke in", sizes);
    std::fflush(stdout);
    for (const Row &row : KeystrokeRows()) {
        if (!Selected(row.name, only))
            continue;
        std::printf("| %s |", row.name);
        for (size_t size : row.sizes.empty() ? sizes : row.sizes) {
            const std::pair<Keystrokes, Keystrokes> timed =
                TimeKeystrokesOfBoth(library, row, row.make(size));
            const bool same = timed.first.same && timed.second.same;
            differences += !same;
            std::printf(" %s / %s (%.2f)%s |", Milliseconds(timed.first.median).c_str(),
                        Milliseconds(timed.second.median).c_str(), timed.second.median / timed.first.median,
                        same ? "" : " **differs**");
            std::fflush(stdout);
        }
        std::printf("\n");
    }
    std::printf(
        "\nPaging top to bottom in windows of 4000 bytes (Mib) or 4096 (Make), through either "
        "interface in turn: median s of each, and the ratio 5 / 0\n\n");
    PrintHeader("Paging through", sizes);
    for (const Row &row : PagingRows()) {
        if (!Selected(row.name, only))
            continue;
        std::printf("| %s |", row.name);
        const std::vector<size_t> &rowSizes = row.sizes.empty() ? sizes : row.sizes;
        for (size_t size : rowSizes) {
            const std::pair<Paging, Paging> timed = TimePagingOfBoth(library, row, row.make(size));
            const bool same = timed.first.same && timed.second.same;
            differences += !same;
            std::printf(" %.3f / %.3f (%.2f)%s%s%s |", timed.first.paging, timed.second.paging,
                        timed.second.paging / timed.first.paging, row.sizes.empty() ? "" : " at ",
                        row.sizes.empty() ? "" : SizeName(size).c_str(), same ? "" : " **differs**");
            std::fflush(stdout);
        }
        for (size_t i = rowSizes.size(); i < sizes.size(); i++)
            std::printf(" |");
        std::printf("\n");
    }
    std::printf(
        "\nStyles and fold levels after the keystrokes and after paging, against one "
        "whole-document call on a fresh lexer of the same interface: %s\n",
        differences == 0 ? "the same in every cell" : "**differ** in the cells marked");
}

// Memory.

/// A document whose whole-document Lex is weighed.
struct MemoryCase {
    std::string name;
    std::string lexer;
    std::function<std::string()> make;
    /// Run only when --only names it: its Lex takes minutes.
    bool slow = false;
};

const std::vector<MemoryCase> &MemoryCases() {
    static const std::vector<MemoryCase> cases = [] {
        std::vector<MemoryCase> list = {
            {"make_200mb_ordinary_lines", "Make", [] { return Ordinary("make", 200 * megabyte); }},
            {"mib_200mb_ordinary_modules", "Mib", [] { return Ordinary("mib", 200 * megabyte); }},
            {"mib_200mb_generated_module", "Mib", [] { return GeneratedModule(200 * megabyte); }},
            {"mib_200mb_open_import_list", "Mib",
             [] {
                 std::string text = GeneratedModule(200 * megabyte);
                 text.insert(text.find("\n\n", 2000) + 1, "IMPORTS\n");
                 return text;
             }},
            // The shapes whose memory still grows with their line, at the size of the target.
            {"make_200mb_line_of_words_then_a_colon", "Make",
             [] { return LongLine("w $(x) ", 200 * megabyte) + ": y\n"; }},
            {"make_200mb_dollar_paren", "Make", [] { return LongLine("$(", 200 * megabyte); }},
        };
        // Sizes around the most the 32-bit process styles of those two shapes.
        for (int size : {30, 40}) {
            list.push_back({"make_" + std::to_string(size) + "mb_dollar_paren", "Make",
                            [size] { return LongLine("$(", size_t(size) * megabyte); }});
        }
        for (int size : {70, 90}) {
            list.push_back({"make_" + std::to_string(size) + "mb_line_of_words_then_a_colon", "Make",
                            [size] { return LongLine("w $(x) ", size_t(size) * megabyte) + ": y\n"; }});
        }
        // A word that the next line may make a definition's name followed by nothing but
        // comment lines, larger than the hostile cases' 10 MB of it (mib_10mb_word_then_comment_lines,
        // mib_10mb_object_identifier_then_comment_lines).
        list.push_back({"mib_30mb_word_then_comment_lines", "Mib",
                        [] { return "word\n" + LongLine("-- a comment line\n", 30 * megabyte); }});
        list.push_back({"mib_200mb_word_then_comment_lines", "Mib",
                        [] { return "word\n" + LongLine("-- a comment line\n", 200 * megabyte); }, true});
        // The hostile documents of the native memory tool, by the same names.
        for (const HostileCase &hostile : HostileCases())
            list.push_back({hostile.name, hostile.rules->name, hostile.make});
        return list;
    }();
    return cases;
}

struct Counters {
    double workingSet = 0;
    double peakWorkingSet = 0;
    double privateBytes = 0;
};

Counters ReadCounters() {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS *>(&counters),
                         sizeof(counters));
    // Private bytes are PagefileUsage as well; wine fills only that field.
    return Counters{double(counters.WorkingSetSize), double(counters.PeakWorkingSetSize),
                    double(std::max(counters.PrivateUsage, counters.PagefileUsage))};
}

/// Reads the counters every millisecond while a pass runs, keeping the largest.
struct Sampler {
    volatile LONG stop = 0;
    Counters peak;

    static DWORD WINAPI Run(void *self) {
        Sampler &sampler = *static_cast<Sampler *>(self);
        while (!sampler.stop) {
            const Counters now = ReadCounters();
            sampler.peak.workingSet = std::max(sampler.peak.workingSet, now.workingSet);
            sampler.peak.privateBytes = std::max(sampler.peak.privateBytes, now.privateBytes);
            Sleep(1);
        }
        return 0;
    }
};

double Mb(double bytes) {
    return bytes / double(megabyte);
}

/// One whole-document Lex of the case, in this process: prints its row.
int MeasureMemory(const Library &library, const MemoryCase &memoryCase) {
    std::string text = memoryCase.make();
    text.shrink_to_fit();  // the document holds its text, not a builder's spare capacity
    MemoryDocument document(std::move(text));
    ILexer *lexer = library.Make0(memoryCase.lexer);
    const Counters before = ReadCounters();
    Sampler sampler;
    sampler.peak = before;
    HANDLE thread = CreateThread(nullptr, 64 * 1024, Sampler::Run, &sampler, 0, nullptr);
    const double begin = Seconds();
    lexer->Lex(0, document.Length(), 0, &document);
    const double seconds = Seconds() - begin;
    InterlockedExchange(&sampler.stop, 1);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    const Counters after = ReadCounters();
    lexer->Release();

    // Styled: the pass reached the end. The number of different styles tells a real
    // styling from a default one.
    const std::vector<char> &styles = document.Styles();
    bool seen[256] = {};
    int distinct = 0;
    for (char style : styles) {
        if (!seen[static_cast<unsigned char>(style)]) {
            seen[static_cast<unsigned char>(style)] = true;
            distinct++;
        }
    }
    const bool styled = document.StylingPosition() == document.Length();
    // The process's own peak counts only when the Lex raised it: making the document
    // may have set it higher before.
    double peakWorkingSet = std::max(sampler.peak.workingSet, after.workingSet);
    if (after.peakWorkingSet > before.peakWorkingSet)
        peakWorkingSet = std::max(peakWorkingSet, after.peakWorkingSet);
    std::printf("| %s | %.0f | %.0f | %.1f | %.1f | %.0f | %.2f | %s, %d styles |\n", memoryCase.name.c_str(),
                Mb(document.Length()), Mb(before.workingSet), Mb(peakWorkingSet - before.workingSet),
                Mb(std::max(sampler.peak.privateBytes, after.privateBytes) - before.privateBytes),
                Mb(peakWorkingSet), seconds, styled ? "yes" : "no", distinct);
    std::fflush(stdout);
    return 0;
}

/// Every case in a child process of its own, so that each peak is that case's.
int RunMemory(const char *dll, const char *only) {
    std::printf(
        "One whole-document Lex in the %d-bit DLL, memory from GetProcessMemoryInfo: "
        "the working set before the Lex holds the document (text, styles, line index, levels); "
        "the growth is the most the Lex added beyond it\n\n",
        int(sizeof(void *) * 8));
    std::printf(
        "| Document | MB | Working set before, MB | Working set growth, MB | Private bytes growth, MB | "
        "Peak working set, MB | Lex, s | Styled |\n|---|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    int failures = 0;
    for (const MemoryCase &memoryCase : MemoryCases()) {
        if (memoryCase.slow ? !only || memoryCase.name != only : !Selected(memoryCase.name.c_str(), only))
            continue;
        std::string command = std::string("\"") + self + "\" \"" + dll + "\" memory-case " + memoryCase.name;
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process = {};
        if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                            &process))
            Fail("cannot start " + command);
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        if (code != 0) {
            std::printf("| %s | | | | | | | no: the process ended with 0x%lx |\n", memoryCase.name.c_str(),
                        (unsigned long)code);
            std::fflush(stdout);
            failures++;
        }
    }
    return failures == 0 ? 0 : 1;
}

std::vector<size_t> ParseSizes(const char *list) {
    std::vector<size_t> sizes;
    for (const char *p = list; *p;) {
        sizes.push_back(size_t(std::strtoul(p, nullptr, 10)) * megabyte);
        p = std::strchr(p, ',');
        if (!p)
            break;
        p++;
    }
    return sizes;
}

/// `rounds` whole-document styling calls (Lex and Fold over everything, each on a fresh
/// lexer) of the Make corpus at each size, with LF and with CR LF line ends.
void RunWhole(const Library &library, const std::vector<size_t> &sizes, int rounds) {
    std::printf("Whole-document call, Make corpus repeated: fastest and median of %d, ms\n\n", rounds);
    PrintHeader("Line ends", sizes);
    for (const bool crlf : {false, true}) {
        std::printf("| %s |", crlf ? "CR LF" : "LF");
        for (size_t size : sizes) {
            const std::string lf = Ordinary("make", size);
            const std::string text = crlf ? WithCrLf(lf) : lf;
            std::vector<double> samples;
            for (int round = 0; round < rounds; round++) {
                std::unique_ptr<Session> session = Open(library, "Make", text);
                const double begin = Seconds();
                session->StyleAll();
                samples.push_back(Seconds() - begin);
            }
            std::sort(samples.begin(), samples.end());
            std::printf(" %s, %s |", Milliseconds(samples.front()).c_str(),
                        Milliseconds(samples[samples.size() / 2]).c_str());
            std::fflush(stdout);
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: dll_bench <dll> [--sizes 1,10,30] [--only TEXT] [--interface 0|5|both]\n"
                     "       dll_bench <dll> memory [--only TEXT]\n"
                     "       dll_bench <dll> memory-case NAME\n"
                     "       dll_bench <dll> whole [--sizes 10] [--rounds 15]\n");
        return 2;
    }
    const Library library(argv[1]);
    int next = 2;
    if (argc > 3 && std::strcmp(argv[2], "memory-case") == 0) {
        for (const MemoryCase &memoryCase : MemoryCases())
            if (memoryCase.name == argv[3])
                return MeasureMemory(library, memoryCase);
        Fail(std::string("no memory case ") + argv[3]);
    }
    const bool memory = argc > 2 && std::strcmp(argv[2], "memory") == 0;
    const bool whole = argc > 2 && std::strcmp(argv[2], "whole") == 0;
    if (memory || whole)
        next = 3;
    std::vector<size_t> sizes = {megabyte, 10 * megabyte, 30 * megabyte};
    if (whole)
        sizes = {10 * megabyte};
    const char *only = nullptr;
    int rounds = 15;
    for (int i = next; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--sizes") == 0)
            sizes = ParseSizes(argv[i + 1]);
        else if (std::strcmp(argv[i], "--only") == 0)
            only = argv[i + 1];
        else if (std::strcmp(argv[i], "--interface") == 0)
            lexerInterface = std::strcmp(argv[i + 1], "both") == 0 ? bothInterfaces : std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else
            Fail(std::string("unknown option ") + argv[i]);
    }
    if (memory)
        return RunMemory(argv[1], only);
    if (whole) {
        RunWhole(library, sizes, rounds);
        return 0;
    }
    RunTimings(library, sizes, only);
    return differences == 0 ? 0 : 1;
}
