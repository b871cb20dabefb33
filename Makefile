# The two commands a newcomer needs: `make run` and `make test`.
BUILD ?= build
SAN_BUILD ?= build-sanitize
THREAD_BUILD ?= build-thread
FUZZ_BUILD ?= build-fuzz
DEB_BUILD ?= build-package
FUZZ_SECONDS ?= 30
JOBS ?= $(shell nproc)

SAN_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
THREAD_FLAGS := -fsanitize=thread -fno-omit-frame-pointer
# The test programs whose code runs on several threads: the strong player's
# helpers sharing one table, the computer's ratings on every core, the
# analysis's positions on every core, the window's thread for long work.
# Their tests are labelled "threads".
THREAD_TESTS := strong_tests engine_tests analysis_tests background_thread_tests
FUZZ_FLAGS := -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined

.PHONY: all deps build run train book test unit-test sanitize-test thread-test fuzz deb clean

all: build

deps:
	@bash scripts/deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/reversi

# The strong player's evaluation learned again from scratch, a board size
# at a time, into data/patterns-NxN.bin: self-play games, the fit, the
# check on held-out positions (docs/performance.md).  `make train` learns
# every size the game ships a table for, 4 to 20, `make train SIZE=12`
# one; each size takes the trainer's settings for it, a few minutes to
# half an hour on 2 cores (8 by 8 and 19 by 19 the longest; all of them
# about three and a half hours).  Never part of `make test`, which only checks a tiny run.
SIZE ?= 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20
train: build
	for n in $(SIZE); do \
	  nice -n 10 $(BUILD)/train/train_patterns --size $$n --threads 2 --out data/patterns-$${n}x$${n}.bin || exit 1; \
	done

# The solved 6 by 6 opening made again from scratch, into data/book-6x6.bin:
# every position the strong player can meet from the start down to
# BOOK_FRONTIER empties, and every opening of BOOK_OPENINGS moves whatever
# either side played with the player's trees below it down to
# BOOK_OPENINGS_FRONTIER empties, each proven by the solver
# (docs/performance.md).  Within an hour on 2 cores; never part of `make
# test`, which checks books of a small middle game made the same way.
BOOK_FRONTIER ?= 20
BOOK_OPENINGS ?= 3
BOOK_OPENINGS_FRONTIER ?= 25
book: build
	nice -n 10 $(BUILD)/train/make_book --frontier $(BOOK_FRONTIER) --openings $(BOOK_OPENINGS) \
	  --openings-frontier $(BOOK_OPENINGS_FRONTIER) --threads 2 --out data/book-6x6.bin

# Everything: the suite, the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the tests that use threads under
# ThreadSanitizer, and a bounded run of each fuzz target.
test: unit-test sanitize-test thread-test fuzz

unit-test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize-test: deps
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="$(SAN_FLAGS) -O1" -DCMAKE_EXE_LINKER_FLAGS="$(SAN_FLAGS)"
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# Any report of a race fails the test that made it.  The test that expects
# 4 by 4 solved within 30 ms is left out: the sanitizer slows the search
# tenfold, which says nothing about races.
thread-test: deps
	cmake -S . -B $(THREAD_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS="$(THREAD_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(THREAD_FLAGS)"
	cmake --build $(THREAD_BUILD) -j $(JOBS) --target $(THREAD_TESTS)
	cd $(THREAD_BUILD) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
	  ctest --output-on-failure -j $(JOBS) -L threads -E 'ThinksWithinItsBudgetAndStopsWhenCancelled'

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DREVERSI_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)"
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The Debian package, built as Debian builds its games: hardened, stripped.
deb: deps
	bash scripts/deb.sh $(DEB_BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(THREAD_BUILD) $(FUZZ_BUILD) $(DEB_BUILD)
