#include "graph/graph_check.h"

#include <cstdint>
#include <new>
#include <vector>

#include "graph/node_store.h"
#include "graph/word_table.h"

namespace {

struct PendingList {
    std::uint32_t head;
    std::uint32_t parent;  // 0 for the root list
    std::uint32_t depth;   // letters on the path to a member, the member included
};

}  // namespace

bool isStage1Graph() {
    const std::uint32_t n = nodeCount;
    if (n == 0 || n > NodeStore.size()) return false;
    for (std::uint32_t k = 0; k < n; ++k) {
        if (NodeStore[k].nextSibling >= n || NodeStore[k].firstChild >= n) return false;
    }
    if (NodeStore[0].nextSibling != 0 || NodeStore[0].firstChild != 0) return false;
    if (n == 1) return true;

    try {
        std::vector<bool> reached(n, false);
        std::vector<PendingList> pending;
        pending.push_back({1, 0, 1});
        std::uint32_t reachedCount = 0;
        while (!pending.empty()) {
            PendingList list = pending.back();
            pending.pop_back();
            if (list.depth > longestWord) return false;
            for (std::uint32_t node = list.head; node != 0; node = NodeStore[node].nextSibling) {
                if (reached[node] || node <= list.parent || node < list.head) return false;
                reached[node] = true;
                ++reachedCount;
                if (NodeStore[node].firstChild != 0) pending.push_back({NodeStore[node].firstChild, node, list.depth + 1});
            }
        }
        return reachedCount == n - 1;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
