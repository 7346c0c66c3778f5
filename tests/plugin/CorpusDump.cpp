/*
 * Turns a lexer's work on a text into a byte string and, for a directory of sample files, writes
 * one such string per file and lexer. DumpCorpus lists and reads the files and asks the catalogue
 * for names and factories; StylesAndLevels makes a new lexer, LexedRecord pages it through an
 * EditorSession, and RecordOf serialises the resulting document.
 */
#include "CorpusDump.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "EditorSession.h"

namespace fs = std::filesystem;

namespace {

// Not a multiple of the accessor's window, so page ends fall anywhere.
constexpr int32_t pageLength = 3000;

// Shifting instead of copying memory makes the bytes independent of the machine's byte order:
// 0x1400 becomes 00 14 00 00.
void AppendLittleEndian(std::string &record, int32_t value) {
    const uint32_t bits = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8)
        record.push_back(char((bits >> shift) & 0xFF));
}

std::string RecordOf(const MemoryDocument &document) {
    std::string record = "tintworks styles and levels\n" + std::to_string(document.Length()) + " bytes " +
                         std::to_string(document.LineCount()) + " lines\n";
    record.append(document.Styles().begin(), document.Styles().end());
    for (int32_t level : document.Levels())
        AppendLittleEndian(record, level);
    return record;
}

bool ReadFile(const fs::path &path, std::string &text) {
    // Binary mode keeps CR LF pairs as they are on Windows, so style positions match the file's
    // bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

std::string LexedRecord(ILexer *lexer, const std::string &text) {
    EditorSession session(lexer, text);
    session.PageThrough(pageLength);
    return RecordOf(session.Document());
}

std::string StylesAndLevels(LexerFactoryFunction factory, const std::string &text) {
    ILexer *lexer = factory();
    // An empty result can only mean a missing object, since a real record starts with its heading
    // line; DumpCorpus relies on this.
    if (!lexer)
        return std::string();
    lexer->PropertySet("fold", "1");
    return LexedRecord(lexer, text);
}

int DumpCorpus(const ExternalLexerFunctions &functions, const std::string &corpusDir,
               const std::string &outputDir, Failures &failures) {
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(corpusDir, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file())
            files.push_back(it->path());
    }
    if (error) {
        failures.push_back("cannot list " + corpusDir + ": " + error.message());
        return 0;
    }
    // Directory iteration has no fixed order; sorting makes the order of the work and of the
    // failures repeatable.
    std::sort(files.begin(), files.end());
    fs::create_directories(outputDir, error);

    const int lexerCount = functions.getLexerCount();
    int written = 0;
    for (const fs::path &file : files) {
        std::string text;
        if (!ReadFile(file, text)) {
            failures.push_back("cannot read " + file.generic_string());
            continue;
        }
        std::string stem = file.lexically_relative(corpusDir).generic_string();
        // Flattens the path into one file name: "sub/a.mk" lexed by Make ends up in
        // "sub_a.mk.Make.dump".
        std::replace(stem.begin(), stem.end(), '/', '_');
        for (int index = 0; index < lexerCount; index++) {
            char name[64];
            // The bounded copy leaves a name that fills the buffer unterminated, so the last byte
            // is held back and set to zero here.
            functions.getLexerName(unsigned(index), name, int(sizeof(name) - 1));
            name[sizeof(name) - 1] = 0;
            LexerFactoryFunction factory = functions.getLexerFactory(unsigned(index));
            const std::string record = factory ? StylesAndLevels(factory, text) : std::string();
            if (record.empty()) {
                failures.push_back(std::string("no lexer object for ") + name);
                continue;
            }
            const fs::path out = fs::path(outputDir) / (stem + "." + name + ".dump");
            std::ofstream stream(out, std::ios::binary | std::ios::trunc);
            stream.write(record.data(), std::streamsize(record.size()));
            // A failed open is caught here too, as writing to an unopened stream leaves it in a
            // failed state.
            if (!stream) {
                failures.push_back("cannot write " + out.generic_string());
                continue;
            }
            written++;
        }
    }
    return written;
}
