// The strong player's search is compiled twice, each for every board size:
// once for any processor, and once for x86-64 processors with the bit
// instructions of the last decade (popcnt, lzcnt, BMI and AVX2), which make
// its search half as fast again on 8 by 8, where exact solving goes deep,
// and about a tenth faster on the larger boards.  The player picks the one
// the processor can run (strong_player.cpp).  Each keeps its code in a
// namespace of its own, so that no function of one can stand in for the
// same function of the other at link time.
//
// What both share, the standard library's templates (<bit> among them) and
// the engine's headers, is compiled for any processor in both: backend.cpp
// includes it before the pragma that turns the newer instructions on for
// the rest of the file, and tests/engine/fast_object_check.sh holds the
// fast build's object to that.  (Compilers other than GCC compile that
// whole file for the newer processors, engine/CMakeLists.txt.)
#pragma once

#ifndef REVERSI_STRONG_ISA
#define REVERSI_STRONG_ISA portable
#endif

// The instructions the search may use.  The fast build turns them on by a
// pragma partway through its file (backend.cpp), which the compiler's own
// macros do not show, or for a whole file by its options.
#if defined(__POPCNT__) || defined(REVERSI_STRONG_FAST_TARGET)
#define REVERSI_STRONG_POPCNT 1
#endif
#if defined(__BMI2__) || defined(REVERSI_STRONG_FAST_TARGET)
#define REVERSI_STRONG_BMI2 1
#endif
#if defined(__AVX2__) || defined(REVERSI_STRONG_FAST_TARGET)
#define REVERSI_STRONG_AVX2 1
#endif
