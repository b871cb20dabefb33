#include "scan.h"

#include <string>

namespace reversi::text {

namespace {

// A token longer than this many characters is cut in the message, so that
// a pasted page of prose does not fill the status line.
constexpr int ShownCharacters = 20;

constexpr std::string_view IdeographicSpace = "\u3000";
constexpr std::string_view NoBreakSpace = "\u00a0";
constexpr std::string_view Replacement = "\ufffd";

// The length of the well-formed UTF-8 character at the front of `text`, 0
// when the first byte does not start one (overlong forms, surrogates and
// code points beyond U+10FFFF included).
std::size_t CharacterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xc0) != 0x80) return 0;
    return length;
}

// The token as the message shows it: its first characters, with a mark
// where it was cut, and a replacement character for each byte that is not
// part of a UTF-8 character, so that the message itself is always UTF-8.
std::string Shown(std::string_view token) {
    std::string shown;
    for (int characters = 0; !token.empty(); ++characters) {
        if (characters == ShownCharacters) return shown + "…";
        const std::size_t length = CharacterLength(token);
        shown += length == 0 ? Replacement : token.substr(0, length);
        token.remove_prefix(length == 0 ? 1 : length);
    }
    return shown;
}

}  // namespace

std::size_t SpaceLength(std::string_view text) {
    const char c = text.front();
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    for (const std::string_view space : {IdeographicSpace, NoBreakSpace})
        if (text.starts_with(space)) return space.size();
    return 0;
}

RecordReading Refuse(RecordFault fault, int token, std::string_view text, int size, Side side) {
    return {std::nullopt, RecordError{fault, token, std::string(text), Shown(text), size, side}};
}

}  // namespace reversi::text
