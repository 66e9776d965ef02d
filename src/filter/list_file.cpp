#include "filter/list_file.h"

#include <new>

#include "filter/word_list.h"
#include "io/file_reader.h"

bool loadWordList(const char* path, ListEncoding encoding, std::string& windows1250Bytes, std::string& problem, const ConversionLog& log,
                  UnconvertibleLines* unconvertible, bool skipUnconvertible) {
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
    return looksLikeUtf8List(head);
}
