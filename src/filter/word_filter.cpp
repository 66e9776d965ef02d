#include "filter/word_filter.h"

#include "filter/word_list.h"

std::string filterWordList(std::string_view list, const WordFilter& filter, FilterReport& report) {
    report = FilterReport{};
    WordListLines lines = splitWordList(list);
    report.read = lines.words.size();
    std::string kept;
    kept.reserve(list.size());
    for (std::string_view word : lines.words) {
        if (word.size() > filter.maxLength) {
            ++report.tooLong;
            continue;
        }
        // Stage 1 skips a word of more than 15 bytes: the game never sees it.
        if (word.size() <= longestWord && !isPlayableWord(word)) {
            ++report.unplayable;
            if (report.unplayableExamples.size() < unplayableExampleCount) report.unplayableExamples.emplace_back(word);
            if (filter.skipUnplayable) continue;
        }
        appendWordLine(kept, word);
        ++report.kept;
    }
    return kept;
}
