// The interner against a plain map of lists: equal lists one identity,
// numbered in the order first seen, however the lists below are shared,
// since lists below fresh identities skip the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "minimize/internal/list_interner.h"
#include "random_words.h"

namespace {

using Member = std::uint64_t;

std::uint64_t hashOf(const Member& member) { return member; }
std::uint32_t belowOf(const Member& member) { return static_cast<std::uint32_t>(member >> 7); }
Member memberOf(std::uint32_t below, std::uint32_t letter) { return (std::uint64_t{below} << 7) | letter; }

// The identities a plain map gives: the next number to every list not seen before.
class ReferenceLists {
public:
    std::uint32_t intern(const std::vector<Member>& members, std::uint32_t tag) {
        auto [at, added] = lists_.try_emplace({tag, members}, static_cast<std::uint32_t>(lists_.size() + 1));
        return at->second;
    }
    std::uint32_t count() const { return static_cast<std::uint32_t>(lists_.size() + 1); }

private:
    std::map<std::pair<std::uint32_t, std::vector<Member>>, std::uint32_t> lists_;
};

struct Interned {
    ListInterner<Member, hashOf, belowOf> lists;
    ReferenceLists reference;

    std::uint32_t intern(const std::vector<Member>& members, std::uint32_t tag = 0) {
        const std::uint32_t identity = lists.intern(members, tag);
        EXPECT_EQ(identity, reference.intern(members, tag));
        EXPECT_EQ(std::vector<Member>(lists.begin(identity), lists.end(identity)), members);
        return identity;
    }
};

// A tree of lists from the leaves up, as the merge and the minimal layout
// intern a trie: each list below one member. Few letters near the leaves
// make lists repeat; deep unique chains make most identities fresh.
std::uint32_t internTree(Interned& interned, RandomWords& random, int depth, std::uint32_t letters) {
    std::vector<Member> members;
    const std::uint32_t size = 1 + random.below(depth > 6 ? 1 : 3);
    for (std::uint32_t letter = 0; letter < 40 && members.size() < size; ++letter) {
        if (random.below(letters) > 1) continue;
        const std::uint32_t below = depth == 0 || random.chance(20) ? 0 : internTree(interned, random, depth - 1, letters);
        members.push_back(memberOf(below, letter * 2 + (below == 0 || random.chance(30) ? 1 : 0)));
    }
    if (members.empty()) members.push_back(memberOf(0, 1));
    return interned.intern(members, random.below(2));
}

TEST(ListInterner, TreesOfListsGetTheMapsIdentities) {
    struct Case {
        std::uint32_t seed;
        int depth;
        std::uint32_t letters;  // the fewer, the more lists repeat
    };
    for (const Case& tree : {Case{1, 3, 4}, Case{2, 8, 6}, Case{3, 14, 40}, Case{4, 14, 3}}) {
        SCOPED_TRACE(tree.seed);
        Interned interned;
        RandomWords random(tree.seed);
        // Enough lists that the table grows past its first size.
        while (interned.lists.count() < 80'000 && !testing::Test::HasFailure()) internTree(interned, random, tree.depth, tree.letters);
        EXPECT_EQ(interned.lists.count(), interned.reference.count());
    }
}

// Lists that name identities below any number of members, of any list, in
// any order: a list whose members stand below a fresh identity still finds
// an equal one interned before.
TEST(ListInterner, SharedIdentitiesGetTheMapsIdentities) {
    Interned interned;
    RandomWords random(9);
    std::vector<std::vector<Member>> made;
    for (int list = 0; list < 100'000 && !testing::Test::HasFailure(); ++list) {
        std::vector<Member> members;
        if (!made.empty() && random.chance(40)) {
            members = made[random.below(static_cast<std::uint32_t>(made.size()))];  // again, whatever stands below
        } else {
            for (std::uint32_t count = 1 + random.below(3); count > 0; --count)
                members.push_back(memberOf(random.below(interned.lists.count()), random.below(4)));
            std::sort(members.begin(), members.end());
        }
        interned.intern(members);
        made.push_back(members);
    }
    EXPECT_EQ(interned.lists.count(), interned.reference.count());
}

}  // namespace
