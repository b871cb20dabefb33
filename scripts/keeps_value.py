#!/usr/bin/env python3
"""Whether the strong player, at full strength, ever ends a game below the
exact value of the first position it was asked to move in.

    scripts/keeps_value.py SELFPLAY [--ms MS] [--games G] [--size N] [--seed S]
                           [--opponent random|strong|level:K]

Each game opens with 0 to 6 random legal moves from a seeded generator; the
strong player (`selfplay --play MS`) then plays one colour, the opponent the
other, both colours in turn: random moves, the strong player itself at
the same time, or its level K (1, about as strong as the game's own player
at depth 0, to 10).  The exact value of the strong player's first
position comes from `selfplay --solve` (the book where it holds the
position, else the solver, which may take a while far from the end).
Prints each game with the strong player's slowest answer (the wall time
from asking to answer), the record of each game that ended below the value,
and, at the end, how many games ended below that value and the slowest
answer of all.
"""
import argparse
import random
import subprocess
import sys
import time

from versus import Engine, legal, line, play, square


class Solver:
    def __init__(self, path):
        self.proc = subprocess.Popen([path, '--solve'], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                     bufsize=1)

    def value(self, board, side):
        self.proc.stdin.write(line(board, side) + '\n')
        self.proc.stdin.flush()
        return int(self.proc.stdout.readline().split()[1])


class Random:
    def __init__(self, dice):
        self.dice = dice

    def move(self, board, side):
        x, y = self.dice.choice(legal(board, len(board), side))
        return 'abcdefghijklmnopqrst'[x] + str(y + 1)

    def close(self):
        pass


class Level(Engine):
    def __init__(self, path, ms, level):
        self.moves = self.nodes = self.searched = self.depths = 0
        self.proc = subprocess.Popen([path, '--play', str(ms), '--level', str(level)], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, bufsize=1)


def start(n):
    board = [['-'] * n for _ in range(n)]
    c = n // 2
    board[c - 1][c - 1] = board[c][c] = 'O'
    board[c - 1][c] = board[c][c - 1] = 'X'
    return board


def other(side):
    return 'O' if side == 'X' else 'X'


def game(n, dice, strong, opponent, solver, strong_side, opening):
    board, side = start(n), 'X'
    record, slowest = [], 0.0
    for _ in range(opening):
        moves = legal(board, n, side)
        if not moves:
            break
        x, y = dice.choice(moves)
        record.append('abcdefghijklmnopqrst'[x] + str(y + 1))
        play(board, n, side, x, y)
        side = other(side)
    first = None
    while True:
        moves = legal(board, n, side)
        if not moves and not legal(board, n, other(side)):
            break
        if moves:
            if side == strong_side and first is None:
                first = solver.value(board, side)
            asked = time.monotonic()
            name = (strong if side == strong_side else opponent).move(board, side)
            if side == strong_side:
                slowest = max(slowest, time.monotonic() - asked)
            record.append(name)
            x, y = square(name)
            if (x, y) not in moves:
                sys.exit(f'illegal move {name}')
            play(board, n, side, x, y)
        side = other(side)
    mine = sum(row.count(strong_side) for row in board)
    theirs = sum(row.count(other(strong_side)) for row in board)
    empties = n * n - mine - theirs
    final = mine - theirs + (empties if mine > theirs else -empties if mine < theirs else 0)
    return first, final, record, slowest


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('selfplay')
    parser.add_argument('--ms', type=int, default=1000)
    parser.add_argument('--games', type=int, default=20)
    parser.add_argument('--size', type=int, default=6)
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--opponent', default='random')
    args = parser.parse_args()
    dice = random.Random(args.seed)
    strong = Engine(args.selfplay, args.ms)
    if args.opponent == 'random':
        opponent = Random(dice)
    elif args.opponent == 'strong':
        opponent = Engine(args.selfplay, args.ms)
    elif args.opponent.startswith('level:'):
        opponent = Level(args.selfplay, args.ms, int(args.opponent[6:]))
    else:
        sys.exit(f'unknown opponent {args.opponent}')
    solver = Solver(args.selfplay)
    below, slowest = 0, 0.0
    for number in range(args.games):
        strong_side = 'X' if number % 2 == 0 else 'O'
        opening = dice.randint(0, 6)
        first, final, record, seconds = game(args.size, dice, strong, opponent, solver, strong_side, opening)
        slowest = max(slowest, seconds)
        lost = first is not None and final < first
        if lost:
            below += 1
        shown = 'none' if first is None else f'{first:+d}'
        print(f'game {number}: {opening} random moves, strong player as {"black" if strong_side == "X" else "white"}:'
              f' first position {shown}, ended {final:+d}, slowest move {seconds:.2f} s{"  BELOW" if lost else ""}',
              flush=True)
        if lost:
            print('  record: ' + ' '.join(record), flush=True)
    print(f'{args.games} games against {args.opponent} at {args.ms} ms a move: {below} ended below the first '
          f'position\'s exact value; the slowest move {slowest:.2f} s', flush=True)


if __name__ == '__main__':
    main()
