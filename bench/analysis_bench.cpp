// How far the analysis of a game (game/analysis.h) can be trusted, and how
// long it takes, on a fixed set of games.
//
//   build/bench/analysis_bench [--verbose] [--ms MS] [--threads N] GAMES_FILE
//   build/bench/analysis_bench --doubt [--raw] [--ms MS] [--threads N] GAMES_FILE
//   build/bench/analysis_bench --make SEED GAMES_A_KIND SIZE...
//
// A games file holds a game a line: its kind (strong, weak, planted), a
// space, and its record on one line ("8 Bc4 Wc3 …").  --make plays such
// games with the strong player (planted: strong play with one blunder put
// in, the move its quick rating likes least) and prints them.
//
// The first form analyses each game twice at 高手's time MS (1000 when
// left out) on N threads (every core), and prints, for each game and in
// all: the rows that differ between the two runs (never any), the exact
// rows that the solver does not confirm (never any), the mistakes named
// from estimates that a search twenty times as long confirms (a loss of
// MistakeLoss or more there too: the precision), the longer search's
// losses of MistakeLoss or more that the analysis named (the recall), and
// the time of each analysis.  --verbose prints each row named a mistake or
// doubtful, or that the longer search makes a mistake, with that search's
// loss.
//
// --doubt measures what game/analysis_calibration.h keeps: for every legal
// move of every position the analysis estimates, how far its loss strays
// from the loss a search twenty times as long gives it, by the position's
// empty squares; --raw first prints a line for each move: "move", the
// size, the empties, the quick search's score of the position and the
// move's loss by it, the same by the longer search, and their depths.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/board.h"
#include "engine/record.h"
#include "engine/strong.h"
#include "game/analysis.h"
#include "tests/support/random_record.h"

namespace {

using namespace reversi;
using Clock = std::chrono::steady_clock;
using testing::Positions;

constexpr int Longer = 20;  // how many times the quick estimate's nodes the check gets
constexpr int Band = 5;     // empties a line of --doubt's table

struct Game {
    std::string kind;
    GameRecord record;
};

std::vector<Game> ReadGames(const char* path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "analysis_bench: cannot read %s\n", path);
        std::exit(2);
    }
    std::vector<Game> games;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        if (line.empty() || space == std::string::npos) continue;
        const RecordReading reading = ReadRecord(line.substr(space + 1));
        if (!reading.record) {
            std::fprintf(stderr, "analysis_bench: not a record: %s\n", line.c_str());
            std::exit(2);
        }
        games.push_back({line.substr(0, space), *reading.record});
    }
    return games;
}

int Empties(const Position& p) {
    const Score count = p.GameResult();
    return p.BoardSize() * p.BoardSize() - count.black - count.white;
}

// Runs work(i) for i from 0 to count - 1 on `threads` threads.
void OnThreads(std::size_t count, int threads, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([&] {
            for (std::size_t i; (i = next++) < count;) work(i);
        });
    for (std::thread& thread : running) thread.join();
}

// ---- Making games --------------------------------------------------------

// One game of `kind`: weak, the strong player's level 2 after two random
// moves; strong and planted, its full strength (100 ms a move) after four
// random moves, so that the games differ; planted, at move `plantAt` (from
// 0) the move the quick rating likes least.
GameRecord PlayGame(int size, const std::string& kind, std::mt19937_64& dice, std::size_t plantAt) {
    StrongPlayer player(64, 1);
    Position p;
    p.NewGame(size);
    GameRecord record{size, {}};
    Side side = Side::Black;
    const StrongLevel level{kind == "weak" ? 2 : 10, dice()};
    while (p.GameResult().verdict == Verdict::GoesOn) {
        const std::vector<Square> legal = testing::LegalSquares(p, side);
        if (legal.empty()) {
            record.moves.push_back({side, std::nullopt});
            side = Opponent(side);
            continue;
        }
        Square square = legal[dice() % legal.size()];
        if (record.moves.size() == plantAt && kind == "planted") {
            const StrongJudgement quick = player.Judge(p, side, {200000, 0});
            square = std::min_element(quick.moves.begin(), quick.moves.end(), [](const auto& a, const auto& b) {
                         return a.score < b.score;
                     })->square;
        } else if (record.moves.size() >= (kind == "weak" ? 2u : 4u)) {
            square = player.Think(p, side, std::chrono::milliseconds(100), nullptr, level).square;
        }
        p.PlaceStone(side, square.x, square.y);
        record.moves.push_back({side, square});
        side = Opponent(side);
    }
    return record;
}

int Make(std::uint64_t seed, int perKind, const std::vector<int>& sizes) {
    std::mt19937_64 dice(seed);
    for (const int size : sizes)
        for (const char* kind : {"strong", "weak", "planted"})
            for (int g = 0; g < perKind; ++g) {
                const int cells = size * size - 4;
                // Planted in the middle game and in the ending, in turn.
                const std::size_t plantAt = static_cast<std::size_t>(g % 2 ? cells - 14 : cells / 2 - g % 3);
                std::string text = FormatRecord(PlayGame(size, kind, dice, plantAt));
                std::replace(text.begin(), text.end(), '\n', ' ');
                std::printf("%s %s\n", kind, text.c_str());
                std::fflush(stdout);
            }
    return 0;
}

// ---- Checking the analysis -----------------------------------------------

std::vector<MoveAnalysis> Analyse(const GameRecord& record, const AnalysisSetting& setting, double& seconds) {
    std::vector<MoveAnalysis> rows(record.moves.size());
    const auto start = Clock::now();
    AnalyseGame(record, setting, [&](const MoveAnalysis& row) { rows[row.number - 1] = row; });
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return rows;
}

// A move's loss by a judgement: its best score less the move's.
std::optional<double> LossOf(const StrongJudgement& judged, Square move) {
    for (const StrongRating& r : judged.moves)
        if (r.square == move) return judged.score - r.score;
    return std::nullopt;
}

struct Tally {
    int rows = 0, differing = 0, exact = 0, exactWrong = 0;
    int named = 0, confirmed = 0, longerMistakes = 0, longerNamed = 0, doubtful = 0;
    double seconds = 0, slowest = 0;
    void Add(const Tally& t) {
        rows += t.rows, differing += t.differing, exact += t.exact, exactWrong += t.exactWrong;
        named += t.named, confirmed += t.confirmed, longerMistakes += t.longerMistakes;
        longerNamed += t.longerNamed, doubtful += t.doubtful, seconds += t.seconds;
        slowest = std::max(slowest, t.slowest);
    }
    void Print(const char* what) const {
        std::printf(
            "%-24s rows %4d differing %d exact %4d wrong %d | named %3d confirmed %3d (%5.1f%%) | "
            "longer's mistakes %3d named %3d (%5.1f%%) | doubtful %3d | %.2f s, slowest %.2f s\n",
            what, rows, differing, exact, exactWrong, named, confirmed, named ? 100.0 * confirmed / named : 100.0,
            longerMistakes, longerNamed, longerMistakes ? 100.0 * longerNamed / longerMistakes : 100.0, doubtful,
            seconds, slowest);
        std::fflush(stdout);
    }
};

Tally Check(const Game& game, const AnalysisSetting& setting, int threads, bool verbose) {
    Tally tally;
    double first = 0, second = 0;
    const std::vector<MoveAnalysis> rows = Analyse(game.record, setting, first);
    const std::vector<MoveAnalysis> again = Analyse(game.record, setting, second);
    tally.seconds = first + second;
    tally.slowest = std::max(first, second);
    tally.rows = static_cast<int>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) tally.differing += rows[i] != again[i];

    const std::vector<Position> positions = Positions(game.record);
    StrongEffort longer = AnalysisEffort(game.record.size, setting.thinking);
    longer.nodes *= Longer;
    std::vector<Tally> each(rows.size());
    std::vector<std::string> details(rows.size());
    OnThreads(rows.size(), threads, [&](std::size_t i) {
        const MoveAnalysis& row = rows[i];
        const RecordedMove& move = game.record.moves[i];
        Tally& t = each[i];
        StrongPlayer player(64, 1);
        if (row.Exact()) {
            ++t.exact;
            const StrongAnswer before = player.Solve(positions[i], move.side);
            const StrongAnswer after = player.Solve(positions[i + 1], Opponent(move.side));
            const bool hadMove = positions[i].HasLegalMove(move.side);
            const int best = hadMove ? static_cast<int>(before.score) : -static_cast<int>(after.score);
            t.exactWrong += row.played != -static_cast<int>(after.score) || row.bestScore != std::max(best, row.played);
            return;
        }
        if (row.Mistake()) ++t.named;
        if (row.Doubtful()) ++t.doubtful;
        if (!move.square) return;
        const StrongJudgement judged = player.Judge(positions[i], move.side, longer);
        const std::optional<double> loss = LossOf(judged, *move.square);
        const bool mistake = loss && std::lround(*loss) >= MistakeLoss;
        if (row.Mistake() && mistake) ++t.confirmed;
        if (mistake) {
            ++t.longerMistakes;
            t.longerNamed += row.Mistake();
        }
        if (verbose && (mistake || row.Mistake() || row.Doubtful()))
            details[i] = "  " + AnalysisLine(row) + " | longer: loss " + std::to_string(std::lround(loss.value_or(0))) +
                         ", best " + std::to_string(std::lround(judged.score)) + ", depth " +
                         std::to_string(judged.depth) + "\n";
    });
    for (const std::string& detail : details) std::fputs(detail.c_str(), stdout);
    for (const Tally& t : each) {
        Tally counted = t;
        counted.seconds = counted.slowest = 0;
        tally.Add(counted);
    }
    return tally;
}

// ---- The estimate's doubt ------------------------------------------------

int Doubt(const std::vector<Game>& games, const AnalysisSetting& setting, int threads, bool raw) {
    struct Job {
        const Game* game;
        Position position;
        Side side;
    };
    std::vector<Job> jobs;
    for (const Game& game : games) {
        const std::vector<Position> positions = Positions(game.record);
        const int exact = AnalysisEffort(game.record.size, setting.thinking).exactEmpties;
        for (std::size_t i = 0; i < game.record.moves.size(); ++i)
            if (game.record.moves[i].square && Empties(positions[i]) > exact)
                jobs.push_back({&game, positions[i], game.record.moves[i].side});
    }
    // Every legal move's loss by the quick estimate and by the longer
    // search, by board size and empties.
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> losses;
    std::mutex mutex;
    OnThreads(jobs.size(), threads, [&](std::size_t i) {
        const Job& job = jobs[i];
        const int size = job.game->record.size;
        StrongPlayer player(64, 1);
        StrongEffort effort = AnalysisEffort(size, setting.thinking);
        const StrongJudgement quick = player.Judge(job.position, job.side, effort);
        effort.nodes *= Longer;
        const StrongJudgement slow = player.Judge(job.position, job.side, effort);
        const std::lock_guard lock(mutex);
        for (std::size_t m = 0; m < quick.moves.size(); ++m) {
            const int quickLoss = static_cast<int>(std::lround(quick.score) - std::lround(quick.moves[m].score));
            const int slowLoss = static_cast<int>(std::lround(slow.score) - std::lround(slow.moves[m].score));
            losses[{size, Empties(job.position)}].push_back({quickLoss, slowLoss});
            if (raw)
                std::printf("move %d %d %+.0f %d %+.0f %d %d %d\n", size, Empties(job.position), quick.score, quickLoss,
                            slow.score, slowLoss, quick.depth, slow.depth);
        }
    });
    // By bands of empties: how far the quick loss strays, and the least
    // loss beyond which the quick estimate's mistakes are the longer
    // search's too, nine times in ten and nineteen in twenty.
    std::printf("size empties  moves  mean|e|  p50  p90  p95  p99 | doubt for 90%% 95%%\n");
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> bands;
    for (const auto& [key, pairs] : losses)
        bands[{key.first, (key.second - 1) / Band}].insert(bands[{key.first, (key.second - 1) / Band}].end(),
                                                           pairs.begin(), pairs.end());
    for (const auto& [key, pairs] : bands) {
        std::vector<int> errors;
        double sum = 0;
        for (const auto& [quick, slow] : pairs) {
            errors.push_back(std::abs(quick - slow));
            sum += errors.back();
        }
        std::sort(errors.begin(), errors.end());
        const auto at = [&](double q) { return errors[std::min(errors.size() - 1, std::size_t(q * errors.size()))]; };
        const auto doubtFor = [&](double share) {
            for (int doubt = MistakeLoss - 1; doubt < 64; ++doubt) {
                int named = 0, confirmed = 0;
                for (const auto& [quick, slow] : pairs)
                    if (quick > doubt) ++named, confirmed += slow >= MistakeLoss;
                if (confirmed >= share * named) return doubt;
            }
            return 64;
        };
        std::printf("%4d %3d-%3d %6zu %8.2f %4d %4d %4d %4d | %3d %3d\n", key.first, key.second * Band + 1,
                    key.second * Band + Band, pairs.size(), sum / pairs.size(), at(0.5), at(0.9), at(0.95), at(0.99),
                    doubtFor(0.9), doubtFor(0.95));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "--make") {
        std::vector<int> sizes;
        for (std::size_t i = 3; i < args.size(); ++i) sizes.push_back(std::atoi(args[i].c_str()));
        return Make(std::strtoull(args[1].c_str(), nullptr, 10), std::atoi(args[2].c_str()), sizes);
    }
    AnalysisSetting setting;
    bool doubt = false, raw = false, verbose = false;
    const char* file = nullptr;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--doubt") {
            doubt = true;
        } else if (args[i] == "--raw") {
            raw = true;
        } else if (args[i] == "--verbose") {
            verbose = true;
        } else if (args[i] == "--ms" && i + 1 < args.size()) {
            setting.thinking = std::chrono::milliseconds(std::atoi(args[++i].c_str()));
        } else if (args[i] == "--threads" && i + 1 < args.size()) {
            setting.threads = std::atoi(args[++i].c_str());
        } else {
            file = argv[i + 1];
        }
    }
    if (!file) {
        std::fputs(
            "usage: analysis_bench [--verbose | --doubt [--raw]] [--ms MS] [--threads N] GAMES_FILE\n"
            "       analysis_bench --make SEED GAMES_A_KIND SIZE...\n",
            stderr);
        return 2;
    }
    const std::vector<Game> games = ReadGames(file);
    const int threads = setting.threads > 0 ? setting.threads : static_cast<int>(std::thread::hardware_concurrency());
    if (doubt) return Doubt(games, setting, threads, raw);
    std::map<std::string, Tally> kinds;
    Tally all;
    for (std::size_t g = 0; g < games.size(); ++g) {
        const Tally t = Check(games[g], setting, threads, verbose);
        const std::string name =
            games[g].kind + " " + std::to_string(games[g].record.size) + "x" + std::to_string(games[g].record.size);
        t.Print(("game " + std::to_string(g + 1) + " " + name).c_str());
        kinds[name].Add(t);
        all.Add(t);
    }
    for (const auto& [name, t] : kinds) t.Print(name.c_str());
    all.Print("all");
    return 0;
}
