#include "minimize/merge.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "graph/letter_code.h"
#include "graph/node_store.h"
#include "log/message_log.h"
#include "log/refusal.h"
#include "log/wall_clock.h"
#include "minimize/bit_mix.h"
#include "minimize/list_interner.h"
#include "minimize/node_order.h"
#include "minimize/signatures.h"
#include "text/windows1250.h"

namespace {

constexpr std::uint32_t windowReach = 1000;  // a window spans at most 1001 positions
constexpr std::uint32_t prefetchDistance = 16;

// What a list member is compared by: the identity of the list below it (0 for
// none), its letter code and its end flag, in one integer. Its nodeKey
// follows from these three, since the keys are computed from the letter
// codes, end flags and heights below, so it need not be kept.
using Member = std::uint64_t;

Member memberOf(const GraphNode& node, std::uint32_t below) {
    return (std::uint64_t{below} << 7) | (static_cast<std::uint64_t>(letterCode(node.letter)) << 1) | (node.isWordEnd != 0 ? 1u : 0u);
}

std::uint64_t hashOfMember(const Member& member) { return member; }  // the interner mixes it in

// Identities of the child lists, so that a window finds its identical lists
// without comparing every pair. Two lists get one identity exactly when
// sameChildLists takes them for equal: the same head key, and the same
// members in any order. Each list is interned by its sorted members, tagged
// with its head key. Until the dead are marked, compactIndex of a parent
// holds the identity of its child list.
class ListIdentities {
public:
    // Children lie above their parents: from the top index down, every list
    // finds the lists below its members done.
    void compute(NodeStore& store) {
        for (std::uint32_t parent = store.nodeCount; parent-- > 1;)
            if (store[parent].firstChild != 0) store[parent].compactIndex = listOf(store, store[parent].firstChild);
    }

    // Node 0, the root list and one copy of every distinct child list: the
    // merge keeps at least these live, whatever the windows find.
    std::uint64_t leastLiveCount(const NodeStore& store) const {
        std::uint64_t rootList = 0;
        for (std::uint32_t node = 1; node != 0; node = store[node].nextSibling) ++rootList;
        return 1 + rootList + lists_.memberCount();
    }

private:
    std::uint32_t listOf(const NodeStore& store, std::uint32_t head) {
        members_.clear();
        for (std::uint32_t member = head; member != 0; member = store[member].nextSibling)
            members_.push_back(memberOf(store[member], store[member].compactIndex));
        if (members_.size() == 2) {
            if (members_[1] < members_[0]) std::swap(members_[0], members_[1]);
        } else if (members_.size() > 2) {
            std::sort(members_.begin(), members_.end());
        }
        return lists_.intern(members_, store[head].nodeKey);
    }

    ListInterner<Member, hashOfMember> lists_;
    std::vector<Member> members_;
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

struct MergeCounts {
    std::uint32_t merged = 0;
    std::uint32_t redirected = 0;
};

// In a window, the earliest list of each identity keeps it and every later
// one is replaced by it: sameChildLists is an equivalence, so that is what
// comparing every pair in window order with canMerge decides. Each list has
// one parent, which is pointed at the kept list at once; node 1 keeps its
// link.
void mergeWindow(NodeStore& store, const NodeOrder& nodeOrder, std::uint32_t first, std::uint32_t last, WindowKeepers& keepers,
                 MergeCounts& counts) {
    for (std::uint32_t position = first; position <= last; ++position) {
        const std::uint32_t parent = nodeOrder[position];
        const std::uint32_t head = store[parent].firstChild;
        // Comparing stops at the first leaf; a checked order never has one here.
        if (head == 0) break;
        std::uint32_t keeper = keepers.keeperOf(store[parent].compactIndex, head);
        if (keeper == 0) continue;
        ++counts.merged;
        if (parent != 1) {
            store[parent].firstChild = keeper;
            ++counts.redirected;
        }
    }
    keepers.clear();
}

// The last position of the window that starts at first: the run of equal
// subtreeKey, cut after 1001 positions. Asks early for the nodes of the
// window, which lie all over the store.
std::uint32_t endOfWindow(const NodeStore& store, const NodeOrder& nodeOrder, std::uint32_t first, std::uint32_t lastPosition) {
    const std::uint32_t key = store[nodeOrder[first]].subtreeKey;
    const std::uint32_t reach = lastPosition - first > windowReach ? first + windowReach : lastPosition;
    std::uint32_t last = first;
    while (last + 1 <= reach) {
        if (last + prefetchDistance <= lastPosition) __builtin_prefetch(&store[nodeOrder[last + prefetchDistance]]);
        const GraphNode& next = store[nodeOrder[last + 1]];
        if (next.subtreeKey != key) break;
        ++last;
    }
    return last;
}

void logWindow(const NodeStore& store, const NodeOrder& nodeOrder, std::uint32_t merged, std::uint32_t first, std::uint32_t last,
               const ConversionLog& log) {
    logLineFormatted(log, "  Polaczylem juz %u z %u, ktore przerobilem", merged, first);
    logLineFormatted(log, "  Przedzial od %u do %u, robie... GLEB syna= %u", first, last, static_cast<unsigned>(store[nodeOrder[first]].height));
}

// Every window of the order, from the first node with children on: points
// the parents of replaced lists at the kept ones and counts both.
void mergeWindows(NodeStore& store, const NodeOrder& nodeOrder, MergeCounts& counts, const ConversionLog& log) {
    const std::uint32_t lastPosition = store.nodeCount - 2;  // nodeCount >= 2 here
    // Heights rise with subtreeKey (heightWeight passes every letter sum),
    // so the leaves make up the front of the order: no need to visit them.
    const auto isLeaf = [&store](std::uint32_t node) { return store[node].height == 0; };
    const auto leavesEnd = std::partition_point(nodeOrder.begin(), nodeOrder.begin() + lastPosition, isLeaf);
    std::uint32_t first = static_cast<std::uint32_t>(leavesEnd - nodeOrder.begin());
    if (isLeaf(nodeOrder[first])) first = lastPosition + 1;

    WindowKeepers keepers;
    while (first < lastPosition) {
        std::uint32_t last = endOfWindow(store, nodeOrder, first, lastPosition);
        if (first % 100 == 0) logWindow(store, nodeOrder, counts.merged, first, last, log);
        mergeWindow(store, nodeOrder, first, last, keepers, counts);
        first = last + 1;
    }
}

// Marks what the root list reaches live, and clears every other node but
// the two at the start; returns how many were cleared. Every compactIndex is
// back to 0 afterwards. The liveness walk is started by the caller.
std::uint32_t markDead(NodeStore& store, std::uint32_t liveCount, const ConversionLog& log) {
    logLineFormatted(log, windows1250("  Odnalazłem %u martwych wezlow (zywych jest %u) ").c_str(), store.nodeCount - liveCount, liveCount);

    store[0].compactIndex = 0;
    store[1].compactIndex = 0;
    std::uint32_t dead = 0;
    for (std::uint32_t node = 2; node < store.nodeCount; ++node) {
        GraphNode& current = store[node];
        current.compactIndex = 0;
        if (current.isLive != 0) continue;
        current.letter = 'X';
        current.nextSibling = 0;
        current.firstChild = 0;
        ++dead;
    }
    return dead;
}

void clearIdentities(NodeStore& store) {
    for (std::uint32_t node = 0; node < store.nodeCount; ++node) store[node].compactIndex = 0;
}

}  // namespace

// Node 0, the null link, ends every sibling list and stands below every
// leaf. The walk goes down first children before it follows any sibling
// link, so the first leaf it reaches marks node 0 live before any list is
// left; from then on every sibling walk stops at node 0 as at a node already
// marked, and no leaf is stepped below. That is also why liveCount counts
// node 0.
void markLive(NodeStore& store, std::uint32_t node, std::uint32_t& liveCount) { markLiveUpTo(store, node, liveCount, UINT32_MAX); }

bool markLiveUpTo(NodeStore& store, std::uint32_t node, std::uint32_t& liveCount, std::uint32_t liveLimit) {
    do {
        store[node].isLive = 1;
        if (++liveCount > liveLimit) return false;
        std::uint32_t child = store[node].firstChild;
        std::uint32_t sibling = store[node].nextSibling;
        // The sibling comes in while the walk is below the child.
        __builtin_prefetch(&store[sibling]);
        if (store[child].isLive == 0 && !markLiveUpTo(store, child, liveCount, liveLimit)) return false;
        node = sibling;
    } while (store[node].isLive == 0);
    return true;
}

MergeResult mergeAndPrune(NodeStore& store, const NodeOrder& nodeOrder, std::uint32_t& liveCount, const ConversionLog& log,
                          std::uint32_t liveLimit, std::uint64_t* leastLive) {
    logLine(log, "  Rozpoczynam laczenie wezlow");
    long start = wallClockSeconds(log);
    MergeCounts counts;
    try {
        ListIdentities identities;
        identities.compute(store);
        if (const std::uint64_t least = identities.leastLiveCount(store); least > liveLimit) {
            if (leastLive) *leastLive = least;
            clearIdentities(store);
            return MergeResult::tooManyLive;
        }
    } catch (const std::bad_alloc&) {
        clearIdentities(store);
        logOutOfMemory(log);
        return MergeResult::outOfMemory;
    }

    mergeWindows(store, nodeOrder, counts, log);
    logLine(log, "  Rozpoczynam usuwanie wezlow");
    logLineFormatted(log, windows1250("  Rozpoczyna usuwanie wezlow. Wezly kwalifikujace sie do usunięcia %ld").c_str(), static_cast<long>(counts.merged));
    logTextFormatted(log, "  Zmienilem sasiadow w - usunalem %ld \n", static_cast<long>(counts.redirected));
    // A graph from stage 1 has one link into every node: a replaced head,
    // linked from its parent, is no node's next sibling, so no "BLAD !!!".
    logLine(log, windows1250("  Odnajduję martwe węzły ").c_str());
    liveCount = 0;
    // The walk stops at the first live node past the limit.
    if (!markLiveUpTo(store, 1, liveCount, liveLimit)) {
        clearIdentities(store);
        return MergeResult::tooManyLive;
    }
    std::uint32_t dead = markDead(store, liveCount, log);
    logTextFormatted(log, "  Polaczylem sasiadow w %ld sekund - usunalem %ld \n", wallClockSeconds(log) - start, static_cast<long>(dead));
    return MergeResult::merged;
}
