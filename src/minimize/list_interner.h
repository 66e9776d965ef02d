// Identities for lists of members: equal lists get one identity, distinct
// lists distinct ones, numbered from 1 in the order they were first seen (0
// is left for "no list"). A list is found by its hash and then compared in
// full, member by member, never taken as equal on the hash alone. Both the
// merge and the minimal layout intern their child lists here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "minimize/bit_mix.h"

// Member: comparable with ==; hashMember(member) spreads it over 64 bits.
// A list also carries a tag, a number the whole list shares besides its
// members; lists with different tags are different lists.
//
// Where the lists form a tree of instances, interned from the leaves up (a
// member names the identity of the list below it, belowOf, 0 for none, and
// the list an identity was first given to is below one member of one list
// interned later), a list below which stands an identity given only once so
// far is new without a look at the table: an equal list would need another
// instance of that identity. Such a list enters the table only once that
// identity is given again, which on lists that share little (random words)
// saves nearly every probe of a table far larger than the caches.
// Identities are the same either way.
template <typename Member, std::uint64_t (*hashMember)(const Member&), std::uint32_t (*belowOf)(const Member&) = nullptr>
class ListInterner {
public:
    // "no list", and where list 1 will start
    ListInterner() : entries_(2, Entry{0, 0, 0}), state_(1, State{}), slots_(initialSlots, 0) {}

    std::uint32_t intern(std::span<const Member> members, std::uint32_t tag = 0) {
        std::uint64_t hash = mix(tag + 0x9E3779B97F4A7C15ull);
        for (const Member& member : members) hash = mix(hash ^ hashMember(member));
        if constexpr (belowOf != nullptr) {
            // An identity a list already waits on is given again here: that
            // list enters the table first, where an equal one finds it.
            bool fresh = false;
            for (const Member& member : members) {
                State& below = state_[belowOf(member)];
                if (!below.givenOnce) continue;
                if (below.waiting == 0) fresh = true;
                else givenAgain(belowOf(member));
            }
            if (fresh) {
                const std::uint32_t created = add(members, hash, tag);
                for (const Member& member : members)
                    if (State& below = state_[belowOf(member)]; below.givenOnce) below.waiting = created;
                return created;
            }
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            std::uint32_t found = slots_[slot];
            if (found == 0) break;
            const Entry& entry = entries_[found];
            if (entry.hash != hash || entry.tag != tag) continue;
            if (sameMembers(members, this->members(found))) return givenAgain(found);
        }
        const std::uint32_t created = add(members, hash, tag);
        enter(created);
        return created;
    }

    // One more than the identities given: identities run from 1 to count() - 1.
    std::uint32_t count() const { return static_cast<std::uint32_t>(entries_.size() - 1); }

    std::span<const Member> members(std::uint32_t identity) const {
        return {begin(identity), end(identity)};
    }
    const Member* begin(std::uint32_t identity) const { return pool_.data() + entries_[identity].start; }
    const Member* end(std::uint32_t identity) const { return pool_.data() + entries_[identity + 1].start; }
    std::size_t size(std::uint32_t identity) const { return entries_[identity + 1].start - entries_[identity].start; }
    // The members of all the lists, each list counted once.
    std::size_t memberCount() const { return pool_.size(); }

private:
    // Entry i starts list i's members in the pool; the one after the last
    // list marks where the pool ends.
    struct Entry {
        std::uint64_t hash;
        std::uint32_t start;
        std::uint32_t tag;
    };
    // givenOnce: the identity has been given only when it was made;
    // waiting: the list, not yet in the table, that enters it once this
    // identity is given again.
    struct State {
        std::uint32_t waiting = 0;
        bool givenOnce = false;
        bool entered = false;
    };
    static constexpr std::size_t initialSlots = std::size_t{1} << 16;

    std::uint32_t add(std::span<const Member> members, std::uint64_t hash, std::uint32_t tag) {
        const std::uint32_t created = count();
        entries_.back().hash = hash;
        entries_.back().tag = tag;
        pool_.insert(pool_.end(), members.begin(), members.end());
        entries_.push_back(Entry{0, static_cast<std::uint32_t>(pool_.size()), 0});
        state_.push_back(State{0, true, false});
        return created;
    }

    std::uint32_t givenAgain(std::uint32_t identity) {
        State& state = state_[identity];
        state.givenOnce = false;
        if (state.waiting != 0 && !state_[state.waiting].entered) enter(state.waiting);
        state.waiting = 0;
        return identity;
    }

    void enter(std::uint32_t identity) {
        state_[identity].entered = true;
        // Growth at half load keeps the probes short.
        if (2 * ++entered_ > slots_.size()) grow();
        else place(identity);
    }

    // Member by member: most lists hold one or two, shorter than the call
    // a library comparison of the spans makes.
    static bool sameMembers(std::span<const Member> one, std::span<const Member> other) {
        if (one.size() != other.size()) return false;
        for (std::size_t at = 0; at < one.size(); ++at)
            if (!(one[at] == other[at])) return false;
        return true;
    }

    void place(std::uint32_t identity) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = entries_[identity].hash & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = identity;
    }

    void grow() {
        slots_.assign(slots_.size() * 2, 0);
        for (std::uint32_t identity = 1; identity < count(); ++identity)
            if (state_[identity].entered) place(identity);
    }

    std::vector<Entry> entries_;
    std::vector<State> state_;
    std::vector<Member> pool_;
    std::vector<std::uint32_t> slots_;
    std::size_t entered_ = 0;
};
