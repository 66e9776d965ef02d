/*
 * Merges equal child lists of a word graph the plain way and builds the log text that goes with
 * it. The merge compares lists inside windows of nodes with equal subtreeKey and notes each
 * replaced head, then redirects the parents, marks what node 1 still reaches and blanks the rest.
 * Marking must follow redirecting, or the replaced lists would stay live. Index 0 is the null
 * link, so the nodes number one more than the entries of the order. The log functions only format
 * the counts gathered on the way.
 */
#include "reference_merge.h"

#include "graph/letter_code.h"
#include "test_support.h"

namespace {

class Reference {
public:
    // The order is held by reference and must outlive the object. A replacement of 0 means the
    // node was not replaced.
    Reference(std::vector<GraphNode> nodes, const std::vector<std::uint32_t>& order)
        : order_(order) {
        result_.nodes = std::move(nodes);
        result_.replacement.assign(result_.nodes.size(), 0);
    }

    ReferenceResult run() {
        mergeWindows();
        redirect();
        auto& nodes = result_.nodes;
        // Only heads of lists are replaced, and a head is nobody's sibling; each link that breaks
        // this is counted.
        for (std::uint32_t k = 0; k < nodes.size(); ++k)
            if (result_.replacement[nodes[k].nextSibling] != 0) ++result_.misplacedHeads;
        markLive(1);
        for (std::uint32_t i = 2; i < nodes.size(); ++i) {
            if (nodes[i].isLive) continue;
            nodes[i].letter = 'X';
            nodes[i].nextSibling = 0;
            nodes[i].firstChild = 0;
            ++result_.dead;
        }
        // Moves the result out, so an object can run once.
        return std::move(result_);
    }

private:
    GraphNode& node(std::uint32_t index) { return result_.nodes[index]; }

    // Nodes stand for each other when their key, letter code and end flag agree.
    bool sameKind(std::uint32_t x, std::uint32_t y) {
        return node(x).nodeKey == node(y).nodeKey && letterCode(node(x).letter) == letterCode(node(y).letter) &&
               (node(x).isWordEnd != 0) == (node(y).isWordEnd != 0);
    }

    // Each node of the first list is matched with the first node of the second
    // that is of its kind, not matched yet, and has an equal list below.
    bool sameChildLists(std::uint32_t a, std::uint32_t b) {
        if (node(a).nodeKey != node(b).nodeKey) return false;
        std::vector<std::uint32_t> second;
        for (std::uint32_t y = b; y != 0; y = node(y).nextSibling) second.push_back(y);
        std::vector<bool> matched(second.size(), false);
        std::size_t count = 0;
        for (std::uint32_t x = a; x != 0; x = node(x).nextSibling) {
            if (b == 0) return false;
            std::size_t at = 0;
            // Taking the first match is enough, since nodes equal to the same node are equal to
            // each other. The matched flags keep two equal nodes from pairing with one.
            while (at < second.size() &&
                   (matched[at] || !sameKind(x, second[at]) || !sameChildLists(node(second[at]).firstChild, node(x).firstChild)))
                ++at;
            if (at == second.size()) return false;
            matched[at] = true;
            ++count;
        }
        return count == second.size();
    }

    bool canMerge(std::uint32_t a, std::uint32_t b) {
        // Both heads must be unreplaced, because redirect() follows a replacement one step only.
        return node(a).nodeKey == node(b).nodeKey && result_.replacement[a] == 0 && result_.replacement[b] == 0 &&
               sameChildLists(a, b);
    }

    void mergeWindows() {
        // The last position in the order: 5 nodes give positions 0 to 3. At least 2 nodes are
        // needed, or the unsigned subtraction wraps.
        const std::uint32_t lastPosition = static_cast<std::uint32_t>(result_.nodes.size()) - 2;
        std::uint32_t first = 0;
        while (first <= lastPosition && node(order_[first]).height == 0) ++first;
        while (first < lastPosition) {
            std::uint32_t last = first;
            while (last + 1 <= lastPosition && node(order_[last + 1]).subtreeKey == node(order_[first]).subtreeKey) ++last;
            // 2500 equal keys from position 0 give windows 0 to 1000, 1001 to 2001 and 2002 to
            // 2499. Lists are not compared across a cut, so equal ones can stay separate.
            if (last - first > 1000) last = first + 1000;
            // Logged before the window is merged, so the count covers the earlier windows only.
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
                        result_.replacement[replaced] = kept;
                        ++result_.merged;
                    }
                }
            }
            first = last + 1;
        }
    }

    void redirect() {
        // Node 1 is left out and keeps its own list even when that was replaced. Entry 0 stays 0,
        // which passes over nodes without children.
        for (std::uint32_t i = 2; i < result_.nodes.size(); ++i) {
            std::uint32_t kept = result_.replacement[node(i).firstChild];
            if (kept == 0) continue;
            node(i).firstChild = kept;
            ++result_.redirected;
        }
    }

    // Recurses into children, loops over siblings and stops at a live node, so a shared list
    // counts once. Node 0 is marked and counted at the first empty link.
    void markLive(std::uint32_t v) {
        do {
            node(v).isLive = 1;
            ++result_.liveCount;
            if (node(node(v).firstChild).isLive == 0) markLive(node(v).firstChild);
            v = node(v).nextSibling;
        } while (node(v).isLive == 0);
    }

    const std::vector<std::uint32_t>& order_;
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
    // Both numbers include node 0, so the difference is the dead nodes alone.
    log += lines({cp1250("  Odnajduję martwe węzły "), cp1250("  Odnalazłem ") + std::to_string(nodes - live) +
                                                          " martwych wezlow (zywych jest " + std::to_string(live) + ") "});
    // The 0 seconds are fixed text, not a measured time.
    return log + "  Polaczylem sasiadow w 0 sekund - usunalem " + std::to_string(dead) + " \n";
}

std::string referenceMergeLog(const ReferenceResult& result) {
    return mergeLogText(result.progress, result.merged, result.redirected, result.misplacedHeads,
                        static_cast<std::uint32_t>(result.nodes.size()), result.liveCount, result.dead);
}
