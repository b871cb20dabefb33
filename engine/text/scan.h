// What the readers of records share: letters, digits and spaces as people
// type them, and a refusal that names the token the reading stopped at.
#pragma once

#include <cstddef>
#include <string_view>

#include "record.h"

namespace reversi::text {

inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the whitespace at the front of `text`, 0 when there is none.
// Besides ASCII, the ideographic and the no-break space, which editors for
// Chinese text put between words.
std::size_t SpaceLength(std::string_view text);

// A refusal at token `token`, which reads `text`: the message shows its
// first characters.
RecordReading Refuse(RecordFault fault, int token, std::string_view text, int size = 0, Side side = Side::Black);

}  // namespace reversi::text
