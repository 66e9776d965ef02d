#include "minimize/merge.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "graph/letter_code.h"
#include "graph/node_store.h"
#include "graph/work_buffers.h"
#include "log/message_log.h"
#include "log/wall_clock.h"
#include "minimize/node_order.h"
#include "text/windows1250.h"

std::vector<std::uint32_t> replacement;
std::uint32_t liveCount = 0;

namespace {

constexpr std::uint32_t windowReach = 1000;  // a window spans at most 1001 positions

// Two nodes match only when their key, their letter code and their end flag
// agree: nodes of different letters or end flags can share a nodeKey
// (47879 = 74 x 647 + 1).
bool sameNode(const GraphNode& x, const GraphNode& y) {
    return x.nodeKey == y.nodeKey && letterCode(x.letter) == letterCode(y.letter) && (x.isWordEnd != 0) == (y.isWordEnd != 0);
}

std::uint64_t matchKey(const GraphNode& node) {
    return (std::uint64_t{node.nodeKey} << 8) | (static_cast<std::uint64_t>(letterCode(node.letter)) << 1) |
           (node.isWordEnd != 0 ? 1u : 0u);
}

std::uint64_t mix(std::uint64_t value) {
    value ^= value >> 30;
    value *= 0xBF58476D1CE4E5B9ull;
    value ^= value >> 27;
    value *= 0x94D049BB133111EBull;
    value ^= value >> 31;
    return value;
}

// Fingerprints of the child lists, so that a window finds its identical lists
// by sorting instead of comparing every pair. A list is "regular" when no two
// of its members match the same node and every list below it is regular;
// for regular lists sameChildLists is plain equality of the head's key and of
// the members with their lists below, in any order, which the fingerprint
// captures. Irregular lists and fingerprint collisions take the pairwise way.
class ListPrints {
public:
    bool compute() {
        const std::uint32_t n = nodeCount;
        try {
            print_.assign(n, 0);
            irregular_.assign(n, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        std::vector<std::uint64_t> keys;
        for (std::uint32_t parent = n; parent-- > 1;) {
            std::uint32_t head = NodeStore[parent].firstChild;
            if (head == 0) continue;
            std::uint64_t sum = 0;
            std::uint64_t members = 0;
            bool irregular = false;
            keys.clear();
            for (std::uint32_t member = head; member != 0; member = NodeStore[member].nextSibling) {
                const GraphNode& node = NodeStore[member];
                std::uint64_t key = matchKey(node);
                std::uint64_t below = node.firstChild ? print_[node.firstChild] : emptyList;
                irregular = irregular || (node.firstChild && irregular_[node.firstChild]);
                sum += mix(key ^ mix(below));
                keys.push_back(key);
                ++members;
            }
            std::sort(keys.begin(), keys.end());
            irregular = irregular || std::adjacent_find(keys.begin(), keys.end()) != keys.end();
            print_[head] = mix(sum ^ mix(members + mix(NodeStore[head].nodeKey)));
            irregular_[head] = irregular ? 1 : 0;
        }
        return true;
    }

    std::uint64_t print(std::uint32_t head) const { return print_[head]; }
    bool irregular(std::uint32_t head) const { return irregular_[head] != 0; }

    void release() {
        print_ = {};
        irregular_ = {};
    }

private:
    static constexpr std::uint64_t emptyList = 0x9E3779B97F4A7C15ull;
    std::vector<std::uint64_t> print_;
    std::vector<unsigned char> irregular_;
};

ListPrints prints;

struct Candidate {
    std::uint32_t head;      // first child of the node at this position
    std::uint32_t position;  // in nodeOrder
};

// The pairwise comparison of one group of candidates whose heads share a
// nodeKey, in window order.
std::uint32_t mergePairwise(const Candidate* group, std::size_t size) {
    std::uint32_t merged = 0;
    for (std::size_t a = 0; a + 1 < size; ++a)
        for (std::size_t b = a + 1; b < size; ++b)
            if (canMerge(group[a].head, group[b].head)) {
                setReplacement(group[a].head, group[b].head);
                ++merged;
            }
    return merged;
}

// The same result through the fingerprints: in each set of equal prints the
// earliest keeps its list. Every merge is confirmed by sameChildLists; should
// a confirmation fail, the group is undone and compared pairwise.
std::uint32_t mergeByPrints(Candidate* group, std::size_t size) {
    for (std::size_t at = 0; at < size; ++at)
        if (prints.irregular(group[at].head)) return mergePairwise(group, size);
    std::vector<Candidate> byPrint(group, group + size);
    std::sort(byPrint.begin(), byPrint.end(), [](const Candidate& x, const Candidate& y) {
        std::uint64_t px = prints.print(x.head), py = prints.print(y.head);
        return px != py ? px < py : x.position < y.position;
    });
    std::uint32_t merged = 0;
    bool confirmed = true;
    for (std::size_t start = 0; start < size && confirmed;) {
        std::size_t end = start + 1;
        while (end < size && prints.print(byPrint[end].head) == prints.print(byPrint[start].head)) ++end;
        for (std::size_t other = start + 1; other < end; ++other) {
            if (!sameChildLists(byPrint[start].head, byPrint[other].head)) {
                confirmed = false;
                break;
            }
            setReplacement(byPrint[start].head, byPrint[other].head);
            ++merged;
        }
        start = end;
    }
    if (confirmed) return merged;
    for (std::size_t at = 0; at < size; ++at) replacement[group[at].head] = 0;
    return mergePairwise(group, size);
}

std::uint32_t mergeWindow(std::uint32_t first, std::uint32_t last, std::vector<Candidate>& candidates) {
    candidates.clear();
    for (std::uint32_t position = first; position <= last; ++position) {
        std::uint32_t node = nodeOrder[position];
        if (NodeStore[node].height == 0) {
            // Comparing stops at the first leaf; a checked order never has one here.
            if (position == first) return 0;
            break;
        }
        candidates.push_back({NodeStore[node].firstChild, position});
    }
    if (candidates.size() < 2) return 0;
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
        std::uint32_t kx = NodeStore[x.head].nodeKey, ky = NodeStore[y.head].nodeKey;
        return kx != ky ? kx < ky : x.position < y.position;
    });
    std::uint32_t merged = 0;
    for (std::size_t start = 0; start < candidates.size();) {
        std::size_t end = start + 1;
        std::uint32_t key = NodeStore[candidates[start].head].nodeKey;
        while (end < candidates.size() && NodeStore[candidates[end].head].nodeKey == key) ++end;
        if (end - start > 1) merged += mergeByPrints(candidates.data() + start, end - start);
        start = end;
    }
    return merged;
}

}  // namespace

bool sameChildLists(std::uint32_t first, std::uint32_t second) {
    if (NodeStore[first].nodeKey != NodeStore[second].nodeKey) return false;
    std::uint32_t matched = 0;
    for (std::uint32_t x = first; x != 0; x = NodeStore[x].nextSibling) {
        if (second == 0) return false;
        std::uint32_t y = second;
        while (y != 0 && !sameNode(NodeStore[x], NodeStore[y])) y = NodeStore[y].nextSibling;
        if (y == 0) return false;
        if (!sameChildLists(NodeStore[y].firstChild, NodeStore[x].firstChild)) return false;
        ++matched;
    }
    std::uint32_t length = 0;
    for (std::uint32_t y = second; y != 0; y = NodeStore[y].nextSibling) ++length;
    return matched == length;
}

bool canMerge(std::uint32_t first, std::uint32_t second) {
    return NodeStore[first].nodeKey == NodeStore[second].nodeKey && replacement[first] == 0 && replacement[second] == 0 &&
           sameChildLists(first, second);
}

void setReplacement(std::uint32_t kept, std::uint32_t replaced) { replacement[replaced] = kept; }

void markLive(std::uint32_t node) {
    do {
        NodeStore[node].isLive = 1;
        ++liveCount;
        std::uint32_t child = NodeStore[node].firstChild;
        if (NodeStore[child].isLive == 0) markLive(child);
        node = NodeStore[node].nextSibling;
    } while (NodeStore[node].isLive == 0);
}

bool mergeAndPrune() {
    const std::uint32_t n = nodeCount;
    try {
        replacement.assign(n, 0);
    } catch (const std::bad_alloc&) {
        logLine("ZA MALO PAMIECI");
        return false;
    }
    logLine("  Rozpoczynam laczenie wezlow");
    long start = wallClockSeconds();
    if (!prints.compute()) {
        replacement = {};
        logLine("ZA MALO PAMIECI");
        return false;
    }

    std::uint32_t merged = 0;
    const std::uint32_t lastPosition = n - 2;  // n >= 2 here
    std::uint32_t first = 0;
    while (first < lastPosition && NodeStore[nodeOrder[first]].height == 0) ++first;
    if (NodeStore[nodeOrder[first]].height == 0) first = lastPosition + 1;

    std::vector<Candidate> candidates;
    while (first < lastPosition) {
        std::uint32_t key = NodeStore[nodeOrder[first]].subtreeKey;
        std::uint32_t last = first;
        while (last + 1 <= lastPosition && NodeStore[nodeOrder[last + 1]].subtreeKey == key) ++last;
        if (last - first > windowReach) last = first + windowReach;
        if (first % 100 == 0) {
            std::snprintf(messageBuffer, scratchBufferSize, "  Polaczylem juz %u z %u, ktore przerobilem", merged, first);
            logLine(messageBuffer);
            std::snprintf(messageBuffer, scratchBufferSize, "  Przedzial od %u do %u, robie... GLEB syna= %u", first, last,
                          static_cast<unsigned>(NodeStore[nodeOrder[first]].height));
            logLine(messageBuffer);
        }
        merged += mergeWindow(first, last, candidates);
        first = last + 1;
    }
    prints.release();

    logLine("  Rozpoczynam usuwanie wezlow");
    std::snprintf(messageBuffer, scratchBufferSize,
                  windows1250("  Rozpoczyna usuwanie wezlow. Wezly kwalifikujace sie do usunięcia %ld"), static_cast<long>(merged));
    logLine(messageBuffer);

    std::uint32_t redirected = 0;
    for (std::uint32_t node = 2; node < n; ++node) {
        std::uint32_t kept = replacement[NodeStore[node].firstChild];
        if (kept != 0) {
            NodeStore[node].firstChild = kept;
            ++redirected;
        }
    }
    std::snprintf(messageBuffer, scratchBufferSize, "  Zmienilem sasiadow w - usunalem %ld \n", static_cast<long>(redirected));
    logText(messageBuffer);

    for (std::uint32_t node = 0; node < n; ++node)
        if (replacement[NodeStore[node].nextSibling] != 0) logLine("BLAD !!!");

    logLine(windows1250("  Odnajduję martwe węzły "));
    liveCount = 0;
    markLive(1);
    std::snprintf(messageBuffer, scratchBufferSize, windows1250("  Odnalazłem %u martwych wezlow (zywych jest %u) "),
                  n - liveCount, liveCount);
    logLine(messageBuffer);

    std::uint32_t dead = 0;
    for (std::uint32_t node = 2; node < n; ++node) {
        GraphNode& current = NodeStore[node];
        if (current.isLive != 0) continue;
        current.letter = 'X';
        current.nextSibling = 0;
        current.firstChild = 0;
        ++dead;
    }
    std::snprintf(messageBuffer, scratchBufferSize, "  Polaczylem sasiadow w %ld sekund - usunalem %ld \n", wallClockSeconds() - start,
                  static_cast<long>(dead));
    logText(messageBuffer);
    replacement = {};
    return true;
}
