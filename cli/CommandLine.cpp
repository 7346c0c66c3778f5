/*
 * Turns the program's arguments into a CommandLine and builds the help text. ParseCommandLine
 * reads the arguments from left to right, storing files and options as it meets them, and checks
 * which options go together only after the last one, so their order does not matter for that. It
 * stops at the first problem, with a message in `error` and `line` filled in part. The help takes
 * its lexer names and file name rules from lexerList, so these follow the list.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "LexerList.h"

namespace {

/// Splits "--name=value" into its parts; `hasValue` tells whether there was an "=".
void SplitLongOption(const std::string &argument, std::string &name, std::string &value, bool &hasValue) {
    // Only the first "=" splits, so "--set=a=b" gives the name --set and the value "a=b". With
    // "--color=" hasValue is true although the value is empty.
    const std::string::size_type equals = argument.find('=');
    hasValue = equals != std::string::npos;
    name = hasValue ? argument.substr(0, equals) : argument;
    value = hasValue ? argument.substr(equals + 1) : std::string();
}

bool ParseChunk(const std::string &text, int32_t &chunk) {
    // strtoll by itself would accept leading blanks, a sign and trailing text; allowing digits
    // only rules out " 5", "+5" and "5k".
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so an earlier error would
    // otherwise be taken for one here.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // The upper bound keeps the cast below exact: 2147483647 passes and 2147483648 does not.
    if (errno != 0 || value < 1 || value > INT32_MAX)
        return false;
    chunk = int32_t(value);
    return true;
}

/// "A, B or C"; `last` joins the last two.
std::string Joined(const std::vector<std::string> &items, const char *last) {
    // The test for the last item comes after the one for the first, so a single item gets no
    // joiner and two items get only `last`.
    std::string text;
    for (size_t i = 0; i < items.size(); i++)
        text += (i == 0 ? "" : i + 1 == items.size() ? last : ", ") + items[i];
    return text;
}

/// How file names choose each lexer, as LexerFromFileName applies the descriptors:
/// "Makefile, *.mk are Make; *.mib and names containing -MIB are Mib".
std::string FileNameRules() {
    std::vector<std::string> sentences;
    for (const LexerDescriptor *lexer : lexerList) {
        std::vector<std::string> names;
        // The descriptor's lists of names, extensions and parts each end with a null pointer,
        // which stops these loops.
        for (const char *const *name = lexer->fileNames; *name; name++)
            names.push_back(*name);
        for (const char *const *extension = lexer->extensions; *extension; extension++)
            names.push_back(std::string("*.") + *extension);
        std::vector<std::string> parts;
        for (const char *const *part = lexer->nameParts; *part; part++)
            parts.push_back(*part);
        // Exact names and extensions share one list; name parts follow after " and ", or open the
        // sentence when that list is empty.
        std::string text = Joined(names, ", ");
        if (!parts.empty())
            text += (text.empty() ? "" : " and ") + std::string("names containing ") + Joined(parts, " or ");
        sentences.push_back(text + " are " + lexer->name);
    }
    return Joined(sentences, "; ");
}

/// `text` broken at spaces into lines of at most `width` bytes, each ended by a line feed.
std::string Wrapped(const std::string &text, size_t width) {
    std::string lines;
    std::string line;
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find(' ', position);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(position, end - position);
        // The 1 counts the joining space: "ab" and "cd" fit a width of 5. A word longer than the
        // width is not broken but gets a line of its own, and the test for an empty line avoids a
        // blank line before it.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        // Steps over the space. After the last word this passes the end of the text and stops the
        // loop.
        position = end + 1;
    }
    // The last line is still pending when the loop ends; empty text gives an empty result without
    // a line feed.
    return line.empty() ? lines : lines + line + "\n";
}

}  // namespace

std::string FormatName(Format format) {
    switch (format) {
        case Format::Ansi:
            return "ansi";
        case Format::Html:
            return "html";
        case Format::Styles:
            return "styles";
        case Format::Tree:
            return "tree";
        case Format::Json:
            return "json";
    }
    // Reached only by a value outside the enumerators, as each case returns.
    return "";
}

std::string UsageText() {
    std::string lexers;
    std::vector<std::string> files;
    for (const LexerDescriptor *lexer : lexerList) {
        lexers += (lexers.empty() ? "" : "|") + CommandName(*lexer);
        files.push_back(lexer->filesCalled);
    }
    std::string lexerFlag = "  -l, --lexer " + lexers;
    // Pads the flag so that its description starts at column 27 like the others. A flag of 22
    // characters grows to 27; one of 30 grows to 31, so at least one space always separates the
    // two.
    lexerFlag.resize(std::max<size_t>(lexerFlag.size() + 1, 27), ' ');
    return "Usage: tintworks [OPTION]... FILE...\n" +
           Wrapped("Highlight " + Joined(files, " and ") + " the way the editor's lexers do.", 84) +
           "With FILE -, read standard input (then --lexer is needed).\n"
           "\n" +
           lexerFlag +
           "use this lexer instead of choosing one by file name\n"
           "  -s, --set NAME=VALUE     set a lexer option (repeatable); see --list-options\n"
           "      --list-options       list the options of the lexers (or of --lexer's) and exit\n"
           "      --outline            print what each file defines instead of its text: a\n"
           "                           Makefile's targets, variables, macros, includes and\n"
           "                           conditionals; a MIB module's imports and OID tree\n"
           "  -f, --format FORMAT      ansi (default): the text with terminal colours;\n"
           "                           html: one self-contained page with foldable sections;\n"
           "                           styles: a listing of fold levels and style runs per line;\n"
           "                           with --outline, tree (default): an indented tree by line,\n"
           "                           or json: the same as JSON, for scripts and editors;\n"
           "                           with --check, json: the findings for tools\n"
           "      --theme dark|light   colours for a dark (default) or a light background\n"
           "  -n, --line-numbers       number the lines of ansi output\n"
           "      --color[=WHEN]       colour ansi output: auto (default), always, never;\n"
           "                           auto colours only a terminal, and not when NO_COLOR is set\n"
           "                           or TERM is dumb\n"
           "      --chunk N            style the way an editor pages through a file, in windows\n"
           "                           of N bytes; the result is the same as without it\n"
           "      --oids               list every MIB definition with its numeric OID, sorted:\n"
           "                           module name kind numeric-oid line\n"
           "      --mib-path DIR       also look for imported MIB modules in DIR (repeatable);\n"
           "                           after the file's own folder, before SMIPATH's folders\n"
           "      --check              report problems instead: file:line:column: severity:\n"
           "                           message [check name]; exit status 1 if any is an error\n"
           "  -h, --help               show this help and exit\n"
           "  -V, --version            show the version and exit\n"
           "\n" +
           Wrapped("File names choose the lexer: " + FileNameRules() + ".", 84) +
           "24-bit colours are used when COLORTERM is truecolor or 24bit, else 256 colours.\n"
           "\n"
           "Exit status: 0 if all went well, 1 if a file could not be read or written\n"
           "(or, with --outline or --oids, is binary, or holds what cannot be resolved;\n"
           "with --check, a check found an error), 2 for a usage error.\n";
}

bool ParseCommandLine(const std::vector<std::string> &arguments, CommandLine &line, std::string &error) {
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); i++) {
        const std::string &argument = arguments[i];
        // A lone "-" is a file, and so is an empty argument; testing for empty first also keeps
        // argument[0] meaningful. Files and options may be mixed, because a file does not end the
        // options.
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            line.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            // Only the first "--" is dropped; after it everything is a file, even a second "--" or
            // a name such as "-n".
            optionsEnded = true;
            continue;
        }
        std::string name, value;
        bool hasValue = false;
        if (argument.compare(0, 2, "--") == 0) {
            SplitLongOption(argument, name, value, hasValue);
        } else {
            // A short option takes its value from the rest of the argument or the next one.
            name = argument.substr(0, 2);
            // The rest is taken as it stands: "-fhtml" gives "html", but "-f=html" gives "=html",
            // which is no known format. Flags cannot be bundled either, since "-nh" is -n with the
            // value "h" and noValue refuses it.
            if (argument.size() > 2) {
                value = argument.substr(2);
                hasValue = true;
            }
        }
        // Options that take a value read it from "=VALUE" or from the next argument.
        auto takeValue = [&](const char *shown) -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= arguments.size()) {
                error = std::string("option ") + shown + " needs a value";
                return false;
            }
            // Moves the loop's own index, so the value is not read again as a file or an option.
            // The next argument is taken even if it begins with "-".
            value = arguments[++i];
            return true;
        };
        auto noValue = [&]() -> bool {
            if (hasValue)
                error = "option " + name + " takes no value";
            // The message and the result depend on the same test, so a false return comes with
            // `error` set.
            return !hasValue;
        };

        if (name == "-h" || name == "--help") {
            if (!noValue())
                return false;
            // Parsing goes on after this, so a later mistake on the same command line is still
            // reported as an error.
            line.help = true;
        } else if (name == "-V" || name == "--version") {
            if (!noValue())
                return false;
            line.version = true;
        } else if (name == "-n" || name == "--line-numbers") {
            if (!noValue())
                return false;
            line.lineNumbers = true;
        } else if (name == "--list-options") {
            if (!noValue())
                return false;
            line.listOptions = true;
        } else if (name == "--oids") {
            if (!noValue())
                return false;
            line.oids = true;
        } else if (name == "--mib-path") {
            if (!takeValue("--mib-path"))
                return false;
            // Repeats add up in the order given, which is the order the folders are searched in.
            line.mibPath.push_back(value);
        } else if (name == "--outline") {
            if (!noValue())
                return false;
            line.outline = true;
        } else if (name == "-l" || name == "--lexer") {
            if (!takeValue("--lexer"))
                return false;
            line.lexer = LexerFromCommandName(value);
            // A null result means that no lexer has this name.
            if (!line.lexer) {
                error = "unknown lexer '" + value + "' (choose " + CommandNameChoices("") + ")";
                return false;
            }
        } else if (name == "-s" || name == "--set") {
            if (!takeValue("--set"))
                return false;
            const std::string::size_type equals = value.find('=');
            // An empty name is refused, but an empty value is allowed: "a=" sets a to nothing.
            if (equals == std::string::npos || equals == 0) {
                error = "malformed --set '" + value + "' (write --set NAME=VALUE)";
                return false;
            }
            // Settings are kept as text in the order given, repeats included; the name is not
            // checked against the lexers' options here.
            line.settings.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else if (name == "-f" || name == "--format") {
            if (!takeValue("--format"))
                return false;
            if (value == "ansi")
                line.format = Format::Ansi;
            else if (value == "html")
                line.format = Format::Html;
            else if (value == "styles")
                line.format = Format::Styles;
            else if (value == "tree")
                line.format = Format::Tree;
            else if (value == "json")
                line.format = Format::Json;
            else {
                error = "unknown format '" + value + "' (choose ansi, html, styles, tree or json)";
                return false;
            }
            // Records that the user chose a format, which the value cannot show when it equals the
            // default. The checks after the loop need the difference; a repeated --format simply
            // replaces the earlier one.
            line.formatGiven = true;
        } else if (name == "--check") {
            if (!noValue())
                return false;
            line.check = true;
        } else if (name == "--theme") {
            if (!takeValue("--theme"))
                return false;
            if (!ThemeFromName(value, line.theme)) {
                error = "unknown theme '" + value + "' (choose dark or light)";
                return false;
            }
        } else if (name == "--color" || name == "--colour") {
            // A bare --color means always, as with other tools.
            if (!hasValue || value == "always")
                line.colour = ColourChoice::Always;
            else if (value == "never")
                line.colour = ColourChoice::Never;
            else if (value == "auto")
                line.colour = ColourChoice::Auto;
            else {
                // The value counts only after "=", so in "--color never" the word never becomes a
                // file name.
                error = "unknown --color '" + value + "' (choose auto, always or never)";
                return false;
            }
        } else if (name == "--chunk") {
            if (!takeValue("--chunk"))
                return false;
            // On failure the chunk already held in `line` stays as it was.
            if (!ParseChunk(value, line.chunk)) {
                error = "--chunk needs a number of bytes from 1 to 2147483647, not '" + value + "'";
                return false;
            }
        } else {
            // Quotes the argument as typed, including any "=VALUE" that was split off.
            error = "unknown option '" + argument + "'";
            return false;
        }
    }
    // Each is a listing of its own: with two, one would be dropped without a word.
    if (int(line.outline) + int(line.oids) + int(line.check) > 1) {
        error = "--outline, --oids and --check are listings of their own: give one of them";
        return false;
    }
    // Even --format json is refused here, since only the presence of the option is tested.
    if (line.oids && line.formatGiven) {
        error = "--oids writes one line per definition and takes no --format";
        return false;
    }
    // The text's formats and the outline's do not mix.
    const bool outlineFormat = line.format == Format::Tree || line.format == Format::Json;
    // With --check the rules for outline formats below are skipped, which is what lets json
    // through without --outline.
    if (line.check) {
        if (line.formatGiven && line.format != Format::Json) {
            error = "--check writes text, or json with --format json";
            return false;
        }
    } else if (line.outline && !line.formatGiven)
        line.format = Format::Tree;
    else if (line.outline && !outlineFormat) {
        // Reached only when a format was given, because --outline alone has just been set to Tree.
        // So "--outline -f ansi" fails although ansi is the default for text.
        error = "--outline prints a tree or json, not --format " + FormatName(line.format);
        return false;
    } else if (!line.outline && outlineFormat) {
        // The reverse case: tree and json have no meaning for the highlighted text itself.
        error = "--format " + FormatName(line.format) + " is a form of --outline";
        return false;
    }
    return true;
}
