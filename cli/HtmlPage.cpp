/*
 * Turns styled documents into one HTML page, written to an Output in pieces. The calls must run
 * Begin, then AddFile for each file, then End, since each writes only its own stretch of the
 * markup. Begin writes a CSS rule for each style that the lexers in lexerList describe, and
 * AddFile puts the same class names on its spans, so the two must build those names alike. Folds
 * become nested details elements, whose extents FoldSectionEnds works out before any line is
 * written. Titles, file names and text pass through AppendEscaped.
 */
#include "HtmlPage.h"

#include <cstdio>
#include <vector>

#include "DisplayName.h"
#include "LexerList.h"
#include "LineText.h"

#ifndef TINTWORKS_VERSION
// Has to be a string literal, because Begin joins it to the literals around it at compile time.
#define TINTWORKS_VERSION "unknown"
#endif

namespace {

// Fold levels as the editing component encodes them.
constexpr int32_t levelNumberMask = 0x0fff;
// The flags sit above the twelve bits of the number: 0x2401 is a header at level 0x401.
constexpr int32_t levelWhite = 0x1000;
constexpr int32_t levelHeader = 0x2000;

// `format` must take exactly one unsigned. The longest one used here, background:#%06x;, needs 22
// bytes with its terminator even for eight hex digits; snprintf would cut anything beyond the
// buffer.
void AppendHex(std::string &html, const char *format, unsigned value) {
    char buffer[24];
    std::snprintf(buffer, sizeof(buffer), format, value);
    html += buffer;
}

/// A control byte as a visible mark, in a span that says which byte it was unless `markup`
/// is false (a page title holds text only).
void AppendControl(std::string &html, unsigned byte, bool markup) {
    if (markup) {
        html += "<span class=\"control\" title=\"byte ";
        AppendHex(html, "0x%02X", byte);
        html += "\">";
    }
    // Byte 0x1B becomes &#x241B;, the picture for escape. Values from 0x80 up have no picture
    // there and appear as text such as \x85.
    if (byte < 0x20)
        AppendHex(html, "&#x%X;", 0x2400 + byte);  // the Control Pictures block
    else if (byte == 0x7f)
        html += "&#x2421;";
    else
        AppendHex(html, "\\x%02X", byte);
    if (markup)
        html += "</span>";
}

/// Length of the UTF-8 sequence at `text`, or 0 when it is not well-formed.
size_t Utf8SequenceLength(const unsigned char *text, size_t available, uint32_t &codePoint) {
    // Reads text[0] at once, so `available` must be at least 1. `codePoint` has a meaning only
    // when the result is not 0.
    const unsigned char lead = text[0];
    size_t length;
    uint32_t minimum;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
        // Starts at C2 because C0 and C1 could only begin overlong forms of ASCII. Likewise the
        // last range stops at F4, as F5 would already lie beyond U+10FFFF.
        length = 2, minimum = 0x80, codePoint = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end when the text stops
    // inside a sequence.
    if (available < length)
        return 0;
    for (size_t i = 1; i < length; i++) {
        if ((text[i] & 0xc0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (text[i] & 0x3f);
    }
    // The bit patterns alone let some bad values through: E0 80 AF decodes to 0x2F, below the
    // minimum 0x800 for three bytes, and ED A0 80 to the surrogate 0xD800.
    if (codePoint < minimum || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
        return 0;
    return length;
}

/// For every line that heads a fold, the last line of its section; -1 elsewhere. A section
/// runs while lines are deeper than its header or white, less the white lines at its end,
/// which belong to what follows.
std::vector<int32_t> FoldSectionEnds(const std::vector<int32_t> &levels, int32_t lines) {
    // Works as a stack of open headers, innermost last. With a header at level 0, a line at level
    // 1, a white line and another line at level 0, the fourth line closes the header while
    // lastSolid is 1, so ends[0] is 1 and the white line stays outside. `levels` needs at least
    // `lines` entries.
    std::vector<int32_t> ends(size_t(lines), -1);
    std::vector<int32_t> open;
    int32_t lastSolid = -1;  // the last line that is not white
    // A header with nothing solid after it ends on its own line, which AddFile then writes as an
    // ordinary line without a fold.
    auto close = [&](int32_t header) { ends[size_t(header)] = lastSolid > header ? lastSolid : header; };
    for (int32_t line = 0; line < lines; line++) {
        const int32_t level = levels[size_t(line)];
        const bool white = (level & levelWhite) != 0;
        if (!white) {
            while (!open.empty() &&
                   (level & levelNumberMask) <= (levels[size_t(open.back())] & levelNumberMask)) {
                close(open.back());
                open.pop_back();
            }
        }
        // Pushed only after the closing loop, whose test includes equal levels: pushed earlier,
        // the header would close itself.
        if (level & levelHeader)
            open.push_back(line);
        // Set after the closing loop as well, so that a section ends before the line that closes
        // it and not on it.
        if (!white)
            lastSolid = line;
    }
    // Sections still open at the end of the document run to its last line that is not white.
    while (!open.empty()) {
        close(open.back());
        open.pop_back();
    }
    return ends;
}

// Relies on what AddFile writes: --digits on the code block and data-n on each line. Numbers are
// drawn as generated content, so they are no part of the text that a reader selects. The fold
// rules put a triangle in place of the second no-break space after the number.
const char *const pageStyle =
    "body{margin:0;padding:1.5em;font-family:system-ui,sans-serif}\n"
    "h1{font-size:1.1em;font-weight:600;margin:1.2em 0 .5em}\n"
    "h1 .lexer{font-weight:normal;opacity:.6;margin-left:.6em}\n"
    ".code{font-family:ui-monospace,\"DejaVu Sans Mono\",\"Liberation Mono\",monospace;font-size:13px;"
    "line-height:1.45;overflow-x:auto;padding:.6em 0;border-radius:6px}\n"
    // The number sits in the padding, so that tab stops count from the first byte of the line.
    ".line{white-space:pre;min-height:1.45em;position:relative;padding-left:calc(var(--digits) * 1ch + "
    "4ch)}\n"
    ".line::before{content:attr(data-n) \"\\a0\\a0\";position:absolute;left:0;width:calc(var(--digits) * 1ch "
    "+ "
    "3ch);text-align:right;user-select:none;opacity:.45}\n"
    "details.fold>summary{display:block;list-style:none;cursor:pointer}\n"
    "details.fold>summary::-webkit-details-marker{display:none}\n"
    "details.fold[open]>summary::before{content:attr(data-n) \"\\a0\\25BE\"}\n"
    "details.fold:not([open])>summary::before{content:attr(data-n) \"\\a0\\25B8\"}\n"
    "details.fold:not([open])>summary::after{content:\" \\2026\";opacity:.5}\n"
    "details.fold>summary:hover{background:rgba(127,127,127,.15)}\n"
    ".control{opacity:.7;border:1px solid rgba(127,127,127,.5);border-radius:2px}\n";

}  // namespace

// Empty text counts as valid. Each step advances by a whole sequence, so a stray continuation byte
// is met as a lead byte and refused.
bool IsValidUtf8(const char *text, size_t length) {
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text);
    uint32_t codePoint;
    for (size_t i = 0; i < length;) {
        if (bytes[i] < 0x80) {
            i++;
            continue;
        }
        const size_t sequence = Utf8SequenceLength(bytes + i, length - i, codePoint);
        if (sequence == 0)
            return false;
        i += sequence;
    }
    return true;
}

// Quotes are escaped along with the markup characters, so the result also fits inside a quoted
// attribute.
void AppendEscaped(std::string &html, const char *text, size_t length, bool utf8, bool markup) {
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text);
    for (size_t i = 0; i < length;) {
        const unsigned byte = bytes[i];
        switch (byte) {
            case '&':
                html += "&amp;";
                i++;
                continue;
            case '<':
                html += "&lt;";
                i++;
                continue;
            case '>':
                html += "&gt;";
                i++;
                continue;
            case '"':
                html += "&quot;";
                i++;
                continue;
            case '\'':
                html += "&#39;";
                i++;
                continue;
            // Has to be caught before the control test below, which would turn it into a visible
            // mark; the page's white-space:pre lays it out as a tab.
            case '\t':
                html += '\t';
                i++;
                continue;
            default:
                break;
        }
        if (byte >= 0x20 && byte < 0x7f) {
            html += char(byte);
            i++;
            continue;
        }
        if (byte < 0x80) {
            AppendControl(html, byte, markup);
            i++;
            continue;
        }
        // Without `utf8` the byte is its own code point, as in Latin-1: E9 gives &#xE9;. With it,
        // C3 A9 decodes to the same 0xE9 and gives the same reference, so the text adds only ASCII
        // to the page.
        uint32_t codePoint = byte;
        size_t sequence = 1;
        if (utf8) {
            sequence = Utf8SequenceLength(bytes + i, length - i, codePoint);
            if (sequence == 0)  // not expected in text checked beforehand; shown as the byte
                sequence = 1, codePoint = byte;
        }
        // Character references to U+0080..U+009F are read as Windows-1252 by browsers.
        if (codePoint < 0xa0)
            AppendControl(html, codePoint, markup);
        else
            AppendHex(html, "&#x%X;", codePoint);
        i += sequence;
    }
}

void HtmlPage::Begin(const std::string &title) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        // The page needs nothing but its own inline CSS: forbid everything else.
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
        "'unsafe-inline'\">\n"
        "<meta name=\"generator\" content=\"tintworks " TINTWORKS_VERSION "\">\n<title>";
    AppendEscaped(html, title.data(), title.size(), IsValidUtf8(title.data(), title.size()), false);
    html += "</title>\n<style>\n";
    html += pageStyle;
    html += theme == Theme::Dark ? "body{background:#1b1e24;color:#d7dae0}\n.code{background:#22262e}\n"
                                 : "body{background:#ffffff;color:#24292e}\n.code{background:#f6f8fa}\n";
    // Goes through the whole catalogue because the files, and so the lexers they need, are not
    // known yet when the head is written.
    for (int32_t i = 0; i < lexerCount; i++) {
        const LexerDescriptor &lexer = *lexerList[i];
        for (int32_t number = 0; number < lexer.styleCount; number++) {
            // Style numbers may have gaps. Those get no rule here, and AddFile gives them a
            // numbered class.
            const StyleDescriptor *style = lexer.Style(number);
            if (!style)
                continue;
            const StyleLook &look = LookOf(*style, theme);
            html += "." + CommandName(lexer) + "-" + style->className + "{";
            if (look.foreground != noColour)
                AppendHex(html, "color:#%06x;", unsigned(look.foreground));
            if (look.background != noColour)
                AppendHex(html, "background:#%06x;", unsigned(look.background));
            if (style->attributes & AttributeBold)
                html += "font-weight:bold;";
            if (style->attributes & AttributeItalic)
                html += "font-style:italic;";
            if (style->attributes & AttributeUnderline)
                html += "text-decoration:underline;";
            html += "}\n";
        }
    }
    html += "</style>\n</head>\n<body>\n";
    out.Write(html);
}

// The document must already be styled: its styles are read by byte position and its fold levels by
// line.
void HtmlPage::AddFile(const std::string &name, const MemoryDocument &document, const LexerDescriptor &lexer,
                       ProgressLine &progress) {
    const std::string &text = document.Text();
    const bool utf8 = IsValidUtf8(text.data(), text.size());
    const std::vector<char> &styles = document.Styles();
    const int32_t lines = VisibleLineCount(document);
    const std::vector<int32_t> ends = FoldSectionEnds(document.Levels(), lines);

    // Class names by style number; styles the lexer does not name get a numbered class.
    const std::string prefix = CommandName(lexer);
    // Built once per file so that a run costs only a lookup. Entry 0 stays empty, because text in
    // style 0 is written without a span.
    std::string classes[styleLimit];
    for (int32_t number = 1; number < styleLimit; number++) {
        const StyleDescriptor *style = lexer.Style(number);
        classes[number] =
            prefix + "-" + (style ? std::string(style->className) : "style-" + std::to_string(number));
    }

    std::string html = "<section class=\"file\">\n<h1>";
    // Only "-" goes through DisplayName, to read <stdin>. Other names keep their UTF-8 characters,
    // since AppendEscaped already deals with control bytes.
    const std::string shown = name == "-" ? DisplayName(name) : name;
    AppendEscaped(html, shown.data(), shown.size(), IsValidUtf8(shown.data(), shown.size()));
    html += "<span class=\"lexer\">" + prefix + "</span></h1>\n";
    // The digits of the highest line number set the width of the number column for the whole file:
    // 250 lines give --digits:3.
    html += "<div class=\"code " + prefix +
            "\" style=\"--digits:" + std::to_string(std::to_string(lines).size()) + "\">\n";

    // The last lines of the details elements now open, innermost on top. FoldSectionEnds closes
    // inner sections first, so the top is never greater than the entries below it.
    std::vector<int32_t> openEnds;
    for (int32_t line = 0; line < lines; line++) {
        const LineSpan span = LineAt(document, line);
        progress.Update(span.start);
        const bool header = ends[size_t(line)] > line;
        const std::string number = std::to_string(line + 1);
        if (header)
            html += "<details class=\"fold\" open><summary class=\"line\" data-n=\"" + number + "\">";
        else
            html += "<div class=\"line\" data-n=\"" + number + "\">";
        // Writes one span per run of equal style. Runs stop at textEnd, so the line's own line end
        // is left out and no span crosses from one line element into the next.
        for (int32_t position = span.start; position < span.textEnd;) {
            // Where char is signed, a style above 127 would be negative without the cast and index
            // before the start of `classes`.
            const unsigned char style = static_cast<unsigned char>(styles[size_t(position)]);
            int32_t runEnd = position + 1;
            while (runEnd < span.textEnd && static_cast<unsigned char>(styles[size_t(runEnd)]) == style)
                runEnd++;
            if (style == 0) {
                AppendEscaped(html, text.data() + position, size_t(runEnd - position), utf8);
            } else {
                html += "<span class=\"";
                html += style < styleLimit ? classes[style] : prefix + "-style-" + std::to_string(style);
                html += "\">";
                AppendEscaped(html, text.data() + position, size_t(runEnd - position), utf8);
                html += "</span>";
            }
            position = runEnd;
        }
        html += header ? "</summary>\n" : "</div>\n";
        if (header)
            openEnds.push_back(ends[size_t(line)]);
        while (!openEnds.empty() && openEnds.back() <= line) {
            html += "</details>\n";
            openEnds.pop_back();
        }
        // Passes the markup on from 64 KiB upwards, so that a long file's page does not gather in
        // memory. The test runs between lines, so one very long line can make a larger piece.
        if (html.size() >= (1 << 16)) {
            out.Write(html);
            html.clear();
        }
    }
    while (!openEnds.empty()) {
        html += "</details>\n";
        openEnds.pop_back();
    }
    html += "</div>\n</section>\n";
    out.Write(html);
}

void HtmlPage::End() {
    out.Write("</body>\n</html>\n");
}
