/*
 * Builds the JSON string in one pass, escaping quotes, backslashes and control bytes and copying
 * each UTF-8 sequence whole once Utf8Length has accepted it.
 */
#include "JsonText.h"

#include <cstdint>
#include <cstdio>

namespace {

/// The length of the UTF-8 sequence that starts at `at`, or 0 if none does.
size_t Utf8Length(const std::string &bytes, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(bytes[at]);
    size_t length = 0;
    uint32_t lowest = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    // The shift leaves just the payload bits of the lead byte: 0x1f for two bytes, 0x0f for three,
    // 0x07 for four.
    uint32_t code = lead & (0x7f >> length);
    for (size_t i = 1; i < length; i++) {
        const unsigned char next = static_cast<unsigned char>(bytes[at + i]);
        if ((next & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3f);
    }
    // Refuses overlong forms, values past U+10FFFF and surrogates: ED A0 80 has valid continuation
    // bytes but decodes to 0xD800.
    if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return length;
}

}  // namespace

std::string JsonText(const std::string &bytes) {
    std::string json = "\"";
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char ch = static_cast<unsigned char>(bytes[i]);
        if (ch == '"' || ch == '\\') {
            json += '\\';
            json += char(ch);
        } else if (ch == '\n') {
            json += "\\n";
        } else if (ch == '\r') {
            json += "\\r";
        } else if (ch == '\t') {
            json += "\\t";
        } else if (ch < 0x20 || ch == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", ch);
            json += escape;
        } else if (ch < 0x80) {
            json += char(ch);
        } else {
            const size_t length = Utf8Length(bytes, i);
            if (length == 0) {
                // Skips one byte only, so what follows is examined afresh: E2 82 before a quote
                // gives two replacements, and the quote is still escaped.
                json += "\\ufffd";
                i++;
                continue;
            }
            json.append(bytes, i, length);
            i += length;
            continue;
        }
        i++;
    }
    return json + "\"";
}
