#include "minimize/minimal_layout.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <numeric>

#include "graph/graph_check.h"
#include "graph/letter_code.h"
#include "graph/node_store.h"
#include "graph/word_table.h"

namespace {

// A member of a list as the file stores it: letter code, end flag and the
// identity of the list below, packed so that sorting and comparing is one
// integer operation.
using Member = std::uint64_t;

std::uint32_t belowOf(Member member) { return static_cast<std::uint32_t>(member >> 7); }
int codeOf(Member member) { return static_cast<int>((member >> 1) & 63); }
bool endOf(Member member) { return (member & 1) != 0; }

std::uint64_t mix(std::uint64_t value) {
    value ^= value >> 30;
    value *= 0xBF58476D1CE4E5B9ull;
    value ^= value >> 27;
    value *= 0x94D049BB133111EBull;
    value ^= value >> 31;
    return value;
}

// Distinct lists, each a sorted run of members in one pool; identity 0 is
// the empty list.
class ListTable {
public:
    ListTable() {
        start_.push_back(0);
        start_.push_back(0);
        slots_.assign(1u << 16, 0);
    }

    std::uint32_t intern(const std::vector<Member>& members) {
        std::uint64_t hash = 0x9E3779B97F4A7C15ull;
        for (Member member : members) hash = mix(hash ^ member);
        std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            std::uint32_t id = slots_[slot];
            if (id == 0) break;
            if (hashes_[id] == hash && size(id) == members.size() && std::equal(members.begin(), members.end(), begin(id)))
                return id;
        }
        std::uint32_t id = count();
        pool_.insert(pool_.end(), members.begin(), members.end());
        start_.push_back(pool_.size());
        if (hashes_.size() <= id) hashes_.resize(id + 1);
        hashes_[id] = hash;
        if (2 * (std::size_t{id} + 1) > slots_.size()) grow();
        else place(id);
        return id;
    }

    std::uint32_t count() const { return static_cast<std::uint32_t>(start_.size() - 1); }  // the empty list included
    std::size_t size(std::uint32_t id) const { return start_[id + 1] - start_[id]; }
    const Member* begin(std::uint32_t id) const { return pool_.data() + start_[id]; }
    const Member* end(std::uint32_t id) const { return pool_.data() + start_[id + 1]; }

private:
    void place(std::uint32_t id) {
        std::size_t mask = slots_.size() - 1;
        std::size_t slot = hashes_[id] & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = id;
    }
    void grow() {
        slots_.assign(slots_.size() * 2, 0);
        for (std::uint32_t id = 1; id < count(); ++id) place(id);
    }

    std::vector<Member> pool_;
    std::vector<std::size_t> start_;  // list id -> first member; one more entry than lists
    std::vector<std::uint64_t> hashes_{0};
    std::vector<std::uint32_t> slots_;
};

// The lists of the trie as the game sees them, from the root list down. A
// game list is made of the nodes of one or more sibling lists of the trie:
// members with the same letter code become one member (a word ends there
// when one of them ends a word), and the lists below them are joined in
// turn. The trie is a tree, so every node is met once; the depth is at most
// the 15 letters of a word, and each level keeps its own scratch vectors.
class GameListBuilder {
public:
    explicit GameListBuilder(ListTable& lists) : lists_(lists) { heads_[0].push_back(1); }

    // The identity of the game list made of the sibling lists that start at
    // heads_[depth].
    std::uint32_t listOf(std::size_t depth) {
        std::vector<Node>& nodes = nodes_[depth];
        nodes.clear();
        for (std::uint32_t head : heads_[depth])
            for (std::uint32_t node = head; node != 0; node = NodeStore[node].nextSibling)
                nodes.push_back({letterCode(NodeStore[node].letter), NodeStore[node].isWordEnd != 0, NodeStore[node].firstChild});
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
            std::uint32_t belowList = below.empty() ? 0 : listOf(depth + 1);
            members.push_back((std::uint64_t{belowList} << 7) | (static_cast<std::uint64_t>(nodes[first].code) << 1) | (wordEnd ? 1u : 0u));
            first = last;
        }
        std::sort(members.begin(), members.end());
        return lists_.intern(members);
    }

private:
    struct Node {
        int code;
        bool wordEnd;
        std::uint32_t firstChild;
    };
    static constexpr std::size_t levels = longestWord + 2;
    ListTable& lists_;
    std::vector<Node> nodes_[levels];
    std::vector<Member> members_[levels];
    std::vector<std::uint32_t> heads_[levels + 1];
};

// Whether the sorted members of small all occur in large (as a multiset).
bool holds(const Member* large, const Member* largeEnd, const Member* small, const Member* smallEnd) {
    while (small != smallEnd) {
        large = std::lower_bound(large, largeEnd, *small);
        if (large == largeEnd || *large != *small) return false;
        ++large;
        ++small;
    }
    return true;
}

// For every list, the larger list whose run it ends (0 when it is the top of
// its own run), chosen largest lists first: a list takes the smallest list
// holding it that has no tail yet. The root list stays on top, since its run
// must begin at position 1.
std::vector<std::uint32_t> chooseTails(const ListTable& lists, std::uint32_t root, std::vector<std::uint32_t>& tailOf) {
    const std::uint32_t count = lists.count();
    std::vector<std::uint32_t> hostOf(count, 0);
    tailOf.assign(count, 0);

    // Postings: for each member value, the lists that hold it, smaller lists first.
    struct Posting {
        Member member;
        std::uint32_t size;
        std::uint32_t list;
        bool operator<(const Posting& other) const {
            return member != other.member ? member < other.member : size != other.size ? size < other.size : list < other.list;
        }
    };
    std::vector<Posting> postings;
    for (std::uint32_t id = 1; id < count; ++id)
        for (const Member* member = lists.begin(id); member != lists.end(id); ++member)
            if (member == lists.begin(id) || member[-1] != *member)
                postings.push_back({*member, static_cast<std::uint32_t>(lists.size(id)), id});
    std::sort(postings.begin(), postings.end());

    // A list leaves every posting once it has a tail; skipping over the ones
    // that left is a find with path halving over the posting array.
    std::vector<std::uint32_t> skip(postings.size() + 1);
    std::iota(skip.begin(), skip.end(), 0u);
    auto firstFree = [&](std::uint32_t at) {
        while (skip[at] != at) {
            skip[at] = skip[skip[at]];
            at = skip[at];
        }
        return at;
    };
    std::vector<std::uint32_t> placeStart(count + 1, 0), places(postings.size());
    for (const Posting& posting : postings) ++placeStart[posting.list + 1];
    std::partial_sum(placeStart.begin(), placeStart.end(), placeStart.begin());
    {
        std::vector<std::uint32_t> filled(placeStart.begin(), placeStart.end() - 1);
        for (std::uint32_t at = 0; at < postings.size(); ++at) places[filled[postings[at].list]++] = at;
    }
    auto rangeOf = [&](Member member) {
        auto first = std::lower_bound(postings.begin(), postings.end(), member,
                                      [](const Posting& posting, Member value) { return posting.member < value; });
        auto last = std::upper_bound(first, postings.end(), member,
                                     [](Member value, const Posting& posting) { return value < posting.member; });
        return std::pair<std::uint32_t, std::uint32_t>(static_cast<std::uint32_t>(first - postings.begin()),
                                                       static_cast<std::uint32_t>(last - postings.begin()));
    };

    std::vector<std::uint32_t> order(count - 1);
    std::iota(order.begin(), order.end(), 1u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return lists.size(a) > lists.size(b); });
    for (std::uint32_t small : order) {
        if (small == root) continue;
        const std::uint32_t smallSize = static_cast<std::uint32_t>(lists.size(small));
        // Scan the postings of the member that the fewest lists hold.
        std::pair<std::uint32_t, std::uint32_t> best{0, 0};
        std::uint32_t bestLength = UINT32_MAX;
        for (const Member* member = lists.begin(small); member != lists.end(small); ++member) {
            auto range = rangeOf(*member);
            if (range.second - range.first < bestLength) {
                bestLength = range.second - range.first;
                best = range;
            }
        }
        auto from = std::upper_bound(postings.begin() + best.first, postings.begin() + best.second, smallSize,
                                     [](std::uint32_t size, const Posting& posting) { return size < posting.size; });
        for (std::uint32_t at = firstFree(static_cast<std::uint32_t>(from - postings.begin())); at < best.second;
             at = firstFree(at + 1)) {
            std::uint32_t large = postings[at].list;
            if (!holds(lists.begin(large), lists.end(large), lists.begin(small), lists.end(small))) continue;
            hostOf[small] = large;
            tailOf[large] = small;
            for (std::uint32_t place = placeStart[large]; place < placeStart[large + 1]; ++place)
                skip[places[place]] = places[place] + 1;
            break;
        }
    }
    return hostOf;
}

}  // namespace

MinimalLayoutResult buildMinimalLayout(std::vector<CompactNode>& records, MinimalLayoutReport& report,
                                       std::size_t positionLimit) {
    report = MinimalLayoutReport{};
    records.clear();
    if (nodeCount <= 1) return MinimalLayoutResult::noWords;
    if (!isStage1Graph()) return MinimalLayoutResult::notATrie;
    try {
        ListTable lists;
        GameListBuilder builder{lists};
        const std::uint32_t root = builder.listOf(0);
        const std::uint32_t count = lists.count();
        report.distinctLists = count - 1;
        report.wholeListRecords = 3;
        for (std::uint32_t id = 1; id < count; ++id) report.wholeListRecords += lists.size(id);

        std::vector<std::uint32_t> tailOf;
        std::vector<std::uint32_t> hostOf = chooseTails(lists, root, tailOf);

        // Positions: the root's run first, then every other run that tops a
        // chain of tails; a list of a chain starts where its tail of the top's
        // run begins.
        std::vector<std::uint32_t> position(count, 0);
        std::vector<std::uint32_t> tops{root};
        for (std::uint32_t id = 1; id < count; ++id)
            if (id != root && hostOf[id] == 0) tops.push_back(id);
        std::uint64_t next = 1;
        for (std::uint32_t top : tops) {
            const std::uint64_t size = lists.size(top);
            for (std::uint32_t list = top; list != 0; list = tailOf[list]) {
                position[list] = static_cast<std::uint32_t>(std::min<std::uint64_t>(next + size - lists.size(list), UINT32_MAX));
                if (list != top) ++report.sharedTails;
            }
            next += size;
        }
        report.records = static_cast<std::size_t>(next + 2);
        if (next + 2 > positionLimit) return MinimalLayoutResult::tooLarge;

        records.reserve(report.records);
        records.push_back(CompactNode{'Z', 0, 1, 0});
        auto put = [&](Member member) {
            records.push_back(CompactNode{letterOfCode(codeOf(member)), endOf(member) ? 1 : 0, 0, position[belowOf(member)]});
        };
        for (std::uint32_t top : tops) {
            for (std::uint32_t list = top; list != 0; list = tailOf[list]) {
                std::uint32_t tail = tailOf[list];
                // The members of list that its tail does not hold, then (in
                // the next round) the tail's own.
                const Member* kept = tail ? lists.begin(tail) : nullptr;
                const Member* keptEnd = tail ? lists.end(tail) : nullptr;
                for (const Member* member = lists.begin(list); member != lists.end(list); ++member) {
                    if (kept != keptEnd && *kept == *member) {
                        ++kept;
                        continue;
                    }
                    put(*member);
                }
            }
            records.back().isLastSibling = 1;
        }
        records.push_back(CompactNode{});
        records.push_back(CompactNode{});
    } catch (const std::bad_alloc&) {
        records.clear();
        return MinimalLayoutResult::outOfMemory;
    }
    return MinimalLayoutResult::done;
}
