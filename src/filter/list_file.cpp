/*
 * Reads a word list from a file and gives it on as Windows-1250, either whole (loadWordList) or
 * piece by piece (ListFilePieces). In pieces, a Windows-1250 list passes straight through read
 * while watchUtf8 notes whether its lines look like UTF-8. For a UTF-8 list, read hands out
 * converted_ and, once that is used up, has convertNextLines fill it from raw_, which carries an
 * unfinished line over to the next piece. open comes before the first read, as it sets the
 * encoding and makes the buffers.
 */
#include "filter/list_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "filter/word_list.h"
#include "io/file_reader.h"

bool loadWordList(const char* path, ListEncoding encoding, std::string& windows1250Bytes, std::string& problem, const ConversionLog& log,
                  UnconvertibleLines* unconvertible, bool skipUnconvertible) {
    // Stays empty when the file cannot be opened or read; a text here means that memory ran out or
    // the list was refused.
    problem.clear();
    FileReader file(log);
    if (!file.open(path)) {
        return false;
    }
    std::string bytes;
    try {
        if (file.size()) bytes.reserve(*file.size());
        char block[1 << 16];
        for (std::size_t got; (got = file.read(block, sizeof block)) != 0;) bytes.append(block, got);
    } catch (const std::bad_alloc&) {
        problem = std::string("out of memory reading '") + path + "'";
        return false;
    }
    // A read of 0 bytes ends the loop at the end of the file and on an error alike, so the two are
    // told apart here.
    if (file.failed()) {
        return false;
    }
    if (encoding == ListEncoding::windows1250) {
        windows1250Bytes = std::move(bytes);
        return true;
    }
    EncodingProblem where;
    UnconvertibleLines lines;
    const bool converted = utf8ListToWindows1250(bytes, windows1250Bytes, where, &lines, skipUnconvertible);
    if (unconvertible) *unconvertible = lines;
    // Bytes that are not UTF-8 are reported by their one place, unconvertible characters by the
    // count and examples of their lines.
    if (!converted) problem = std::string(path) + ": " + (where.codePoint < 0 ? describe(where) : describe(lines));
    return converted;
}

bool listFileLooksLikeUtf8(const char* path, const ConversionLog& log) {
    FileReader file(log);
    if (!file.open(path)) return false;
    constexpr std::size_t sample = 1 << 20;
    std::string head(sample, '\0');
    head.resize(file.readFully(head.data(), head.size()));
    // Whole lines only: a cut UTF-8 sequence would not read as UTF-8.
    if (head.size() == sample) head.resize(head.rfind('\n') + 1);
    // When a full sample has no line feed, npos + 1 has wrapped to 0 and an empty head is judged.
    return looksLikeUtf8List(head);
}

bool ListFilePieces::open(const char* path, ListEncoding encoding, bool skipUnconvertible) {
    path_ = path;
    encoding_ = encoding;
    skipUnconvertible_ = skipUnconvertible;
    // Made before stage 1's table, which may then grow at the heap's end.
    if (encoding == ListEncoding::utf8) {
        raw_.resize(2 * pieceSize_);
        converted_.reserve(2 * pieceSize_);
        scratch_.reserve(2 * pieceSize_);
    }
    return file_.open(path);
}

std::size_t ListFilePieces::read(char* buffer, std::size_t size) {
    if (encoding_ == ListEncoding::windows1250) {
        std::size_t got = file_.read(buffer, size);
        // The empty read at the end is passed on too: watchUtf8 takes it as the sign to judge the
        // last line.
        watchUtf8(std::string_view(buffer, got));
        return got;
    }
    if (handed_ == converted_.size()) {
        converted_.clear();
        handed_ = 0;
        // False comes only with ended_ set, so a further read finds nothing and returns 0 again.
        // Swapping with a new string gives the memory back, which clear would not.
        if (!convertNextLines()) {
            // Read through: the rest of stage 1 has better use for the memory.
            for (std::string* buffer : {&raw_, &converted_, &scratch_}) std::string().swap(*buffer);
            return 0;
        }
    }
    std::size_t count = std::min(size, converted_.size() - handed_);
    std::memcpy(buffer, converted_.data() + handed_, count);
    handed_ += count;
    return count;
}

// Whole lines at a time: no character spans a line feed.
bool ListFilePieces::convertNextLines() {
    // One piece may yield nothing, when it ends no line or all its lines are left out; reading
    // goes on, since an empty result would be taken for the end.
    while (!ended_ && converted_.empty()) {
        if (raw_.size() < rawUsed_ + pieceSize_) raw_.resize(std::max(2 * raw_.size(), rawUsed_ + pieceSize_));
        const std::size_t got = file_.read(raw_.data() + rawUsed_, pieceSize_);
        const std::string_view read(raw_.data(), rawUsed_ + got);
        if (got == 0) {
            ended_ = true;
            if (file_.failed()) return false;
            convert(read);
            // The refusal is worded only here, when the lines of the whole list have been counted.
            if (refusing_ && problem_.empty()) problem_ = path_ + ": " + describe(unconvertible_);
            // Only a last line without a line feed can leave another byte here; it is then ended
            // like the others.
            if (problem_.empty() && convertedAny_ && lastConverted_ != '\n') converted_ += '\n';
            break;
        }
        // The carried bytes hold no line feed, so only the new ones are searched. With "kot"
        // carried and "y\npie" read, lineFeed is 1 and lines is 8 - 5 + 1 + 1 = 5: "koty\n" is
        // converted and "pie" moves to the front.
        const std::size_t lineFeed = read.substr(rawUsed_).rfind('\n');
        rawUsed_ += got;
        if (lineFeed == std::string_view::npos) continue;
        const std::size_t lines = rawUsed_ - got + lineFeed + 1;
        convert(read.substr(0, lines));
        std::memmove(raw_.data(), raw_.data() + lines, rawUsed_ - lines);
        rawUsed_ -= lines;
        if (!problem_.empty()) ended_ = true;
    }
    return !converted_.empty();
}

void ListFilePieces::convert(std::string_view lines) {
    if (line_ == 1 && !convertedAny_ && lines.substr(0, 3) == "\xEF\xBB\xBF") lines.remove_prefix(3);
    EncodingProblem where;
    UnconvertibleLines found;
    // Left out here in any case, so that the lines after them are read on and counted too.
    const bool converted = utf8LinesToWindows1250(lines, line_, scratch_, where, &found, true);
    // Advanced only after the conversion, which needs the number of the first line; left-out lines
    // count too, so places match the file.
    line_ += static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n'));
    if (!converted) {
        problem_ = path_ + ": " + describe(where);
        unconvertible_ = {};
        converted_.clear();
        handed_ = 0;
        return;
    }
    unconvertible_.count += found.count;
    for (std::size_t at = 0; at < found.first.size() && unconvertible_.first.size() < unconvertibleExampleCount; ++at) {
        unconvertible_.first.push_back(found.first[at]);
        unconvertible_.words.push_back(std::move(found.words[at]));
    }
    // Once set it stays set: later lines are still counted but no longer handed out. Earlier
    // pieces may already have been.
    refusing_ = refusing_ || (unconvertible_.count != 0 && !skipUnconvertible_);
    if (refusing_ || scratch_.empty()) return;
    // converted_ is empty at this point, so the swap loses nothing and scratch_ takes over its
    // buffer.
    converted_.swap(scratch_);  // handed out whole before the next lines
    convertedAny_ = true;
    lastConverted_ = converted_.back();
}

void ListFilePieces::watchUtf8(std::string_view bytes) {
    if (notUtf8Seen_) return;
    const auto judge = [this](std::string_view lines) {
        // Lines of pure ASCII set neither flag.
        if (std::any_of(lines.begin(), lines.end(), [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; }))
            (::looksLikeUtf8(lines) ? utf8Seen_ : notUtf8Seen_) = true;
    };
    // The end: the last line.
    if (bytes.empty()) {
        judge(watched_);
        watched_.clear();
        return;
    }
    const std::size_t lastLineFeed = bytes.rfind('\n');
    // No line has ended yet; judging now could cut a character in two.
    if (lastLineFeed == std::string_view::npos) {
        watched_.append(bytes);
        return;
    }
    const std::size_t firstLineFeed = bytes.find('\n');
    watched_.append(bytes.substr(0, firstLineFeed + 1));
    judge(watched_);
    // For "a\nb\nc" this is "b\n", and "c" waits in watched_. With a single line feed the length
    // is 0 and nothing is judged.
    judge(bytes.substr(firstLineFeed + 1, lastLineFeed - firstLineFeed));
    watched_.assign(bytes.substr(lastLineFeed + 1));
}
