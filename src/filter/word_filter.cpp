#include "filter/word_filter.h"

#include "filter/word_list.h"
#include "graph/letter_code.h"

namespace {

// What visiting every word reports, from one pass over the bytes, for a list
// that goes to stage 1 as it stands: a real list has millions of words, and
// visiting each one cost much of a conversion's reading.
FilterReport reportOfList(std::string_view list, const WordFilter& filter) {
    FilterReport report;
    std::size_t start = 0;    // of the word being read
    bool unplayable = false;  // a letter the trie stores has no code
    bool cut = false;         // past a NUL: the trie stores nothing after it
    auto endWord = [&](std::size_t end) {
        std::string_view word = list.substr(start, end - start);
        ++report.read;
        if (word.size() > filter.maxLength) {
            ++report.tooLong;
            return;
        }
        if (word.size() <= longestWord && (unplayable || word.empty())) {
            ++report.unplayable;
            if (report.unplayableExamples.size() < unplayableExampleCount) report.unplayableExamples.emplace_back(word);
            if (filter.skipUnplayable) return;
        }
        ++report.kept;
    };
    for (std::size_t at = 0; at < list.size(); ++at) {
        auto byte = static_cast<unsigned char>(list[at]);
        if (letterCode(byte) != 0) continue;
        if (byte == '\n') {
            endWord(at > start && list[at - 1] == '\r' ? at - 1 : at);
            start = at + 1;
            unplayable = cut = false;
        } else if (byte == '\0') {
            unplayable = unplayable || at == start;
            cut = true;
        } else if (byte != '\r' || at + 1 == list.size() || list[at + 1] != '\n') {
            unplayable = unplayable || !cut;  // a CR right before the LF is the line's end
        }
    }
    if (start < list.size()) endWord(list.size());
    return report;
}

}  // namespace

std::string filterWordList(std::string_view list, const WordFilter& filter, FilterReport& report, bool keepWords) {
    if (!keepWords) {
        report = reportOfList(list, filter);
        return {};
    }
    report = FilterReport{};
    std::string kept;
    if (keepWords) kept.reserve(list.size());
    forEachListWord(list, [&](std::string_view word) {
        ++report.read;
        if (word.size() > filter.maxLength) {
            ++report.tooLong;
            return;
        }
        // Stage 1 skips a word of more than 15 bytes: the game never sees it.
        if (word.size() <= longestWord && !isPlayableWord(word)) {
            ++report.unplayable;
            if (report.unplayableExamples.size() < unplayableExampleCount) report.unplayableExamples.emplace_back(word);
            if (filter.skipUnplayable) return;
        }
        if (keepWords) appendWordLine(kept, word);
        ++report.kept;
    });
    return kept;
}
