#!/usr/bin/env python3
"""Two builds of the strong player against each other.

    scripts/versus.py NEW_SELFPLAY OLD_SELFPLAY [--ms MS] [--games G] [--size N ...] [--seed S]

Each build runs as `selfplay --play MS`, kept open for the whole match, and
answers the positions it is given one a line.  Every opening is a few random
legal moves from a seeded generator and is played twice, the colours
swapped.  Prints each game and, for each size, the points of the first build
(a win 1, a draw one half) out of the games played, its mean disc
difference, and for each build the nodes a move and the depth a move
reached where it did not solve the position.
"""
import argparse
import random
import subprocess
import sys

STEPS = [(1, 0), (1, -1), (0, -1), (-1, -1), (-1, 0), (-1, 1), (0, 1), (1, 1)]


def flips(board, n, side, x, y):
    if board[y][x] != '-':
        return []
    other = 'O' if side == 'X' else 'X'
    turned = []
    for dx, dy in STEPS:
        run, cx, cy = [], x + dx, y + dy
        while 0 <= cx < n and 0 <= cy < n and board[cy][cx] == other:
            run.append((cx, cy))
            cx, cy = cx + dx, cy + dy
        if run and 0 <= cx < n and 0 <= cy < n and board[cy][cx] == side:
            turned += run
    return turned


def legal(board, n, side):
    return [(x, y) for y in range(n) for x in range(n) if flips(board, n, side, x, y)]


def play(board, n, side, x, y):
    for cx, cy in flips(board, n, side, x, y):
        board[cy][cx] = side
    board[y][x] = side


def start(n):
    """The game's start, as its rules set it up: black on the centre block's
    diagonal from its top left, which on odd boards is not an image of the
    other colouring."""
    board = [['-'] * n for _ in range(n)]
    m = n // 2 - 1
    board[m][m] = board[m + 1][m + 1] = 'X'
    board[m][m + 1] = board[m + 1][m] = 'O'
    return board


def line(board, side):
    return ''.join(''.join(row) for row in board) + ' ' + side


def square(name):
    return ord(name[0]) - ord('a'), int(name[1:]) - 1


class Engine:
    def __init__(self, path, ms):
        self.moves = self.nodes = self.searched = self.depths = 0
        self.proc = subprocess.Popen([path, '--play', str(ms)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True, bufsize=1)

    def move(self, board, side):
        self.proc.stdin.write(line(board, side) + '\n')
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline().split()
        if not answer:
            sys.exit('an engine stopped answering')
        self.moves += 1
        for field in answer[2:]:
            if field.startswith('nodes='):
                self.nodes += int(field[6:])
            elif field.startswith('depth='):
                self.searched += 1
                self.depths += int(field[6:])
        return answer[0]

    def figures(self):
        moves, searched = max(self.moves, 1), max(self.searched, 1)
        return (f'{self.nodes / moves:.0f} nodes a move, depth {self.depths / searched:.2f} over '
                f'{self.searched} moves searched ({self.moves - self.searched} solved)')

    def reset(self):
        self.moves = self.nodes = self.searched = self.depths = 0

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def game(n, opening, first, second, first_side):
    board = start(n)
    side = 'X'
    for x, y in opening:
        play(board, n, side, x, y)
        side = 'O' if side == 'X' else 'X'
    while True:
        moves = legal(board, n, side)
        if not moves and not legal(board, n, 'O' if side == 'X' else 'X'):
            break
        if moves:
            engine = first if side == first_side else second
            name = engine.move(board, side)
            x, y = square(name)
            if (x, y) not in moves:
                sys.exit(f'illegal move {name} by {"first" if engine is first else "second"}')
            play(board, n, side, x, y)
        side = 'O' if side == 'X' else 'X'
    stones = sum(row.count(first_side) for row in board)
    theirs = sum(row.count('O' if first_side == 'X' else 'X') for row in board)
    return stones - theirs


def openings(n, count, dice):
    found = []
    while len(found) < count:
        board = start(n)
        side, moves = 'X', []
        for _ in range(dice.randint(2, 6)):
            choices = legal(board, n, side)
            if not choices:
                break
            x, y = dice.choice(choices)
            play(board, n, side, x, y)
            moves.append((x, y))
            side = 'O' if side == 'X' else 'X'
        found.append(moves)
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('first')
    parser.add_argument('second')
    parser.add_argument('--ms', type=int, default=100)
    parser.add_argument('--games', type=int, default=20)
    parser.add_argument('--size', type=int, nargs='+', default=[12, 20])
    parser.add_argument('--seed', type=int, default=26)
    args = parser.parse_args()
    first, second = Engine(args.first, args.ms), Engine(args.second, args.ms)
    for n in args.size:
        dice = random.Random(args.seed * 100 + n)
        points = 0.0
        played = 0
        discs = 0
        first.reset()
        second.reset()
        for number, opening in enumerate(openings(n, (args.games + 1) // 2, dice)):
            for first_side in ('X', 'O'):
                if played == args.games:
                    break
                diff = game(n, opening, first, second, first_side)
                points += 1.0 if diff > 0 else 0.5 if diff == 0 else 0.0
                discs += diff
                played += 1
                print(f'{n}x{n} opening {number} first build as {"black" if first_side == "X" else "white"}: '
                      f'{diff:+d}', flush=True)
        print(f'{n}x{n} at {args.ms} ms a move: first build {points:g} of {played} points '
              f'({100 * points / played:.0f}%), mean disc difference {discs / played:+.2f}', flush=True)
        print(f'  first build: {first.figures()}', flush=True)
        print(f'  second build: {second.figures()}', flush=True)
    first.close()
    second.close()


if __name__ == '__main__':
    main()
