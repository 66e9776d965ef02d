#include "minimize/merge.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>

#include "graph/letter_code.h"
#include "graph/node_store.h"
#include "graph/work_buffers.h"
#include "log/message_log.h"
#include "log/wall_clock.h"
#include "minimize/bit_mix.h"
#include "minimize/list_interner.h"
#include "minimize/node_order.h"
#include "minimize/signatures.h"
#include "text/windows1250.h"

LargeVector<std::uint32_t> replacement;
std::uint32_t liveCount = 0;

namespace {

constexpr std::uint32_t windowReach = 1000;  // a window spans at most 1001 positions
constexpr std::uint32_t prefetchDistance = 16;

// Two nodes match only when their key, their letter code and their end flag
// agree: nodes of different letters or end flags can share a nodeKey
// (heightWeight = 74 x letterWeight + 1).
static_assert(heightWeight == 74 * letterWeight + 1);
bool sameNode(const GraphNode& x, const GraphNode& y) {
    return x.nodeKey == y.nodeKey && letterCode(x.letter) == letterCode(y.letter) && (x.isWordEnd != 0) == (y.isWordEnd != 0);
}

std::uint64_t matchKey(const GraphNode& node) {
    return (std::uint64_t{node.nodeKey} << 8) | (static_cast<std::uint64_t>(letterCode(node.letter)) << 1) |
           (node.isWordEnd != 0 ? 1u : 0u);
}

// What a list member is compared by: key, letter code and end flag packed in
// key, and the identity of the list below it (0 for none).
struct Member {
    std::uint64_t key;
    std::uint32_t below;
    bool operator<(const Member& other) const { return key != other.key ? key < other.key : below < other.below; }
    bool operator==(const Member& other) const = default;
};

std::uint64_t hashOfMember(const Member& member) { return mix(member.key) ^ (std::uint64_t{member.below} << 1); }

// Identities of the child lists, so that a window finds its identical lists
// without comparing every pair. Two lists get one identity exactly when
// sameChildLists takes them for equal: the same head key, and the same
// members (key, letter code, end flag and the identity of the list below), in
// any order. Each list is interned by its sorted members, tagged with its
// head key.
class ListIdentities {
public:
    // What a window needs of a node's child list, kept by the parent so that
    // one look-up serves.
    struct ChildList {
        std::uint32_t head;      // 0 for a node without children
        std::uint32_t headKey;   // nodeKey of the head
        std::uint32_t identity;  // 0 for no list
    };

    // False when memory ran out.
    bool compute() {
        const std::uint32_t n = nodeCount;
        try {
            childList_.assign(n, ChildList{0, 0, 0});
            std::vector<Member> members;
            for (std::uint32_t parent = n; parent-- > 1;) {
                std::uint32_t head = NodeStore[parent].firstChild;
                if (head == 0) continue;
                members.clear();
                for (std::uint32_t member = head; member != 0; member = NodeStore[member].nextSibling)
                    members.push_back({matchKey(NodeStore[member]), childList_[member].identity});
                std::sort(members.begin(), members.end());
                std::uint32_t headKey = NodeStore[head].nodeKey;
                childList_[parent] = {head, headKey, lists_.intern(members, headKey)};
            }
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    const ChildList& childListOf(std::uint32_t parent) const { return childList_[parent]; }
    void prefetch(std::uint32_t parent) const { __builtin_prefetch(&childList_[parent]); }

private:
    LargeVector<ChildList> childList_;
    ListInterner<Member, hashOfMember> lists_;
};

// First holders of each list identity within one window; sized for the
// largest window and cleared slot by slot, since most windows are tiny.
class WindowKeepers {
public:
    WindowKeepers() : identity_(slots, 0), head_(slots, 0) {}

    // The head that keeps this identity's list, or 0 after making this one the keeper.
    std::uint32_t keeperOf(std::uint32_t identity, std::uint32_t head) {
        std::size_t slot = (identity * 0x9E3779B1u) & (slots - 1);
        while (identity_[slot] != 0) {
            if (identity_[slot] == identity) return head_[slot];
            slot = (slot + 1) & (slots - 1);
        }
        identity_[slot] = identity;
        head_[slot] = head;
        used_.push_back(slot);
        return 0;
    }

    void clear() {
        for (std::size_t slot : used_) identity_[slot] = 0;
        used_.clear();
    }

private:
    static constexpr std::size_t slots = 4096;  // more than twice the largest window
    std::vector<std::uint32_t> identity_;
    std::vector<std::uint32_t> head_;
    std::vector<std::size_t> used_;
};

// In a window, the earliest list of each identity keeps it and every later
// one is replaced by it: sameChildLists is an equivalence, so that is what
// comparing every pair in window order with canMerge decides.
std::uint32_t mergeWindow(const ListIdentities& identities, std::uint32_t first, std::uint32_t last, WindowKeepers& keepers) {
    std::uint32_t merged = 0;
    for (std::uint32_t position = first; position <= last; ++position) {
        // The lists of a window lie all over the store: ask for them early.
        if (position + prefetchDistance <= last) identities.prefetch(nodeOrder[position + prefetchDistance]);
        const ListIdentities::ChildList& list = identities.childListOf(nodeOrder[position]);
        // Comparing stops at the first leaf; a checked order never has one here.
        if (list.head == 0) break;
        std::uint32_t keeper = keepers.keeperOf(list.identity, list.head);
        if (keeper != 0) {
            setReplacement(keeper, list.head);
            ++merged;
        }
    }
    keepers.clear();
    return merged;
}

// The last position of the run of equal subtreeKey that starts at first.
std::uint32_t endOfRun(std::uint32_t first, std::uint32_t lastPosition) {
    const std::uint32_t key = NodeStore[nodeOrder[first]].subtreeKey;
    std::uint32_t runEnd = first;
    while (runEnd + 1 <= lastPosition && NodeStore[nodeOrder[runEnd + 1]].subtreeKey == key) {
        if (runEnd + prefetchDistance <= lastPosition) __builtin_prefetch(&NodeStore[nodeOrder[runEnd + prefetchDistance]]);
        ++runEnd;
    }
    return runEnd;
}

void logWindow(std::uint32_t merged, std::uint32_t first, std::uint32_t last) {
    std::snprintf(messageBuffer, scratchBufferSize, "  Polaczylem juz %u z %u, ktore przerobilem", merged, first);
    logLine(messageBuffer);
    std::snprintf(messageBuffer, scratchBufferSize, "  Przedzial od %u do %u, robie... GLEB syna= %u", first, last,
                  static_cast<unsigned>(NodeStore[nodeOrder[first]].height));
    logLine(messageBuffer);
}

// Every window of the order, from the first node with children on: sets
// replacement, returns how many lists were replaced; nothing when memory ran
// out.
std::optional<std::uint32_t> mergeWindows() {
    ListIdentities identities;
    if (!identities.compute()) return std::nullopt;
    std::uint32_t merged = 0;
    const std::uint32_t lastPosition = nodeCount - 2;  // nodeCount >= 2 here
    std::uint32_t first = 0;
    while (first < lastPosition && NodeStore[nodeOrder[first]].height == 0) ++first;
    if (NodeStore[nodeOrder[first]].height == 0) first = lastPosition + 1;

    WindowKeepers keepers;
    std::uint32_t runEnd = 0;  // last position of the run of equal keys that first is in
    while (first < lastPosition) {
        // A long run is cut into many windows: find its end once, not per window.
        if (first > runEnd || NodeStore[nodeOrder[runEnd]].subtreeKey != NodeStore[nodeOrder[first]].subtreeKey)
            runEnd = endOfRun(first, lastPosition);
        std::uint32_t last = runEnd - first > windowReach ? first + windowReach : runEnd;
        if (first % 100 == 0) logWindow(merged, first, last);
        merged += mergeWindow(identities, first, last, keepers);
        first = last + 1;
    }
    return merged;
}

// Points every parent of a replaced list at the list that takes its place.
void redirectChildren() {
    std::uint32_t redirected = 0;
    for (std::uint32_t node = 2; node < nodeCount; ++node) {
        std::uint32_t kept = replacement[NodeStore[node].firstChild];
        if (kept != 0) {
            NodeStore[node].firstChild = kept;
            ++redirected;
        }
    }
    std::snprintf(messageBuffer, scratchBufferSize, "  Zmienilem sasiadow w - usunalem %ld \n", static_cast<long>(redirected));
    logText(messageBuffer);
    // Only heads are replaced, and a head is never a next sibling.
    for (std::uint32_t node = 0; node < nodeCount; ++node)
        if (replacement[NodeStore[node].nextSibling] != 0) logLine("BLAD !!!");
}

// Marks what the root list reaches live, and clears every other node but
// the two at the start; returns how many were cleared.
std::uint32_t markDead() {
    logLine(windows1250("  Odnajduję martwe węzły "));
    liveCount = 0;
    markLive(1);
    std::snprintf(messageBuffer, scratchBufferSize, windows1250("  Odnalazłem %u martwych wezlow (zywych jest %u) "),
                  nodeCount - liveCount, liveCount);
    logLine(messageBuffer);

    std::uint32_t dead = 0;
    for (std::uint32_t node = 2; node < nodeCount; ++node) {
        GraphNode& current = NodeStore[node];
        if (current.isLive != 0) continue;
        current.letter = 'X';
        current.nextSibling = 0;
        current.firstChild = 0;
        ++dead;
    }
    return dead;
}

}  // namespace

bool sameChildLists(std::uint32_t first, std::uint32_t second) {
    if (NodeStore[first].nodeKey != NodeStore[second].nodeKey) return false;
    std::vector<std::uint32_t> unmatched;
    for (std::uint32_t y = second; y != 0; y = NodeStore[y].nextSibling) unmatched.push_back(y);
    // Each node of the first list takes a node of the second that stands for
    // it and was not taken yet. Letters without a code share code 0, so one
    // list can hold several nodes of one kind; matching two of them with one
    // node, or giving up on the first candidate whose lists below differ,
    // would take different lists for equal or equal lists for different.
    for (std::uint32_t x = first; x != 0; x = NodeStore[x].nextSibling) {
        auto match = std::find_if(unmatched.begin(), unmatched.end(), [x](std::uint32_t y) {
            return sameNode(NodeStore[x], NodeStore[y]) && sameChildLists(NodeStore[y].firstChild, NodeStore[x].firstChild);
        });
        if (match == unmatched.end()) return false;
        unmatched.erase(match);
    }
    return unmatched.empty();
}

bool canMerge(std::uint32_t first, std::uint32_t second) {
    return NodeStore[first].nodeKey == NodeStore[second].nodeKey && replacement[first] == 0 && replacement[second] == 0 &&
           sameChildLists(first, second);
}

void setReplacement(std::uint32_t kept, std::uint32_t replaced) { replacement[replaced] = kept; }

// Node 0, the null link, ends every sibling list and stands below every
// leaf. The walk goes down first children before it follows any sibling
// link, so the first leaf it reaches marks node 0 live before any list is
// left; from then on every sibling walk stops at node 0 as at a node already
// marked, and no leaf is stepped below. That is also why liveCount counts
// node 0.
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
    try {
        replacement.assign(nodeCount, 0);
    } catch (const std::bad_alloc&) {
        logLine("ZA MALO PAMIECI");
        return false;
    }
    logLine("  Rozpoczynam laczenie wezlow");
    long start = wallClockSeconds();
    std::optional<std::uint32_t> merged = mergeWindows();
    if (!merged) {
        replacement = {};
        logLine("ZA MALO PAMIECI");
        return false;
    }

    logLine("  Rozpoczynam usuwanie wezlow");
    std::snprintf(messageBuffer, scratchBufferSize,
                  windows1250("  Rozpoczyna usuwanie wezlow. Wezly kwalifikujace sie do usunięcia %ld"), static_cast<long>(*merged));
    logLine(messageBuffer);
    redirectChildren();
    std::uint32_t dead = markDead();
    std::snprintf(messageBuffer, scratchBufferSize, "  Polaczylem sasiadow w %ld sekund - usunalem %ld \n", wallClockSeconds() - start,
                  static_cast<long>(dead));
    logText(messageBuffer);
    replacement = {};
    return true;
}
