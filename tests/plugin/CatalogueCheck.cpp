/*
 * Holds the four catalogue functions against a fixed table of two lexers, using nothing but the
 * function table and the ILexer objects it hands out. CheckCatalogue first makes sure that each
 * pointer is set, then runs the bounded copies over known and unknown indexes, then has
 * CheckFactory create, compare and lex with objects of both lexers. Faults are appended to one
 * shared list and checking goes on where it can, so a single run may show several.
 */
#include "CatalogueCheck.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "CorpusDump.h"
#include "MemoryDocument.h"

namespace {

constexpr char sentinel = 0x5A;
constexpr int bufferSize = 80;  // room beyond the longest length tried, to see overruns

struct CatalogueRow {
    const char *name;
    const char16_t *statusText;
};
// A row's position is the lexer's index in the catalogue, so the order matters as much as the
// texts.
const CatalogueRow expectedRows[] = {
    {"Make", u"Makefile (tintworks plugin)"},
    {"Mib", u"MIB/ASN.1 (tintworks plugin)"},
};

/// The bounded copy's result in a buffer of `bufferSize` units that held the sentinel: the
/// first `length` units are the text then zeros, the rest is untouched.
template <typename Unit, typename Source>
std::basic_string<Unit> Expected(const Source *text, int length) {
    std::basic_string<Unit> result(bufferSize, Unit(sentinel));
    int i = 0;
    // With length 5, "Make" gives four letters and one zero; with length 4 it gives the letters
    // alone, so a text that fills the buffer is left unterminated.
    for (; i < length && text[i]; i++)
        result[i] = Unit(text[i]);
    for (; i < length; i++)
        result[i] = 0;
    return result;
}

std::string Describe(const char *what, unsigned int index, int length) {
    return std::string(what) + "(" + std::to_string(int(index)) + ", buffer length " +
           std::to_string(length) + ")";
}

void CheckCopies(const ExternalLexerFunctions &functions, Failures &failures) {
    // Two valid indexes, the first one past the end, and the largest value, which a signed
    // comparison would take for -1.
    const unsigned int indexes[] = {0, 1, 2, unsigned(-1)};
    // These sit around the ends of the texts: 3, 4 and 5 for names of 3 and 4 letters, 27, 28 and
    // 29 for status texts of 27 and 28 units. At 28 the Makefile text gets one zero and the MIB
    // text none.
    const int lengths[] = {0, 1, 3, 4, 5, 10, 27, 28, 29, 64};
    for (unsigned int index : indexes) {
        const CatalogueRow *row = index < 2 ? &expectedRows[index] : nullptr;
        for (int length : lengths) {
            std::string name(bufferSize, sentinel);
            functions.getLexerName(index, &name[0], length);
            // For an unknown index not even a terminator may be written, so the whole buffer must
            // still hold the sentinel.
            const std::string wantName =
                row ? Expected<char>(row->name, length) : std::string(bufferSize, sentinel);
            if (name != wantName)
                failures.push_back(Describe("GetLexerName", index, length) + " wrote the wrong bytes");

            std::basic_string<HostUtf16> status(bufferSize, HostUtf16(sentinel));
            functions.getLexerStatusText(index, &status[0], length);
            const std::basic_string<HostUtf16> wantStatus =
                row ? Expected<HostUtf16>(row->statusText, length)
                    : std::basic_string<HostUtf16>(bufferSize, HostUtf16(sentinel));
            if (status != wantStatus)
                failures.push_back(Describe("GetLexerStatusText", index, length) + " wrote the wrong units");
        }
        // A null buffer is left alone whatever length comes with it.
        functions.getLexerName(index, nullptr, 10);
        functions.getLexerStatusText(index, nullptr, 64);
        // Only unknown indexes are judged here, as CheckFactory takes the known ones. The 0 merely
        // fills the length that Describe prints.
        if (!row && functions.getLexerFactory(index) != nullptr)
            failures.push_back(Describe("GetLexerFactory", index, 0) + " is not null");
    }
}

const char sampleText[] =
    "# a comment\n"
    "all: main.o $(OBJS)\n"
    "\tcc -o $@ $^\n"
    "X-MIB DEFINITIONS ::= BEGIN\n"
    "  x OBJECT IDENTIFIER ::= { iso 3 }\n"
    "END\n";

/// Lexes the sample through the ILexer table alone and checks what reached the document.
void CheckLexing(ILexer *lexer, const std::string &label, Failures &failures) {
    MemoryDocument document(sampleText);
    const int length = document.Length();
    lexer->Lex(0, length, 0, &document);
    lexer->Fold(0, length, 0, &document);
    if (document.StylingPosition() != length)
        failures.push_back(label + ": Lex left the styling position at " +
                           std::to_string(document.StylingPosition()) + " of " + std::to_string(length));
    for (char style : document.Styles()) {
        // Where char is signed, a style of 128 or more would be negative and pass the comparison
        // without the cast.
        if (static_cast<unsigned char>(style) >= 32) {
            failures.push_back(label + ": a style of 32 or more");
            break;
        }
    }
    if (document.outOfRangeWrites != 0 || document.unexpectedCalls != 0)
        failures.push_back(label + ": writes outside the document or calls of unused slots");
}

void CheckFactory(const ExternalLexerFunctions &functions, unsigned int index, Failures &failures) {
    const std::string label = std::string("lexer ") + expectedRows[index].name;
    LexerFactoryFunction factory = functions.getLexerFactory(index);
    if (!factory) {
        failures.push_back(label + ": no factory");
        return;
    }
    // All three stay alive together: an address freed by Release could be handed out again and
    // make two objects look like one.
    ILexer *first = factory();
    ILexer *second = factory();
    ILexer *third = factory();
    if (!first || !second || !third || first == second || first == third || second == third) {
        failures.push_back(label + ": three factory calls did not give three objects");
        // Distinct or not, nothing more can be told; release each object once.
        if (first)
            first->Release();
        if (second && second != first)
            second->Release();
        if (third && third != first && third != second)
            third->Release();
        return;
    }
    if (first->Version() != 0)
        failures.push_back(label + ": Version is not 0");
    const char *firstNames = first->PropertyNames();
    const char *secondNames = second->PropertyNames();
    const std::string names = firstNames ? firstNames : "";
    // The null tests come first because comparing a string with a null pointer is undefined.
    if (!firstNames || !secondNames || names != secondNames)
        failures.push_back(label + ": two new objects list different options");
    if (names.compare(0, 5, "fold\n") != 0)
        failures.push_back(label + ": the first option is not \"fold\"");
    if (first->PropertyType("fold") != 0 || first->DescribeProperty("fold") != nullptr)
        failures.push_back(label + ": \"fold\" is not an undescribed boolean");
    if (first->PropertySet("no.such.option", "1") != -1)
        failures.push_back(label + ": an unknown option was accepted");

    // Each object keeps its own options: turning "fold" off in one leaves another lexing
    // exactly like a third that nobody touched.
    first->PropertySet("fold", "0");
    CheckLexing(first, label + " with fold off", failures);
    first->Release();
    // LexedRecord ends its lexer with Release, so neither object may be used or released after
    // this line.
    if (LexedRecord(second, sampleText) != LexedRecord(third, sampleText))
        failures.push_back(label + ": two new objects lex the same text differently");

    // The earlier three are released by now, so the run with default options needs an object of
    // its own.
    ILexer *lexer = factory();
    if (lexer) {
        CheckLexing(lexer, label, failures);
        lexer->Release();
    }
}

}  // namespace

void CheckCatalogue(const ExternalLexerFunctions &functions, Failures &failures) {
    if (!functions.getLexerCount || !functions.getLexerName || !functions.getLexerStatusText ||
        !functions.getLexerFactory) {
        failures.push_back("an external-lexer function is missing");
        return;
    }
    // A wrong count does not stop the run: what follows goes by the two expected rows, not by the
    // reported number.
    if (functions.getLexerCount() != 2)
        failures.push_back("GetLexerCount is not 2");
    CheckCopies(functions, failures);
    for (unsigned int index = 0; index < 2; index++)
        CheckFactory(functions, index, failures);
}
