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

#include "minimize/internal/appended_records.h"
#include "minimize/internal/bit_mix.h"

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
    ListInterner() : slots_(initialSlots, Slot{0, 0}) {
        const Entry none{0, 0};
        entries_.append(&none, 1);
        entries_.append(&none, 1);
        const std::uint8_t noFlags = 0;
        flags_.push_back(noFlags);
        if constexpr (belowOf != nullptr) {
            const std::uint32_t noWaiting = 0;
            waiting_.push_back(noWaiting);
        }
    }

    std::uint32_t intern(std::span<const Member> members, std::uint32_t tag = 0) {
        if constexpr (belowOf != nullptr) {
            // An identity a list already waits on is given again here: that
            // list enters the table first, where an equal one finds it.
            bool fresh = false;
            for (const Member& member : members) {
                const std::uint32_t below = belowOf(member);
                if ((flags_[below] & givenOnce) == 0) continue;
                if (waiting_[below] == 0) fresh = true;
                else givenAgain(below);
            }
            if (fresh) {
                const std::uint32_t created = add(members, tag);
                for (const Member& member : members)
                    if (const std::uint32_t below = belowOf(member); (flags_[below] & givenOnce) != 0) waiting_[below] = created;
                return created;
            }
        }
        const std::uint64_t hash = hashOf(members, tag);
        const std::size_t mask = slots_.size() - 1;
        const std::uint32_t check = checkOf(hash);
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot probed = slots_[slot];
            if (probed.identity == 0) break;
            if (probed.check != check || entries_[probed.identity].tag != tag) continue;
            if (sameMembers(members, this->members(probed.identity))) return givenAgain(probed.identity);
        }
        const std::uint32_t created = add(members, tag);
        enter(created);
        return created;
    }

    // A list its caller knows to be new gets the next identity without a
    // look at the table, and is not found there until findable.
    std::uint32_t setAside(std::span<const Member> members, std::uint32_t tag = 0) { return add(members, tag); }
    void makeFindable(std::uint32_t identity) {
        if ((flags_[identity] & entered) == 0) enter(identity);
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
        std::uint32_t start;
        std::uint32_t tag;
    };
    // The hash's upper half beside the identity turns most probes of other
    // lists away without a look at their entries, which lie all over memory.
    struct Slot {
        std::uint32_t identity;
        std::uint32_t check;
    };
    // givenOnce: the identity has been given only when it was made (then
    // waiting_ names the list, not yet in the table, that enters it once
    // this identity is given again); entered: the list is in the table.
    static constexpr std::uint8_t givenOnce = 1;
    static constexpr std::uint8_t entered = 2;
    static constexpr std::size_t initialSlots = std::size_t{1} << 16;

    static std::uint64_t hashOf(std::span<const Member> members, std::uint32_t tag) {
        std::uint64_t hash = mix(tag + 0x9E3779B97F4A7C15ull);
        for (const Member& member : members) hash = mix(hash ^ hashMember(member));
        return hash;
    }
    static std::uint32_t checkOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

    std::uint32_t add(std::span<const Member> members, std::uint32_t tag) {
        const std::uint32_t created = count();
        entries_.back().tag = tag;
        pool_.append(members.data(), members.size());
        const Entry next{static_cast<std::uint32_t>(pool_.size()), 0};
        entries_.push_back(next);
        flags_.push_back(givenOnce);
        if constexpr (belowOf != nullptr) {
            const std::uint32_t noWaiting = 0;
            waiting_.push_back(noWaiting);
        }
        return created;
    }

    std::uint32_t givenAgain(std::uint32_t identity) {
        if constexpr (belowOf != nullptr) {
            flags_[identity] &= static_cast<std::uint8_t>(~givenOnce);
            if (const std::uint32_t waiting = waiting_[identity]; waiting != 0) makeFindable(waiting);
            waiting_[identity] = 0;
        }
        return identity;
    }

    void enter(std::uint32_t identity) {
        flags_[identity] |= entered;
        // Growth at half load keeps the probes short.
        if (2 * ++entered_ > slots_.size()) grow();
        else place(identity, hashOf(members(identity), entries_[identity].tag));
    }

    // Member by member: most lists hold one or two, shorter than the call
    // a library comparison of the spans makes.
    static bool sameMembers(std::span<const Member> one, std::span<const Member> other) {
        if (one.size() != other.size()) return false;
        for (std::size_t at = 0; at < one.size(); ++at)
            if (!(one[at] == other[at])) return false;
        return true;
    }

    void place(std::uint32_t identity, std::uint64_t hash) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hash & mask;
        while (slots_[slot].identity != 0) slot = (slot + 1) & mask;
        slots_[slot] = Slot{identity, checkOf(hash)};
    }

    // The hashes are not kept: growing, rare, computes them again.
    void grow() {
        slots_.assign(slots_.size() * 2, Slot{0, 0});
        for (std::uint32_t identity = 1; identity < count(); ++identity)
            if ((flags_[identity] & entered) != 0) place(identity, hashOf(members(identity), entries_[identity].tag));
    }

    AppendedRecords<Entry> entries_;
    AppendedRecords<std::uint32_t> waiting_;  // with belowOf only
    AppendedRecords<std::uint8_t> flags_;
    AppendedRecords<Member> pool_;
    std::vector<Slot> slots_;
    std::size_t entered_ = 0;
};
