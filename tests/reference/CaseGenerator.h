// Random documents, option settings and editing sessions, all made from one seed.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ComparisonCase.h"

/// An option as a lexer lists it: its name and its PropertyType.
struct ListedOption {
    std::string name;
    int type;
};

/// What a lexer's cases are made of: the bytes and words its language cares about,
/// texts to take slices from, and its options.
struct LexerMaterial {
    std::vector<std::string> tokens;
    std::vector<const std::string *> samples;
    std::vector<ListedOption> options;
};

/// Makes the parts of cases. The same seed and material give the same parts, so a run
/// can be repeated from its seed.
class CaseGenerator {
public:
    CaseGenerator(const LexerMaterial &material, std::seed_seq &seed);

    /// A random mix of the language's tokens, words, numbers, blanks and every kind of
    /// line end, with now and then NUL and high bytes, a slice of a sample, a very long
    /// line or a deep nest of openings.
    std::string Document();
    /// An opening that nothing after it closes, for tens or hundreds of kilobytes of
    /// words, blanks, line ends, commas, numbers and comments (now and then on one line).
    std::string OpenConstruct();
    /// One logical line of 64 to 264 KB made of a few pieces repeated.
    std::string LongLine();
    /// Random settings of some of the lexer's options ("fold" on or off half the time),
    /// values of every type, keyword lists included.
    OptionSettings Options();
    /// One call for the whole document.
    std::vector<SessionStep> WholeLex();
    /// Top to bottom in windows of random sizes, as the editor pages through.
    std::vector<SessionStep> Paging(size_t length);
    /// Styles the start of `text`, then `edits` insertions and deletions (tokens, bytes,
    /// and pieces of the text itself) mostly where the previous edit was, each mostly
    /// followed by the window around it being shown, an option changed now and then, and
    /// at the end the whole document shown.
    std::vector<SessionStep> Editing(std::string text, int edits);

private:
    size_t Below(size_t bound) { return bound ? size_t(random() % bound) : 0; }
    bool Chance(int percent) { return int(Below(100)) < percent; }
    const std::string &Token() { return material.tokens[Below(material.tokens.size())]; }
    std::string Word();
    std::string LineEnd();
    std::string Value(int type);
    std::string Insertion(const std::string &text);

    const LexerMaterial &material;
    std::mt19937_64 random;
};
