#include "minimize/signatures.h"

#include <algorithm>
#include <cstdio>

#include "graph/letter_code.h"
#include "graph/node_store.h"
#include "graph/word_table.h"
#include "graph/work_buffers.h"
#include "log/message_log.h"
#include "log/wall_clock.h"

namespace {

void logLeaves(const SignatureFigures& figures) {
    std::snprintf(messageBuffer, scratchBufferSize, "   W sumie stanow zerowych: %u ", figures.leaves);
    logLine(messageBuffer);
}

void logHeightCounts(const SignatureFigures& figures) {
    std::uint32_t total = 0;
    for (int height = 0; height <= greatestHeight; ++height) {
        std::snprintf(messageBuffer, scratchBufferSize, "   Mamy %u wezlow o gleb synow = %d ", figures.heightCounts[height], height);
        logLine(messageBuffer);
        total += figures.heightCounts[height];
    }
    std::snprintf(messageBuffer, scratchBufferSize, "   W sumie: %u ", total);
    logLine(messageBuffer);
}

void logLetterSums(const SignatureFigures& figures) {
    std::snprintf(messageBuffer, scratchBufferSize, " Srednia ilosc liter synow= %d, najwieksza: %d ",
                  static_cast<int>(figures.letterSumTotal / figures.nodes), static_cast<int>(figures.largestLetterSum));
    logLine(messageBuffer);
    logLine("  Koniec obliczania sumy liter synow");
}

void logKeysDone(long seconds) {
    std::snprintf(messageBuffer, scratchBufferSize, "   Zakonczylem obliczanie haszujacych wezlow w %ld sekund\n", seconds);
    logText(messageBuffer);
}

}  // namespace

void computeHeights(SignatureFigures* kept) {
    SignatureFigures figures;
    const std::uint32_t n = nodeCount;
    logLine("  Obliczanie glebokosci synow");
    for (std::uint32_t node = 0; node < n; ++node) {
        if (NodeStore[node].firstChild == 0) {
            NodeStore[node].height = 0;
            ++figures.leaves;
        }
    }
    logLeaves(figures);

    // Every child has a larger index than its parent, so one sweep from the
    // top index down sees each child list complete: the same heights, capped
    // at 14, that fourteen forward sweeps reach.
    for (std::uint32_t node = n; node-- > 0;) {
        GraphNode& parent = NodeStore[node];
        if (parent.firstChild == 0) continue;
        std::int32_t highest = 0;
        for (std::uint32_t child = parent.firstChild; child != 0; child = NodeStore[child].nextSibling)
            highest = std::max(highest, NodeStore[child].height);
        parent.height = std::min(highest + 1, greatestHeight);
    }
    logLine("  Obliczanie gleb. zakonczone");

    for (std::uint32_t node = 0; node < n; ++node) {
        std::int32_t height = NodeStore[node].height;
        if (height >= 0 && height <= greatestHeight) ++figures.heightCounts[height];
    }
    logHeightCounts(figures);
    if (kept) {
        kept->leaves = figures.leaves;
        std::copy(std::begin(figures.heightCounts), std::end(figures.heightCounts), kept->heightCounts);
    }
}

void computeChildLetterSums(SignatureFigures* kept) {
    SignatureFigures figures;
    figures.nodes = nodeCount;
    logLine("  Obliczanie sumy liter synow");
    for (std::uint32_t node = 0; node < figures.nodes; ++node) {
        std::uint32_t sum = 0;
        for (std::uint32_t child = NodeStore[node].firstChild; child != 0; child = NodeStore[child].nextSibling)
            sum += static_cast<std::uint32_t>(letterCode(NodeStore[child].letter));
        NodeStore[node].childLetterSum = sum;
        figures.letterSumTotal += sum;
        figures.largestLetterSum = std::max(figures.largestLetterSum, sum);
    }
    logLetterSums(figures);
    if (kept) {
        kept->nodes = figures.nodes;
        kept->letterSumTotal = figures.letterSumTotal;
        kept->largestLetterSum = figures.largestLetterSum;
    }
}

void computeKeys() {
    logLine("  Rozpoczynam obliczanie wartosci haszujacych ");
    long start = wallClockSeconds();
    for (std::uint32_t node = 0; node < nodeCount; ++node) {
        GraphNode& current = NodeStore[node];
        current.subtreeKey = current.childLetterSum + static_cast<std::uint32_t>(current.height) * heightWeight;
        std::uint32_t wordEnd = current.isWordEnd != 0 ? 1 : 0;
        current.nodeKey = (wordEnd + 2u * static_cast<std::uint32_t>(letterCode(current.letter))) * letterWeight + current.subtreeKey;
    }
    logKeysDone(wallClockSeconds() - start);
}

namespace {

// The sweep of computeSignatures. Checking, it also refuses (false, at the
// first fault) what of isStage1Graph a LinkCheck leaves: with no node the
// target of two links, no walk along a list can run into itself, and as
// every member lies above the list's parent, a link cycle would need ever
// higher parents. So the graph is a tree from the root list exactly when
// the walks meet every node from 1 on, each once; its paths then stay within
// 15 letters exactly when no height passes 14.
static_assert(greatestHeight + 1 == longestWord);

template <bool checking>
bool sweep(SignatureFigures& figures) {
    const std::uint32_t n = figures.nodes;
    std::uint32_t reached = 0;
    // Children lie above their parents: one sweep down from the top index
    // finds each child list complete, for the height, the letter sum and
    // the keys of its parent alike.
    for (std::uint32_t node = n; node-- > 0;) {
        GraphNode& current = NodeStore[node];
        std::int32_t height = 0;
        std::uint32_t sum = 0;
        if (current.firstChild == 0) {
            ++figures.leaves;
        } else {
            std::int32_t highest = 0;
            const std::uint32_t head = current.firstChild;
            for (std::uint32_t child = head; child != 0; child = NodeStore[child].nextSibling) {
                if constexpr (checking) {
                    if (child < head || child <= node) return false;
                    ++reached;
                }
                highest = std::max(highest, NodeStore[child].height);
                sum += static_cast<std::uint32_t>(letterCode(NodeStore[child].letter));
            }
            if constexpr (checking) {
                if (highest + 1 > greatestHeight) return false;
            }
            height = std::min(highest + 1, greatestHeight);
        }
        current.height = height;
        current.childLetterSum = sum;
        current.subtreeKey = sum + static_cast<std::uint32_t>(height) * heightWeight;
        std::uint32_t wordEnd = current.isWordEnd != 0 ? 1 : 0;
        current.nodeKey = (wordEnd + 2u * static_cast<std::uint32_t>(letterCode(current.letter))) * letterWeight + current.subtreeKey;
        ++figures.heightCounts[height];
        figures.letterSumTotal += sum;
        figures.largestLetterSum = std::max(figures.largestLetterSum, sum);
    }
    if constexpr (checking) {
        if (n > 1)
            for (std::uint32_t member = 1; member != 0; member = NodeStore[member].nextSibling) ++reached;
        return reached == n - 1;
    }
    return true;
}

}  // namespace

void computeSignatures(SignatureFigures* kept) {
    SignatureFigures figures;
    figures.nodes = nodeCount;
    long start = wallClockSeconds();
    sweep<false>(figures);
    logComputedSignatures(figures, wallClockSeconds() - start);
    if (kept) *kept = figures;
}

bool computeCheckedSignatures(SignatureFigures& figures) {
    figures = SignatureFigures{};
    figures.nodes = nodeCount;
    return figures.nodes != 0 && sweep<true>(figures);
}

void logComputedSignatures(const SignatureFigures& figures, long keySeconds) {
    logLine("  Obliczanie glebokosci synow");
    logLeaves(figures);
    logLine("  Obliczanie gleb. zakonczone");
    logHeightCounts(figures);
    logLine("  Obliczanie sumy liter synow");
    logLetterSums(figures);
    logLine("  Rozpoczynam obliczanie wartosci haszujacych ");
    logKeysDone(keySeconds);
}
