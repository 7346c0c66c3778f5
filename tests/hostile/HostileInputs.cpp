#include "HostileInputs.h"

#include <fstream>
#include <sstream>

using namespace std::string_literals;  // texts with NUL bytes inside

namespace {

constexpr size_t megabyte = 1024 * 1024;

std::string Repeat(const std::string &piece, size_t size) {
    std::string text;
    text.reserve(size + piece.size());
    while (text.size() < size)
        text += piece;
    return text;
}

std::string MakeSample() {
    return ReadRepositoryFile("examples/Makefile") + ReadRepositoryFile("fuzz/samples/rules.mk");
}

std::string MibSample() {
    return ReadRepositoryFile("examples/TINTWORKS-EXAMPLE-MIB.mib") +
           ReadRepositoryFile("fuzz/samples/module.mib");
}

std::string AllBytes() {
    std::string piece;
    for (int byte = 0; byte < 256; byte++)
        piece += char(byte);
    return Repeat(piece, megabyte);
}

/// The sample with every line end replaced: "\r", "\n", or the three kinds in turn.
std::string WithLineEnds(const std::string &sample, const char *kind) {
    const char *const mixed[] = {"\r\n", "\r", "\n"};
    std::string text;
    int next = 0;
    for (size_t i = 0; i < sample.size(); i++) {
        char ch = sample[i];
        if (ch == '\r' && i + 1 < sample.size() && sample[i + 1] == '\n')
            continue;  // the LF that follows stands for the pair
        if (ch == '\r' || ch == '\n')
            text += *kind ? std::string(kind) : std::string(mixed[next++ % 3]);
        else
            text += ch;
    }
    return Repeat(text, megabyte);
}

}  // namespace

std::string ReadRepositoryFile(const char *path) {
    std::ifstream file(std::string(TINTWORKS_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

const std::vector<HostileCase> &HostileCases() {
    static const std::vector<HostileCase> cases = {
        {"make_50mb", &makeRules, [] { return Repeat(MakeSample(), 50 * megabyte); }, true},
        {"mib_50mb", &mibRules, [] { return Repeat(MibSample(), 50 * megabyte); }, true},
        {"make_10mb_line", &makeRules, [] { return "x = " + Repeat("a $(b) ${c} $$d e:f ", 10 * megabyte); },
         false},
        {"make_10mb_continued_line", &makeRules, [] { return Repeat("a = $(b) c \\\n", 10 * megabyte); },
         false},
        {"mib_10mb_line_of_definitions", &mibRules,
         [] { return Repeat("a OBJECT IDENTIFIER ::= { b 1 } ", 10 * megabyte); }, true},
        {"mib_10mb_line_of_words", &mibRules, [] { return Repeat("word ", 10 * megabyte); }, false},
        {"make_1mb_dollar_paren", &makeRules, [] { return Repeat("$(", megabyte); }, false},
        {"make_1mb_dollar_brace", &makeRules, [] { return Repeat("${", megabyte); }, false},
        {"mib_1mb_dollar_paren", &mibRules, [] { return Repeat("$(", megabyte); }, false},
        {"mib_1mb_dollar_brace", &mibRules, [] { return Repeat("${", megabyte); }, false},
        {"mib_1mb_open_braces", &mibRules, [] { return Repeat("{", megabyte); }, false},
        {"mib_1mb_quotation_marks", &mibRules, [] { return Repeat("\"", megabyte); }, false},
        {"mib_1mb_strings_closed_and_reopened_on_every_line", &mibRules,
         [] { return "A \"\n" + Repeat("\" \"\n", megabyte); }, false},
        {"mib_1mb_closing_braces", &mibRules, [] { return Repeat("}", megabyte); }, false},
        {"make_all_bytes", &makeRules, AllBytes, false},
        {"mib_all_bytes", &mibRules, AllBytes, false},
        {"make_nul_bytes", &makeRules, [] { return std::string(megabyte, '\0'); }, false},
        {"mib_nul_bytes", &mibRules, [] { return std::string(megabyte, '\0'); }, false},
        {"make_nul_in_text", &makeRules, [] { return Repeat("a\0= $(\0b)\n\t\0x\n"s, megabyte); }, true},
        {"mib_nul_in_text", &mibRules, [] { return Repeat("a\0OBJECT\0::= { \0 }\n"s, megabyte); }, false},
        {"make_cr_only", &makeRules, [] { return WithLineEnds(MakeSample(), "\r"); }, true},
        {"make_lf_only", &makeRules, [] { return WithLineEnds(MakeSample(), "\n"); }, true},
        {"make_mixed_line_ends", &makeRules, [] { return WithLineEnds(MakeSample(), ""); }, true},
        {"mib_cr_only", &mibRules, [] { return WithLineEnds(MibSample(), "\r"); }, true},
        {"mib_lf_only", &mibRules, [] { return WithLineEnds(MibSample(), "\n"); }, true},
        {"mib_mixed_line_ends", &mibRules, [] { return WithLineEnds(MibSample(), ""); }, true},
    };
    return cases;
}

const std::vector<std::string> &OpenConstructEndings(const LexerRules &rules) {
    static const std::vector<std::string> make = {
        "A = $(B",
        "A = ${B",
        "A = $(call f,$(g",
        "A = $",
        "x = a \\",
        "x = a \\ ",
        "# comment \\",
        "define RULE\n",
        "ifeq ($(A),",
        "a: b ; echo",
        "\techo $(",
        "!IF \"$(A)\" ==",
        "!",
        "vpath",
        "include",
        "a:",
        "a: b: c",
        "export",
        "%.o: %.c",
        "override A :=",
        "\t",
        "\\",
        "$$",
        "x ?= \\\r\n",
    };
    static const std::vector<std::string> mib = {
        "\"open string",
        "\"open string\n\n",
        "x ::= { iso 3",
        "x ::= SEQUENCE {",
        "( SIZE (0..",
        "IMPORTS a FROM",
        "IMPORTS a, b",
        "EXPORTS a",
        "obj OBJECT-TYPE\n  SYNTAX",
        "obj OBJECT-TYPE",
        "'0A",
        "'0A'",
        "'01'B",
        "-- comment",
        "- ",
        "x MACRO ::= BEGIN",
        "T ::= TEXTUAL-CONVENTION",
        "INTEGER {",
        "::",
        ":",
        "x ::=",
        "SEQUENCE OF",
        "DEFINITIONS ::= BEGIN",
    };
    return &rules == &makeRules ? make : mib;
}
