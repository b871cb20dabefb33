// The eight images of a position as the pattern evaluation reads them
// (pattern_shapes.h): each an 8 by 8 word of the squares at one corner,
// turned so that the corner is (0, 0), for each side.
//
// A board of one word (wordboard.h) is put into an 8 by 8 word and turned
// whole (board_images.h).  On the engine's lines (lineboard.h) the words
// are gathered from the columns' lanes: the first eight squares of the
// eight columns nearest each side, a byte a column, by one bit gather a
// word of lanes; the images then follow by reversing the bytes, the bits
// of each byte, and transposing.
#pragma once

#include <algorithm>
#include <type_traits>

#include "../rules/lines.h"
#include "board_images.h"
#include "pattern_shapes.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

// The corners' words of one side, by image.
using PatternViews = std::array<Word, 8>;

template <int N>
struct LaneViews {
    using L = detail::Lines<N>;
    static constexpr int Lanes = L::LanesPerWord;

    // The bits of word w that hold squares y0 to y0 + 7 of the columns
    // from x0 to x0 + 7.
    static constexpr Word Mask(int w, int x0, int y0) {
        Word mask = 0;
        for (int x = x0; x < x0 + 8; ++x)
            if (x / Lanes == w) mask |= Word{0xFF} << (x % Lanes * L::LaneBits + y0);
        return mask;
    }

    // Squares y0 to y0 + 7 of the columns x0 to x0 + 7, byte x - x0 of the
    // answer for column x.
    template <int X0, int Y0, class Words>
    [[gnu::always_inline]] static Word Corner(Words&& words) {
        Word out = 0;
#pragma GCC unroll 8
        for (int w = X0 / Lanes; w <= (X0 + 7) / Lanes; ++w) {
            const int first = std::max(X0, w * Lanes);
            out |= Gather(words(w), Mask(w, X0, Y0)) << (8 * (first - X0));
        }
        return out;
    }

    // Image t's corner for the stones `words(w)` gives word by word.
    template <class Words>
    [[gnu::always_inline]] static void Images(Words&& words, PatternViews& view) {
        view[0] = Corner<0, 0>(words);
        view[1] = MirrorX(Corner<N - 8, 0>(words));
        view[2] = MirrorY(Corner<0, N - 8>(words));
        view[3] = MirrorY(MirrorX(Corner<N - 8, N - 8>(words)));
        for (int t = 0; t < 4; ++t) view[t + 4] = Transpose(view[t]);
    }
};

// The images of the side to move's stones and of the other side's.
template <class B>
[[gnu::always_inline]] inline void ViewsOf(const typename B::Position& p, PatternViews& mine, PatternViews& theirs) {
    constexpr int N = B::Size;
    if constexpr (std::is_same_v<typename B::Set, Word>) {
        const Word m = Embed<N>(p.mine), o = Embed<N>(p.theirs);
        for (int t = 0; t < 8; ++t) {
            mine[t] = BoardImage<N>(m, t);
            theirs[t] = BoardImage<N>(o, t);
        }
    } else if constexpr (N >= 8 && requires { p.occupied; }) {
        LaneViews<N>::Images([&](int w) { return p.mine[w]; }, mine);
        LaneViews<N>::Images([&](int w) { return p.occupied[w] ^ p.mine[w]; }, theirs);
    } else {
        // Any other board (words of bits above 8 by 8, lines below it,
        // which only the tests search): square by square.
        for (int t = 0; t < 8; ++t) {
            mine[t] = theirs[t] = 0;
            for (int x = 0; x < std::min(N, 8); ++x)
                for (int y = 0; y < std::min(N, 8); ++y) {
                    const int owner = B::Owner(p, pattern_detail::Preimage<N>(x * 8 + y, t));
                    if (owner == 1) mine[t] |= Word{1} << (x * 8 + y);
                    if (owner == -1) theirs[t] |= Word{1} << (x * 8 + y);
                }
        }
    }
}

// Calls f(entry) for every copy of every pattern: the weight's place within
// a stage (PatternLayout<N>::Offset + configuration).
template <class B, class F>
[[gnu::always_inline]] inline void ForEachPatternEntry(const typename B::Position& p, F&& f) {
    using Layout = PatternLayout<B::Size>;
    PatternViews m, o;
    ViewsOf<B>(p, m, o);
#pragma GCC unroll 16
    for (int k = 0; k < Layout::Count; ++k) {
        const PatternShape& shape = Layout::Shapes[k];
#pragma GCC unroll 8
        for (int c = 0; c < shape.copies; ++c) {
            const int t = shape.images[c];
            f(Layout::Offset[k] + Ternary[Gather(m[t], shape.squares)] + 2 * Ternary[Gather(o[t], shape.squares)]);
        }
    }
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
