// The game model without a window: who moves next, what the caption says
// after each action, what the clock shows, what taking back restores and
// what the status line says, as tables of actions and the states they
// leave.  The window shows exactly this; its own tests keep to drawing,
// layout, focus, keys and boxes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/record.h"
#include "game/game.h"
#include "game/pass_rule.h"
#include "tests/game/game_access.h"
#include "tests/support/position.h"

using namespace reversi;
using reversi::testing::Cells;
using reversi::testing::FromRows;
using reversi::testing::Text;

namespace {

// A caption in few words: "title", "server", "B to move 4:1 30s" (no
// seconds: without the clock), "W wins 3:13", "draw 2:2".
std::string Shown(const Caption& c) {
    // The counts read black first, so the opening is "2:2" and "4:1" means four black stones
    // against one white.
    const std::string counts = std::to_string(c.black) + ":" + std::to_string(c.white);
    switch (c.kind) {
        case Caption::Kind::Title: return "title";
        case Caption::Kind::ServerReady: return "server";
        case Caption::Kind::Turn:
            // The seconds are optional: with a value the caption ends in " 30s", without one it
            // ends at the counts. A test can therefore tell a silent clock from one that shows 0
            // seconds.
            return std::string(1, Stone(c.turn)) + " to move " + counts +
                   (c.seconds ? " " + std::to_string(*c.seconds) + "s" : "");
        case Caption::Kind::Result:
            // The cast relies on the verdict's own value being the letter of the winning side, 'B'
            // or 'W'. A draw has no such letter and is taken out first.
            return c.verdict == Verdict::Draw ? "draw " + counts
                                              : std::string(1, static_cast<char>(c.verdict)) + " wins " + counts;
    }
    // Reached only by a kind the switch does not name. No expected caption is "?", so a new kind
    // makes the comparison fail until it gets a case here.
    return "?";
}

// SideEntry::Other stands for box text that names neither side; it is kept apart because the game
// treats it differently when it plays and when it passes.
std::string Box(SideEntry e) { return e == SideEntry::Black ? "B" : e == SideEntry::White ? "W" : "other"; }

// The computer's answer, as the window gives it at once.
Update Answer(Game& game) { return game.PlayComputerMove(ComputerChoice(*game.ComputerToMove())); }

// An action and what it answers, as the window runs them.
Update Act(Game& game, const Update& update) { return game.ComputerToMove() ? Answer(game) : update; }

// A fresh game on a 6 by 6 board unless told otherwise. The squares in the tables below hold for
// that size: black on (1, 3) captures (2, 3) against black's own stone on (3, 3).
Game NewGame(int size = 6) {
    Game game;
    game.NewGame(size);
    return game;
}

// The number of rows is the board's size, so the rows must form a square. The new game comes first
// because SetPosition replaces the stones alone: the record stays empty, black stays in the box,
// and the caption is still the title over a nearly full board.
Game FromPosition(const std::vector<std::string>& rows) {
    Game game = NewGame(static_cast<int>(rows.size()));
    reversi::testing::GameAccess::SetPosition(game, FromRows(rows));
    return game;
}

// One action and the state expected right after it. computerToMove is false unless a row says so,
// so a row whose action leaves a question for the computer has to state true.
struct Step {
    const char* what;
    std::function<void(Game&)> act;
    std::string caption;
    std::string box;
    bool computerToMove = false;
};

// The steps run in order on one game, so each expectation builds on the steps before it. The start
// is a function so that a case makes its own game and nothing carries over from another case.
struct FlowCase {
    const char* what;
    std::function<Game()> start;
    std::vector<Step> steps;
};

// The returned function copies x and y, since it runs long after this call has returned. It calls
// Game::Click alone, without Act, so a question to the computer stays open and can be checked
// before the answer is played.
const auto Click = [](int x, int y) { return [=](Game& g) { g.Click({x, y}); }; };
// Valid only straight after a step that leaves the computer to move, because Answer dereferences
// the question without looking whether there is one.
const auto Answers = [](Game& g) { Answer(g); };
const auto Side = [](SideEntry e) { return [=](Game& g) { g.ChooseSide(e); }; };
const auto Pass = [](Game& g) { g.Pass(); };
// Asking only opens the question; the stone appears with the Answers step that follows.
const auto Ask = [](Game& g) { g.AskComputer(); };

// The counts can be followed by hand. From 2:2, black's stone on (1, 3) turns one white stone: 2 +
// 1 + 1 = 4 against 1. White's answer turns one back: 1 + 1 + 1 = 3 against 3. A pass changes the
// side and drops the seconds, but leaves the counts as they were.
TEST(TurnFlow, EachActionLeavesTheTurnTheBoxAndTheCaption) {
    const auto opening = [] { return NewGame(); };
    const FlowCase cases[] = {
        {"a click, then the computer's answer",
         opening,
         {{"black plays (1, 3)", Click(1, 3), "W to move 4:1 30s", "W", true},
          {"white answers", Answers, "B to move 3:3 30s", "B"}}},
        {"the player moves for white when the box says white",
         opening,
         {{"white chosen", Side(SideEntry::White), "title", "W"},
          {"white plays (2, 1)", Click(2, 1), "B to move 1:4 30s", "B", true},
          {"black answers", Answers, "W to move 3:3 30s", "W"}}},
        {"the computer moves for the side the box reads",
         opening,
         {{"any other text reads black", Side(SideEntry::Other), "title", "other"},
          {"computer for black", Ask, "title", "other", true},
          {"plays black", Answers, "W to move 4:1 30s", "W"},
          {"computer for white", Ask, "W to move 4:1 30s", "W", true},
          {"plays white", Answers, "B to move 3:3 30s", "B"}}},
        {"a click where the side cannot play changes nothing",
         opening,
         {{"(0, 0) captures nothing", Click(0, 0), "title", "B"}, {"off the board", Click(6, 0), "title", "B"}}},
        {"pass with black: the computer plays white, without the clock",
         opening,
         {{"black passes", Pass, "title", "W", true}, {"white plays", Answers, "B to move 1:4", "B"}}},
        {"pass with white: black's turn, nobody plays, the stones not counted again",
         opening,
         {{"black plays", Click(1, 3), "W to move 4:1 30s", "W", true},
          {"white answers", Answers, "B to move 3:3 30s", "B"},
          {"white chosen", Side(SideEntry::White), "B to move 3:3 30s", "W"},
          {"white passes", Pass, "B to move 3:3", "B"}}},
        {"pass with text that names no side: the caption names white, the box black",
         opening,
         {{"black plays", Click(1, 3), "W to move 4:1 30s", "W", true},
          {"white answers", Answers, "B to move 3:3 30s", "B"},
          {"other text", Side(SideEntry::Other), "B to move 3:3 30s", "other"},
          {"pass", Pass, "W to move 3:3", "B"}}},
        {"two players share the board",
         opening,
         {{"the computer does not answer", [](Game& g) { g.ChooseComputerAnswers(false); }, "title", "B"},
          {"black plays", Click(1, 3), "W to move 4:1 30s", "W"},
          {"white plays", Click(1, 2), "B to move 3:3 30s", "B"},
          {"black passes to white", Pass, "W to move 3:3", "W"},
          {"white passes to black", Pass, "B to move 3:3", "B"},
          {"the computer moves when asked", Ask, "B to move 3:3", "B", true},
          {"plays black", Answers, "W to move 5:2 30s", "W"}}},
        {"the player's move ends the game and the computer stays still",
         [] {
             // Black on (0, 0) turns the one white stone on (1, 0): 14 + 1 + 1 = 16 against 0. The
             // box still flips to white although nobody can move, and no question to the computer
             // is opened.
             return FromPosition({".WBB", "BBBB", "BBBB", "BBBB"});
         },
         {{"black takes the last square", Click(0, 0), "B wins 16:0", "W"}}},
        {"the computer's answer ends the game; a pass with white brings a turn back",
         [] {
             // Black on (0, 0) turns (1, 0), which makes 2:12 into 4:11. White's one square left
             // is (3, 3); it turns (2, 3), giving 3:13 on a full board. The later pass shows a
             // turn again because passing does not look at whether the game is over.
             return FromPosition({".WBW", "WWWW", "WWWW", "WWB."});
         },
         {{"black plays", Click(0, 0), "W to move 4:11 30s", "W", true},
          {"white's answer ends it", Answers, "W wins 3:13", "B"},
          {"white chosen", Side(SideEntry::White), "W wins 3:13", "W"},
          {"white passes", Pass, "B to move 3:13", "B"}}},
        {"a new board: the title, black to move",
         opening,
         {{"black plays", Click(1, 3), "W to move 4:1 30s", "W", true},
          {"white answers", Answers, "B to move 3:3 30s", "B"},
          {"white chosen", Side(SideEntry::White), "B to move 3:3 30s", "W"},
          {"new 8 by 8 board", [](Game& g) { g.NewGame(8); }, "title", "B"}}},
        {"the match server: its caption, and the box flips",
         opening,
         {{"listening", [](Game& g) { g.ServerListening(); }, "server", "W"},
          {"again", [](Game& g) { g.ServerListening(); }, "server", "B"}}},
    };
    // The nested traces name the case and the step in a failure. The checks are EXPECT, so a wrong
    // step does not hide what the later ones do.
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.what);
        Game game = c.start();
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.what);
            s.act(game);
            EXPECT_EQ(Shown(game.Caption()), s.caption);
            EXPECT_EQ(Box(game.SideBox()), s.box);
            // Checked after the caption and the box because neither shows it: "W to move 4:1 30s"
            // reads the same whether white is the computer or a second player.
            EXPECT_EQ(game.ComputerToMove().has_value(), s.computerToMove);
        }
    }
}

// The clock starts with the first press on the board, even one that is refused and records
// nothing. A pass, and the computer's stone that follows it, leave the clock stopped, which is why
// the caption after them carries no seconds.
TEST(TurnFlow, ARefusedClickSaysSoAndStartsTheClock) {
    Game game = NewGame();
    const Update update = game.Click({0, 0});
    EXPECT_EQ(update.message, Message::CannotPlayHere);
    EXPECT_TRUE(game.Clock().Started());
    EXPECT_EQ(game.History().Recorded(), 0u);

    Game passed = NewGame();
    passed.Pass();
    Answer(passed);
    EXPECT_FALSE(passed.Clock().Started()) << "passing does not start the clock";
}

// PlayComputerMove takes an answer only while a question stands, and only one the rules allow: a
// legal square, or a pass when there is no square to play. A refused answer returns no parts and
// leaves the question open, so the game can still be given a proper one afterwards.
TEST(TurnFlow, TheComputerPlaysOnlyTheAnswerItIsAskedFor) {
    Game game = NewGame();
    EXPECT_EQ(game.PlayComputerMove(Square{1, 3}).parts, 0u) << "nobody asked";
    game.AskComputer();
    EXPECT_EQ(game.PlayComputerMove(Square{0, 0}).parts, 0u) << "not a legal square";
    EXPECT_EQ(game.PlayComputerMove(std::nullopt).parts, 0u) << "a pass with a move at hand";
    // Copied out before the answer is played, as the question is gone once a legal answer is
    // accepted.
    const Question question = *game.ComputerToMove();
    EXPECT_EQ(question.side, Side::Black);
    EXPECT_EQ(Cells(question.position), Cells(game.Position()));
    // Any legal square will do, not just the one ComputerChoice would pick: black on (4, 2)
    // captures (3, 2) against (2, 2).
    game.PlayComputerMove(Square{4, 2});
    EXPECT_EQ(game.Position().Cell(4, 2), Black);
    EXPECT_FALSE(game.ComputerToMove());
}

// ---- the clock ----

void Tick(Game& game, int times) {
    // Ten calls make one second. The updates are dropped, so tests read the clock through the
    // caption or through Clock().
    for (int i = 0; i < times; ++i) game.Tick();
}

// The ticks add up over the whole test: 9 leave 30, the 10th gives 29, 280 more take off 28
// seconds and leave 1, the next 10 give 0, and 20 more give -2. Running out neither stops the
// clock nor ends the turn.
TEST(MoveClock, CountsTenTicksToASecondAndRunsOutAfterThirty) {
    Game game = NewGame();
    Act(game, game.Click({1, 3}));
    Tick(game, 9);
    EXPECT_EQ(Shown(game.Caption()), "B to move 3:3 30s");
    Tick(game, 1);
    EXPECT_EQ(Shown(game.Caption()), "B to move 3:3 29s");
    Tick(game, 280);
    EXPECT_EQ(Shown(game.Caption()), "B to move 3:3 1s");
    Tick(game, 10);
    EXPECT_EQ(Shown(game.Caption()), "B to move 3:3 0s") << "the window shows 時間到";
    Tick(game, 20);
    EXPECT_EQ(game.Clock().SecondsLeft(), -2) << "the count goes on below zero";
}

// A move resets the ticks already counted as well as the seconds. Were the 7 ticks before the
// second click kept, the third tick after it would already show 29; the 4 ticks before the
// computer's button test the same for a move nobody clicked.
TEST(MoveClock, EveryMoveStartsAFreshSecond) {
    Game game = NewGame();
    Act(game, game.Click({1, 3}));
    Tick(game, 7);
    // (0, 1) is legal here only because white answered on (1, 2): of white's possible answers,
    // that is the one stone next to it. Tests that play this pair of clicks therefore depend on
    // the computer's choice at the default depth.
    Act(game, game.Click({0, 1}));
    Tick(game, 9);
    EXPECT_EQ(game.Caption().seconds, 30);
    Tick(game, 1);
    EXPECT_EQ(game.Caption().seconds, 29);
    Tick(game, 4);
    Act(game, game.AskComputer());
    Tick(game, 9);
    EXPECT_EQ(game.Caption().seconds, 30);
    Tick(game, 1);
    EXPECT_EQ(game.Caption().seconds, 29);
}

TEST(MoveClock, IsSilentUnlessTheCaptionNamesTheSideToMove) {
    Game game = NewGame();
    // On an untouched game a tick has nothing to redraw. The hundred that follow change nothing
    // either, and the seconds stay at 0 since the clock has not started.
    EXPECT_EQ(game.Tick().parts, 0u);
    Tick(game, 100);
    EXPECT_EQ(Shown(game.Caption()), "title");
    EXPECT_EQ(game.Clock().SecondsLeft(), 0);

    Act(game, game.Click({1, 3}));
    // The new board puts the title up but leaves the clock started with the 30 seconds of the last
    // move. The hundred ticks would take off ten seconds if they counted; under the title they do
    // not.
    game.NewGame(6);
    Tick(game, 100);
    EXPECT_EQ(Shown(game.Caption()), "title");
    EXPECT_EQ(game.Clock().SecondsLeft(), 30);
    EXPECT_TRUE(game.Clock().Started()) << "a new board does not stop the timer";

    game.ServerListening();
    Tick(game, 100);
    EXPECT_EQ(Shown(game.Caption()), "server");

    Game over = FromPosition({".WBB", "BBBB", "BBBB", "BBBB"});
    over.Click({0, 0});
    Tick(over, 50);
    EXPECT_EQ(Shown(over.Caption()), "B wins 16:0");
}

// A pass hides the seconds without resetting the ticks. Three ticks come before it and six after,
// nine in all, so the caption is unchanged; one more completes the second, and the caption returns
// with 29 rather than a fresh 30.
TEST(MoveClock, BringsTheSecondsBackAfterAPass) {
    Game game = NewGame();
    Act(game, game.Click({1, 3}));
    Tick(game, 3);
    Act(game, game.Pass());
    const std::string passed = Shown(game.Caption());
    // The search starts at the last character, so it finds only an 's' that ends the caption,
    // which is the mark of shown seconds. If they were shown here, the comparison with " 29s"
    // appended below would mean nothing.
    ASSERT_EQ(passed.find('s', passed.size() - 1), std::string::npos) << passed;
    Tick(game, 6);
    EXPECT_EQ(Shown(game.Caption()), passed);
    Tick(game, 1);
    EXPECT_EQ(Shown(game.Caption()), passed + " 29s");
}

// ---- taking back ----

// Everything a take-back restores.
struct Kept {
    // Comparing two of these compares all five texts. The caption holds the seconds, so a test
    // that lets the clock run, or that expects a caption to come back changed, must set that field
    // before it compares.
    std::string cells, box, lastPlayed, record, caption;
    friend bool operator==(const Kept&, const Kept&) = default;
};

Kept Look(const Game& game) {
    return {Cells(game.Position()), Box(game.SideBox()), Text(game.LastPlayed()), FormatRecord(game.Record()),
            Shown(game.Caption())};
}

// The caption a kept position comes back with: the title before any move,
// else the result of a game that is over, else the turn of the side in the
// box with a fresh 30 seconds.
std::string CaptionOnReturn(const Game& game) {
    // Recorded() counts the moves standing on the board's side of the history, so it is 0 again
    // once the first action has been taken back, even though a redo is possible.
    if (game.History().Recorded() == 0) return "title";
    const Score score = game.Position().GameResult();
    // Starts as a turn and is replaced if the position is decided. The result leaves the seconds
    // out, and its side is a mere filler, since Shown does not read the turn of a result.
    Caption c{Caption::Kind::Turn, game.SideToMove(), score.verdict, score.black, score.white, 30};
    if (score.verdict != Verdict::GoesOn)
        c = {Caption::Kind::Result, Side::Black, score.verdict, score.black, score.white};
    return Shown(c);
}

// Set-up and action are kept apart so that the state can be recorded between them; what setUp
// plays must survive the take-back.
struct ActionCase {
    const char* what;
    std::function<Game()> setUp;
    std::function<void(Game&)> act;
};

// Each case runs one action, takes it back and redoes it. Stones, box, last square and record must
// match what was seen before and after, while the caption is worked out afresh because it is not
// restored as it was: a pass leaves no seconds, but its redo shows 30.
TEST(TakeBack, RestoresWhatEachKindOfActionChangedAndRedoPutsItBack) {
    const auto lastMove = [] { return FromPosition({".WBB", "BBBB", "BBBB", "BBBB"}); };
    const auto afterOneMove = [] {
        Game g = NewGame();
        g.ChooseDepth(1);
        Act(g, g.Click({1, 3}));
        return g;
    };
    const ActionCase cases[] = {
        {"a click answered by the computer", [] { return NewGame(); },
         [](Game& g) {
             Act(g, g.Click({1, 3}));
         }},
        {"a click that ends the game", lastMove,
         [](Game& g) {
             Act(g, g.Click({0, 0}));
         }},
        {"pass with white after the end",
         [&] {
             // Here the caption differs most. The pass brings a turn back after the end, but on
             // redo the position alone decides, so the caption is the result "B wins 16:0" again.
             Game g = lastMove();
             g.Click({0, 0});
             g.ChooseSide(SideEntry::White);
             return g;
         },
         [](Game& g) { Act(g, g.Pass()); }},
        {"pass with black: the computer plays white", [] { return NewGame(); }, [](Game& g) { Act(g, g.Pass()); }},
        {"pass with white",
         [&] {
             // White passes by hand and the turn goes to black, the player, so Act finds no
             // question and the action is the pass alone.
             Game g = afterOneMove();
             g.ChooseSide(SideEntry::White);
             return g;
         },
         [](Game& g) { Act(g, g.Pass()); }},
        {"the computer-moves button", afterOneMove, [](Game& g) { Act(g, g.AskComputer()); }},
        {"a click with two players on the board",
         [] {
             // With the computer's answers off, the click is an action of one move, where the
             // first case has two: the click and its answer.
             Game g = NewGame();
             g.ChooseComputerAnswers(false);
             return g;
         },
         [](Game& g) {
             Act(g, g.Click({1, 3}));
         }},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.what);
        Game game = c.setUp();
        Kept before = Look(game);
        c.act(game);
        Kept after = Look(game);
        // Without a visible change, the comparisons after TakeBack and Redo would hold even if
        // both did nothing.
        ASSERT_NE(before.cells + before.box, after.cells + after.box) << "the action changed nothing";
        EXPECT_TRUE(game.CanTakeBack());
        EXPECT_FALSE(game.CanRedo());

        game.TakeBack();
        // Computed after the take-back because it reads the game's history, position and side as
        // they are now. Stones and side are checked against `before` separately, so an error there
        // is not hidden.
        before.caption = CaptionOnReturn(game);
        EXPECT_EQ(Look(game), before);
        EXPECT_TRUE(game.CanRedo());

        game.Redo();
        after.caption = CaptionOnReturn(game);
        EXPECT_EQ(Look(game), after);
        EXPECT_FALSE(game.CanRedo());
    }
}

// The button plays for black and starts the clock at 30, so 20 ticks leave 28. Taking that move
// back gives neither the 28 nor a part of a second already counted, but a whole new 30; taking
// back the last action leaves no turn to time, so ticks no longer matter.
TEST(TakeBack, ATurnComesBackWithAFreshThirtySecondsAndTheOpeningWithTheTitle) {
    Game game = NewGame();
    Act(game, game.Click({1, 3}));
    Act(game, game.AskComputer());
    Tick(game, 20);
    ASSERT_EQ(game.Caption().seconds, 28);
    game.TakeBack();
    EXPECT_EQ(Shown(game.Caption()), "B to move 3:3 30s");
    Tick(game, 9);
    EXPECT_EQ(game.Caption().seconds, 30) << "a fresh second too";
    Tick(game, 1);
    EXPECT_EQ(game.Caption().seconds, 29);

    game.TakeBack();
    EXPECT_EQ(Shown(game.Caption()), "title");
    Tick(game, 30);
    EXPECT_EQ(Shown(game.Caption()), "title");
    EXPECT_FALSE(game.CanTakeBack());
}

TEST(TakeBack, AWholeGameGoesBackToTheOpeningAndForwardWithoutAskingTheComputer) {
    Game game = NewGame(8);
    const Kept opening = Look(game);
    int actions = 0;
    // AskComputer plays whichever side is in the box, and the box flips after each move, so
    // repeated asking plays both sides to the end.
    while (!game.Over()) {
        Act(game, game.AskComputer());
        // Stops a loop that would never end. Sixty empty squares, with at most one pass between
        // two stones, keep a real game well below 200 actions.
        ASSERT_LT(++actions, 200);
    }
    const Kept end = Look(game);
    for (int i = 0; i < actions; ++i) game.TakeBack();
    // No caption has to be replaced here or at the end: the title and the result carry no seconds,
    // so they come back exactly as they were.
    EXPECT_EQ(Look(game), opening);
    EXPECT_FALSE(game.CanTakeBack());
    game.ChooseDepth(7);  // redo keeps what was played, whatever the depth says now
    for (int i = 0; i < actions; ++i) game.Redo();
    EXPECT_EQ(Look(game), end);
}

// Taking back the button leaves the click and its answer, two moves. The pass then takes the place
// of the move that could have been redone and adds two more, itself and white's answer.
TEST(TakeBack, ANewActionDropsWhatCouldBeRedoneAndANewBoardDropsEverything) {
    Game game = NewGame();
    Act(game, game.Click({1, 3}));
    Act(game, game.AskComputer());
    game.TakeBack();
    ASSERT_TRUE(game.CanRedo());
    Act(game, game.Pass());
    EXPECT_FALSE(game.CanRedo());
    EXPECT_EQ(game.History().Recorded(), 4u) << "two moves, black's pass and white's answer";

    game.NewGame(6);
    EXPECT_FALSE(game.CanTakeBack());
    EXPECT_FALSE(game.CanRedo());
    EXPECT_EQ(game.History().Recorded(), 0u);
}

// During a match the history is closed but not lost: the same two moves can be taken back once the
// match flag is cleared. This holds because no match game was begun here; only the flag was set
// and cleared.
TEST(TakeBack, WaitsForAMatchToEnd) {
    Game game = NewGame();
    Act(game, game.Click({1, 3}));
    game.SetInMatch(true);
    EXPECT_FALSE(game.CanTakeBack());
    EXPECT_EQ(game.TakeBack().parts, 0u);
    // Only the grid bit is tested, as a refused paste may still redraw the status line to say why.
    EXPECT_EQ(game.Paste("6 Bb4").parts & Update::Grid, 0u);
    game.Click({0, 1});
    ASSERT_TRUE(game.Notice());
    EXPECT_EQ(game.Notice()->kind, Notice::Kind::MatchInProgress);
    // Still the click and its answer: neither the paste nor the second click added a move.
    EXPECT_EQ(game.History().Recorded(), 2u);
    game.SetInMatch(false);
    EXPECT_TRUE(game.CanTakeBack());
}

// What counts as the player going on at home, which ends a server's wait
// for a match: each action that changes the game, and nothing that only
// sets a box, says something or ticks.
TEST(Acted, EveryActionThatChangesTheGameAtHomeSaysSoAndNothingElse) {
    // Each case starts from a new 6 by 6 game, and only the update its function returns is judged.
    // Moves played to prepare the case go through Act and their updates are dropped, so the flag
    // seen for taking back or redoing is that action's own.
    const struct {
        const char* what;
        std::function<Update(Game&)> act;
        bool acted;
    } cases[] = {
        {"a new board", [](Game& g) { return g.NewGame(6); }, true},
        {"a move",
         [](Game& g) {
             return g.Click({1, 3});
         },
         true},
        {"the computer's button", [](Game& g) { return g.AskComputer(); }, true},
        {"PASS", [](Game& g) { return g.Pass(); }, true},
        {"a paste", [](Game& g) { return g.Paste("6 Bb4"); }, true},
        {"taking back",
         [](Game& g) {
             Act(g, g.Click({1, 3}));
             return g.TakeBack();
         },
         true},
        {"redoing",
         [](Game& g) {
             Act(g, g.Click({1, 3}));
             g.TakeBack();
             return g.Redo();
         },
         true},
        {"a refused press",
         [](Game& g) {
             return g.Click({0, 0});
         },
         false},
        {"a refused paste", [](Game& g) { return g.Paste("6 Bz9"); }, false},
        {"taking back with nothing to take back", [](Game& g) { return g.TakeBack(); }, false},
        {"the side box", [](Game& g) { return g.ChooseSide(SideEntry::White); }, false},
        {"the depth", [](Game& g) { return g.ChooseDepth(3); }, false},
        {"a tick",
         [](Game& g) {
             g.Click({1, 3});
             return g.Tick();
         },
         false},
        {"the computer's answer",
         [](Game& g) {
             // The click carries the flag and the answer does not, so one action with its answer
             // is reported once.
             g.Click({1, 3});
             return Answer(g);
         },
         false},
        {"the server's caption", [](Game& g) { return g.ServerListening(); }, false},
        {"a match's board",
         [](Game& g) {
             g.SetInMatch(true);
             return g.BeginMatchGame(6);
         },
         false},
        {"a match's move",
         [](Game& g) {
             // The flag is set before the board is begun, as in a real match; the move then
             // arrives through PlayMatchMove, not Click, and does not count as play at home.
             g.SetInMatch(true);
             g.BeginMatchGame(6);
             return g.PlayMatchMove(Square{1, 3});
         },
         false},
        {"a press in a match",
         [](Game& g) {
             g.SetInMatch(true);
             return g.Click({1, 3});
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game game = NewGame();
        EXPECT_EQ(c.act(game).Has(Update::Acted), c.acted);
    }
}

// ---- a person playing our side of a match ----

// On their turn a press on a square they may play, or PASS when they have
// none, is the move handed to the match; a refused press says why, and
// while the peer is to move a press only says so.  A computer's match
// keeps the board from the person altogether.
TEST(MatchPerson, ChoosesOurMoveOnlyOnOurTurnAndByTheMatchsRules) {
    // A notice's kind as a number, with -1 for none, so that a comparison also works, and fails
    // plainly, when the status line is empty.
    const auto notice = [](const Game& g) { return g.Notice() ? static_cast<int>(g.Notice()->kind) : -1; };
    Game game = NewGame();
    // The second argument says that a person plays our side. Leaving it out, as for `computers`
    // below, gives the match to the computer and keeps every press off the board.
    game.SetInMatch(true, true);
    game.BeginMatchGame(6);
    ASSERT_TRUE(game.PersonPlays());
    const Kept start = Look(game);

    game.Click({1, 3});
    EXPECT_EQ(notice(game), static_cast<int>(Notice::Kind::WaitingForPeer)) << "the peer is to move";
    EXPECT_FALSE(game.Pass().personMove);

    // Opens the turn for one move. The refused press and the refused pass below leave it open; the
    // first legal choice closes it, so a second press returns no move.
    game.AwaitPersonMove();
    EXPECT_TRUE(game.AwaitsPersonMove());
    EXPECT_EQ(game.Click({0, 0}).message, Message::CannotPlayHere);
    EXPECT_FALSE(game.Pass().personMove);
    EXPECT_EQ(notice(game), static_cast<int>(Notice::Kind::CannotPass)) << "a square is there to play";
    // The move travels in the update's personMove and is not played. The stones change when the
    // match plays it, which is why the board, record and caption still equal `start` afterwards.
    const std::optional<MatchMove> chosen = game.Click({1, 3}).personMove;
    EXPECT_FALSE(game.AwaitsPersonMove());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->square, (Square{1, 3}));
    EXPECT_FALSE(game.Click({1, 3}).personMove) << "handed over once";
    EXPECT_EQ(Look(game), start) << "the match plays it, not the press";

    // With no square to play, PASS is the move.
    Game stuck = FromPosition({"WWWW", "WWWW", "WWBW", "WWW."});
    stuck.SetInMatch(true, true);
    // Black must be the side in the box, since white could play (3, 3), the one empty square. For
    // black it captures nothing: its only stone, on (2, 2), lies right beside it with nothing
    // between.
    stuck.ChooseSide(SideEntry::Black);
    stuck.AwaitPersonMove();
    const std::optional<MatchMove> pass = stuck.Pass().personMove;
    ASSERT_TRUE(pass);
    // An empty square inside a present personMove means a pass; an empty personMove means that no
    // move was chosen. The two must not be confused.
    EXPECT_FALSE(pass->square);

    // Our computer plays: a press says the match holds the board, PASS does nothing.
    Game computers = NewGame();
    computers.SetInMatch(true);
    computers.AwaitPersonMove();
    computers.Click({1, 3});
    EXPECT_EQ(notice(computers), static_cast<int>(Notice::Kind::MatchInProgress));
    EXPECT_FALSE(computers.Pass().personMove);
    // After the match the board is the player's again.
    game.SetInMatch(false);
    // The board still holds the match's opening position with black to move, so the same press
    // that was only handed over before now places a stone.
    EXPECT_FALSE(game.PersonPlays());
    EXPECT_TRUE(game.Click({1, 3}).Has(Update::Stones));
}

// ---- while the computer thinks ----

// The question stands across actions while the strong player thinks it
// over: the game holds still, the clock goes on, and the answer is played
// when it comes.
TEST(ComputerThinking, TheGameHoldsStillUntilTheAnswerComes) {
    // Click without Act, so the question stays open for the whole test. The box already reads
    // white, which is why choosing white below is no change of side.
    Game game = NewGame();
    game.Click({1, 3});
    const Question asked = *game.ComputerToMove();
    const Kept before = Look(game);
    EXPECT_TRUE(game.CanTakeBack());
    EXPECT_FALSE(game.CanRedo());

    // `parts` is compared whole, not bit by bit: a case fails if the action redraws more than it
    // should, as well as less.
    struct Case {
        const char* what;
        std::function<Update(Game&)> act;
        unsigned parts;
    };
    const Case cases[] = {
        {"a press on a square white could play",
         [](Game& g) {
             return g.Click({1, 2});
         },
         Update::Status},
        {"a press off the board",
         [](Game& g) {
             return g.Click({9, 9});
         },
         Update::Status},
        {"the computer's button", [](Game& g) { return g.AskComputer(); }, Update::Status},
        {"PASS", [](Game& g) { return g.Pass(); }, Update::Status},
        {"a paste", [](Game& g) { return g.Paste("6 Bb4 Wb3"); }, Update::Status},
        {"redo", [](Game& g) { return g.Redo(); }, 0},
        {"the side box names the same side", [](Game& g) { return g.ChooseSide(SideEntry::White); }, Update::Side},
        {"another depth", [](Game& g) { return g.ChooseDepth(3); }, Update::Depth},
    };
    // All cases run on the same game, one after another. `before` was taken once, so a change
    // slipping through in one case also shows in those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Update update = c.act(game);
        EXPECT_EQ(update.parts, c.parts);
        EXPECT_FALSE(update.message) << "no box while the computer thinks";
        EXPECT_EQ(Look(game), before);
        ASSERT_TRUE(game.ComputerToMove());
        EXPECT_EQ(game.ComputerToMove()->side, asked.side);
        EXPECT_EQ(Cells(game.ComputerToMove()->position), Cells(asked.position));
    }
    // The notice set by the refused actions outlasts the redo, the side box and the depth that
    // follow them.
    ASSERT_TRUE(game.Notice());
    EXPECT_EQ(game.Notice()->kind, Notice::Kind::ComputerThinking);

    // The ten ticks are run after the loop because Look includes the seconds; earlier they would
    // break its comparisons.
    Tick(game, 10);
    EXPECT_EQ(Shown(game.Caption()), "W to move 4:1 29s") << "the clock goes on";

    // The answer comes: played as the rest of the click, and the status
    // line no longer says the computer thinks.
    EXPECT_TRUE(game.PlayComputerMove(Square{1, 2}).Has(Update::Status));
    EXPECT_FALSE(game.Notice());
    EXPECT_EQ(Shown(game.Caption()), "B to move 3:3 30s");
    game.TakeBack();
    EXPECT_EQ(Cells(game.Position()), Cells(NewGame().Position())) << "the click and its answer are one action";
}

// A question is withdrawn either with the action it belongs to, as by a take-back, or while that
// action stays, as when another side is chosen. In both the history must be closed cleanly, with
// `recorded` moves left: 0 when the click is lifted, 1 when it stays.
TEST(ComputerThinking, WhatMakesTheAnswerPointlessWithdrawsTheQuestion) {
    const auto clicked = [] {
        Game g = NewGame();
        g.Click({1, 3});
        return g;
    };
    struct Case {
        const char* what;
        std::function<Game()> start;  // the computer is to move
        std::function<void(Game&)> act;
        std::size_t recorded;
        std::string box, caption;
    };
    const Case cases[] = {
        {"taking back a click takes the click back", clicked, [](Game& g) { g.TakeBack(); }, 0, "B", "title"},
        {"taking back the computer's button takes only the button back",
         [] {
             // The first click is fully answered, which leaves two moves. The button adds no move
             // of its own, so taking it back keeps both and only drops the question.
             Game g = NewGame();
             Act(g, g.Click({1, 3}));
             g.AskComputer();
             return g;
         },
         [](Game& g) { g.TakeBack(); }, 2, "B", "B to move 3:3 30s"},
        {"taking back black's PASS takes the pass back",
         [] {
             Game g = NewGame();
             g.Pass();
             return g;
         },
         [](Game& g) { g.TakeBack(); }, 0, "B", "title"},
        {"a new game", clicked, [](Game& g) { g.NewGame(8); }, 0, "B", "title"},
        {"another side in the box: the click stays", clicked, [](Game& g) { g.ChooseSide(SideEntry::Black); }, 1, "B",
         "W to move 4:1 30s"},
        {"the match server flips the side", clicked, [](Game& g) { g.ServerListening(); }, 1, "B", "server"},
        {"a match takes the board", clicked, [](Game& g) { g.SetInMatch(true); }, 1, "W", "W to move 4:1 30s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game = c.start();
        // A copy, because the question is gone after the action while its answer is still worked
        // out and delivered below.
        const Question asked = *game.ComputerToMove();
        game.Click({0, 0});  // says the computer thinks
        c.act(game);
        EXPECT_FALSE(game.ComputerToMove());
        EXPECT_FALSE(game.History().InAction()) << "no half-played action";
        EXPECT_EQ(game.History().Recorded(), c.recorded);
        EXPECT_EQ(Box(game.SideBox()), c.box);
        EXPECT_EQ(Shown(game.Caption()), c.caption);
        // A notice may remain, for something else; only the one about the thinking computer must
        // be gone along with the question.
        EXPECT_TRUE(!game.Notice() || game.Notice()->kind != Notice::Kind::ComputerThinking);
        // The answer that comes late is not played.
        const Kept after = Look(game);
        // The answer is a proper one for the position that was asked about, so it is refused
        // because no question stands, not because the choice is bad. The state must stay as it is,
        // whatever board is there now.
        EXPECT_EQ(game.PlayComputerMove(ComputerChoice(asked)).parts, 0u);
        EXPECT_EQ(Look(game), after);
    }
}

// An action taken back while the computer thought over its answer comes
// back with its question: the redo asks again, and the answer joins the
// action, so that one take-back lifts both.
TEST(ComputerThinking, ARedoOfAnActionTakenBackWhileTheComputerThoughtAsksAgain) {
    // From 3:3, the click on (0, 1) turns (1, 2) and gives 5:2; white's answer turns one stone and
    // gives 4:4. For the pass, the redone action waits with a fresh 30 seconds, as any turn that
    // comes back does, but the answer leaves a caption without them.
    struct Case {
        const char* what;
        std::function<void(Game&)> act;
        std::string asked;     // the caption while the redone action waits
        std::string answered;  // the caption after the answer
    };
    const Case cases[] = {
        {"a click",
         [](Game& g) {
             g.Click({0, 1});
         },
         "W to move 5:2 30s", "B to move 4:4 30s"},
        {"black's PASS", [](Game& g) { g.Pass(); }, "W to move 3:3 30s", "B to move 2:5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game = NewGame();
        // One answered click goes first, so that `start` is a turn in mid-game. A take-back that
        // went too far would land on the opening and be noticed.
        Act(game, game.Click({1, 3}));
        const Kept start = Look(game);
        c.act(game);
        ASSERT_TRUE(game.ComputerToMove());
        const Question asked = *game.ComputerToMove();
        game.TakeBack();
        EXPECT_FALSE(game.ComputerToMove());
        EXPECT_EQ(Look(game), start);

        game.Redo();
        ASSERT_TRUE(game.ComputerToMove()) << "the redo asks the computer again";
        EXPECT_EQ(game.ComputerToMove()->side, asked.side);
        EXPECT_EQ(Cells(game.ComputerToMove()->position), Cells(asked.position));
        EXPECT_EQ(Shown(game.Caption()), c.asked);
        EXPECT_FALSE(game.CanRedo());
        EXPECT_TRUE(game.CanTakeBack());

        // Taken back again while it thinks: the same, as often as it is done.
        game.TakeBack();
        EXPECT_EQ(Look(game), start);
        game.Redo();
        ASSERT_TRUE(game.ComputerToMove());

        // After this the action holds both moves, so from here on TakeBack lifts two and Redo puts
        // back two without a question.
        Answer(game);
        EXPECT_FALSE(game.ComputerToMove());
        EXPECT_EQ(Box(game.SideBox()), "B") << "the turn comes back to the player";
        EXPECT_EQ(Shown(game.Caption()), c.answered);
        const Kept answered = Look(game);
        game.TakeBack();
        EXPECT_EQ(Look(game), start) << "the action and its answer are taken back together";
        game.Redo();
        EXPECT_FALSE(game.ComputerToMove()) << "an answered action comes back with its answer";
        // Record and box only: the caption need not match. After the pass it was "B to move 2:5"
        // when the answer was played, while a redone turn is shown with 30 seconds.
        EXPECT_EQ(Look(game).record, answered.record);
        EXPECT_EQ(Look(game).box, answered.box);
    }

    // The computer's button had played nothing: taken back, nothing is left
    // to redo.
    Game game = NewGame();
    Act(game, game.Click({1, 3}));
    game.AskComputer();
    game.TakeBack();
    EXPECT_FALSE(game.CanRedo());
    EXPECT_FALSE(game.ComputerToMove());
}

// The caption names the side the computer thinks for, while it thinks
// where the player sees it: the click's already does; the computer's
// button starts the move's 30 seconds; black's PASS hands the turn to
// white without them, as the answer's caption will be.
TEST(ComputerThinking, TheCaptionNamesTheSideTheComputerThinksFor) {
    // `changed` tells whether ComputerThinks itself has to alter the caption. It is false for a
    // click, which has already put up the waiting side; the button and the pass leave the old
    // caption until this call.
    struct Case {
        const char* what;
        std::function<Game()> start;
        std::function<Update(Game&)> act;
        std::string thinking;
        bool changed;
    };
    // Forty ticks bring the clock down to 26, so "30s" after the button proves a fresh start and
    // is not left over from the last move.
    const auto played = [] {
        Game g = NewGame();
        Act(g, g.Click({1, 3}));
        Tick(g, 40);
        return g;
    };
    const Case cases[] = {
        {"a click", [] { return NewGame(); },
         [](Game& g) {
             return g.Click({1, 3});
         },
         "W to move 4:1 30s", false},
        {"the computer's button at the start", [] { return NewGame(); }, [](Game& g) { return g.AskComputer(); },
         "B to move 2:2 30s", true},
        {"the computer's button later", played, [](Game& g) { return g.AskComputer(); }, "B to move 3:3 30s", true},
        {"PASS at the start", [] { return NewGame(); }, [](Game& g) { return g.Pass(); }, "W to move 2:2", true},
        {"PASS later", played, [](Game& g) { return g.Pass(); }, "W to move 3:3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game = c.start();
        c.act(game);
        ASSERT_TRUE(game.ComputerToMove());
        // The call does the work as well as reporting it, so it must come before the caption is
        // read. A second call finds the caption already right and returns no parts.
        EXPECT_EQ(game.ComputerThinks().Has(Update::Caption), c.changed);
        EXPECT_EQ(Shown(game.Caption()), c.thinking);
        EXPECT_EQ(game.ComputerThinks().parts, 0u) << "said once";
    }
    Game idle = NewGame();
    EXPECT_EQ(idle.ComputerThinks().parts, 0u) << "nobody asked";
    EXPECT_EQ(Shown(idle.Caption()), "title");
}

// ---- going to a move of a game, as its analysis does ----

// The board after the first `plies` moves of a record.
std::string Replayed(const GameRecord& record, std::size_t plies) {
    // Replays on a bare Position, apart from the game and its history, so it can serve as the
    // yardstick for GoTo. A pass has no square and is skipped; the side comes from the record, so
    // no order of turns is assumed. `plies` must not exceed the number of moves.
    Position engine;
    engine.NewGame(record.size);
    for (std::size_t i = 0; i < plies; ++i)
        if (const auto& s = record.moves[i].square) engine.PlaceStone(record.moves[i].side, s->x, s->y);
    return Cells(engine);
}

// GoTo(record, n) leaves n moves on the board and puts the side of moves[n], the next one, in the
// box. With two actions of two moves, n = 1 and n = 3 fall inside an action, which is then split
// in two for good.
TEST(GoTo, ReachesTheMoveAsTakingBackAndRedoingWouldSplittingAMoveFromItsAnswer) {
    Game game = NewGame();
    Act(game, game.Click({1, 3}));
    Act(game, game.Click({0, 1}));
    const GameRecord record = game.Record();
    ASSERT_EQ(record.moves.size(), 4u) << "two clicks, each answered: two actions of two moves";

    // Before white's first answer, inside the first action.
    game.GoTo(record, 1);
    EXPECT_EQ(Cells(game.Position()), Replayed(record, 1));
    // The record ends where the game now stands; the three later moves wait to be redone and are
    // not part of it.
    EXPECT_EQ(FormatRecord(game.Record()), "6\nBb4\n");
    EXPECT_EQ(Box(game.SideBox()), "W") << "the side of the move gone to";
    EXPECT_FALSE(game.ComputerToMove()) << "nobody is asked: the player may try another move";
    EXPECT_EQ(Shown(game.Caption()), CaptionOnReturn(game));
    EXPECT_EQ(Text(game.LastPlayed()), "(1,3)");

    // The answer is now an action of its own, redone and taken back alone.
    game.Redo();
    EXPECT_EQ(Cells(game.Position()), Replayed(record, 2));
    EXPECT_EQ(Box(game.SideBox()), "B");
    game.TakeBack();
    EXPECT_EQ(Cells(game.Position()), Replayed(record, 1));
    game.TakeBack();
    EXPECT_EQ(Cells(game.Position()), Replayed(record, 0));
    EXPECT_FALSE(game.CanTakeBack());

    // Forward over whole actions and into the second one, back to the start.
    for (const std::size_t plies : {3u, 2u, 0u, 3u}) {
        SCOPED_TRACE(plies);
        game.GoTo(record, plies);
        EXPECT_EQ(Cells(game.Position()), Replayed(record, plies));
        // Recorded() follows the place gone to, while LineLength() also counts the moves that can
        // be redone. After GoTo(record, 2) they are 2 and 4.
        EXPECT_EQ(game.History().Recorded(), plies);
        EXPECT_EQ(Box(game.SideBox()), std::string(1, Stone(record.moves[plies].side)));
        EXPECT_EQ(game.History().LineLength(), 4u) << "nothing of the line is lost";
    }
    while (game.CanRedo()) game.Redo();
    // Redoing to the end gives the same four moves as before, so splitting the actions changed how
    // they are grouped and not what was played.
    EXPECT_EQ(game.Record(), record);
    EXPECT_EQ(Box(game.SideBox()), "B");
}

// After one move of this record black has just played, yet black is also next, with a pass.
// Flipping the side after each move would put white in the box, so the side has to be read from
// the record.
TEST(GoTo, NamesTheSideOfTheMoveEvenWhereTheRecordMovesOneSideTwice) {
    Game game = NewGame();
    game.Paste("6 Bb4 Bpass Wb3 Wpass Bc2");
    const GameRecord record = game.Record();
    // The letter at index `plies` is the side of the move about to be played, not of the one just
    // made.
    const std::string sides = "BBWWB";
    for (std::size_t plies = 0; plies < record.moves.size(); ++plies) {
        SCOPED_TRACE(plies);
        game.GoTo(record, plies);
        EXPECT_EQ(Cells(game.Position()), Replayed(record, plies));
        EXPECT_EQ(Box(game.SideBox()), std::string(1, sides[plies]));
    }
}

// The second click is recorded but unanswered, so the record has three moves. Going to 2 stands
// just before that click: the question goes with it, and a redo brings both back.
TEST(GoTo, WithdrawsTheComputersAnswerAsTakingBackDoes) {
    Game game = NewGame();
    Act(game, game.Click({1, 3}));
    game.Click({0, 1});
    ASSERT_TRUE(game.ComputerToMove());
    const GameRecord record = game.Record();
    game.GoTo(record, 2);
    EXPECT_FALSE(game.ComputerToMove());
    EXPECT_EQ(Cells(game.Position()), Replayed(record, 2));
    game.Redo();
    EXPECT_TRUE(game.ComputerToMove()) << "the click comes back asking for its answer";
}

TEST(GoTo, ChangesNothingWhereTheGameIsNoLongerTheRecordsAndSaysSo) {
    Game game = NewGame();
    Act(game, game.Click({1, 3}));
    Act(game, game.Click({0, 1}));
    const GameRecord record = game.Record();
    game.TakeBack();
    // Another second move: the line differs from move 3 on.
    Square other{};
    // Keeps the last legal square that is not the record's third move. With white on (1, 2), black
    // may play the squares from (0, 1) to (4, 1), so the search ends on (4, 1).
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
            if (game.IsLegal({x, y}) && Square{x, y} != record.moves[2].square) other = {x, y};
    Act(game, game.Click(other));
    const Kept before = Look(game);

    struct Case {
        const char* what;
        GameRecord record;
        std::size_t plies;
    };
    GameRecord otherSize = record;
    otherSize.size = 8;
    // Going to 3 needs the first three moves to agree, and the third no longer does. The other
    // size is refused even at 0, where no move has to be compared. The record has four moves, so 4
    // names no move.
    const Case cases[] = {
        {"past the move where the line differs", record, 3},
        {"a board of another size", otherSize, 0},
        {"no move there", record, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.GoTo(c.record, c.plies);
        EXPECT_EQ(Look(game), before);
        ASSERT_TRUE(game.Notice());
        EXPECT_EQ(game.Notice()->kind, Notice::Kind::MoveGone);
        // The notice counts moves from one, while `plies` counts the moves before it: going to 3
        // means move 4.
        EXPECT_EQ(game.Notice()->moves, c.plies + 1);
    }
    game.GoTo(record, 2);
    EXPECT_EQ(Cells(game.Position()), Replayed(record, 2)) << "up to where the line differs it is still the game";

    // The match is looked at before the line: going to 0 would otherwise succeed with this record,
    // and the notice names the match.
    game.SetInMatch(true);
    const Kept inMatch = Look(game);
    game.GoTo(record, 0);
    EXPECT_EQ(Look(game), inMatch);
    EXPECT_EQ(game.Notice()->kind, Notice::Kind::MatchInProgress);
}

// ---- the record and the status line ----

TEST(Paste, APastedRecordComesBackOneMoveAtATime) {
    // Starts at 8 by 8 to show that the paste brings its own board size. Each pasted move becomes
    // an action of its own, unlike a click and its answer, so three take-backs are needed to reach
    // the opening.
    Game game = NewGame(8);
    game.Paste("6\nBb4 Wb3 Bpass");
    EXPECT_EQ(game.Position().BoardSize(), 6);
    EXPECT_EQ(Box(game.SideBox()), "W");
    // The pass comes last in the record, but the last played square is still that of the last
    // stone.
    EXPECT_EQ(Text(game.LastPlayed()), "(1,2)");
    EXPECT_EQ(Shown(game.Caption()), "W to move 3:3 30s");
    ASSERT_TRUE(game.Notice());
    EXPECT_EQ(game.Notice()->kind, Notice::Kind::RecordPasted);
    EXPECT_EQ(game.Notice()->moves, 3u);

    game.TakeBack();
    EXPECT_EQ(FormatRecord(game.Record()), "6\nBb4 Wb3\n");
    EXPECT_EQ(Box(game.SideBox()), "B");
    game.TakeBack();
    game.TakeBack();
    EXPECT_EQ(Cells(game.Position()), Cells(NewGame().Position()));
    EXPECT_EQ(Shown(game.Caption()), "title");
    EXPECT_EQ(Text(game.LastPlayed()), "none");
}

// The transcript names neither size nor sides: it is read as an 8 by 8 game with black first and
// the sides in turn. Its columns are mirrored and its rows kept, so f5, column 5 from zero,
// becomes c5, column 7 - 5 = 2, and d6 becomes e6.
TEST(Paste, TheUsualTranscriptPastesAsThisGamesMirrorImageAndPlaysOn) {
    Game game = NewGame();
    game.Paste("f5d6c3d3c4f4f6f3e6e7");
    EXPECT_EQ(FormatRecord(game.Record()), "8\nBc5 We6 Bf3 We3 Bf4 Wc4 Bc6 Wc3 Bd6 Wd7\n");
    EXPECT_EQ(game.Notice()->kind, Notice::Kind::RecordPasted);
    EXPECT_EQ(Box(game.SideBox()), "B");
    // Black plays on, and the computer answers.
    Square legal{};
    // Any legal square serves; the loop keeps the last one it meets. The click and the answer then
    // bring 10 moves to 12, and one take-back lifts both.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if (game.IsLegal({x, y})) legal = {x, y};
    Act(game, game.Click(legal));
    EXPECT_EQ(game.History().Recorded(), 12u);
    game.TakeBack();
    EXPECT_EQ(game.History().Recorded(), 10u);
}

// The game has a move on the board and white in the box, so a refused paste that reset either
// would be noticed. The refusals cover a size out of range, squares off the board or already
// taken, moves that capture nothing, and moves not written in full.
TEST(Paste, ARecordThatIsNotSoundChangesNothingAndSaysWhy) {
    Game game = NewGame();
    Act(game, game.Click({1, 3}));
    game.ChooseSide(SideEntry::White);
    const Kept before = Look(game);
    for (const char* text : {"", "x", "21 Bb4", "6\nBz9", "6 Bb4 Bb4", "6 Ba1", "6 Bg1", "6 Xd3", "6 Bb4 W"}) {
        SCOPED_TRACE(text);
        game.Paste(text);
        EXPECT_EQ(Look(game), before);
        ASSERT_TRUE(game.Notice());
        EXPECT_EQ(game.Notice()->kind, Notice::Kind::RecordRefused);
        EXPECT_TRUE(game.CanTakeBack()) << "the history stays";
    }
    // One byte over the limit. The length is judged before the content, since the same blanks
    // would otherwise be refused for not being a record.
    const std::string tooLong(Game::MaxRecordBytes + 1, ' ');
    game.Paste(tooLong);
    EXPECT_EQ(game.Notice()->kind, Notice::Kind::RecordTooLong);
    EXPECT_EQ(Look(game), before);
}

// The notice belongs to the game, not to the last action: it survives a move and its answer, and
// goes with the next new board. NewGame reports the status part, so the window knows to clear the
// line.
TEST(Paste, ANewGameClearsWhatTheStatusLineSaidOfTheOldOne) {
    Game game = NewGame();
    game.Paste("6 Bb4");
    ASSERT_TRUE(game.Notice());
    Act(game, game.Click({1, 2}));
    EXPECT_TRUE(game.Notice()) << "still the pasted game";
    EXPECT_TRUE(game.NewGame(6).Has(Update::Status));
    EXPECT_FALSE(game.Notice());
    game.Copied();
    EXPECT_EQ(game.Notice()->kind, Notice::Kind::RecordCopied);
    game.NewGame(6);
    EXPECT_FALSE(game.Notice());
}

// A record of a million passes keeps a few bytes a move: it is pasted,
// taken back and redone as any other.
TEST(Paste, ALongRecordOfPassesIsTakenBackMoveByMove) {
    // One stone on (3, 1) and then 100000 passes in turn, white first: 100001 moves. Each is taken
    // back alone, and the last square stays (3, 1) until that one stone is lifted as well.
    std::string text = "6 Bd2";
    for (int i = 0; i < 100000; ++i) text += i % 2 ? " Bpass" : " Wpass";
    Game game = NewGame();
    game.Paste(text);
    EXPECT_EQ(game.History().Recorded(), 100001u);
    EXPECT_EQ(Text(game.LastPlayed()), "(3,1)");
    for (int i = 0; i < 100000; ++i) game.TakeBack();
    EXPECT_EQ(FormatRecord(game.Record()), "6\nBd2\n");
    EXPECT_EQ(Text(game.LastPlayed()), "(3,1)");
    game.TakeBack();
    EXPECT_EQ(Text(game.LastPlayed()), "none");
    // A single redo puts back the stone and none of the passes, which shows that the long line was
    // kept move by move.
    game.Redo();
    EXPECT_EQ(game.Position().Cell(3, 1), Black);
}

// The pass rule of each context, stated in one place.
TEST(PassRule, ThePlayerAndARecordMayAlwaysPassAPeerOnlyWithoutAMove) {
    // In the opening black has squares to play, so the three contexts differ there: the player and
    // a record may pass anyway, a match may not. In the second position white has no capture, and
    // the match allows the pass.
    const Position opening = NewGame().Position();
    const Position stuck = FromRows({"BBW.", "....", "....", "...."});  // white has no move
    EXPECT_TRUE(MayPass(Passer::Player, opening, Side::Black));
    EXPECT_TRUE(MayPass(Passer::Record, opening, Side::Black));
    EXPECT_FALSE(MayPass(Passer::Match, opening, Side::Black));
    EXPECT_TRUE(MayPass(Passer::Match, stuck, Side::White));
}

}  // namespace
