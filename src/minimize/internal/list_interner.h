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

#include "minimize/internal/bit_mix.h"

// Member: comparable with ==; hashMember(member) spreads it over 64 bits.
// A list also carries a tag, a number the whole list shares besides its
// members; lists with different tags are different lists.
template <typename Member, std::uint64_t (*hashMember)(const Member&)>
class ListInterner {
public:
    ListInterner() : entries_(2, Entry{0, 0, 0}), slots_(initialSlots, 0) {}  // "no list", and where list 1 will start

    std::uint32_t intern(std::span<const Member> members, std::uint32_t tag = 0) {
        std::uint64_t hash = mix(tag + 0x9E3779B97F4A7C15ull);
        for (const Member& member : members) hash = mix(hash ^ hashMember(member));
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            std::uint32_t found = slots_[slot];
            if (found == 0) break;
            const Entry& entry = entries_[found];
            if (entry.hash != hash || entry.tag != tag) continue;
            if (sameMembers(members, this->members(found))) return found;
        }
        const std::uint32_t created = count();
        entries_.back().hash = hash;
        entries_.back().tag = tag;
        pool_.insert(pool_.end(), members.begin(), members.end());
        entries_.push_back(Entry{0, static_cast<std::uint32_t>(pool_.size()), 0});
        // Growth at half load keeps the probes short.
        if (2 * std::size_t{created} > slots_.size()) grow();
        else place(created);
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
    static constexpr std::size_t initialSlots = std::size_t{1} << 16;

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
        for (std::uint32_t identity = 1; identity < count(); ++identity) place(identity);
    }

    std::vector<Entry> entries_;
    std::vector<Member> pool_;
    std::vector<std::uint32_t> slots_;
};
