#include "reference_merge.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "minimize/merge.h"
#include "test_support.h"

namespace {

// Runs on the NodeStore itself, so that the comparison of two lists is the
// core's own canMerge; what the store held is put back afterwards.
class Reference {
public:
    Reference(std::vector<GraphNode> nodes, const std::vector<std::uint32_t>& order) : order_(order) {
        saved_.assign(NodeStore.data(), NodeStore.data() + nodeCount);
        savedCount_ = nodeCount;
        EXPECT_TRUE(reserveNodes(nodes.size()));
        std::copy(nodes.begin(), nodes.end(), NodeStore.data());
        nodeCount = static_cast<std::uint32_t>(nodes.size());
        replacement.assign(nodeCount, 0);
        liveCount = 0;
    }

    ~Reference() {
        replacement = {};
        liveCount = 0;
        std::copy(saved_.begin(), saved_.end(), NodeStore.data());
        nodeCount = savedCount_;
    }

    ReferenceResult run() {
        mergeWindows();
        redirect();
        for (std::uint32_t k = 0; k < nodeCount; ++k)
            if (replacement[NodeStore[k].nextSibling] != 0) ++result_.misplacedHeads;
        markLive(1);
        result_.liveCount = liveCount;
        for (std::uint32_t i = 2; i < nodeCount; ++i) {
            if (NodeStore[i].isLive) continue;
            NodeStore[i].letter = 'X';
            NodeStore[i].nextSibling = 0;
            NodeStore[i].firstChild = 0;
            ++result_.dead;
        }
        result_.nodes.assign(NodeStore.data(), NodeStore.data() + nodeCount);
        result_.replacement.assign(replacement.begin(), replacement.end());
        return std::move(result_);
    }

private:
    static GraphNode& node(std::uint32_t index) { return NodeStore[index]; }

    void mergeWindows() {
        const std::uint32_t lastPosition = nodeCount - 2;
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
                        setReplacement(kept, replaced);
                        ++result_.merged;
                    }
                }
            }
            first = last + 1;
        }
    }

    void redirect() {
        for (std::uint32_t i = 2; i < nodeCount; ++i) {
            std::uint32_t kept = replacement[node(i).firstChild];
            if (kept == 0) continue;
            node(i).firstChild = kept;
            ++result_.redirected;
        }
    }

    const std::vector<std::uint32_t>& order_;
    std::vector<GraphNode> saved_;
    std::uint32_t savedCount_ = 0;
    ReferenceResult result_;
};

}  // namespace

ReferenceResult referenceMerge(std::vector<GraphNode> nodes, const std::vector<std::uint32_t>& order) {
    return Reference(std::move(nodes), order).run();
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
