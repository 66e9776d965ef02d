#include "minimize/signatures.h"

#include <algorithm>
#include <cstdio>

#include "graph/letter_code.h"
#include "graph/node_store.h"
#include "graph/word_table.h"
#include "log/message_log.h"
#include "log/wall_clock.h"

namespace {

void logLeaves(const SignatureFigures& figures, const ConversionLog& log) {
    logLineFormatted(log, "   W sumie stanow zerowych: %u ", figures.leaves);
}

void logHeightCounts(const SignatureFigures& figures, const ConversionLog& log) {
    std::uint32_t total = 0;
    for (int height = 0; height <= greatestHeight; ++height) {
        logLineFormatted(log, "   Mamy %u wezlow o gleb synow = %d ", figures.heightCounts[height], height);
        total += figures.heightCounts[height];
    }
    logLineFormatted(log, "   W sumie: %u ", total);
}

void logLetterSums(const SignatureFigures& figures, const ConversionLog& log) {
    logLineFormatted(log, " Srednia ilosc liter synow= %d, najwieksza: %d ", static_cast<int>(figures.letterSumTotal / figures.nodes), static_cast<int>(figures.largestLetterSum));
    logLine(log, "  Koniec obliczania sumy liter synow");
}

void logKeysDone(long seconds, const ConversionLog& log) {
    logTextFormatted(log, "   Zakonczylem obliczanie haszujacych wezlow w %ld sekund\n", seconds);
}

}  // namespace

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
bool sweep(NodeStore& store, SignatureFigures& figures) {
    const std::uint32_t n = figures.nodes;
    store.height.assign(n, -1);
    store.subtreeKey.assign(n, 0);
    std::int8_t* heights = store.height.data();
    std::uint32_t* keys = store.subtreeKey.data();
    std::uint32_t reached = 0;
    // Children lie above their parents: one sweep down from the top index
    // finds each child list complete, for the height, the letter sum and
    // the key of its parent alike.
    for (std::uint32_t node = n; node-- > 0;) {
        const GraphNode& current = store[node];
        std::int32_t height = 0;
        std::uint32_t sum = 0;
        if (current.firstChild == 0) {
            ++figures.leaves;
        } else {
            std::int32_t highest = 0;
            const std::uint32_t head = current.firstChild;
            for (std::uint32_t child = head; child != 0; child = store[child].nextSibling) {
                if constexpr (checking) {
                    if (child < head || child <= node) return false;
                    ++reached;
                }
                highest = std::max<std::int32_t>(highest, heights[child]);
                sum += static_cast<std::uint32_t>(letterCode(store[child].letter));
            }
            if constexpr (checking) {
                if (highest + 1 > greatestHeight) return false;
            }
            height = std::min(highest + 1, greatestHeight);
        }
        heights[node] = static_cast<std::int8_t>(height);
        keys[node] = sum + static_cast<std::uint32_t>(height) * heightWeight;
        ++figures.heightCounts[height];
        figures.letterSumTotal += sum;
        figures.largestLetterSum = std::max(figures.largestLetterSum, sum);
    }
    if constexpr (checking) {
        if (n > 1)
            for (std::uint32_t member = 1; member != 0; member = store[member].nextSibling) ++reached;
        return reached == n - 1;
    }
    return true;
}

}  // namespace

void computeSignatures(NodeStore& store, const ConversionLog& log, SignatureFigures* kept) {
    SignatureFigures figures;
    figures.nodes = store.nodeCount;
    long start = wallClockSeconds(log);
    sweep<false>(store, figures);
    logComputedSignatures(figures, log, wallClockSeconds(log) - start);
    if (kept) *kept = figures;
}

bool computeCheckedSignatures(NodeStore& store, SignatureFigures& figures) {
    figures = SignatureFigures{};
    figures.nodes = store.nodeCount;
    return figures.nodes != 0 && sweep<true>(store, figures);
}

void logComputedSignatures(const SignatureFigures& figures, const ConversionLog& log, long keySeconds) {
    logLine(log, "  Obliczanie glebokosci synow");
    logLeaves(figures, log);
    logLine(log, "  Obliczanie gleb. zakonczone");
    logHeightCounts(figures, log);
    logLine(log, "  Obliczanie sumy liter synow");
    logLetterSums(figures, log);
    logLine(log, "  Rozpoczynam obliczanie wartosci haszujacych ");
    logKeysDone(keySeconds, log);
}
