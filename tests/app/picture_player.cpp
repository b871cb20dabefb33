// The game's own player as an opponent of the real window: it reads the
// board from the window's picture, as a person would look at it, and says
// where the computer at a depth would click.  For the test that plays the
// real program under X.
//
//   picture_player SIZE SIDE DEPTH < picture.ppm
//
// The picture is the board's 420 by 480 pixels as a binary PPM (P6, maxval
// 255); SIDE is B or W.  It prints the stones it sees, then the move:
//
//   black 12 white 9
//   3 5            (column and row of the square, from 0), or
//   pass
//
// Exit status 2 for arguments or a picture it cannot read.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board.h"
#include "engine/greedy.h"

namespace {

constexpr int PictureWidth = 420;
constexpr int PictureHeight = 480;

std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

int Refuse(const char* why) {
    std::fprintf(stderr, "picture_player: %s\nusage: picture_player SIZE B|W DEPTH < picture.ppm\n", why);
    return 2;
}

// The pixels of a binary PPM of the picture's size, three bytes each.
std::optional<std::string> ReadPicture(std::istream& in) {
    std::string magic;
    int width = 0, height = 0, maxval = 0;
    if (!(in >> magic >> width >> height >> maxval) || magic != "P6" || width != PictureWidth ||
        height != PictureHeight || maxval != 255)
        return std::nullopt;
    in.get();  // the one white space after the header
    std::string pixels(std::istreambuf_iterator<char>(in), {});
    if (pixels.size() < std::size_t(3) * PictureWidth * PictureHeight) return std::nullopt;
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Refuse("three arguments");
    const std::optional<int> size = Number(argv[1]), depth = Number(argv[3]);
    const std::string_view side = argv[2];
    if (!size || *size < reversi::MinBoardSize || *size > reversi::MaxBoardSize || !depth ||
        (side != "B" && side != "W"))
        return Refuse("bad arguments");
    const std::optional<std::string> pixels = ReadPicture(std::cin);
    if (!pixels) return Refuse("not a 420 by 480 binary PPM");

    // The middle of each square: a disc is black or white there, an empty
    // square the board's yellow.
    reversi::Position engine;
    engine.NewGame(*size);
    const int cellWidth = PictureWidth / *size, cellHeight = PictureHeight / *size;
    int black = 0, white = 0;
    for (int x = 0; x < *size; ++x)
        for (int y = 0; y < *size; ++y) {
            const std::size_t at = 3 * (std::size_t(y * cellHeight + cellHeight / 2) * PictureWidth +
                                        std::size_t(x * cellWidth + cellWidth / 2));
            const auto r = static_cast<unsigned char>((*pixels)[at]), g = static_cast<unsigned char>((*pixels)[at + 1]),
                       b = static_cast<unsigned char>((*pixels)[at + 2]);
            char cell = reversi::Empty;
            if (r < 64 && g < 64 && b < 64) cell = reversi::Black;
            if (r > 192 && g > 192 && b > 192) cell = reversi::White;
            engine.SetCell(x, y, cell);
            black += cell == reversi::Black;
            white += cell == reversi::White;
        }
    std::printf("black %d white %d\n", black, white);
    const std::optional<reversi::Square> move =
        reversi::greedy::ComputerMove(engine, side == "B" ? reversi::Side::Black : reversi::Side::White, *depth);
    if (move)
        std::printf("%d %d\n", move->x, move->y);
    else
        std::puts("pass");
    return 0;
}
