// Why a record was refused, in the player's words: the window's status line
// after a paste and selfplay's standard error say the same.  Plain C++, so
// that selfplay has it without Qt.
#pragma once

#include <string>

#include "engine/record.h"

namespace messages {

// "棋譜第 3 項「Bz9」有誤：…" (a transcript's "棋譜第 3 步「z9」有誤：…"),
// or "剪貼簿裡沒有棋譜"; UTF-8.
std::string RecordMessage(const reversi::RecordError& error);

}  // namespace messages
