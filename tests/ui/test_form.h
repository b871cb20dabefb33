// The window as every test of it drives it: the message box and the error
// box recorded instead of shown, every caption it writes kept in order, the
// match on any free port, and, unless a test wants the real timer, the move
// clock ticked by the test alone.  The game the window shows and the match
// it plays, which it keeps to itself, are read here.
#pragma once

#include <QStringList>
#include <QTimer>
#include <optional>

#include "game/report.h"
#include "tests/game/game_access.h"
#include "ui/Unit1.h"

namespace reversi::testing {

class TestForm : public TForm1 {
public:
    struct Options {
        bool realClock = false;  // the 100 ms timer ticks by itself
        int moveDelayMs = 0;     // before each of our moves in a match
        int patienceMs = 5000;   // for a silent peer in a match
    };

    TestForm() : TestForm(Options{}) {}
    explicit TestForm(Options options) {
        if (!options.realClock) disconnect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
        SetMatchPort(0);
        SetMatchPace(options.moveDelayMs, options.patienceMs);
        connect(this, &QWidget::windowTitleChanged, this, [this](const QString& title) { captions << title; });
    }

    QStringList messages;  // "無法下這裡" and the like, in order
    QStringList errors;    // socket errors, in order
    QStringList captions;  // every caption written, in order

    const reversi::Game& Game() const { return game_; }
    const reversi::Position& Position() const { return game_.Position(); }
    reversi::Side SideToMove() const { return game_.SideToMove(); }
    // Whether the strong player is at work on a move of ours.
    bool Thinking() const { return computer_.Thinking(); }
    // The analysis window, once Button10 has opened it.
    AnalysisWindow* Analysis() const { return analysis_; }
    // Puts a position on the board, as a test sets one up, and shows it.
    void SetUpPosition(const reversi::Position& position) {
        GameAccess::SetPosition(game_, position);
        Show({reversi::Update::Grid});
    }

    using TForm1::MatchOn;
    using TForm1::ServerSocket1;
    net::Match* ClientMatch() const { return match_.ClientMatch(); }
    net::Match* ServedMatch() const { return match_.ServedMatch(); }
    using TForm1::SetMatchPace;
    using TForm1::SetMatchPort;
    using TForm1::SetMatchPorts;

protected:
    void ShowMessage(const QString& text) override { messages << text; }
    void ShowError(const QString& text) override { errors << text; }
};

}  // namespace reversi::testing
