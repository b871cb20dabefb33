#!/usr/bin/env python3
"""How long the exact solver takes on 6 by 6, by empties.

    scripts/solve_times.py SELFPLAY [--positions P] [--empties 20,22,24,26,28] [--seed S] [--strong MS]

Plays seeded games from the start and keeps, for each number of empty
squares asked for, the first P positions met with that many (the side to
move having a move): random moves, or with --strong, 0 to 6 random moves
and then the strong player (`selfplay --play MS`) for both sides.  Every
position is then solved by one `selfplay --solve` (the book answers the
positions it holds, which are left out of the figures).  Prints a row for
each number of empties: positions solved, the median, mean and slowest
time and the mean nodes.  Pin it to the cores it is to be measured on: the
solver runs a thread for each of them.
"""
import argparse
import random
import statistics
import subprocess

from versus import Engine, legal, line, play, square, start


def positions(dice, wanted, count, strong):
    found = {e: [] for e in wanted}
    while min(len(v) for v in found.values()) < count:
        board, side, ply, opening = start(6), 'X', 0, dice.randint(0, 6)
        while True:
            moves = legal(board, 6, side)
            if not moves:
                side = 'O' if side == 'X' else 'X'
                if not legal(board, 6, side):
                    break
                continue
            empties = sum(row.count('-') for row in board)
            if empties in found and len(found[empties]) < count:
                found[empties].append(line(board, side))
            if empties <= min(wanted):
                break
            x, y = square(strong.move(board, side)) if strong and ply >= opening else dice.choice(moves)
            play(board, 6, side, x, y)
            side, ply = 'O' if side == 'X' else 'X', ply + 1
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('selfplay')
    parser.add_argument('--positions', type=int, default=8)
    parser.add_argument('--empties', default='20,22,24,26,28')
    parser.add_argument('--seed', type=int, default=7)
    parser.add_argument('--strong', type=int, default=0)
    args = parser.parse_args()
    wanted = [int(e) for e in args.empties.split(',')]
    strong = Engine(args.selfplay, args.strong) if args.strong else None
    found = positions(random.Random(args.seed), wanted, args.positions, strong)
    if strong:
        strong.close()
    solver = subprocess.Popen([args.selfplay, '--solve'], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                              bufsize=1)
    print(f'{"empties":>7} {"solved":>6} {"median":>8} {"mean":>8} {"slowest":>8} {"nodes":>9}')
    for empties in wanted:
        seconds, nodes = [], []
        for position in found[empties]:
            solver.stdin.write(position + '\n')
            solver.stdin.flush()
            fields = dict(f.split('=') for f in solver.stdout.readline().split()[2:])
            if int(fields['nodes']) > 0:
                seconds.append(float(fields['seconds']))
                nodes.append(int(fields['nodes']))
        if seconds:
            print(f'{empties:>7} {len(seconds):>6} {statistics.median(seconds):>7.3f}s {statistics.mean(seconds):>7.3f}s'
                  f' {max(seconds):>7.3f}s {statistics.mean(nodes) / 1e6:>8.1f}M', flush=True)
        else:
            print(f'{empties:>7} {0:>6}  all in the book', flush=True)
    solver.stdin.close()
    solver.wait()


if __name__ == '__main__':
    main()
