#include "minimize/minimal_layout.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>
#include <numeric>
#include <span>

#include "graph/graph_check.h"
#include "graph/letter_code.h"
#include "graph/node_store.h"
#include "graph/word_table.h"
#include "minimize/internal/bit_mix.h"
#include "minimize/internal/list_interner.h"

namespace {

// A member of a list as the file stores it: letter code, end flag and the
// identity of the list below, packed so that sorting and comparing is one
// integer operation.
using Member = std::uint64_t;

std::uint32_t belowOf(Member member) { return static_cast<std::uint32_t>(member >> 7); }
int codeOf(Member member) { return static_cast<int>((member >> 1) & 63); }
bool endOf(Member member) { return (member & 1) != 0; }

std::uint64_t hashOfMember(const Member& member) { return member; }  // the interner mixes it in
std::uint32_t belowOfMember(const Member& member) { return belowOf(member); }

// Distinct lists, each a sorted run of members; identity 0 is the empty list.
using ListTable = ListInterner<Member, hashOfMember, belowOfMember>;

// The lists of the trie as the game sees them, from the root list down. A
// game list is made of the nodes of one or more sibling lists of the trie:
// members with the same letter code become one member (a word ends there
// when one of them ends a word), and the lists below them are joined in
// turn. The trie is a tree, so every node is met once; the depth is at most
// the 15 letters of a word, and each level keeps its own scratch vectors.
// The lists below are made in the order of the members' codes, which numbers
// the identities. Every distinct list takes at least one record of its own,
// so the building stops once more lists than listLimit are found
// (overLimit).
class GameListBuilder {
public:
    GameListBuilder(const NodeStore& store, ListTable& lists, std::size_t listLimit) : store_(store), lists_(lists), listLimit_(listLimit) {}

    bool overLimit() const { return lists_.count() - 1 > listLimit_; }

    // The identity of the game list of the sibling list that starts at
    // head; 0 once overLimit.
    std::uint32_t listOf(std::uint32_t head, std::size_t depth = 0) {
        if (overLimit()) return 0;
        const GraphNode& first = store_[head];
        if (first.nextSibling == 0) return singleNodeListOf(first, depth);
        // Nearly every list has members of distinct codes, each a member of
        // its own: they are taken in code order from a mask, with nothing to
        // sort or join.
        std::uint64_t codes = 0;
        std::uint32_t* byCode = byCode_[depth];
        for (std::uint32_t node = head; node != 0; node = store_[node].nextSibling) {
            // The lists below are walked next: their heads, which lie all
            // over the store, come in meanwhile.
            __builtin_prefetch(&store_[store_[node].firstChild]);
            const std::uint64_t code = std::uint64_t{1} << letterCode(store_[node].letter);
            if ((codes & code) != 0) {
                heads_[depth].assign(1, head);
                return joinedListOf(depth);
            }
            codes |= code;
            byCode[std::countr_zero(code)] = node;
        }
        std::vector<Member>& members = members_[depth];
        members.clear();
        for (; codes != 0; codes &= codes - 1) {
            const GraphNode& node = store_[byCode[std::countr_zero(codes)]];
            const std::uint32_t belowList = node.firstChild == 0 ? 0 : listOf(node.firstChild, depth + 1);
            members.push_back(memberOf(belowList, letterCode(node.letter), node.isWordEnd != 0));
        }
        if (overLimit()) return 0;
        std::sort(members.begin(), members.end());
        return lists_.intern(members);
    }

private:
    struct Node {
        int code;
        bool wordEnd;
        std::uint32_t firstChild;
    };

    static Member memberOf(std::uint32_t belowList, int code, bool wordEnd) {
        return (std::uint64_t{belowList} << 7) | (static_cast<std::uint64_t>(code) << 1) | (wordEnd ? 1u : 0u);
    }

    // A list of one node, as most are.
    std::uint32_t singleNodeListOf(const GraphNode& node, std::size_t depth) {
        const std::uint32_t belowList = node.firstChild == 0 ? 0 : listOf(node.firstChild, depth + 1);
        if (overLimit()) return 0;
        const Member member = memberOf(belowList, letterCode(node.letter), node.isWordEnd != 0);
        return lists_.intern(std::span<const Member>(&member, 1));
    }

    // The game list of the sibling lists that start at heads_[depth], whose
    // members of one code are joined.
    std::uint32_t joinedListOf(std::size_t depth) {
        std::vector<Node>& nodes = nodes_[depth];
        nodes.clear();
        for (std::uint32_t head : heads_[depth])
            for (std::uint32_t node = head; node != 0; node = store_[node].nextSibling)
                nodes.push_back({letterCode(store_[node].letter), store_[node].isWordEnd != 0, store_[node].firstChild});
        std::sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) { return a.code < b.code; });
        std::vector<Member>& members = members_[depth];
        members.clear();
        for (std::size_t first = 0; first < nodes.size();) {
            std::size_t last = first;
            bool wordEnd = false;
            std::vector<std::uint32_t>& below = heads_[depth + 1];
            below.clear();
            for (; last < nodes.size() && nodes[last].code == nodes[first].code; ++last) {
                wordEnd = wordEnd || nodes[last].wordEnd;
                if (nodes[last].firstChild != 0) below.push_back(nodes[last].firstChild);
            }
            std::uint32_t belowList = below.empty() ? 0 : below.size() == 1 ? listOf(below[0], depth + 1) : joinedListOf(depth + 1);
            members.push_back(memberOf(belowList, nodes[first].code, wordEnd));
            first = last;
            if (overLimit()) return 0;
        }
        std::sort(members.begin(), members.end());
        return lists_.intern(members);
    }

    static constexpr std::size_t levels = longestWord + 2;
    const NodeStore& store_;
    ListTable& lists_;
    std::size_t listLimit_;
    std::uint32_t byCode_[levels][64] = {};
    std::vector<Node> nodes_[levels];
    std::vector<Member> members_[levels];
    std::vector<std::uint32_t> heads_[levels + 1];
};

// Members told apart by value, for the few lists that stand below members of
// more than one kind.
class MemberSet {
public:
    // False when member was there already; members are never 0.
    bool insert(Member member) {
        if (2 * (used_ + 1) > slots_.size()) grow();
        std::size_t slot = place(member);
        if (slots_[slot] == member) return false;
        slots_[slot] = member;
        ++used_;
        return true;
    }

private:
    std::size_t place(Member member) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = mix(member) & mask;
        while (slots_[slot] != 0 && slots_[slot] != member) slot = (slot + 1) & mask;
        return slot;
    }

    void grow() {
        std::vector<Member> old(std::max<std::size_t>(1024, 2 * slots_.size()), 0);
        old.swap(slots_);
        for (Member member : old)
            if (member != 0) slots_[place(member)] = member;
    }

    std::vector<Member> slots_;
    std::size_t used_ = 0;
};

// A record stands for one member, so the layout needs a record for each
// distinct member at least. Most lists stand below members of one kind
// (letter code and end flag), so a member is first told by the list below
// it, and only the lists below members of several kinds need a table.
std::size_t distinctMembers(const ListTable& lists) {
    constexpr std::uint8_t noKind = 0;
    std::vector<std::uint8_t> firstKindBelow(lists.count(), noKind);  // kinds stored one up
    std::vector<bool> leafKinds(128, false);
    MemberSet otherKinds;
    std::size_t distinct = 0;
    for (std::uint32_t id = 1; id < lists.count(); ++id)
        for (const Member* member = lists.begin(id); member != lists.end(id); ++member) {
            const std::uint32_t below = belowOf(*member);
            const std::uint8_t kind = static_cast<std::uint8_t>((*member & 127) + 1);
            if (below == 0) {
                if (!leafKinds[kind - 1]) ++distinct;
                leafKinds[kind - 1] = true;
            } else if (firstKindBelow[below] == noKind) {
                firstKindBelow[below] = kind;
                ++distinct;
            } else if (firstKindBelow[below] != kind && otherKinds.insert(*member)) {
                ++distinct;
            }
        }
    return distinct;
}

// from, stably sorted by key (below buckets) into to.
template <class Record, class Key>
void countingSort(const std::vector<Record>& from, std::vector<Record>& to, std::size_t buckets, Key key) {
    std::vector<std::size_t> next(buckets + 1, 0);
    for (const Record& record : from) ++next[key(record) + 1];
    std::partial_sum(next.begin(), next.end(), next.begin());
    to.resize(from.size());
    for (const Record& record : from) to[next[key(record)]++] = record;
}

// For every list, the larger list whose run it ends (hostOf, 0 when it tops
// its own run) and the list that ends its own run (tailOf). A list can end
// the run of a list that holds all its members and more; each run has one
// such tail, which may have its own. The records saved are the members of
// the lists that found a host, so this is a matching in which each list
// weighs its size: taken largest lists first, a list takes the smallest free
// host, and when none is free it may move lists already placed to other
// hosts (a search for an augmenting path, bounded by a budget of hosts
// looked at). The root list keeps its own run, since it must begin at
// position 1.
class TailChooser {
public:
    TailChooser(const ListTable& lists, std::uint32_t root) : lists_(lists), root_(root) {
        const std::uint32_t count = lists.count();
        hostOf.assign(count, 0);
        tailOf.assign(count, 0);
        for (std::uint32_t id = 1; id < count; ++id)
            for (const Member* member = lists.begin(id); member != lists.end(id); ++member)
                if (member == lists.begin(id) || member[-1] != *member)
                    postings_.push_back({*member, static_cast<std::uint32_t>(lists.size(id)), id});
        sortPostings();
        skip_.resize(postings_.size() + 1);
        std::iota(skip_.begin(), skip_.end(), 0u);
        placeStart_.assign(count + 1, 0);
        places_.resize(postings_.size());
        for (const Posting& posting : postings_) ++placeStart_[posting.list + 1];
        std::partial_sum(placeStart_.begin(), placeStart_.end(), placeStart_.begin());
        std::vector<std::uint32_t> filled(placeStart_.begin(), placeStart_.end() - 1);
        for (std::uint32_t at = 0; at < postings_.size(); ++at) places_[filled[postings_[at].list]++] = at;
        runEnd_.resize(postings_.size());
        for (std::uint32_t at = static_cast<std::uint32_t>(postings_.size()); at-- > 0;)
            runEnd_[at] = at + 1 < postings_.size() && postings_[at + 1].member == postings_[at].member ? runEnd_[at + 1] : at + 1;
        runStart_.resize(postings_.size());
        for (std::uint32_t at = 0; at < postings_.size(); ++at)
            runStart_[at] = at > 0 && postings_[at - 1].member == postings_[at].member ? runStart_[at - 1] : at;
        seen_.assign(count, 0);
        from_.assign(count, 0);
    }

    // False, with leastRecords set, as soon as the layout is known to need
    // more than positionLimit records: a list that found no host tops a run
    // of its own for good (a search only moves lists that have a host), so
    // the records of such runs only add up.
    bool choose(std::size_t positionLimit) {
        std::vector<std::uint32_t> ids(lists_.count() - 1), order;
        std::iota(ids.begin(), ids.end(), 1u);
        countingSort(ids, order, largest_ + 1, [&](std::uint32_t id) { return largest_ - lists_.size(id); });
        leastRecords = 3 + lists_.size(root_);
        for (std::uint32_t small : order) {
            if (small == root_) continue;
            std::uint32_t host = firstHost(small, true);
            if (host != 0) take(host, small);
            else if (!augment(small)) leastRecords += lists_.size(small);
            if (leastRecords > positionLimit) return false;
        }
        return true;
    }

    std::vector<std::uint32_t> hostOf, tailOf;
    std::size_t leastRecords = 0;

private:
    struct Posting {
        Member member;
        std::uint32_t size;
        std::uint32_t list;
        bool operator<(const Posting& other) const {
            return member != other.member ? member < other.member : size != other.size ? size < other.size : list < other.list;
        }
    };
    static constexpr std::size_t searchBudget = 4000;  // hosts looked at in one search

    // By member, then size, then list: a stable counting sort for each
    // key from the last (the postings come by list), which on hundreds of
    // thousands of postings takes a fraction of a comparison sort.
    void sortPostings() {
        for (const Posting& posting : postings_) largest_ = std::max<std::size_t>(largest_, posting.size);
        std::vector<Posting> sorted;
        countingSort(postings_, sorted, largest_ + 1, [](const Posting& posting) { return posting.size; });
        countingSort(sorted, postings_, 128, [](const Posting& posting) { return posting.member & 127; });
        countingSort(postings_, sorted, lists_.count(), [](const Posting& posting) { return belowOf(posting.member); });
        postings_.swap(sorted);
    }

    // Hosts leave the postings once they have a tail; skipping the ones that
    // left is a find with path halving over the posting array.
    std::uint32_t next(std::uint32_t at, bool freeOnly) {
        if (!freeOnly) return at;
        while (skip_[at] != at) {
            skip_[at] = skip_[skip_[at]];
            at = skip_[at];
        }
        return at;
    }

    // The postings of small's member that the fewest lists hold, from the
    // first list larger than small. small's own postings stand in the runs of
    // its members, in member order.
    std::pair<std::uint32_t, std::uint32_t> candidates(std::uint32_t small) const {
        std::pair<std::uint32_t, std::uint32_t> best{0, 0};
        std::uint32_t bestLength = UINT32_MAX;
        for (std::uint32_t place = placeStart_[small]; place < placeStart_[small + 1]; ++place) {
            std::uint32_t first = runStart_[places_[place]], last = runEnd_[places_[place]];
            if (last - first < bestLength) {
                bestLength = last - first;
                best = {first, last};
            }
        }
        const std::uint32_t size = static_cast<std::uint32_t>(lists_.size(small));
        auto from = std::upper_bound(postings_.begin() + best.first, postings_.begin() + best.second, size,
                                     [](std::uint32_t value, const Posting& posting) { return value < posting.size; });
        best.first = static_cast<std::uint32_t>(from - postings_.begin());
        return best;
    }

    bool holds(std::uint32_t large, std::uint32_t small) const {
        const Member* big = lists_.begin(large);
        const Member* bigEnd = lists_.end(large);
        for (const Member* member = lists_.begin(small); member != lists_.end(small); ++member) {
            big = std::lower_bound(big, bigEnd, *member);
            if (big == bigEnd || *big != *member) return false;
            ++big;
        }
        return true;
    }

    std::uint32_t firstHost(std::uint32_t small, bool freeOnly) {
        auto [first, last] = candidates(small);
        for (std::uint32_t at = next(first, freeOnly); at < last; at = next(at + 1, freeOnly))
            if (holds(postings_[at].list, small)) return postings_[at].list;
        return 0;
    }

    void take(std::uint32_t host, std::uint32_t small) {
        if (tailOf[host] == 0)
            for (std::uint32_t place = placeStart_[host]; place < placeStart_[host + 1]; ++place)
                skip_[places_[place]] = places_[place] + 1;
        hostOf[small] = host;
        tailOf[host] = small;
    }

    // Breadth first over the lists that hold a host small could take: a free
    // host ends the search, and every list on the way moves one host on.
    bool augment(std::uint32_t small) {
        ++round_;
        std::vector<std::uint32_t>& queue = queue_;
        queue.assign(1, small);
        std::size_t budget = searchBudget;
        for (std::size_t at = 0; at < queue.size() && budget > 0; ++at) {
            std::uint32_t lower = queue[at];
            auto [first, last] = candidates(lower);
            for (std::uint32_t place = first; place < last && budget > 0; ++place) {
                std::uint32_t host = postings_[place].list;
                if (seen_[host] == round_ || host == hostOf[lower]) continue;
                --budget;
                if (!holds(host, lower)) continue;
                seen_[host] = round_;
                from_[host] = lower;
                if (tailOf[host] == 0) {
                    for (std::uint32_t free = host;;) {
                        std::uint32_t mover = from_[free];
                        std::uint32_t left = hostOf[mover];
                        take(free, mover);
                        if (mover == small) return true;
                        free = left;
                    }
                }
                queue.push_back(tailOf[host]);
            }
        }
        return false;
    }

    const ListTable& lists_;
    std::uint32_t root_;
    std::vector<Posting> postings_;
    std::vector<std::uint32_t> skip_, placeStart_, places_, seen_, from_, queue_;
    std::vector<std::uint32_t> runStart_, runEnd_;  // of each posting: the postings of the same member
    std::uint32_t round_ = 0;
    std::size_t largest_ = 0;  // the size of the largest list
};

// Where each list stands: the root's run first, then every other run that
// tops a chain of tails; a list of a chain starts where its tail of the
// top's run begins.
struct RunLayout {
    std::vector<std::uint32_t> position;  // of each list's first record
    std::vector<std::uint32_t> tops;      // the lists that head a run, in file order
    std::uint64_t end = 1;                // the position after the last run
    std::size_t sharedTails = 0;
};

RunLayout placeRuns(const ListTable& lists, const std::vector<std::uint32_t>& hostOf, const std::vector<std::uint32_t>& tailOf,
                    std::uint32_t root) {
    const std::uint32_t count = lists.count();
    RunLayout layout;
    layout.position.assign(count, 0);
    layout.tops.push_back(root);
    for (std::uint32_t id = 1; id < count; ++id)
        if (id != root && hostOf[id] == 0) layout.tops.push_back(id);
    for (std::uint32_t top : layout.tops) {
        const std::uint64_t size = lists.size(top);
        for (std::uint32_t list = top; list != 0; list = tailOf[list]) {
            layout.position[list] =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(layout.end + size - lists.size(list), UINT32_MAX));
            if (list != top) ++layout.sharedTails;
        }
        layout.end += size;
    }
    return layout;
}

// The records of every run: a run holds the members of its top that the
// top's tail does not hold, then the tail's own, and so on down the chain.
void putRecords(const ListTable& lists, const std::vector<std::uint32_t>& tailOf, const RunLayout& layout,
                std::vector<CompactNode>& records) {
    records.push_back(sentinelNode);
    for (std::uint32_t top : layout.tops) {
        for (std::uint32_t list = top; list != 0; list = tailOf[list]) {
            std::uint32_t tail = tailOf[list];
            const Member* kept = tail ? lists.begin(tail) : nullptr;
            const Member* keptEnd = tail ? lists.end(tail) : nullptr;
            for (const Member* member = lists.begin(list); member != lists.end(list); ++member) {
                if (kept != keptEnd && *kept == *member) {
                    ++kept;
                    continue;
                }
                records.push_back(
                    CompactNode{letterOfCode(codeOf(*member)), endOf(*member) ? 1 : 0, 0, layout.position[belowOf(*member)]});
            }
        }
        records.back().isLastSibling = 1;
    }
    records.push_back(CompactNode{});
    records.push_back(CompactNode{});
}

}  // namespace

MinimalLayoutResult buildMinimalLayout(const NodeStore& store, std::vector<CompactNode>& records, MinimalLayoutReport& report,
                                       std::size_t positionLimit, TrieSource source) {
    report = MinimalLayoutReport{};
    records.clear();
    if (store.nodeCount <= 1) return MinimalLayoutResult::noWords;
    try {
        if (source == TrieSource::loaded && !isStage1Graph(store)) return MinimalLayoutResult::notATrie;
        // Besides one record of each distinct list, the sentinel and the two
        // zero records.
        constexpr std::size_t frame = 3;
        ListTable lists;
        GameListBuilder builder{store, lists, positionLimit > frame ? positionLimit - frame : 0};
        const std::uint32_t root = builder.listOf(1);
        const std::uint32_t count = lists.count();
        if (builder.overLimit()) {
            report.records = frame + (count - 1);
            report.recordsExact = false;
            return MinimalLayoutResult::tooLarge;
        }
        report.distinctLists = count - 1;
        report.wholeListRecords = frame;
        for (std::uint32_t id = 1; id < count; ++id) report.wholeListRecords += lists.size(id);

        // No tail saves the record of a distinct member: where these alone
        // pass the limit, no tail is chosen. When every list's members fit,
        // so do the distinct ones, uncounted.
        if (report.wholeListRecords > positionLimit) {
            if (const std::size_t least = frame + distinctMembers(lists); least > positionLimit) {
                report.records = least;
                report.recordsExact = false;
                return MinimalLayoutResult::tooLarge;
            }
        }
        TailChooser chooser(lists, root);
        if (!chooser.choose(positionLimit)) {
            report.records = chooser.leastRecords;
            report.recordsExact = false;
            return MinimalLayoutResult::tooLarge;
        }
        const RunLayout layout = placeRuns(lists, chooser.hostOf, chooser.tailOf, root);
        report.sharedTails = layout.sharedTails;
        report.records = static_cast<std::size_t>(layout.end + 2);
        if (layout.end + 2 > positionLimit) return MinimalLayoutResult::tooLarge;
        records.reserve(report.records);
        putRecords(lists, chooser.tailOf, layout, records);
    } catch (const std::bad_alloc&) {
        records.clear();
        return MinimalLayoutResult::outOfMemory;
    }
    return MinimalLayoutResult::done;
}
