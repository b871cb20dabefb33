// The strong player is built twice, each for every board size: once for
// any processor, and once for x86-64 processors with the bit instructions
// of the last decade (popcnt, lzcnt, BMI and AVX2), which make its search
// half as fast again on 8 by 8, where exact solving goes deep, and about a
// tenth faster on the larger boards.  The player picks the build the
// processor can run (strong_player.cpp).  Each build keeps its
// code in a namespace of its own, so that no function of one build can
// stand in for the same function of the other at link time.
//
// For the same reason the strong player's headers count and find bits with
// the compiler's builtins rather than with <bit>, whose templates both
// builds would share.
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
