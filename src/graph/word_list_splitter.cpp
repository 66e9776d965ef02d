#include "graph/word_list_splitter.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "graph/letter_code.h"
#include "log/message_log.h"
#include "platform/side_by_side.h"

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

namespace {

// Just past the last line feed of [at, end), or at when there is none.
const char* endOfWholeLines(const char* at, const char* end) {
    const std::size_t lastLineFeed = std::string_view(at, static_cast<std::size_t>(end - at)).rfind('\n');
    return lastLineFeed == std::string_view::npos ? at : at + lastLineFeed + 1;
}

// Where the whole lines of [bytes, wholeEnd) are cut into stretches of
// about equal size, each ending with a line feed: stretch k is
// [cuts[k], cuts[k + 1]).
std::vector<const char*> stretchCuts(const char* bytes, const char* wholeEnd, unsigned stretches) {
    const auto whole = static_cast<std::size_t>(wholeEnd - bytes);
    std::vector<const char*> cuts(stretches + 1, bytes);
    cuts[stretches] = wholeEnd;
    for (unsigned piece = 1; piece < stretches; ++piece) {
        const char* from = std::max(cuts[piece - 1], bytes + whole / stretches * piece);
        auto lineFeed = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(wholeEnd - from)));
        cuts[piece] = from == wholeEnd ? wholeEnd : lineFeed + 1;
    }
    return cuts;
}

// What a stretch of whole lines needs to know before it is split: how many
// lines, how many of them words of at most 15 bytes, how many bytes with
// each CR before a line feed dropped.
struct StretchCounts {
    std::uint64_t lines = 0;
    std::uint64_t words = 0;
    std::uint64_t streamLength = 0;
};

StretchCounts countStretch(const char* at, const char* end) {
    StretchCounts counts;
    while (at < end) {
        auto lineFeed = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        std::size_t lineLength = static_cast<std::size_t>(lineFeed - at);
        if (lineLength > 0 && lineFeed[-1] == '\r') --lineLength;
        ++counts.lines;
        counts.words += lineLength <= longestWord ? 1 : 0;
        counts.streamLength += lineLength + 1;
        at = lineFeed + 1;
    }
    return counts;
}

}  // namespace

void WordListSplitter::progress(Tally& tally, std::uint32_t index, const char* text) {
    if (tally.stretch) tally.progress += progressLine(index, text);
    else if (reporting_) heldProgress_ += progressLine(index, text);
    else logText(log_, progressLine(index, text).c_str());
}

bool WordListSplitter::start(WordTable& words) {
    words_ = &words;
    tally_ = Tally{};
    heldProgress_.clear();
    partialLength_ = 0;
    return resetWordTable(words);
}

void WordListSplitter::settle() {
    words_->wordCount = tally_.wordCount;
    words_->skippedLongWords = tally_.skippedLongWords;
}

bool WordListSplitter::feed(const char* bytes, std::size_t length) {
    const bool stored = takeBlock(bytes, length);
    settle();
    return stored;
}

bool WordListSplitter::finishPartialLine(const char*& at, const char* end) {
    if (partialLength_ == 0 || at == end) return true;
    auto lineFeed = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    if (!lineFeed) {
        holdPartialLine(at, static_cast<std::size_t>(end - at));
        at = end;
        return true;
    }
    std::size_t rest = static_cast<std::size_t>(lineFeed - at);
    char last = rest > 0 ? lineFeed[-1] : partialLast_;
    std::uint64_t lineLength = partialLength_ + rest - (last == '\r' ? 1 : 0);
    std::size_t held = static_cast<std::size_t>(std::min<std::uint64_t>(partialLength_, sizeof partial_));
    std::memcpy(partial_ + held, at, std::min(rest, sizeof partial_ - held));
    partialLength_ = 0;
    at = lineFeed + 1;
    return completeLine(tally_, partial_, lineLength, true);
}

bool WordListSplitter::takeBlock(const char* bytes, std::size_t length) {
    const char* end = bytes + length;
    const char* at = bytes;
    if (!finishPartialLine(at, end)) return false;
    const char* wholeEnd = endOfWholeLines(at, end);
    if (!splitLines(tally_, at, wholeEnd, end)) return false;
    if (wholeEnd < end) holdPartialLine(wholeEnd, static_cast<std::size_t>(end - wholeEnd));
    return true;
}

bool WordListSplitter::splitLines(Tally& tally, const char* at, const char* end, const char* limit) {
    while (at < end) {
        auto left = static_cast<std::size_t>(limit - at);
        const char* lineFeed = nullptr;
        if (left >= sizeof(WordSlot)) {
            lineFeed = lineFeedWithin16(at);
            if (!lineFeed) lineFeed = static_cast<const char*>(std::memchr(at + sizeof(WordSlot), '\n', static_cast<std::size_t>(end - at) - sizeof(WordSlot)));
        } else {
            lineFeed = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        }
        std::size_t lineLength = static_cast<std::size_t>(lineFeed - at);
        if (lineLength > 0 && lineFeed[-1] == '\r') --lineLength;
        // A word is read 16 bytes at a time; near the list's end from a copy.
        char copy[sizeof(WordSlot)];
        const char* word = at;
        if (left < sizeof copy) {
            std::memset(copy, 0, sizeof copy);
            std::memcpy(copy, at, std::min(lineLength, sizeof copy));
            word = copy;
        }
        if (!completeLine(tally, word, lineLength, true)) return false;
        at = lineFeed + 1;
    }
    return true;
}

bool WordListSplitter::feedInStretches(const char* bytes, std::size_t length, unsigned stretches) {
    const char* end = bytes + length;
    if (stretches <= 1) return feed(bytes, length);
    if (!finishPartialLine(bytes, end)) {
        settle();
        return false;
    }
    const char* wholeEnd = endOfWholeLines(bytes, end);
    if (wholeEnd == bytes) {
        if (bytes < end) holdPartialLine(bytes, static_cast<std::size_t>(end - bytes));
        settle();
        return true;
    }
    const std::vector<const char*> cuts = stretchCuts(bytes, wholeEnd, stretches);
    std::vector<StretchCounts> counts(stretches);
    runInPieces(stretches, [&](unsigned piece) { counts[piece] = countStretch(cuts[piece], cuts[piece + 1]); });

    std::vector<Tally> tallies(stretches);
    Tally& first = tallies[0];
    first.streamLength = tally_.streamLength;
    first.previous = tally_.previous;
    first.previousLength = tally_.previousLength;
    std::uint64_t storedWords = tally_.wordCount;
    for (unsigned piece = 0; piece < stretches; ++piece) {
        tallies[piece].wordCount = static_cast<std::uint32_t>(storedWords);
        if (piece > 0) tallies[piece].streamLength = tallies[piece - 1].streamLength + counts[piece - 1].streamLength;
        storedWords += counts[piece].words;
        // Word indices are 32-bit, as when the table grows a word at a time.
        if (storedWords >= 0xFFFFFFFFu) return false;
    }
    // Every slot is there before the stretches fill theirs, so that none
    // grows the table: theirs, one for a last line without a line feed and
    // the one kept open. A whole list takes just those; a list fed in
    // blocks, which grows the table again and again, a half more at least.
    WordTable& words = *words_;
    const std::size_t slots = static_cast<std::size_t>(storedWords) + 2;
    const std::size_t grown = tally_.wordCount == 0 ? slots : std::max(slots, words.size() + words.size() / 2);
    if (slots > words.size() && !reserveWordSlots(words, grown)) {
        settle();
        return false;
    }

    std::vector<unsigned char> split(stretches, 0);
    runInPieces(stretches, [&](unsigned piece) {
        // Split apart and handed over at the end: tallies side by side would
        // share cache lines that every word writes.
        Tally tally = tallies[piece];
        tally.stretch = true;
        split[piece] = splitLines(tally, cuts[piece], cuts[piece + 1], end);
        tallies[piece] = std::move(tally);
    });
    if (std::count(split.begin(), split.end(), 0) != 0) {
        settle();
        return false;
    }

    joinStretches(tallies);
    if (wholeEnd < end) holdPartialLine(wholeEnd, static_cast<std::size_t>(end - wholeEnd));
    settle();
    return true;
}

void WordListSplitter::joinStretches(std::vector<Tally>& tallies) {
    const WordTable& words = *words_;
    // A stretch's first word was counted as if nothing came before it.
    for (std::size_t piece = 1; piece < tallies.size(); ++piece) {
        const std::uint32_t firstWord = tallies[piece - 1].wordCount;
        if (firstWord == tallies[piece].wordCount || firstWord == 0) continue;
        const WordSlot& slot = words[firstWord];
        const WordSlot& before = words[firstWord - 1];
        tallies[piece].prefixBound -= sharedPrefixLength(slot, slotLength(slot), before, slotLength(before));
    }
    std::string progressLines;
    Tally all = std::move(tally_);
    for (Tally& tally : tallies) {
        all.skippedLongWords += tally.skippedLongWords;
        all.byteBound += tally.byteBound;
        all.prefixBound += tally.prefixBound;
        all.lines += tally.lines;
        all.unplayable += tally.unplayable;
        for (std::string& example : tally.unplayableExamples)
            if (all.unplayableExamples.size() < reportExamples_) all.unplayableExamples.push_back(std::move(example));
        progressLines += tally.progress;
    }
    all.wordCount = tallies.back().wordCount;
    all.streamLength = tallies.back().streamLength;
    if (all.wordCount > 0) {
        all.previous = words[all.wordCount - 1];
        all.previousLength = slotLength(all.previous);
    }
    tally_ = std::move(all);
    if (reporting_) heldProgress_ += progressLines;
    else if (!progressLines.empty()) logText(log_, progressLines.c_str());
}

bool WordListSplitter::finish() {
    if (partialLength_ > 0) {
        // A CR that ends the list ends its last line as a CR LF would: a
        // list cut before its last LF reads as the whole one.
        std::uint64_t length = partialLength_ - (partialLast_ == '\r' ? 1 : 0);
        partialLength_ = 0;
        bool stored = completeLine(tally_, partial_, length, false);
        settle();
        if (!stored) return false;
    }
    return prepareOpenSlot(*words_);
}

void WordListSplitter::holdPartialLine(const char* bytes, std::size_t length) {
    std::size_t held = static_cast<std::size_t>(std::min<std::uint64_t>(partialLength_, sizeof partial_));
    std::memcpy(partial_ + held, bytes, std::min(length, sizeof partial_ - held));
    partialLength_ += length;
    partialLast_ = bytes[length - 1];
}

bool WordListSplitter::completeLine(Tally& tally, const char* word, std::uint64_t length, bool hasLineFeed) {
    if (tally.wordCount % 100000 == 0) {
        // A chunk ends after the line's first toChunkEnd bytes, shown while
        // they still fit a slot; one that ends the whole list coincides with
        // the list's own end and shows once.
        std::uint64_t toChunkEnd = chunkSize - tally.streamLength % chunkSize;
        bool cut = hasLineFeed ? toChunkEnd <= length : toChunkEnd < length;
        char text[sizeof(WordSlot)] = {};
        if (cut && toChunkEnd <= longestWord) {
            std::memcpy(text, word, static_cast<std::size_t>(toChunkEnd));
            progress(tally, tally.wordCount, text);
        }
        if (length <= longestWord) {
            std::memcpy(text, word, static_cast<std::size_t>(length));
            progress(tally, tally.wordCount, text);
        }
    }
    ++tally.lines;
    tally.streamLength += length + (hasLineFeed ? 1 : 0);
    if (length > longestWord) {
        ++tally.skippedLongWords;
        return true;
    }
    store(tally, word, static_cast<std::uint32_t>(length));
    // The slot being filled exists after every word.
    if (tally.wordCount < words_->size()) return true;
    words_->wordCount = tally.wordCount;
    return prepareOpenSlot(*words_);
}

void WordListSplitter::store(Tally& tally, const char* word, std::uint32_t length) {
    WordSlot slot = slotOf(word, length);
    (*words_)[tally.wordCount] = slot;
    std::uint32_t trieLength = slotLength(slot);
    if (reporting_) {
        // The game plays a word whose every letter before a NUL has a code.
        bool playable = trieLength != 0;
        for (std::uint32_t at = 0; at < trieLength; ++at) playable &= letterCode(static_cast<unsigned char>(slot.bytes[at])) != 0;
        if (!playable) {
            ++tally.unplayable;
            if (tally.unplayableExamples.size() < reportExamples_) tally.unplayableExamples.emplace_back(word, length);
        }
    }
    tally.byteBound += std::max<std::uint32_t>(trieLength, 1);
    tally.prefixBound += trieLength == 0 ? 1 : trieLength - sharedPrefixLength(slot, trieLength, tally.previous, tally.previousLength);
    tally.previous = slot;
    tally.previousLength = trieLength;
    ++tally.wordCount;
}
