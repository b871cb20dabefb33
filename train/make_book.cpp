// Makes the solved 6 by 6 opening from scratch (book_maker.h) and writes
// its file (engine/strong/book.h).
//
//   make_book [--frontier E] [--openings K] [--openings-frontier F] [--threads T] [--table MB]
//             [--from BOOK] [--verbose] --out FILE
//
// Positions are followed from the start down to E empties (26 by default);
// with --openings, every position of the first K moves too, and below them
// the book's moves against any reply down to F empties (25 by default)
// and each is proven by the exact solver on T threads sharing one table of
// MB megabytes; with --from (as many as wanted), the positions of BOOK (one
// made down to more empties, or a part made apart) are taken as proven.  Prints the entries, the solves, the nodes
// and the time; --verbose each solve too.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "book_maker.h"

int main(int argc, char** argv) {
    int frontier = 26, threads = 2, openings = 0, openingsFrontier = 25;
    std::size_t table = 2048;
    std::string out;
    std::vector<std::string> from;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--verbose") {
            verbose = true;
            continue;
        }
        if (i + 1 >= argc) break;
        const std::string value = argv[++i];
        if (name == "--frontier")
            frontier = std::atoi(value.c_str());
        else if (name == "--openings")
            openings = std::atoi(value.c_str());
        else if (name == "--openings-frontier")
            openingsFrontier = std::atoi(value.c_str());
        else if (name == "--threads")
            threads = std::atoi(value.c_str());
        else if (name == "--table")
            table = static_cast<std::size_t>(std::atol(value.c_str()));
        else if (name == "--out")
            out = value;
        else if (name == "--from")
            from.push_back(value);
    }
    if (out.empty() || frontier < 1 || frontier > 32 || openings < 0 || openings > 8 || openingsFrontier < 1 ||
        openingsFrontier > 32 || threads < 1 || table < 1) {
        std::fputs(
            "usage: make_book [--frontier E] [--openings K] [--openings-frontier F] [--threads T] [--table MB]\n"
            "                 [--from BOOK] [--verbose] --out FILE\n",
            stderr);
        return 2;
    }
    // Made from the solver alone, whatever book the program would read.
    reversi::strong::UseBook(nullptr);
    reversi::StrongPlayer player(table, threads);
    const auto start = std::chrono::steady_clock::now();
    reversi::training::BookMaker maker(player, frontier, verbose);
    maker.Openings(openings, openingsFrontier);
    for (const std::string& path : from) {
        std::string why;
        const auto earlier = reversi::strong::LoadBook(path, why);
        if (!earlier) {
            std::fprintf(stderr, "make_book: %s is %s\n", path.c_str(), why.c_str());
            return 2;
        }
        maker.Reuse(*earlier);
    }
    reversi::Position opening;
    opening.NewGame(reversi::strong::BookBoardSize);
    const reversi::strong::OpeningBook book = maker.Make(opening, reversi::Side::Black);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string bytes = reversi::strong::BookFile(book);
    std::ofstream file(out, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) {
        std::fprintf(stderr, "make_book: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf(
        "%zu positions down to %d empties, every opening of %d moves down to %d, %zu bytes: %llu solves, "
        "%llu nodes, %.1f s on %d threads\n",
        book.Size(), frontier, openings, openingsFrontier, bytes.size(),
        static_cast<unsigned long long>(maker.Solves()), static_cast<unsigned long long>(maker.Nodes()), seconds,
        threads);
    return 0;
}
