// Plays the computer against itself, or counts positions ahead (perft).
//
//   selfplay SIZE DEPTH           one line a turn, then the result
//   selfplay --perft DEPTH [SIZE] leaf positions DEPTH plies from the opening
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/board.h"
#include "engine/perft.h"

namespace {

int Usage() {
    std::fputs(
        "usage: selfplay SIZE DEPTH\n"
        "       selfplay --perft DEPTH [SIZE]\n"
        "SIZE is a whole number from 4 to 20 (8 when left out for --perft);\n"
        "DEPTH is a whole number.\n",
        stderr);
    return 2;
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

bool ValidSize(std::optional<int> size) {
    return size && *size >= reversi::MinBoardSize && *size <= reversi::MaxBoardSize;
}

int SelfPlay(int size, int depth) {
    reversi::Engine engine;
    engine.NewGame(size);
    reversi::Side side = reversi::Side::Black;
    reversi::Score score;
    while (score.verdict == reversi::Verdict::GoesOn) {
        if (const auto move = engine.ComputerMove(side, depth))
            std::printf("%c %d %d\n", reversi::Stone(side), move->x, move->y);
        else
            std::printf("%c pass\n", reversi::Stone(side));
        side = reversi::Opponent(side);
        score = engine.GameResult();
    }
    std::printf("result %c black %d white %d\n", static_cast<char>(score.verdict), score.black, score.white);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "--perft") {
        if (argc < 3 || argc > 4) return Usage();
        const auto depth = ParseInt(argv[2]);
        const auto size = argc == 4 ? ParseInt(argv[3]) : std::optional<int>(8);
        if (!depth || *depth < 0 || !ValidSize(size)) return Usage();
        reversi::Engine engine;
        engine.NewGame(*size);
        std::printf("%llu\n", static_cast<unsigned long long>(reversi::Perft(engine, reversi::Side::Black, *depth)));
        return 0;
    }
    if (argc != 3) return Usage();
    const auto size = ParseInt(argv[1]);
    const auto depth = ParseInt(argv[2]);
    if (!ValidSize(size) || !depth) return Usage();
    return SelfPlay(*size, *depth);
}
