#include "graph/graph_check.h"

#include <cstdint>
#include <new>
#include "graph/huge_page_allocator.h"

#include "graph/node_store.h"
#include "graph/word_table.h"

// Checked in two linear passes instead of a walk with a stack. With every node
// from 2 on the target of exactly one link and node 1 of none, a sibling chain
// cannot run into itself (the node it met again would have two links), and
// since heads lie above their parents and members not below their heads, no
// cycle can pass through child links either. Walking the child lists of the
// parents in index order then meets every node reachable from node 1 once,
// each after its parent, so depths come out in the same pass.
GraphFault findGraphFault(const NodeStore& store) {
    using Kind = GraphFault::Kind;
    const std::uint32_t n = store.nodeCount;
    auto fault = [n](Kind kind, std::uint32_t record, std::uint32_t link = 0) { return GraphFault{kind, record, link, n}; };
    if (n == 0 || n > store.size()) return fault(Kind::noRecords, 0);
    if (store[0].nextSibling != 0 || store[0].firstChild != 0)
        return fault(Kind::nodeZeroLinked, 0, store[0].nextSibling != 0 ? store[0].nextSibling : store[0].firstChild);
    if (n == 1) return {};

    LargeVector<unsigned char> incoming(n, 0);
    std::uint32_t rootLinker = 0;
    for (std::uint32_t node = 1; node < n; ++node) {
        const GraphNode& current = store[node];
        if (current.nextSibling >= n) return fault(Kind::linkPastEnd, node, current.nextSibling);
        if (current.firstChild >= n) return fault(Kind::linkPastEnd, node, current.firstChild);
        if (current.firstChild != 0) {
            if (current.firstChild <= node) return fault(Kind::childNotAfter, node, current.firstChild);
            if (incoming[current.firstChild]++ != 0) return fault(Kind::linkedTwice, node, current.firstChild);
        }
        if (current.nextSibling != 0 && incoming[current.nextSibling]++ != 0) return fault(Kind::linkedTwice, node, current.nextSibling);
        if (current.nextSibling == 1 && rootLinker == 0) rootLinker = node;
    }
    if (incoming[1] != 0) return fault(Kind::rootListLinked, rootLinker, 1);

    LargeVector<unsigned char> depth(n, 0);  // 0: not reached
    std::uint32_t reached = 0;
    auto walkList = [&](std::uint32_t head, std::uint32_t parent, unsigned listDepth) {
        if (listDepth > longestWord) return fault(Kind::tooDeep, head);
        for (std::uint32_t member = head; member != 0; member = store[member].nextSibling) {
            if (member < head || member <= parent) return fault(Kind::memberBeforeHead, parent, member);
            depth[member] = static_cast<unsigned char>(listDepth);
            ++reached;
        }
        return GraphFault{};
    };
    if (GraphFault rootList = walkList(1, 0, 1); rootList.found()) return rootList;
    for (std::uint32_t parent = 1; parent < n; ++parent) {
        std::uint32_t head = store[parent].firstChild;
        if (head == 0 || depth[parent] == 0) continue;
        if (GraphFault list = walkList(head, parent, depth[parent] + 1u); list.found()) return list;
    }
    if (reached == n - 1) return {};
    std::uint32_t unreached = 1;
    while (unreached < n && depth[unreached] != 0) ++unreached;
    return fault(Kind::unreached, unreached);
}

bool LinkCheck::start(std::uint32_t nodes) {
    nodes_ = nodes;
    added_ = 0;
    outOfTurn_ = false;
    broken_ = false;
    try {
        targets_.assign((std::size_t{nodes} + 63) / 64, 0);
        return true;
    } catch (const std::bad_alloc&) {
        nodes_ = 0;
        return false;
    }
}

void LinkCheck::add(const NodeStore& store, std::uint32_t first, std::uint32_t end) {
    if (first != added_ || end > nodes_) outOfTurn_ = true;
    if (first != added_ || first >= end || end > nodes_) return;
    added_ = end;
    std::uint32_t node = first;
    bool broken = broken_;
    if (node == 0) {
        broken |= store[0].nextSibling != 0 || store[0].firstChild != 0;
        ++node;
    }
    // Without branches on the links, which a trie gives no pattern: a link
    // outside the graph marks node 0, whose bit nothing reads.
    std::uint64_t* targets = targets_.data();
    const std::uint32_t nodes = nodes_;
    auto mark = [targets, nodes](std::uint32_t target) {
        std::uint32_t inside = target < nodes ? target : 0;
        std::uint64_t bit = std::uint64_t{1} << (inside % 64);
        std::uint64_t word = targets[inside / 64];
        targets[inside / 64] = word | bit;
        return (target >= nodes) | ((inside != 0) & ((word & bit) != 0));
    };
    for (; node < end; ++node) {
        const GraphNode& current = store[node];
        broken |= mark(current.nextSibling);
        broken |= mark(current.firstChild) | ((current.firstChild != 0) & (current.firstChild <= node));
    }
    broken_ = broken;
}
