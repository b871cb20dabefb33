// Plays the computer against itself, counts positions ahead (perft), and
// puts the strong player to positions read from standard input.
//
//   selfplay SIZE DEPTH           one line a turn, then the result
//   selfplay --perft DEPTH [SIZE] leaf positions DEPTH plies from the opening
//   selfplay --solve              the best move and exact score of each line
//   selfplay --play MS [--level K] the strong player's move within MS ms, at
//                                 level K from 1 to 10 (10, its full strength,
//                                 when left out)
//   selfplay --rate MS            the strong player's score of every legal square
//   selfplay --analyse MS         every move of a game record judged
//
// --solve and --play read one position a line (engine/position_line.h) and
// answer each as soon as it is done:
//
//   g8 +18 nodes=104046 seconds=0.012
//
// the move (a square name, "pass" when the side to move must pass, "-" when
// the game is over), the final disc difference for the side to move (exact
// for --solve; for --play exact when the position was solved, else the
// search's estimate, rounded), then for --play "exact" or the depth reached,
// and the nodes searched and the time taken.  Below level 10, where a level
// picks among moves nearly as good as the best, the pick for a position is
// the same from one run to the next.
//
// --rate reads positions the same way and answers each with a line for each
// square the side to move may play, as the window's hints show them after
// MS milliseconds, then an empty line:
//
//   c4 -2 exact
//
// the square, the final disc difference for the side to move if it plays
// there (rounded), and whether that is exact or the search's estimate.
//
// --analyse reads one game record, the whole of standard input, as the
// window's paste reads it (game/analysis.h), and prints a line for each
// move, in the order of the game, as the analysis window copies them:
//
//   12 W c4 -2 d3 +2 4 estimate
//   31 B a8 -12 h8 -2 10 exact mistake h8 a1 g8 h7 pass b2
//
// the move's number, its side, the move, its score for that side, the best
// move there and its score, the stones lost, and whether the line is exact;
// then, for a mistake, "mistake" and the best line there, or "doubtful" for
// a loss as large that the estimate may owe to its error.  MS is 高手's
// time for a move, which chooses how deep each position is searched (not
// for how long): the same MS gives the same lines on any machine.  A record
// that cannot be read is named on standard error, as the window names it,
// and the exit status is 2.
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/board.h"
#include "engine/greedy.h"
#include "engine/perft.h"
#include "engine/position_line.h"
#include "engine/record.h"
#include "engine/strong.h"
#include "game/analysis.h"
#include "ui/RecordMessage.h"

namespace {

int Usage() {
    std::fputs(
        "usage: selfplay SIZE DEPTH\n"
        "       selfplay --perft DEPTH [SIZE]\n"
        "       selfplay --solve < positions\n"
        "       selfplay --play MS [--level K] < positions\n"
        "       selfplay --rate MS < positions\n"
        "       selfplay --analyse MS < record\n"
        "SIZE is a whole number from 4 to 20 (8 when left out for --perft);\n"
        "DEPTH is a whole number; MS a whole number of milliseconds from 1.\n"
        "A position is a line: the squares row by row from a1 (X or B black,\n"
        "O or W white, - or . empty), a space, and the side to move (X/B, O/W).\n",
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
    reversi::Position engine;
    engine.NewGame(size);
    reversi::Side side = reversi::Side::Black;
    reversi::Score score;
    while (score.verdict == reversi::Verdict::GoesOn) {
        if (const auto move = reversi::greedy::ComputerMove(engine, side, depth))
            std::printf("%c %d %d\n", reversi::Stone(side), move->x, move->y);
        else
            std::printf("%c pass\n", reversi::Stone(side));
        side = reversi::Opponent(side);
        score = engine.GameResult();
    }
    std::printf("result %c black %d white %d\n", static_cast<char>(score.verdict), score.black, score.white);
    return 0;
}

std::string MoveName(const reversi::StrongAnswer& answer) {
    switch (answer.kind) {
        case reversi::StrongAnswer::Kind::Move: return reversi::SquareName(answer.square);
        case reversi::StrongAnswer::Kind::Pass: return "pass";
        case reversi::StrongAnswer::Kind::GameOver: break;
    }
    return "-";
}

// A score as the lines show it: rounded, with its sign ("+4", "-2", "+0").
std::string Signed(double score) {
    const long rounded = std::lround(score);
    return (rounded < 0 ? "-" : "+") + std::to_string(std::labs(rounded));
}

// Calls `answer` for every position on standard input; exit status 2 when
// any line was not a position.
template <class Answer>
int ForEachPosition(Answer&& answer) {
    bool anyBad = false;
    std::string line;
    for (long number = 1; std::getline(std::cin, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const auto read = reversi::ReadPositionLine(line);
        if (const auto* why = std::get_if<std::string>(&read)) {
            std::fprintf(stderr, "selfplay: line %ld: %s\n", number, why->c_str());
            anyBad = true;
            continue;
        }
        const auto& [position, side] = std::get<reversi::PositionLine>(read);
        answer(position, side);
        std::fflush(stdout);
    }
    return anyBad ? 2 : 0;
}

// Answers every position on standard input with `ask`'s move.
template <class Ask>
int AnswerPositions(bool showDepth, Ask&& ask) {
    return ForEachPosition([&](const reversi::Position& position, reversi::Side side) {
        const auto start = std::chrono::steady_clock::now();
        const auto answer = ask(position, side);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::string depth;
        if (showDepth) depth = answer.exact ? " exact" : " depth=" + std::to_string(answer.depth);
        std::printf("%s %s%s nodes=%llu seconds=%.3f\n", MoveName(answer).c_str(), Signed(answer.score).c_str(),
                    depth.c_str(), static_cast<unsigned long long>(answer.nodes), seconds);
    });
}

// Every legal square of every position on standard input with its score,
// as the window's hints give them within `ms`.
int RatePositions(int ms) {
    reversi::StrongPlayer player(256);
    return ForEachPosition([&](const reversi::Position& position, reversi::Side side) {
        std::vector<reversi::StrongRating> shown;
        player.RateInRounds(position, side, std::chrono::milliseconds(ms),
                            [&](const std::vector<reversi::StrongRating>& ratings, bool) { shown = ratings; });
        for (const reversi::StrongRating& r : shown)
            std::printf("%s %s %s\n", reversi::SquareName(r.square).c_str(), Signed(r.score).c_str(),
                        r.exact ? "exact" : "estimate");
        std::printf("\n");
    });
}

// Every move of the game recorded on standard input, judged as deep as
// `ms` chooses, printed in the order of the game once all are known.
int AnalyseRecord(int ms) {
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    const reversi::RecordReading reading = reversi::ReadRecord(text);
    if (!reading.record) {
        std::fprintf(stderr, "selfplay: %s\n", messages::RecordMessage(*reading.error).c_str());
        return 2;
    }
    std::vector<reversi::MoveAnalysis> rows(reading.record->moves.size());
    reversi::AnalyseGame(*reading.record, {std::chrono::milliseconds(ms)},
                         [&](const reversi::MoveAnalysis& row) { rows[row.number - 1] = row; });
    for (const reversi::MoveAnalysis& row : rows) std::printf("%s\n", reversi::AnalysisLine(row).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc >= 2 ? argv[1] : "";
    if (mode == "--perft") {
        if (argc < 3 || argc > 4) return Usage();
        const auto depth = ParseInt(argv[2]);
        const auto size = argc == 4 ? ParseInt(argv[3]) : std::optional<int>(8);
        if (!depth || *depth < 0 || !ValidSize(size)) return Usage();
        reversi::Position engine;
        engine.NewGame(*size);
        std::printf("%llu\n", static_cast<unsigned long long>(reversi::Perft(engine, reversi::Side::Black, *depth)));
        return 0;
    }
    if (mode == "--solve") {
        if (argc != 2) return Usage();
        reversi::StrongPlayer player(256);
        return AnswerPositions(
            false, [&](const reversi::Position& position, reversi::Side side) { return player.Solve(position, side); });
    }
    if (mode == "--play") {
        const auto ms = argc == 3 || argc == 5 ? ParseInt(argv[2]) : std::nullopt;
        if (!ms || *ms < 1 || (argc == 5 && std::string_view(argv[3]) != "--level")) return Usage();
        reversi::StrongLevel level;
        if (argc == 5) {
            const auto k = ParseInt(argv[4]);
            if (!k || *k < reversi::StrongLevel::Weakest || *k > reversi::StrongLevel::Strongest) {
                std::fprintf(stderr, "selfplay: the level must be a whole number from %d to %d, not \"%s\"\n",
                             reversi::StrongLevel::Weakest, reversi::StrongLevel::Strongest, argv[4]);
                return 2;
            }
            level.level = *k;
        }
        reversi::StrongPlayer player(256);
        return AnswerPositions(true, [&](const reversi::Position& position, reversi::Side side) {
            return player.Think(position, side, std::chrono::milliseconds(*ms), nullptr, level);
        });
    }
    if (mode == "--rate") {
        const auto ms = argc == 3 ? ParseInt(argv[2]) : std::nullopt;
        if (!ms || *ms < 1) return Usage();
        return RatePositions(*ms);
    }
    if (mode == "--analyse") {
        const auto ms = argc == 3 ? ParseInt(argv[2]) : std::nullopt;
        if (!ms || *ms < 1) return Usage();
        return AnalyseRecord(*ms);
    }
    if (argc != 3) return Usage();
    const auto size = ParseInt(argv[1]);
    const auto depth = ParseInt(argv[2]);
    if (!ValidSize(size) || !depth) return Usage();
    return SelfPlay(*size, *depth);
}
