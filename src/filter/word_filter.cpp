/*
 * Makes one pass over a list, filling the report and copying the words that pass the length and
 * playability tests into a new list.
 */
#include "filter/word_filter.h"

#include "filter/word_list.h"

std::string filterWordList(std::string_view list, const WordFilter& filter, FilterReport& report, bool keepWords) {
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
            // Counted even when the word stays: without skipUnplayable it adds to both unplayable
            // and kept.
            ++report.unplayable;
            if (report.unplayableExamples.size() < unplayableExampleCount) report.unplayableExamples.emplace_back(word);
            if (filter.skipUnplayable) return;
        }
        if (keepWords) appendWordLine(kept, word);
        ++report.kept;
    });
    return kept;
}
