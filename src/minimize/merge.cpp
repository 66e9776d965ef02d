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
#include "minimize/internal/appended_records.h"
#include "minimize/internal/bit_mix.h"
#include "minimize/internal/list_interner.h"
#include "minimize/node_order.h"
#include "minimize/signatures.h"
#include "text/windows1250.h"

namespace {

constexpr std::uint32_t windowReach = 1000;  // a window spans at most 1001 positions
// How far ahead in the order the nodes are asked for: the loads are
// independent, and they come from all over the store.
constexpr std::uint32_t prefetchDistance = 64;

// What a list member is compared by: the identity of the list below it (0 for
// none), its letter code and its end flag, in one integer. Its nodeKey
// follows from these three, since the keys are computed from the letter
// codes, end flags and heights below, so it need not be kept.
using Member = std::uint64_t;

Member memberOf(const GraphNode& node, std::uint32_t below) {
    return (std::uint64_t{below} << 7) | (static_cast<std::uint64_t>(letterCode(node.letter)) << 1) | (node.isWordEnd != 0 ? 1u : 0u);
}

std::uint64_t hashOfMember(const Member& member) { return member; }  // the interner mixes it in

// Positions first to last of nodeOrder, compared with each other.
struct Window {
    std::uint32_t first, last;
};

// Every window of the order, from the first node with children on: runs of
// equal subtreeKey, cut after 1001 positions. Read off the keys in one pass
// in order, before they give way to the list identities; the windows
// themselves are then walked without a key.
std::vector<Window> findWindows(const NodeStore& store, const NodeOrder& nodeOrder) {
    std::vector<Window> windows;
    const std::uint32_t lastPosition = store.nodeCount - 2;  // nodeCount >= 2 here
    // Heights rise with subtreeKey (heightWeight passes every letter sum),
    // so the leaves make up the front of the order: no need to visit them.
    const auto isLeaf = [&store](std::uint32_t node) { return store.height[node] == 0; };
    const auto leavesEnd = std::partition_point(nodeOrder.begin(), nodeOrder.begin() + lastPosition, isLeaf);
    const std::uint32_t first = static_cast<std::uint32_t>(leavesEnd - nodeOrder.begin());
    if (first >= lastPosition || isLeaf(nodeOrder[first])) return windows;

    const std::uint32_t* keys = store.subtreeKey.data();
    Window window{first, first};
    std::uint32_t key = keys[nodeOrder[first]];
    for (std::uint32_t position = first + 1; position <= lastPosition; ++position) {
        if (position + prefetchDistance <= lastPosition) __builtin_prefetch(&keys[nodeOrder[position + prefetchDistance]]);
        const std::uint32_t next = keys[nodeOrder[position]];
        if (next != key || position - window.first > windowReach) {
            windows.push_back(window);
            window.first = position;
            key = next;
        }
        window.last = position;
    }
    // A window of the last position alone compares nothing and is not logged.
    if (window.first < lastPosition) windows.push_back(window);
    return windows;
}

// Lists of one or two members, five in six of a trie's, interned with their
// members and tag in the slot itself: one probe finds such a list, where the
// general interner looks at its slot, its entry and its members in turn, each
// a miss in a table of some megabytes. Their identities have the top bit set,
// apart from the general interner's.
class SmallLists {
public:
    static constexpr std::uint32_t mark = 0x80000000u;
    static constexpr Member none = ~Member{0};  // no member has letter code 63

    // The identity of the list first, second (none for a list of one) with
    // tag; a new one, numbered on, when the list is new.
    std::uint32_t intern(Member first, Member second, std::uint32_t tag, bool& created) {
        const std::uint64_t hash = hashOf(first, second, tag);
        created = false;
        Slot& recent = recent_[(hash >> 40) & (recentSlots - 1)];
        if (recent.identity != 0 && recent.first == first && recent.second == second && recent.tag == tag) return recent.identity;
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hash & mask;
        for (; slots_[slot].identity != 0; slot = (slot + 1) & mask) {
            const Slot& found = slots_[slot];
            if (found.first == first && found.second == second && found.tag == tag) {
                recent = found;
                return found.identity;
            }
        }
        created = true;
        const std::uint32_t identity = next(second);
        slots_[slot] = {first, second, tag, identity};
        recent = slots_[slot];
        if (2 * ++findable_ > slots_.size()) grow();
        return identity;
    }

    // A list its caller knows to be new gets the next identity without a
    // look at the table, and is not found there until findable.
    std::uint32_t setAside(Member first, Member second, std::uint32_t tag) {
        const std::uint32_t identity = next(second);
        if (asideFrom_ == 0) asideFrom_ = identity & ~mark;
        const Slot gap{};
        while (aside_.size() + asideFrom_ < (identity & ~mark)) aside_.push_back(gap);
        aside_.push_back(Slot{first, second, tag, identity});
        return identity;
    }
    void makeFindable(std::uint32_t identity) {
        place(aside_[(identity & ~mark) - asideFrom_]);
        if (2 * ++findable_ > slots_.size()) grow();
    }

    // One more than the identities given, without the mark.
    std::uint32_t count() const { return count_ + 1; }

    // The members of all these lists, each list counted once.
    std::size_t memberCount() const { return members_; }

private:
    struct Slot {
        Member first, second;
        std::uint32_t tag, identity;  // identity 0: free
    };

    // The identity of a new list ending in second.
    std::uint32_t next(Member second) {
        // Only a store of billions of nodes has that many lists.
        if (count_ + 1 == mark) throw std::bad_alloc();
        members_ += second == none ? 1 : 2;
        return mark | ++count_;
    }

    static std::uint64_t hashOf(Member first, Member second, std::uint32_t tag) {
        return mix(mix(first ^ (std::uint64_t{tag} << 40)) ^ second);
    }

    void place(const Slot& list) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hashOf(list.first, list.second, list.tag) & mask;
        while (slots_[slot].identity != 0) slot = (slot + 1) & mask;
        slots_[slot] = list;
    }

    void grow() {
        std::vector<Slot> old(slots_.size() * 2, Slot{});
        old.swap(slots_);
        for (const Slot& moved : old)
            if (moved.identity != 0) place(moved);
    }

    // The lists met last at each of a few thousand places: the common ones
    // (a word's last letter or two) are found without leaving the cache.
    static constexpr std::size_t recentSlots = 4096;
    std::vector<Slot> recent_ = std::vector<Slot>(recentSlots, Slot{});
    std::vector<Slot> slots_ = std::vector<Slot>(std::size_t{1} << 16, Slot{});
    AppendedRecords<Slot> aside_;  // the lists from the first set aside on, by number
    std::uint32_t asideFrom_ = 0;
    std::uint32_t count_ = 0;
    std::size_t findable_ = 0;
    std::size_t members_ = 0;
};

// Identities of the child lists, so that a window finds its identical lists
// without comparing every pair. Two lists get one identity exactly when
// sameChildLists takes them for equal: the same head key, and the same
// members in any order. Each list is interned by its sorted members, tagged
// with its head key. Until the dead are marked, compactIndex of a parent
// holds the identity of its child list.
class ListIdentities {
public:
    // Children lie above their parents: from the top index down, every list
    // finds the lists below its members done. The identities take the place
    // of the keys, node by node: once a node's own list has an identity, its
    // key is needed only as the key of a list head, which follows from the
    // height and the letters of the list below it.
    void compute(NodeStore& store) {
        std::uint32_t* slots = store.subtreeKey.data();
        for (std::uint32_t parent = store.nodeCount; parent-- > 1;) {
            const std::uint32_t head = store[parent].firstChild;
            slots[parent] = head == 0 ? 0 : listOf(store, head, slots);
        }
        if (store.nodeCount > 0) slots[0] = 0;
        store.compactIndex.swap(store.subtreeKey);
        store.subtreeKey = LargeVector<std::uint32_t>();
    }

    // Node 0, the root list and one copy of every distinct child list: the
    // merge keeps at least these live, whatever the windows find.
    std::uint64_t leastLiveCount(const NodeStore& store) const {
        std::uint64_t rootList = 0;
        for (std::uint32_t node = 1; node != 0; node = store[node].nextSibling) ++rootList;
        return 1 + rootList + small_.memberCount() + lists_.memberCount();
    }

private:
    // The lists below the members have their identities in slots.
    std::uint32_t listOf(const NodeStore& store, std::uint32_t head, const std::uint32_t* slots) {
        members_.clear();
        std::uint32_t sum = 0;
        for (std::uint32_t member = head; member != 0; member = store[member].nextSibling) {
            members_.push_back(memberOf(store[member], slots[member]));
            sum += static_cast<std::uint32_t>(letterCode(store[member].letter));
        }
        const std::uint32_t below = slots[head];
        const std::uint32_t headKey = below == 0 ? 0 : letterSumOf(below) + static_cast<std::uint32_t>(store.height[head]) * heightWeight;
        const std::uint32_t tag = nodeKeyOf(store[head], headKey);
        if (!tracking_ && ++listsMet_ >= trackedAfter && 2 * (small_.count() + lists_.count()) > listsMet_) {
            tracking_ = true;
            smallTrackedFrom_ = small_.count();
            largeTrackedFrom_ = lists_.count();
        }
        const bool isNew = tracking_ && standsAboveAFreshList();
        // Equal lists hold the same letters: the first of them tells the sum.
        std::uint32_t identity = 0;
        bool created = isNew;
        if (members_.size() <= 2) {
            Member first = members_[0], second = SmallLists::none;
            if (members_.size() == 2) {
                first = std::min(members_[0], members_[1]);
                second = std::max(members_[0], members_[1]);
            }
            identity = isNew ? small_.setAside(first, second, tag) : small_.intern(first, second, tag, created);
            if (created) smallLetterSums_.push_back(sum);
        } else {
            std::sort(members_.begin(), members_.end());
            identity = isNew ? lists_.setAside(members_, tag) : lists_.intern(members_, tag);
            created = identity == letterSums_.size();
            if (created) letterSums_.push_back(sum);
        }
        if (!tracking_) return identity;
        if (!created) return givenAgain(identity);
        const Fresh given{0, true, !isNew};
        (identity & SmallLists::mark) != 0 ? smallFresh_.push_back(given) : largeFresh_.push_back(given);
        if (isNew)
            for (Member member : members_)
                if (Fresh& list = freshOf(belowOf(member)); list.givenOnce) list.waiting = identity;
        return identity;
    }

    // Every child list has one parent, so a list below which stands the
    // only copy of a list met so far is new without a look at either table:
    // an equal one would need another copy. It is found only once that copy
    // is met, which on lists that share little (random words) spares nearly
    // every probe of tables far larger than the caches. A list already
    // waiting on such a list is made findable first, so that the answer
    // holds however the lists are shared. Keeping count costs a look at a
    // list's state on every list met again: it is kept only once more than
    // half the lists met were new, past the first tens of thousands, for
    // the lists made from then on (the others count as met again). Where
    // lists repeat, as in Debian's list (one in fourteen new), it never is.
    static constexpr std::uint32_t trackedAfter = std::uint32_t{1} << 16;
    struct Fresh {
        std::uint32_t waiting;  // the list set aside for this one, 0 for none
        bool givenOnce;
        bool findable;
    };

    static std::uint32_t belowOf(Member member) { return static_cast<std::uint32_t>(member >> 7); }

    Fresh& freshOf(std::uint32_t identity) {
        if ((identity & SmallLists::mark) != 0) {
            const std::uint32_t number = identity & ~SmallLists::mark;
            return number < smallTrackedFrom_ ? untracked_ : smallFresh_[number - smallTrackedFrom_];
        }
        return identity < largeTrackedFrom_ ? untracked_ : largeFresh_[identity - largeTrackedFrom_];
    }

    bool standsAboveAFreshList() {
        bool fresh = false;
        for (Member member : members_) {
            const std::uint32_t below = belowOf(member);
            if (below == 0) continue;
            const Fresh& list = freshOf(below);
            if (!list.givenOnce) continue;
            if (list.waiting == 0) fresh = true;
            else givenAgain(below);
        }
        return fresh;
    }

    std::uint32_t givenAgain(std::uint32_t identity) {
        Fresh& list = freshOf(identity);
        list.givenOnce = false;
        if (list.waiting != 0) {
            if (Fresh& waiting = freshOf(list.waiting); !waiting.findable) {
                waiting.findable = true;
                (list.waiting & SmallLists::mark) != 0 ? small_.makeFindable(list.waiting) : lists_.makeFindable(list.waiting);
            }
            list.waiting = 0;
        }
        return identity;
    }

    std::uint32_t letterSumOf(std::uint32_t identity) const {
        return (identity & SmallLists::mark) != 0 ? smallLetterSums_[(identity & ~SmallLists::mark) - 1] : letterSums_[identity];
    }

    SmallLists small_;
    ListInterner<Member, hashOfMember> lists_;
    std::vector<Member> members_;
    std::vector<std::uint32_t> letterSums_{0};  // of each identity's letters; none for identity 0
    std::vector<std::uint32_t> smallLetterSums_;
    bool tracking_ = false;
    std::uint32_t listsMet_ = 0;
    std::uint32_t smallTrackedFrom_ = 0, largeTrackedFrom_ = 0;  // the first lists kept count of
    AppendedRecords<Fresh> largeFresh_, smallFresh_;
    Fresh untracked_{0, false, true};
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
// link. The nodes lie all over the store: those a few positions on are
// asked for early, across the window's end.
void mergeWindow(NodeStore& store, const NodeOrder& nodeOrder, Window window, WindowKeepers& keepers, MergeCounts& counts) {
    const std::size_t positions = nodeOrder.size();
    for (std::uint32_t position = window.first; position <= window.last; ++position) {
        if (position + prefetchDistance < positions) {
            const std::uint32_t ahead = nodeOrder[position + prefetchDistance];
            __builtin_prefetch(&store[ahead]);
            __builtin_prefetch(&store.compactIndex[ahead]);
        }
        const std::uint32_t parent = nodeOrder[position];
        const std::uint32_t head = store[parent].firstChild;
        // Comparing stops at the first leaf; a checked order never has one here.
        if (head == 0) break;
        std::uint32_t keeper = keepers.keeperOf(store.compactIndex[parent], head);
        if (keeper == 0) continue;
        ++counts.merged;
        if (parent != 1) {
            store[parent].firstChild = keeper;
            ++counts.redirected;
        }
    }
    keepers.clear();
}

void logWindow(const NodeStore& store, const NodeOrder& nodeOrder, std::uint32_t merged, Window window, const ConversionLog& log) {
    logLineFormatted(log, "  Polaczylem juz %u z %u, ktore przerobilem", merged, window.first);
    logLineFormatted(log, "  Przedzial od %u do %u, robie... GLEB syna= %u", window.first, window.last,
                     static_cast<unsigned>(store.height[nodeOrder[window.first]]));
}

// Every window of the order: points the parents of replaced lists at the
// kept ones and counts both.
void mergeWindows(NodeStore& store, const NodeOrder& nodeOrder, const std::vector<Window>& windows, MergeCounts& counts,
                  const ConversionLog& log) {
    WindowKeepers keepers;
    for (const Window& window : windows) {
        if (window.first % 100 == 0) logWindow(store, nodeOrder, counts.merged, window, log);
        mergeWindow(store, nodeOrder, window, keepers, counts);
    }
}

// Marks what the root list reaches live, and clears every other node but
// the two at the start; returns how many were cleared. Every compactIndex is
// back to 0 afterwards. The liveness walk is started by the caller.
std::uint32_t markDead(NodeStore& store, std::uint32_t liveCount, const ConversionLog& log) {
    logLineFormatted(log, windows1250("  Odnalazłem %u martwych wezlow (zywych jest %u) ").c_str(), store.nodeCount - liveCount, liveCount);

    std::fill(store.compactIndex.begin(), store.compactIndex.end(), 0);
    std::uint32_t dead = 0;
    for (std::uint32_t node = 2; node < store.nodeCount; ++node) {
        if (store.isLive[node] != 0) continue;
        GraphNode& current = store[node];
        current.letter = 'X';
        current.nextSibling = 0;
        current.firstChild = 0;
        ++dead;
    }
    return dead;
}

// After a merge that stopped: no identity is left in compactIndex, and the
// keys, which they may have begun to replace, are gone.
void clearIdentities(NodeStore& store) {
    if (store.compactIndex.empty()) store.compactIndex.swap(store.subtreeKey);
    store.subtreeKey = LargeVector<std::uint32_t>();
    std::fill(store.compactIndex.begin(), store.compactIndex.end(), 0);
}

}  // namespace

// Node 0, the null link, ends every sibling list and stands below every
// leaf. The walk goes down first children before it follows any sibling
// link, so the first leaf it reaches marks node 0 live before any list is
// left; from then on every sibling walk stops at node 0 as at a node already
// marked, and no leaf is stepped below. That is also why liveCount counts
// node 0.
void markLive(NodeStore& store, std::uint32_t node, std::uint32_t& liveCount) { markLiveUpTo(store, node, liveCount, UINT32_MAX); }

namespace {

bool markLiveFrom(NodeStore& store, std::uint32_t node, std::uint32_t& liveCount, std::uint32_t liveLimit) {
    unsigned char* live = store.isLive.data();
    do {
        live[node] = 1;
        if (++liveCount > liveLimit) return false;
        std::uint32_t child = store[node].firstChild;
        std::uint32_t sibling = store[node].nextSibling;
        // The sibling comes in while the walk is below the child.
        __builtin_prefetch(&store[sibling]);
        __builtin_prefetch(&live[sibling]);
        if (live[child] == 0 && !markLiveFrom(store, child, liveCount, liveLimit)) return false;
        node = sibling;
    } while (live[node] == 0);
    return true;
}

}  // namespace

bool markLiveUpTo(NodeStore& store, std::uint32_t node, std::uint32_t& liveCount, std::uint32_t liveLimit) {
    if (store.isLive.size() < store.nodeCount) store.isLive.resize(store.nodeCount, 0);
    return markLiveFrom(store, node, liveCount, liveLimit);
}

MergeResult mergeAndPrune(NodeStore& store, const NodeOrder& nodeOrder, std::uint32_t& liveCount, const ConversionLog& log, std::uint32_t liveLimit,
                          std::uint64_t* leastLive) {
    logLine(log, "  Rozpoczynam laczenie wezlow");
    long start = wallClockSeconds(log);
    MergeCounts counts;
    std::vector<Window> windows;
    try {
        windows = findWindows(store, nodeOrder);
        ListIdentities identities;
        identities.compute(store);
        if (const std::uint64_t least = identities.leastLiveCount(store); least > liveLimit) {
            if (leastLive) *leastLive = least;
            clearIdentities(store);
            return MergeResult::tooManyLive;
        }
        store.isLive.assign(store.nodeCount, 0);
    } catch (const std::bad_alloc&) {
        clearIdentities(store);
        logOutOfMemory(log);
        return MergeResult::outOfMemory;
    }

    mergeWindows(store, nodeOrder, windows, counts, log);
    logLine(log, "  Rozpoczynam usuwanie wezlow");
    logLineFormatted(log, windows1250("  Rozpoczyna usuwanie wezlow. Wezly kwalifikujace sie do usunięcia %ld").c_str(), static_cast<long>(counts.merged));
    logTextFormatted(log, "  Zmienilem sasiadow w - usunalem %ld \n", static_cast<long>(counts.redirected));
    // A graph from stage 1 has one link into every node: a replaced head,
    // linked from its parent, is no node's next sibling, so no "BLAD !!!".
    logLine(log, windows1250("  Odnajduję martwe węzły ").c_str());
    liveCount = 0;
    // The walk stops at the first live node past the limit.
    if (!markLiveFrom(store, 1, liveCount, liveLimit)) {
        clearIdentities(store);
        return MergeResult::tooManyLive;
    }
    std::uint32_t dead = markDead(store, liveCount, log);
    logTextFormatted(log, "  Polaczylem sasiadow w %ld sekund - usunalem %ld \n", wallClockSeconds(log) - start, static_cast<long>(dead));
    return MergeResult::merged;
}
