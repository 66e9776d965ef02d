#include "check/dictionary_info.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "check/dictionary_reader.h"
#include "graph/word_table.h"
#include "minimize/compact_graph.h"

namespace {

std::uint64_t saturatingSum(std::uint64_t a, std::uint64_t b) { return std::min(wordCountLimit, a + b); }

// Per position p, about the list that runs from p to the end of its run: the
// record p itself and the tail after it. next(p) is p + 1 unless p is a last
// sibling; child(p) its child position.
struct RunCounts {
    const std::vector<DictionaryRecord>& records;
    std::size_t end;
    std::vector<std::uint64_t> words, visits;
    std::vector<std::uint32_t> longest, depth;  // longest word / longest path of the tail from p
    std::vector<unsigned char> alike;           // in p's tail or below it, one code twice in a run: repeatedCodes, then this
    std::vector<unsigned char> state;           // 0 new, 1 on the way, 2 done

    std::uint32_t next(std::size_t p) const { return records[p].isLastSibling() ? 0 : static_cast<std::uint32_t>(p + 1); }
    std::uint32_t child(std::size_t p) const { return records[p].childPosition; }

    // Post-order over the edges to next and child, without recursion. False
    // with the reason when an edge leaves the records or closes a cycle.
    bool compute(std::size_t root, std::string& problem) {
        std::vector<std::pair<std::uint32_t, unsigned char>> stack;  // position, edges tried
        auto enter = [&](std::uint32_t p, std::uint32_t from) {
            if (p == 0) return true;
            if (p >= end) {
                problem = "record " + std::to_string(from) + " leads to " + std::to_string(p) + ", outside the records";
                return false;
            }
            if (state[p] == 1) {
                problem = "a cycle through record " + std::to_string(p);
                return false;
            }
            if (state[p] == 0) {
                state[p] = 1;
                stack.emplace_back(p, 0);
            }
            return true;
        };
        if (!enter(static_cast<std::uint32_t>(root), 0)) return false;
        while (!stack.empty()) {
            auto& [p, tried] = stack.back();
            std::uint32_t at = p;
            if (tried == 0) {
                tried = 1;
                if (!enter(child(at), at)) return false;
            } else if (tried == 1) {
                tried = 2;
                if (!records[at].isLastSibling() && at + 1 >= end) {
                    problem = "the run through record " + std::to_string(at) + " has no last-sibling record";
                    return false;
                }
                if (!enter(next(at), at)) return false;
            } else {
                finish(at);
                state[at] = 2;
                stack.pop_back();
            }
        }
        return true;
    }

    void finish(std::uint32_t p) {
        std::uint32_t c = child(p), n = next(p);
        std::uint64_t ownWords = (records[p].isWordEnd() ? 1 : 0) + (c ? words[c] : 0);
        words[p] = saturatingSum(ownWords, n ? words[n] : 0);
        visits[p] = saturatingSum(saturatingSum(1, c ? visits[c] : 0), n ? visits[n] : 0);
        std::uint32_t own = ownLongest(p);
        longest[p] = std::max(own, n ? longest[n] : 0u);
        depth[p] = std::max(1 + (c ? depth[c] : 0), n ? depth[n] : 0u);
        alike[p] = alike[p] || (n && alike[n]) || (c && alike[c]);
    }

    std::uint32_t ownLongest(std::uint32_t p) const {
        std::uint32_t c = child(p);
        std::uint32_t below = c && longest[c] > 0 ? 1 + longest[c] : 0;
        return std::max(records[p].isWordEnd() ? 1u : 0u, below);
    }

    std::string example(std::uint32_t p, std::uint32_t length) const {
        std::string codes;
        while (length > 0) {
            while (ownLongest(p) != length) p = next(p);
            codes.push_back(static_cast<char>(records[p].letterCode()));
            if (length == 1 && records[p].isWordEnd()) break;
            p = child(p);
            --length;
        }
        return codes;
    }
};

// The words of the tails from a set of positions, each once: the members of
// all the tails grouped by letter code, each group one letter whose words
// are those of its members' children together. A set of one tail where no
// code repeats is its count of paths; the other sets are remembered.
struct GameWordCount {
    const RunCounts& counts;
    std::uint64_t budget;  // records still to be looked at
    std::map<std::vector<std::uint32_t>, std::uint64_t> known;

    // False when the budget ran out.
    bool count(std::vector<std::uint32_t> tails, std::uint64_t& words) {
        if (tails.size() == 1 && !counts.alike[tails[0]]) {
            words = counts.words[tails[0]];
            return true;
        }
        if (auto found = known.find(tails); found != known.end()) {
            words = found->second;
            return true;
        }
        std::array<bool, largestLetterCode + 1> wordEnd{};
        std::array<std::vector<std::uint32_t>, largestLetterCode + 1> children;
        std::uint64_t present = 0;
        for (std::uint32_t tail : tails) {
            for (std::uint32_t p = tail; p != 0; p = counts.next(p)) {
                if (budget == 0) return false;
                --budget;
                const int code = counts.records[p].letterCode();
                present |= std::uint64_t{1} << code;
                wordEnd[code] = wordEnd[code] || counts.records[p].isWordEnd();
                if (counts.child(p)) children[code].push_back(counts.child(p));
            }
        }
        words = 0;
        for (int code = 0; code <= largestLetterCode; ++code) {
            if ((present >> code & 1) == 0) continue;
            std::vector<std::uint32_t>& below = children[code];
            std::sort(below.begin(), below.end());
            below.erase(std::unique(below.begin(), below.end()), below.end());
            std::uint64_t belowWords = 0;
            if (!below.empty() && !count(std::move(below), belowWords)) return false;
            words = saturatingSum(words, saturatingSum(wordEnd[code] ? 1 : 0, belowWords));
        }
        known.emplace(std::move(tails), words);
        return true;
    }
};

}  // namespace

DictionaryInfo describeDictionary(const std::vector<DictionaryRecord>& records, std::size_t trailingBytes) {
    DictionaryInfo info;
    info.records = records.size();
    info.trailingBytes = trailingBytes;
    if (trailingBytes != 0)
        info.problems.push_back("the file ends in an incomplete record of " + std::to_string(trailingBytes) + " bytes");
    // The game has room for no more; stage 3 refuses to write more ("ZA DUZO WEZLOW").
    if (records.size() > compactGraphCapacity)
        info.problems.push_back(std::to_string(records.size()) + " records, more than the " + std::to_string(compactGraphCapacity) +
                                " the dictionary format allows");
    std::vector<std::string> shape = checkDictionaryShape(records, ShapeRules{true});
    info.problems.insert(info.problems.end(), shape.begin(), shape.end());
    if (records.size() < 3) return info;

    const std::size_t end = records.size() - 2;
    std::vector<bool> runStart(end, false);
    bool atStart = true;
    for (std::size_t position = 1; position < end; ++position) {
        runStart[position] = atStart;
        atStart = records[position].isLastSibling();
    }
    for (std::size_t position = 1; position < end; ++position) {
        std::uint32_t child = records[position].childPosition;
        if (child != 0 && child < end && !runStart[child]) ++info.tailPositions;
    }

    RunCounts counts{records, end, {}, {}, {}, {}, {}, {}};
    counts.words.assign(end, 0);
    counts.visits.assign(end, 0);
    counts.longest.assign(end, 0);
    counts.depth.assign(end, 0);
    counts.alike = repeatedCodes(records);
    counts.state.assign(end, 0);
    std::string problem;
    if (end <= 1) {
        info.problems.push_back("no root list");
        return info;
    }
    if (!counts.compute(1, problem)) {
        info.problems.push_back(problem);
        return info;
    }
    info.walkable = true;
    info.paths = info.words = counts.words[1];
    info.visits = counts.visits[1];
    info.longestWord = counts.longest[1];
    info.longestExample = counts.example(1, counts.longest[1]);
    for (std::uint32_t p = 1; p != 0; p = counts.next(p)) {
        const char code = static_cast<char>(records[p].letterCode());
        if (info.rootLetters.find(code) == std::string::npos) info.rootLetters.push_back(code);
    }
    if (counts.depth[1] > longestWord) {
        info.problems.push_back("a path of " + std::to_string(counts.depth[1]) + " letters, more than the game's 15");
        return info;
    }
    // Look-alike paths are rare (letters without a code): a few times the
    // records is plenty for any file the stages write.
    GameWordCount game{counts, 8 * static_cast<std::uint64_t>(end) + 1'000'000, {}};
    std::uint64_t words = 0;
    if (game.count({1}, words)) {
        info.words = words;
        info.wordsCounted = true;
    }
    return info;
}
