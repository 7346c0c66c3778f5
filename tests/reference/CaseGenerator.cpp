#include "CaseGenerator.h"

#include <algorithm>

namespace {

/// Integer texts the options read differently: signs, overflow, trailing junk, nothing.
const char *const oddNumbers[] = {"-1", "", " 7x", "2147483648", "-99999999999", "+1", "4", "10", "0x1"};
/// Openings that nest in one language or the other.
const char *const openings[] = {"$(", "${", "(", "{", "\"", "'", "$(call ", "SEQUENCE { "};

}  // namespace

CaseGenerator::CaseGenerator(const LexerMaterial &material_, std::seed_seq &seed)
    : material(material_), random(seed) {}

std::string CaseGenerator::Word() {
    static const char first[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
    static const char rest[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789-.";
    std::string word(1, first[Below(sizeof first - 1)]);
    for (size_t length = Below(12); length > 0; length--)
        word += rest[Below(sizeof rest - 1)];
    return word;
}

std::string CaseGenerator::LineEnd() {
    const size_t choice = Below(20);
    if (choice < 12)
        return "\n";
    if (choice < 16)
        return "\r\n";
    if (choice < 18)
        return "\r";
    return Chance(50) ? "\\\n" : "\\\r\n";
}

std::string CaseGenerator::OpenConstruct() {
    // Openings that words, blanks, line ends, commas, numbers and comments never close.
    static const char *const longOpenings[] = {"IMPORTS ",
                                               "EXPORTS ",
                                               "\"",
                                               "{ ",
                                               "x ::= { ",
                                               "T ::= SEQUENCE { ",
                                               "INTEGER { ",
                                               "obj OBJECT-TYPE\n",
                                               "obj OBJECT-TYPE DESCRIPTION \"",
                                               "word\n",
                                               "word",
                                               "x ::= { iso",
                                               "$(",
                                               "define X\n",
                                               "( "};
    std::string text = longOpenings[Below(std::size(longOpenings))];
    const size_t length = 20000 + Below(Chance(20) ? 400000 : 80000);
    const bool oneLine = Chance(15);
    if (Chance(25)) {
        // Nothing but comments, blanks and line ends: a word before them stays open with
        // all of them, and they are kept as runs of comments.
        static const char *const comments[] = {"-- a comment", "--",   "---",   "----", "-- x -- -- y",
                                               "-- a --",      "-- -", "--\t-", " ",    "\t"};
        while (text.size() < length) {
            text += comments[Below(std::size(comments))];
            if (!oneLine && Chance(70))
                text += LineEnd();
            else if (Chance(50))
                text += ' ';
        }
        return text;
    }
    while (text.size() < length) {
        const size_t choice = Below(100);
        if (choice < 45)
            text += Word();
        else if (choice < 65)
            text += ' ';
        else if (choice < 80)
            text += oneLine ? " " : LineEnd();
        else if (choice < 88)
            text += ", ";
        else if (choice < 94)
            text += std::to_string(Below(1000));
        else
            text += oneLine ? "-- c -- " : "-- a comment\n";
    }
    return text;
}

std::string CaseGenerator::LongLine() {
    // Pieces that leave a construct open or keep the line going: words, references, openers,
    // comments, continuations, in no line end of their own.
    static const char *const pieces[] = {"word ", "$(a) ", "${b} c ", "$(",   "${",   "$(call f,", ")", "}",
                                         "x:y ",  "= ",    "# c ",    "\\\n", "$$d ", "\t$(e ",    ";"};
    // Or words and references with nothing that decides what the line is until its end (or
    // the prerequisites of a rule until a second colon), long enough that the lexer reads the
    // line to its end before it styles it, and nested references left open.
    static const char *const undecided[] = {"w ",   "$(a) ",      "${b}c ", "$(call f,$(x),(y)) ",
                                            "$d ",  "w$(a)$(b) ", "$$e ",   "\\\n",
                                            "$(a ", "${b ",       ") ",     "} "};
    static const char *const ends[] = {": y", ":: y", "= y $(z)", "# c: d", ": %.o: %.c", "", "; r"};
    const bool decidedAtItsEnd = Chance(40);
    std::string piece;
    for (size_t count = 1 + Below(decidedAtItsEnd ? 4 : 3); count > 0; count--) {
        if (decidedAtItsEnd) {
            piece += undecided[Below(Chance(70) ? 8 : std::size(undecided))];
            continue;
        }
        if (Chance(60)) {
            piece += pieces[Below(std::size(pieces))];
            continue;
        }
        std::string token = Token();
        for (char &ch : token) {
            if (ch == '\n' || ch == '\r')
                ch = ' ';
        }
        piece += token;
    }
    std::string line = decidedAtItsEnd ? (Chance(40) ? "t: " : "")
                       : Chance(30)    ? "x = "
                       : Chance(30)    ? "\t"
                                       : "";
    const size_t length = 64 * 1024 + Below(200 * 1024);
    while (line.size() < length)
        line += piece;
    if (decidedAtItsEnd)
        line += ends[Below(std::size(ends))];
    return line;
}

std::string CaseGenerator::Document() {
    if (Chance(8)) {
        // A construct left open across many windows, with ordinary text before and after
        // it, so that windows and edits fall inside it and after it.
        std::string text;
        for (size_t count = Below(30); count > 0; count--)
            text += Chance(50) ? Token() : Word() + (Chance(30) ? LineEnd() : " ");
        text += OpenConstruct();
        for (size_t count = Below(200); count > 0; count--)
            text += Chance(60) ? Token() : Word() + (Chance(30) ? LineEnd() : " ");
        return text;
    }
    if (Chance(12)) {
        // A long logical line, open to the end or closed somewhere, among short lines: many
        // windows and edits fall inside it.
        std::string text;
        for (size_t lines = Below(4); lines > 0; lines--)
            text += Token() + " " + Word() + LineEnd();
        text += LongLine();
        if (Chance(60))
            text += LineEnd() + Word() + ": " + Token() + "\n";
        return text;
    }
    const size_t band = Below(100);
    const size_t target = band < 40   ? Below(200)
                          : band < 75 ? 200 + Below(4000)
                          : band < 95 ? 4000 + Below(40000)
                                      : 40000 + Below(300000);
    std::string text;
    while (text.size() < target) {
        const size_t choice = Below(100);
        if (choice < 35) {
            text += Token();
        } else if (choice < 50) {
            text += Word();
        } else if (choice < 60) {
            text.append(1 + Below(4), Chance(70) ? ' ' : '\t');
        } else if (choice < 75) {
            text += LineEnd();
            if (Chance(30))
                text += '\t';
        } else if (choice < 80) {
            text += std::to_string(int64_t(random() % 100000) - 50);
        } else if (choice < 83) {
            const size_t kind = Below(3);
            text += kind == 0 ? '\0' : kind == 1 ? char(0x80 + Below(128)) : char(1 + Below(31));
        } else if (choice < 91) {
            if (!material.samples.empty()) {
                const std::string &sample = *material.samples[Below(material.samples.size())];
                const size_t start = Below(sample.size());
                text += sample.substr(start, 1 + Below(300));
            }
        } else if (choice < 93) {
            const std::string piece = Chance(50) ? Token() : Word() + " ";
            const size_t length = 2000 + Below(30000);
            while (text.size() < target + length && !piece.empty())
                text += piece;
        } else if (choice < 95) {
            const std::string opening = openings[Below(sizeof openings / sizeof openings[0])];
            for (size_t depth = 50 + Below(3000); depth > 0; depth--)
                text += opening;
        } else {
            text += Token();
            text += Token();
        }
    }
    if (Chance(25) && !text.empty() && text.back() != '\n')
        text += LineEnd();
    return text;
}

std::string CaseGenerator::Value(int type) {
    switch (type) {
        case 0:  // boolean
            return Chance(85) ? std::string(Chance(50) ? "1" : "0")
                              : oddNumbers[Below(std::size(oddNumbers))];
        case 1:  // integer
            return Chance(80) ? std::to_string(Below(4)) : oddNumbers[Below(std::size(oddNumbers))];
        default: {
            // A keyword list: words of the language and made-up ones, with odd separators.
            std::string list;
            for (size_t words = Below(14); words > 0; words--) {
                if (!list.empty())
                    list += Chance(80) ? " " : Chance(50) ? "\n" : Chance(50) ? "\t" : "  ";
                const size_t choice = Below(10);
                if (choice < 4)
                    list += Token();
                else if (choice < 8)
                    list += Word();
                else if (choice < 9)
                    list += std::string(62 + Below(4), 'k');
                else
                    list += char(0x80 + Below(128));
            }
            return list;
        }
    }
}

OptionSettings CaseGenerator::Options() {
    OptionSettings options;
    for (const ListedOption &option : material.options) {
        if (option.name == "fold") {
            if (Chance(70))
                options.emplace_back(option.name, Chance(50) ? "0" : "1");
        } else if (Chance(35)) {
            options.emplace_back(option.name, Value(option.type));
        }
    }
    std::shuffle(options.begin(), options.end(), random);
    if (Chance(5))
        options.emplace_back(Word(), Value(int(Below(3))));
    return options;
}

std::vector<SessionStep> CaseGenerator::WholeLex() {
    return {SessionStep{SessionStep::Show, 0, toTheEnd, {}, {}}};
}

std::vector<SessionStep> CaseGenerator::Paging(size_t length) {
    // Mostly windows of a screen or so; small ones too, but never so many that a large
    // document takes thousands of calls.
    const size_t smallest = std::max<size_t>(1, length / 300);
    std::vector<SessionStep> steps;
    for (size_t position = 0; position < length;) {
        const size_t band = Below(10);
        const size_t window = std::max(smallest, band < 3   ? 1 + Below(200)
                                                 : band < 9 ? 500 + Below(8000)
                                                            : 8000 + Below(100000));
        steps.push_back(SessionStep{SessionStep::Show, int32_t(position), int32_t(window), {}, {}});
        position += window;
    }
    return steps;
}

std::string CaseGenerator::Insertion(const std::string &text) {
    const size_t choice = Below(100);
    if (choice < 30)
        return Token();
    if (choice < 50 && !text.empty()) {
        // A piece of the text itself, as when the user copies and pastes.
        const size_t start = Below(text.size());
        return text.substr(start, 1 + Below(Chance(80) ? 16 : 400));
    }
    if (choice < 65) {
        static const char significant[] = "\n\r\t $()[]{}:;=#\\\"'-,.!?%*@<>|&^~`0aZ";
        return Chance(90) ? std::string(1, significant[Below(sizeof significant - 1)])
                          : std::string(1, char(Below(256)));
    }
    if (choice < 75)
        return LineEnd();
    if (choice < 85) {
        std::string repeated;
        const std::string &piece = Token();
        for (size_t count = 2 + Below(20); count > 0; count--)
            repeated += piece;
        return repeated;
    }
    if (choice < 95 && !text.empty()) {
        // A whole line of the text, pasted.
        const size_t from = text.rfind('\n', Below(text.size()));
        const size_t start = from == std::string::npos ? 0 : from + 1;
        const size_t end = text.find('\n', start);
        return text.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
    }
    return Word();
}

std::vector<SessionStep> CaseGenerator::Editing(std::string text, int edits) {
    std::vector<SessionStep> steps;
    // The editor opens the file showing its first screen, or was scrolled through it.
    if (Chance(50))
        steps.push_back(SessionStep{SessionStep::Show, 0, int32_t(500 + Below(8000)), {}, {}});
    else
        steps.push_back(SessionStep{SessionStep::Show, 0, toTheEnd, {}, {}});
    size_t position = Below(text.size() + 1);
    for (int edit = 0; edit < edits; edit++) {
        if (Chance(30))
            position = Below(text.size() + 1);
        else
            position = std::min(text.size(), position + Below(400) - std::min<size_t>(position, Below(400)));
        const size_t choice = Below(100);
        if (choice < 60) {
            const std::string bytes = Insertion(text);
            text.insert(position, bytes);
            steps.push_back(SessionStep{SessionStep::Insert, int32_t(position), 0, bytes, {}});
            position += bytes.size();
        } else if (choice < 96) {
            const size_t band = Below(20);
            size_t length = band < 12 ? 1 : band < 17 ? 1 + Below(16) : band < 19 ? 1 + Below(200) : 0;
            if (band == 19) {
                // A whole line and its line end.
                const size_t end = text.find('\n', position);
                length = (end == std::string::npos ? text.size() : end + 1) - position;
            }
            length = std::min(length, text.size() - position);
            text.erase(position, length);
            steps.push_back(SessionStep{SessionStep::Delete, int32_t(position), int32_t(length), {}, {}});
        } else if (choice < 98) {
            // Bytes replaced by themselves (or one byte by another) before the editor restyles:
            // the text may read as before while its styles were reset.
            const size_t length = std::min<size_t>(1 + Below(8), text.size() - position);
            std::string bytes = text.substr(position, length);
            if (!bytes.empty() && Chance(30))
                bytes[0] = bytes[0] == 'x' ? 'y' : 'x';
            text.replace(position, length, bytes);
            steps.push_back(SessionStep{SessionStep::Delete, int32_t(position), int32_t(length), {}, {}});
            if (!bytes.empty())
                steps.push_back(SessionStep{SessionStep::Insert, int32_t(position), 0, bytes, {}});
        } else if (!material.options.empty()) {
            const ListedOption &option = material.options[Below(material.options.size())];
            steps.push_back(SessionStep{SessionStep::SetOption, 0, 0, Value(option.type), option.name});
        }
        // After most edits the editor paints the screen around the edit; sometimes the
        // edit is off screen, sometimes the user scrolls to the end.
        const size_t show = Below(100);
        if (show < 80) {
            const size_t top = position - std::min(position, Below(4000));
            steps.push_back(SessionStep{
                SessionStep::Show, int32_t(top), int32_t(position - top + 1 + Below(8000)), {}, {}});
        } else if (show < 88) {
            steps.push_back(SessionStep{SessionStep::Show, 0, toTheEnd, {}, {}});
        }
    }
    steps.push_back(SessionStep{SessionStep::Show, 0, toTheEnd, {}, {}});
    return steps;
}
