#include "graph/word_list_splitter.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "graph/letter_code.h"
#include "log/message_log.h"

namespace {

// The first line feed among 16 readable bytes, or nullptr. Most words are
// shorter: their line end is found in the bytes loaded for their slot,
// without a call.
const char* lineFeedWithin16(const char* bytes) {
    if constexpr (std::endian::native == std::endian::little) {
        for (int half = 0; half < 2; ++half) {
            std::uint64_t eight;
            std::memcpy(&eight, bytes + 8 * half, sizeof eight);
            eight ^= 0x0A0A0A0A0A0A0A0Au;
            std::uint64_t zeros = (eight - 0x0101010101010101u) & ~eight & 0x8080808080808080u;
            if (zeros != 0) return bytes + 8 * half + std::countr_zero(zeros) / 8;
        }
        return nullptr;
    } else {
        return static_cast<const char*>(std::memchr(bytes, '\n', 16));
    }
}

}  // namespace

namespace {

std::string progressLine(std::uint32_t index, const char* text) { return std::to_string(static_cast<int>(index)) + ")" + text + "\n"; }

}  // namespace

void logProgressLine(const ConversionLog& log, std::uint32_t index, const char* text) { logText(log, progressLine(index, text).c_str()); }

void WordListSplitter::progress(std::uint32_t index, const char* text) {
    if (reporting_) heldProgress_ += progressLine(index, text);
    else logText(log_, progressLine(index, text).c_str());
}

bool WordListSplitter::start(WordTable& words) {
    words_ = &words;
    lines_ = 0;
    unplayable_ = 0;
    unplayableExamples_.clear();
    heldProgress_.clear();
    streamLength_ = 0;
    byteBound_ = 0;
    prefixBound_ = 0;
    previous_ = WordSlot{};
    previousLength_ = 0;
    partialLength_ = 0;
    return resetWordTable(words);
}

bool WordListSplitter::feed(const char* bytes, std::size_t length) {
    const char* end = bytes + length;
    const char* at = bytes;
    if (partialLength_ > 0 && length > 0) {
        auto lineFeed = static_cast<const char*>(std::memchr(at, '\n', length));
        if (!lineFeed) {
            holdPartialLine(at, length);
            return true;
        }
        std::size_t rest = static_cast<std::size_t>(lineFeed - at);
        char last = rest > 0 ? lineFeed[-1] : partialLast_;
        std::uint64_t lineLength = partialLength_ + rest - (last == '\r' ? 1 : 0);
        std::size_t held = static_cast<std::size_t>(std::min<std::uint64_t>(partialLength_, sizeof partial_));
        std::memcpy(partial_ + held, at, std::min(rest, sizeof partial_ - held));
        partialLength_ = 0;
        if (!completeLine(partial_, lineLength, true)) return false;
        at = lineFeed + 1;
    }
    while (at < end) {
        auto left = static_cast<std::size_t>(end - at);
        const char* lineFeed = nullptr;
        if (left >= sizeof(WordSlot)) {
            lineFeed = lineFeedWithin16(at);
            if (!lineFeed) lineFeed = static_cast<const char*>(std::memchr(at + sizeof(WordSlot), '\n', left - sizeof(WordSlot)));
        } else {
            lineFeed = static_cast<const char*>(std::memchr(at, '\n', left));
        }
        if (!lineFeed) {
            holdPartialLine(at, static_cast<std::size_t>(end - at));
            break;
        }
        std::size_t lineLength = static_cast<std::size_t>(lineFeed - at);
        if (lineLength > 0 && lineFeed[-1] == '\r') --lineLength;
        // A word is read 16 bytes at a time; near the block's end from a copy.
        char copy[sizeof(WordSlot)];
        const char* word = at;
        if (left < sizeof copy) {
            std::memset(copy, 0, sizeof copy);
            std::memcpy(copy, at, std::min(lineLength, sizeof copy));
            word = copy;
        }
        if (!completeLine(word, lineLength, true)) return false;
        at = lineFeed + 1;
    }
    return true;
}

bool WordListSplitter::finish() {
    if (partialLength_ > 0) {
        // A CR that ends the list ends its last line as a CR LF would: a
        // list cut before its last LF reads as the whole one.
        std::uint64_t length = partialLength_ - (partialLast_ == '\r' ? 1 : 0);
        partialLength_ = 0;
        if (!completeLine(partial_, length, false)) return false;
    }
    return prepareOpenSlot(*words_);
}

void WordListSplitter::holdPartialLine(const char* bytes, std::size_t length) {
    std::size_t held = static_cast<std::size_t>(std::min<std::uint64_t>(partialLength_, sizeof partial_));
    std::memcpy(partial_ + held, bytes, std::min(length, sizeof partial_ - held));
    partialLength_ += length;
    partialLast_ = bytes[length - 1];
}

bool WordListSplitter::completeLine(const char* word, std::uint64_t length, bool hasLineFeed) {
    WordTable& words = *words_;
    if (words.wordCount % 100000 == 0) {
        // A chunk ends after the line's first toChunkEnd bytes, shown while
        // they still fit a slot; one that ends the whole list coincides with
        // the list's own end and shows once.
        std::uint64_t toChunkEnd = chunkSize - streamLength_ % chunkSize;
        bool cut = hasLineFeed ? toChunkEnd <= length : toChunkEnd < length;
        char text[sizeof(WordSlot)] = {};
        if (cut && toChunkEnd <= longestWord) {
            std::memcpy(text, word, static_cast<std::size_t>(toChunkEnd));
            progress(words.wordCount, text);
        }
        if (length <= longestWord) {
            std::memcpy(text, word, static_cast<std::size_t>(length));
            progress(words.wordCount, text);
        }
    }
    ++lines_;
    streamLength_ += length + (hasLineFeed ? 1 : 0);
    if (length > longestWord) {
        ++words.skippedLongWords;
        return true;
    }
    return store(word, static_cast<std::uint32_t>(length));
}

bool WordListSplitter::store(const char* word, std::uint32_t length) {
    WordTable& words = *words_;
    WordSlot slot = slotOf(word, length);
    words[words.wordCount] = slot;
    std::uint32_t trieLength = slotLength(slot);
    if (reporting_) {
        // The game plays a word whose every letter before a NUL has a code.
        bool playable = trieLength != 0;
        for (std::uint32_t at = 0; at < trieLength; ++at) playable &= letterCode(static_cast<unsigned char>(slot.bytes[at])) != 0;
        if (!playable) {
            ++unplayable_;
            if (unplayableExamples_.size() < reportExamples_) unplayableExamples_.emplace_back(word, length);
        }
    }
    byteBound_ += std::max<std::uint32_t>(trieLength, 1);
    prefixBound_ += trieLength == 0 ? 1 : trieLength - sharedPrefixLength(slot, trieLength, previous_, previousLength_);
    previous_ = slot;
    previousLength_ = trieLength;
    ++words.wordCount;
    // The slot being filled exists after every word.
    return words.wordCount < words.size() || prepareOpenSlot(words);
}
