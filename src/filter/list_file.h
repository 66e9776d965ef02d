// Word list files read whole, for the filters and checks that work on a
// list in memory, or in pieces for stage 1. Failures are reported in the
// error log, naming the file.
#pragma once

#include <cstddef>
#include <string>

#include "filter/list_encoding.h"
#include "graph/trie_builder.h"
#include "io/file_reader.h"

// The list's bytes as Windows-1250: unchanged for a Windows-1250 list,
// converted for a UTF-8 one. False when the file cannot be read (problem
// empty: the error log has told), when memory runs out, or when the list
// cannot be converted (problem "FILE: line L, column C: ..."). The lines of a
// UTF-8 list holding a character without a Windows-1250 form are counted in
// unconvertible, when given, and left out with skipUnconvertible; otherwise
// they refuse the list (problem "FILE: " and their description).
bool loadWordList(const char* path, ListEncoding encoding, std::string& windows1250Bytes, std::string& problem, const ConversionLog& log,
                  UnconvertibleLines* unconvertible = nullptr, bool skipUnconvertible = false);

// Whether the list at path, read as Windows-1250, looks like UTF-8
// (looksLikeUtf8List), judged by its first megabyte. False when it cannot
// be read.
bool listFileLooksLikeUtf8(const char* path, const ConversionLog& log);

// A list's file read in pieces for stage 1, never whole: its bytes as they
// stand, or those of a UTF-8 list converted as loadWordList converts it, a
// last line given the line feed filterWordList would write after it, so
// that stage 1 reads the words and writes the log of the whole converted list.
class ListFilePieces : public ListPieces {
public:
    // pieceSize: the bytes read from the file at a time; failures are
    // reported in log's error log.
    explicit ListFilePieces(const ConversionLog& log, std::size_t pieceSize = std::size_t{1} << 20)
        : pieceSize_(pieceSize), file_(log) {}
    ListFilePieces(const ConversionLog&&, std::size_t = 0) = delete;

    // False when the file cannot be opened (the error log has told).
    bool open(const char* path, ListEncoding encoding, bool skipUnconvertible = false);

    std::size_t read(char* buffer, std::size_t size) override;
    bool failed() const override { return file_.failed(); }
    bool refused() const override { return !problem_.empty(); }

    // Once read: why a UTF-8 list is refused, as loadWordList says it, and
    // its lines holding a character without a Windows-1250 form.
    const std::string& problem() const { return problem_; }
    const UnconvertibleLines& unconvertible() const { return unconvertible_; }
    // Once read as it stands: whether all of it looks like UTF-8 (looksLikeUtf8).
    bool looksLikeUtf8() const { return utf8Seen_ && !notUtf8Seen_; }

private:
    bool convertNextLines();
    void convert(std::string_view lines);
    void watchUtf8(std::string_view lines);

    std::size_t pieceSize_;
    FileReader file_;
    std::string path_;
    ListEncoding encoding_ = ListEncoding::windows1250;
    bool skipUnconvertible_ = false;
    std::string raw_;        // a UTF-8 list's bytes read and not yet converted (rawUsed_ of them)
    std::size_t rawUsed_ = 0;
    std::string watched_;    // a list read as it stands: its line read in part
    std::string converted_;  // converted, not yet handed out from `handed_` on
    std::size_t handed_ = 0;
    std::string scratch_;    // the lines converted last
    std::size_t line_ = 1;   // the line raw_ starts at
    bool ended_ = false;
    bool refusing_ = false;  // the list will be refused: read on only to count
    bool convertedAny_ = false;
    char lastConverted_ = '\n';
    std::string problem_;
    UnconvertibleLines unconvertible_;
    bool utf8Seen_ = false, notUtf8Seen_ = false;
};
