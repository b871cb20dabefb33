// The usual transcript of 8 by 8 games, the squares one after another with
// no passes ("f5d6c3d3c4f4…", "1. f5 d6 2. c3"), read as a record of this
// game: its board is this game's seen in a mirror, so its column h is a.
#pragma once

#include <string_view>

#include "record.h"

namespace reversi::text {

// Whether a text is a transcript rather than a record: its first item is a
// square.
bool IsTranscript(std::string_view text);

// The record the transcript's moves make, a pass put in wherever a side has
// no move and the other one has; refused at the first move that is no
// square of the board, falls on a stone or captures nothing.
RecordReading ReadTranscript(std::string_view text);

}  // namespace reversi::text
