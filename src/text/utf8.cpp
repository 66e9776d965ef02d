/*
 * Decodes one UTF-8 sequence strictly and gives the length of a code point, by which a caller
 * steps to the next sequence.
 */
#include "text/utf8.h"

#include <cstddef>

long codePointAt(std::string_view bytes) {
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    if (bytes.empty()) return -1;
    unsigned char lead = byte(0);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || bytes.size() < length) return -1;
    // The mask keeps the lead's payload bits, 0x1F for length 2: C4 85 gives 4, then (4 << 6) | 5
    // = 0x105.
    long value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t at = 1; at < length; ++at) {
        if ((byte(at) & 0xC0) != 0x80) return -1;
        value = (value << 6) | (byte(at) & 0x3F);
    }
    static constexpr long smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms too: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
    return value;
}

int utf8Length(long codePoint) { return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4; }
