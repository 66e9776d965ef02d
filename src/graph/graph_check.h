// Whether the loaded graph is one that stage 1 could have written: the
// stages that walk a graph read from disk check this first, so that no loop,
// recursion or index depends on unchecked file content.
#pragma once

// True when: the store holds at least node 0; every link is below nodeCount;
// node 0 has no links; every node from 2 on is reached exactly once from
// node 1 (no cycle, no shared list); every child has a larger index than its
// parent; no list member has a smaller index than its list's head; no path is
// deeper than 15 letters.
bool isStage1Graph();
