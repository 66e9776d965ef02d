#include "reference_merge.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "graph/letter_code.h"
#include "minimize/merge.h"
#include "minimize/signatures.h"
#include "test_support.h"

namespace {

// Two nodes match only when their key, their letter code and their end flag
// agree: nodes of different letters or end flags can share a nodeKey
// (heightWeight = 74 x letterWeight + 1).
static_assert(heightWeight == 74 * letterWeight + 1);
bool sameNode(const ReferenceNode& x, const ReferenceNode& y) {
    return x.nodeKey == y.nodeKey && letterCode(x.letter) == letterCode(y.letter) && (x.isWordEnd != 0) == (y.isWordEnd != 0);
}

// Runs on nodes of its own, with the merge map replacement: for the head of
// a child list found identical to an earlier one, the head of the list that
// takes its place; 0 otherwise.
class Reference {
public:
    Reference(const NodeStore& store, const std::vector<std::uint32_t>& order) : order_(order) {
        for (std::uint32_t k = 0; k < store.nodeCount; ++k)
            nodes_.push_back({store[k].letter, store[k].isWordEnd, store[k].nextSibling, store[k].firstChild, store.subtreeKey[k],
                              nodeKey(store, k), store.height[k], 0});
        replacement_.assign(nodes_.size(), 0);
    }

    ReferenceResult run() {
        mergeWindows();
        redirect();
        for (const ReferenceNode& k : nodes_)
            if (replacement_[k.nextSibling] != 0) ++result_.misplacedHeads;
        markLive(1);
        for (std::uint32_t i = 2; i < nodes_.size(); ++i) {
            if (nodes_[i].isLive) continue;
            nodes_[i].letter = 'X';
            nodes_[i].nextSibling = 0;
            nodes_[i].firstChild = 0;
            ++result_.dead;
        }
        result_.nodes = nodes_;
        result_.replacement.assign(replacement_.begin(), replacement_.end());
        return std::move(result_);
    }

private:
    ReferenceNode& node(std::uint32_t index) { return nodes_[index]; }

    // Link 0 reads as node 0, which the first leaf's descent marks live.
    void markLive(std::uint32_t v) {
        do {
            node(v).isLive = 1;
            ++result_.liveCount;
            if (node(node(v).firstChild).isLive == 0) markLive(node(v).firstChild);
            v = node(v).nextSibling;
        } while (node(v).isLive == 0);
    }

    bool sameChildLists(std::uint32_t first, std::uint32_t second) {
        if (node(first).nodeKey != node(second).nodeKey) return false;
        std::vector<std::uint32_t> unmatched;
        for (std::uint32_t y = second; y != 0; y = node(y).nextSibling) unmatched.push_back(y);
        // Each node of the first list takes a node of the second that stands for
        // it and was not taken yet. Letters without a code share code 0, so one
        // list can hold several nodes of one kind; matching two of them with one
        // node, or giving up on the first candidate whose lists below differ,
        // would take different lists for equal or equal lists for different.
        for (std::uint32_t x = first; x != 0; x = node(x).nextSibling) {
            auto match = std::find_if(unmatched.begin(), unmatched.end(), [&](std::uint32_t y) {
                return sameNode(node(x), node(y)) && sameChildLists(node(y).firstChild, node(x).firstChild);
            });
            if (match == unmatched.end()) return false;
            unmatched.erase(match);
        }
        return unmatched.empty();
    }

    bool canMerge(std::uint32_t first, std::uint32_t second) {
        return node(first).nodeKey == node(second).nodeKey && replacement_[first] == 0 && replacement_[second] == 0 &&
               sameChildLists(first, second);
    }

    void mergeWindows() {
        const std::uint32_t lastPosition = static_cast<std::uint32_t>(nodes_.size()) - 2;
        std::uint32_t first = 0;
        while (first <= lastPosition && node(order_[first]).height == 0) ++first;
        while (first < lastPosition) {
            std::uint32_t last = first;
            while (last + 1 <= lastPosition && node(order_[last + 1]).subtreeKey == node(order_[first]).subtreeKey) ++last;
            if (last - first > 1000) last = first + 1000;
            if (first % 100 == 0) {
                result_.progress.push_back("  Polaczylem juz " + std::to_string(result_.merged) + " z " + std::to_string(first) +
                                           ", ktore przerobilem");
                result_.progress.push_back("  Przedzial od " + std::to_string(first) + " do " + std::to_string(last) +
                                           ", robie... GLEB syna= " + std::to_string(node(order_[first]).height));
            }
            for (std::uint32_t a = first; a < last; ++a) {
                if (node(order_[a]).height == 0) break;
                for (std::uint32_t b = a + 1; b <= last; ++b) {
                    std::uint32_t kept = node(order_[a]).firstChild, replaced = node(order_[b]).firstChild;
                    if (canMerge(kept, replaced)) {
                        replacement_[replaced] = kept;
                        ++result_.merged;
                    }
                }
            }
            first = last + 1;
        }
    }

    void redirect() {
        for (std::uint32_t i = 2; i < nodes_.size(); ++i) {
            std::uint32_t kept = replacement_[node(i).firstChild];
            if (kept == 0) continue;
            node(i).firstChild = kept;
            ++result_.redirected;
        }
    }

    const std::vector<std::uint32_t>& order_;
    std::vector<ReferenceNode> nodes_;
    std::vector<std::uint32_t> replacement_;
    ReferenceResult result_;
};

}  // namespace

ReferenceResult referenceMerge(const NodeStore& store, const std::vector<std::uint32_t>& order) {
    return Reference(store, order).run();
}

std::string mergeLogText(const std::vector<std::string>& progress, std::uint32_t merged, std::uint32_t redirected,
                         std::uint32_t misplacedHeads, std::uint32_t nodes, std::uint32_t live, std::uint32_t dead) {
    std::string log = lines({"  Rozpoczynam laczenie wezlow"});
    for (const std::string& line : progress) log += line + "\n";
    log += lines({"  Rozpoczynam usuwanie wezlow",
                  cp1250("  Rozpoczyna usuwanie wezlow. Wezly kwalifikujace sie do usunięcia ") + std::to_string(merged)});
    log += "  Zmienilem sasiadow w - usunalem " + std::to_string(redirected) + " \n";
    for (std::uint32_t line = 0; line < misplacedHeads; ++line) log += "BLAD !!!\n";
    log += lines({cp1250("  Odnajduję martwe węzły "), cp1250("  Odnalazłem ") + std::to_string(nodes - live) +
                                                          " martwych wezlow (zywych jest " + std::to_string(live) + ") "});
    return log + "  Polaczylem sasiadow w 0 sekund - usunalem " + std::to_string(dead) + " \n";
}

std::string referenceMergeLog(const ReferenceResult& result) {
    return mergeLogText(result.progress, result.merged, result.redirected, result.misplacedHeads,
                        static_cast<std::uint32_t>(result.nodes.size()), result.liveCount, result.dead);
}
