// How lexers read the document: contiguous views of the read window, runs of bytes of
// a class, line ends and text comparisons, all with the window's bounds kept here.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#endif

#include "DocumentAccessor.h"
#include "WordList.h"

/// Up to eight class flags for every byte value, so that a run is found with one table
/// look-up per byte. A lexer builds its own in a constexpr constructor.
struct ByteClassTable {
    uint8_t of[256] = {};
    constexpr uint8_t operator[](char ch) const { return of[static_cast<unsigned char>(ch)]; }
    constexpr void Add(const char *bytes, uint8_t flags) {
        for (; *bytes; bytes++)
            of[static_cast<unsigned char>(*bytes)] |= flags;
    }
};

/// A set of bytes that a scan finds a block at a time: every byte below `below` and the
/// `others`, all ASCII. It stands for the stops of a class mask that it covers; a block's
/// candidates are then confirmed in the class table one by one, from the first.
template <char below, char... others>
struct StopBytes {
    static_assert(uint8_t(below) >= 1 && uint8_t(below) <= 128 && ((uint8_t(others) < 128) && ...),
                  "the block tests read ASCII bytes only");

    /// Whether every byte with a class flag in `mask` is in the set (byte 0 must be).
    static constexpr bool Covers(const ByteClassTable &classes, uint8_t mask) {
        for (int ch = 0; ch < 256; ch++) {
            const bool inSet = ch < uint8_t(below) || ((ch == uint8_t(others)) || ...);
            if ((classes.of[ch] & mask) != 0 && !inSet)
                return false;
        }
        return (classes.of[0] & mask) != 0;
    }

#if defined(__SSE2__) && defined(__GNUC__)
    static constexpr int blockSize = 16;
    using Bits = unsigned;
    /// A bit for each candidate among the sixteen bytes at `block`, the first byte's lowest.
    static Bits In(const char *block) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block));
        // Unsigned v < below, as min(v, below - 1) == v.
        __m128i hit = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(char(below - 1))), v);
        ((hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8(others)))), ...);
        return Bits(_mm_movemask_epi8(hit));
    }
    static int32_t Offset(Bits bits) {
        return __builtin_ctz(bits);
    }
#else
    static constexpr int blockSize = 0;  // StopIn's byte by byte: eight bytes in a 64-bit
                                         // word cost a 32-bit processor more than they save
#endif
};

/// A reader over one accessor. Every position is a document position; a byte outside
/// the document is never read from the buffer, and no pointer is formed outside it.
class ScanCursor {
public:
    explicit ScanCursor(DocumentAccessor &accessor_) : accessor(accessor_) {}

    /// The bytes held contiguously from `position`: points `bytes` at the first and
    /// returns how many follow in the window, at least 1; 0 (and `bytes` null) outside
    /// the document.
    int32_t View(int32_t position, const char *&bytes) {
        if (!Holds(position)) {
            accessor.Fill(position);
            if (!Holds(position)) {
                bytes = nullptr;
                return 0;
            }
        }
        const int32_t offset = position - accessor.windowStart;
        bytes = accessor.buffer + offset;
        return accessor.windowEnd - position;
    }

    /// View, from the window reloaded around `position` as a read outside it would: for a
    /// view that ends too soon, at the window's end rather than the document's.
    int32_t Refill(int32_t position, const char *&bytes) {
        accessor.Fill(position);
        return View(position, bytes);
    }

    /// View, from a window that ends at `limit` (after `position`) if it would reach past it:
    /// a scan of the view stops there, as at any window's end.
    int32_t ViewUntil(int32_t position, int32_t limit, const char *&bytes) {
        accessor.FillUntil(position, limit);
        return View(position, bytes);
    }

    /// The byte at `position`, `defaultByte` outside the document.
    char At(int32_t position, char defaultByte) { return accessor.CharAt(position, defaultByte); }

    /// The bytes at `position` and `position` + 1, each 0 outside the document.
    void Pair(int32_t position, char &first, char &second) {
        if (Holds(position) && position + 1 < accessor.windowEnd) {
            const char *bytes = accessor.buffer + (position - accessor.windowStart);
            first = bytes[0];
            second = bytes[1];
            return;
        }
        first = accessor.CharAt(position, 0);
        second = accessor.CharAt(position + 1, 0);
    }

    /// The first position from `position` on, but not past `limit`, whose byte has no
    /// class flag in `mask`; `limit` when every byte before it has one.
    int32_t SkipWhile(int32_t position, int32_t limit, const ByteClassTable &classes, uint8_t mask) {
        return Skip(position, limit, [&classes, mask](char ch) { return (classes[ch] & mask) != 0; });
    }
    /// The first position from `position` on, but not past `limit`, whose byte has a
    /// class flag in `mask`; `limit` when none before it has.
    int32_t SkipUntil(int32_t position, int32_t limit, const ByteClassTable &classes, uint8_t mask) {
        return Skip(position, limit, [&classes, mask](char ch) { return (classes[ch] & mask) == 0; });
    }
    /// The first position from `position` on whose byte has a class flag in `mask`, or the
    /// document's length. Byte 0 must be in `mask`: the zero after the window's last byte
    /// ends the scan of a window without a count to test on every byte.
    int32_t SkipToStop(int32_t position, const ByteClassTable &classes, uint8_t mask) {
        for (;;) {
            const char *bytes;
            const int32_t count = View(position, bytes);
            if (count == 0)
                return position;
            const int32_t k = int32_t(StopIn(bytes, classes, mask) - bytes);
            position += k;
            if (k < count)
                return position;
        }
    }
    /// The first byte from `bytes` on with a class flag in `mask`. Byte 0 must be in
    /// `mask`, and the bytes must end in one, as a view does: the zero after the window.
    static const char *StopIn(const char *bytes, const ByteClassTable &classes, uint8_t mask) {
        const char *p = bytes;
        while ((classes[p[0]] & mask) == 0) {
            if (classes[p[1]] & mask)
                return p + 1;
            if (classes[p[2]] & mask)
                return p + 2;
            if (classes[p[3]] & mask)
                return p + 3;
            p += 4;
        }
        return p;
    }
    /// StopIn for a view of the accessor, which the zeros of DocumentAccessor::readSlack
    /// follow, sixteen bytes at a time where SSE2 is there (`Stops`, a StopBytes that covers
    /// `mask`): one test for a block instead of one for each byte, where a short word ends
    /// at a place no branch can foresee.
    template <class Stops>
    static const char *StopInBlocks(const char *bytes, const ByteClassTable &classes, uint8_t mask) {
        if constexpr (Stops::blockSize == 0) {
            return StopIn(bytes, classes, mask);
        } else {
            for (const char *block = bytes;; block += Stops::blockSize) {
                for (typename Stops::Bits bits = Stops::In(block); bits != 0; bits &= bits - 1) {
                    const char *p = block + Stops::Offset(bits);
                    if (classes[*p] & mask)
                        return p;
                }
            }
        }
    }
    /// The index of the first of `bytes[0]` to `bytes[count - 1]` that is one of the five
    /// given bytes (repeat one for fewer), or `count`. Sixteen bytes at a time where SSE2
    /// is there: for long runs of text that only a few bytes end.
    static int32_t FindAnyOf(const char *bytes, int32_t count, char a, char b, char c, char d, char e) {
        int32_t i = 0;
#if defined(__SSE2__) && defined(__GNUC__)
        const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b), vc = _mm_set1_epi8(c),
                      vd = _mm_set1_epi8(d), ve = _mm_set1_epi8(e);
        for (; i + 16 <= count; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
            const __m128i hit =
                _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)),
                                          _mm_or_si128(_mm_cmpeq_epi8(v, vc), _mm_cmpeq_epi8(v, vd))),
                             _mm_cmpeq_epi8(v, ve));
            const int mask = _mm_movemask_epi8(hit);
            if (mask != 0)
                return i + __builtin_ctz(static_cast<unsigned>(mask));
        }
#endif
        for (; i < count; i++) {
            const char ch = bytes[i];
            if (ch == a || ch == b || ch == c || ch == d || ch == e)
                return i;
        }
        return count;
    }
    /// The position of the first CR or LF from `position` on, or `limit`.
    int32_t FindLineEnd(int32_t position, int32_t limit) {
        return Skip(position, limit, [](char ch) { return ch != '\n' && ch != '\r'; });
    }
    /// The length of the line end at `position`: 1 for LF or a CR alone, 2 for CR LF,
    /// 0 when none stands there.
    int32_t LineEndLength(int32_t position) {
        char first, second;
        Pair(position, first, second);
        if (first == '\n')
            return 1;
        if (first == '\r')
            return second == '\n' ? 2 : 1;
        return 0;
    }

    /// Copies the `length` bytes from `position`, zero-terminated, into a buffer of
    /// `size` bytes and returns `length`; a text that is empty or does not fit is
    /// read as the empty string, never cut short, and 0 is returned.
    int32_t CopyText(int32_t position, int32_t length, char *buffer, int32_t size) {
        if (length <= 0 || int64_t(length) + 1 > size) {
            buffer[0] = 0;
            return 0;
        }
        const char *bytes;
        if (View(position, bytes) >= length) {
            std::memcpy(buffer, bytes, size_t(length));  // the usual case: one copy
        } else {
            for (int32_t i = 0; i < length; i++)
                buffer[i] = accessor.RawCharAt(position + i);
        }
        buffer[length] = 0;
        return length;
    }
    /// Whether the `length` bytes from `position` are exactly the zero-terminated `word`.
    bool TextIs(int32_t position, int32_t length, const char *word) {
        const size_t wordLength = std::strlen(word);
        if (length <= 0 || size_t(length) != wordLength)
            return length <= 0 && wordLength == 0;
        const char *bytes;
        if (View(position, bytes) >= length)
            return std::memcmp(bytes, word, wordLength) == 0;
        for (int32_t i = 0; i < length; i++) {
            if (accessor.RawCharAt(position + i) != word[i])
                return false;
        }
        return true;
    }

    /// Whether the `length` bytes from `position`, read as CopyText reads them into a
    /// buffer of `size` bytes (so at most `size` - 1 of them; `size` at most 128), are a
    /// word of `list`.
    bool TextInList(int32_t position, int32_t length, const WordList &list, int32_t size = 128) {
        if (length <= 0 || int64_t(length) + 1 > size)
            return list.Contains("", 0);
        const char *bytes;
        if (View(position, bytes) >= length)
            return list.Contains(bytes, length);  // the usual case: no copy
        char text[128];
        CopyText(position, length, text, size < 128 ? size : 128);
        return list.InList(text);
    }
    /// The document's length, where every scan stops.
    int32_t DocumentLength() const {
        return accessor.documentLength;
    }

    /// The first position from `position` on, but not past `limit` or the document's end,
    /// whose byte is no space or tab. Asks one byte when it is no blank.
    int32_t SkipBlanks(int32_t position, int32_t limit) {
        if (limit > accessor.documentLength)
            limit = accessor.documentLength;
        if (position < limit && Holds(position)) {
            const char ch = accessor.buffer[position - accessor.windowStart];
            if (ch != ' ' && ch != '\t')
                return position;
        }
        while (position < limit) {
            const char *bytes;
            int32_t count = View(position, bytes);
            if (count == 0)
                break;
            if (count > limit - position)
                count = limit - position;
            const int32_t k = BlanksAt(bytes, count);
            position += k;
            if (k < count)
                break;
        }
        return position;
    }
    /// How many spaces and tabs `bytes[0]` to `bytes[count - 1]` begin with. The first
    /// sixteen in one look where SSE2 is there (the blanks between tokens are mostly short),
    /// then runs of spaces 8 bytes at a time (indentation is much of some languages' text).
    static int32_t BlanksAt(const char *bytes, int32_t count) {
#if defined(__SSE2__) && defined(__GNUC__)
        if (count >= 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
            const __m128i blank = _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(' ')),
                                               _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\t')));
            const unsigned others = ~unsigned(_mm_movemask_epi8(blank)) & 0xFFFFu;
            if (others != 0)
                return __builtin_ctz(others);
        }
#endif
        int32_t k = 0;
        const uint64_t spaces = 0x2020202020202020ull;
        while (k + 8 <= count) {
            uint64_t word;
            std::memcpy(&word, bytes + k, sizeof word);
            if (word != spaces) {
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
                // The spaces before the first other byte, the lowest one that differs.
                k += __builtin_ctzll(word ^ spaces) >> 3;
#endif
                break;
            }
            k += 8;
        }
        while (k < count && (bytes[k] == ' ' || bytes[k] == '\t'))
            k++;
        return k;
    }

private:
    bool Holds(int32_t position) const {
        return position >= accessor.windowStart && position < accessor.windowEnd;
    }

    /// The first position in [position, limit) whose byte `keepGoing` refuses, window by
    /// window.
    template <class KeepGoing>
    int32_t Skip(int32_t position, int32_t limit, KeepGoing keepGoing) {
        if (limit > accessor.documentLength)
            limit = accessor.documentLength;
        while (position < limit) {
            const char *bytes;
            int32_t count = View(position, bytes);
            if (count == 0)
                return position;
            if (count > limit - position)
                count = limit - position;
            // Four bytes a round while four remain: fewer tests of the count.
            int32_t i = 0;
            while (i + 4 <= count && keepGoing(bytes[i]) && keepGoing(bytes[i + 1]) &&
                   keepGoing(bytes[i + 2]) && keepGoing(bytes[i + 3]))
                i += 4;
            while (i < count && keepGoing(bytes[i]))
                i++;
            position += i;
            if (i < count)
                return position;
        }
        return position;
    }

    DocumentAccessor &accessor;
};
