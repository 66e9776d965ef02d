// The words of a list, straight from the blocks it is read in (or from the
// whole list in memory), into the WordTable. The log is the one of the list
// cut into 1024-byte chunks, counted after each CR directly before an LF or
// at the very end is dropped, and split one chunk after the other: the chunk
// count, and the progress line at every chunk end and every line feed while
// wordCount is a multiple of 100,000, which shows a word cut by a chunk end
// as far as it got. The chunk ends are only counted here, never copied to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "graph/word_table.h"
#include "log/conversion_log.h"

// The progress line "%i)%s\n" for word index and the text held of it.
void logProgressLine(const ConversionLog& log, std::uint32_t index, const char* text);

class WordListSplitter {
public:
    // Logs its progress lines in log.
    explicit WordListSplitter(const ConversionLog& log) : log_(log) {}
    explicit WordListSplitter(const ConversionLog&&) = delete;

    // Starts on words, emptied. False when memory for the table ran out.
    bool start(WordTable& words);

    // The next bytes of the list, cut anywhere. False when memory for the
    // table ran out.
    bool feed(const char* bytes, std::size_t length);

    // After the last bytes: a last line without a line feed is a word too,
    // without a CR it ends in.
    bool finish();

    // The chunk counter: whole 1024-byte chunks and one for the last,
    // shorter or empty, read.
    int chunks() const { return static_cast<int>(streamLength_ / chunkSize + 1); }

    // Bounds on the trie nodes of the table's words, counted while they were
    // stored: one a byte (an empty word one), and one a byte after what each
    // word shares with the word before it, which is exact for a list sorted
    // by bytes and an upper bound in any order (a prefix's first word in the
    // list never shares it with the word before).
    std::uint64_t byteBound() const { return byteBound_; }
    std::uint64_t prefixBound() const { return prefixBound_; }

    // For a caller that reports on the list before stage 1's log: from
    // start on, the words of at most 15 bytes that hold a letter without a
    // letter code are counted, the first `examples` kept as the list has
    // them, and the progress lines are held back until takeHeldProgress.
    void reportOnList(std::size_t examples) {
        reportExamples_ = examples;
        reporting_ = true;
    }
    std::uint64_t lines() const { return lines_; }  // every word, the long ones too
    std::uint64_t unplayable() const { return unplayable_; }
    const std::vector<std::string>& unplayableExamples() const { return unplayableExamples_; }
    std::string takeHeldProgress() { return std::move(heldProgress_); }

private:
    static constexpr std::size_t chunkSize = 1024;

    // A line of `length` bytes (without its CR LF) that starts at streamLength_;
    // word holds its first min(length, 16) bytes and can be read 16 bytes on.
    bool completeLine(const char* word, std::uint64_t length, bool hasLineFeed);
    bool store(const char* word, std::uint32_t length);
    void holdPartialLine(const char* bytes, std::size_t length);
    void progress(std::uint32_t index, const char* text);

    const ConversionLog& log_;
    WordTable* words_ = nullptr;
    std::uint64_t streamLength_ = 0;  // bytes of the completed lines, CR dropped
    std::uint64_t byteBound_ = 0;
    std::uint64_t prefixBound_ = 0;
    WordSlot previous_{};
    std::uint32_t previousLength_ = 0;
    // The line the last block ended in: its first bytes, its length so far
    // and its last byte (a CR there is dropped if the next block starts with LF).
    char partial_[sizeof(WordSlot)] = {};
    std::uint64_t partialLength_ = 0;
    char partialLast_ = 0;
    bool reporting_ = false;
    std::size_t reportExamples_ = 0;
    std::uint64_t lines_ = 0;
    std::uint64_t unplayable_ = 0;
    std::vector<std::string> unplayableExamples_;
    std::string heldProgress_;
};
