/*
 * Converts text between UTF-8 and Windows-1250 through tables that are all derived at compile time
 * from upperHalf, so a change to that one table reaches both directions. Towards Windows-1250,
 * utf8ToWindows1250 decodes each character and byteOf looks up its byte; windows1250 wraps this
 * for program texts and throws when one cannot be converted. Towards UTF-8, windows1250ToUtf8
 * copies ready-made sequences and cannot fail. The tables are constant, so calls share no changing
 * state.
 */
#include "text/windows1250.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "text/utf8.h"

namespace {

// The characters of the bytes 0x80 to 0xFF, a row for each high digit as code
// page charts lay them out; 0 where a byte has none. The bytes below 0x80 are ASCII.
constexpr std::array<char16_t, 128> upperHalf{
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, 0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 8_
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 9_
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A_
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B_
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C_
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D_
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E_
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F_
};

// One pair of the sorted table that byteOf searches for characters from U+0800 up.
struct ByteOfCharacter {
    char16_t character;
    unsigned char byte;
};

// The upper half by character, for the way back.
constexpr std::array<ByteOfCharacter, 123> byCharacter = [] {
    // 123 is the 128 upper bytes less the five zeros in upperHalf. The two must stay in step: with
    // fewer characters, leftover zero entries would sort to the front; with more, the fill would
    // run past the end.
    std::array<ByteOfCharacter, 123> sorted{};
    std::size_t count = 0;
    for (std::size_t at = 0; at < upperHalf.size(); ++at)
        if (upperHalf[at] != 0) sorted[count++] = {upperHalf[at], static_cast<unsigned char>(0x80 + at)};
    // byteOf's binary search depends on this order, which differs from byte order: 0x80 is U+20AC,
    // but 0x82 is U+201A.
    std::sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a.character < b.character; });
    return sorted;
}();

// The bytes of the characters below U+0800 (two bytes in UTF-8, as most
// Polish letters are), straight by character; 0 for none.
constexpr std::array<unsigned char, 0x800> byTwoByteCharacter = [] {
    std::array<unsigned char, 0x800> bytes{};
    for (std::size_t at = 0; at < upperHalf.size(); ++at)
        if (upperHalf[at] != 0 && upperHalf[at] < 0x800) bytes[upperHalf[at]] = static_cast<unsigned char>(0x80 + at);
    return bytes;
}();

// The byte of a character; -1 when it has none.
int byteOf(long codePoint) {
    if (codePoint < 0x80) return static_cast<int>(codePoint);
    // 0 can mean "none" here because each byte stored in the table is 0x80 or higher.
    if (codePoint < 0x800) return byTwoByteCharacter[codePoint] != 0 ? byTwoByteCharacter[codePoint] : -1;
    // The comparison is made in long, so a code point above 0xFFFF is not cut to 16 bits and
    // simply finds no entry.
    auto found = std::lower_bound(byCharacter.begin(), byCharacter.end(), codePoint,
                                  [](ByteOfCharacter entry, long wanted) { return entry.character < wanted; });
    return found != byCharacter.end() && found->character == codePoint ? found->byte : -1;
}

// Three bytes are enough, since a char16_t value takes at most three in UTF-8; length says how
// many of them count.
struct Utf8Sequence {
    unsigned char length;
    char bytes[3];
};

// The UTF-8 of each upper byte; U+FFFD for the bytes without a character.
constexpr std::array<Utf8Sequence, 128> utf8OfUpperHalf = [] {
    std::array<Utf8Sequence, 128> sequences{};
    for (std::size_t at = 0; at < upperHalf.size(); ++at) {
        // U+FFFD does not convert back: it is not in upperHalf, so byteOf gives -1 for it.
        long character = upperHalf[at] != 0 ? upperHalf[at] : 0xFFFD;
        Utf8Sequence& sequence = sequences[at];
        if (character < 0x800) {
            // For 0xB9, U+0105: 0xC0 | 4 and 0x80 | 5 make C4 85.
            sequence = {2, {static_cast<char>(0xC0 | (character >> 6)), static_cast<char>(0x80 | (character & 0x3F)), 0}};
        } else {
            sequence = {3,
                        {static_cast<char>(0xE0 | (character >> 12)), static_cast<char>(0x80 | ((character >> 6) & 0x3F)),
                         static_cast<char>(0x80 | (character & 0x3F))}};
        }
    }
    return sequences;
}();

}  // namespace

std::string windows1250(const char* utf8Text) {
    std::string converted;
    std::size_t failedAt = 0;
    // A failure here means the program's own text is wrong, not the user's input, hence an
    // exception rather than a result to test.
    if (!utf8ToWindows1250(utf8Text, converted, failedAt))
        throw std::logic_error(std::string("program text without a Windows-1250 form: ") + utf8Text);
    return converted;
}

bool utf8ToWindows1250(std::string_view utf8, std::string& out, std::size_t& failedAt) {
    // Each character takes at least one byte of UTF-8 and gives exactly one, so the input's size
    // is room enough for the unchecked writes below. utf8 must not be a view into out, which is
    // resized before the input is read.
    out.resize(utf8.size());
    char* written = out.data();
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t at = 0; at < utf8.size();) {
        // Most of a Polish list is ASCII: eight such bytes at a time.
        if (std::uint64_t eight; at + sizeof eight <= utf8.size()) {
            // memcpy lets the eight bytes start at any alignment.
            std::memcpy(&eight, bytes + at, sizeof eight);
            // A set top bit in any of the eight marks a byte that is not ASCII. The test is the
            // same for either byte order.
            if ((eight & 0x8080808080808080u) == 0) {
                std::memcpy(written, &eight, sizeof eight);
                written += sizeof eight;
                at += sizeof eight;
                continue;
            }
        }
        // Reached by ASCII in a block that also holds other bytes, or with fewer than eight bytes
        // left.
        if (bytes[at] < 0x80) {
            *written++ = static_cast<char>(bytes[at++]);
            continue;
        }
        int byte = -1;
        std::size_t length = 2;
        // The short way for two-byte sequences. Leads C0 and C1 are left out because they could
        // only begin overlong forms. C4 85 gives 0x105, which byteOf turns into 0xB9.
        if (bytes[at] >= 0xC2 && bytes[at] < 0xE0 && at + 1 < utf8.size() && (bytes[at + 1] & 0xC0) == 0x80) {
            byte = byteOf(((bytes[at] & 0x1F) << 6) | (bytes[at + 1] & 0x3F));
        } else if (const long codePoint = codePointAt(utf8.substr(at, 4)); codePoint >= 0) {
            byte = byteOf(codePoint);
            length = static_cast<std::size_t>(utf8Length(codePoint));
        }
        if (byte < 0) {
            // On failure out keeps what was converted before the offending character.
            out.resize(static_cast<std::size_t>(written - out.data()));
            failedAt = at;
            return false;
        }
        *written++ = static_cast<char>(byte);
        at += length;
    }
    out.resize(static_cast<std::size_t>(written - out.data()));
    // On success failedAt is the input's size, one past the last byte.
    failedAt = utf8.size();
    return true;
}

std::string windows1250ToUtf8(std::string_view bytes) {
    std::size_t length = 0;
    for (char byte : bytes) {
        const unsigned char value = static_cast<unsigned char>(byte);
        // A first pass adds up the exact length, so the second can write without bounds checks:
        // the bytes 61 B9 need 1 + 2 = 3.
        length += value < 0x80 ? 1 : utf8OfUpperHalf[value - 0x80].length;
    }
    std::string out(length, '\0');
    char* written = out.data();
    for (char byte : bytes) {
        const unsigned char value = static_cast<unsigned char>(byte);
        if (value < 0x80) {
            *written++ = byte;
            continue;
        }
        const Utf8Sequence& sequence = utf8OfUpperHalf[value - 0x80];
        for (unsigned char at = 0; at < sequence.length; ++at) *written++ = sequence.bytes[at];
    }
    return out;
}
