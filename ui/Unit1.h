// The game window: the board picture, the controls beside it, the turn flow
// with its captions, and the move clock.  The window owns the engine and
// hands it the side and depth its controls show; the handlers only read
// the controls, call the engine and report.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/board.h"
#include "engine/record.h"
#include "net/Match.h"
#include "net/ServerSocket.h"
#include "ui/History.h"

class BoardPicture;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QMessageBox;
class SpinEdit;
class TraceOverlay;

namespace reversi::testing {
class TestForm;
}

class TForm1 : public QWidget, public reversi::net::MatchTable {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    QLabel* Label1;
    SpinEdit* SpinEdit1;   // board size
    QPushButton* Button1;  // new blank board
    QLabel* Label2;
    QComboBox* ComboBox1;  // side to move
    QLabel* Label3;
    SpinEdit* SpinEdit2;   // thinking depth
    QPushButton* Button2;  // computer moves
    QCheckBox* CheckBox1;
    QPushButton* Button3;  // pass
    QPushButton* Button4;
    QLabel* Label4;
    QLineEdit* Edit1;
    QPushButton* Button5;
    BoardPicture* Image1;
    QTimer* Timer1;        // move clock
    TraceOverlay* Trace;   // over Image1 while CheckBox1 is ticked
    QLabel* Label5;        // how the match over the network goes, and the record's pasting
    QCheckBox* CheckBox2;  // the computer answers a move; unticked, two players share the board
    QPushButton* Button6;  // take back
    QPushButton* Button7;  // redo
    QPushButton* Button8;  // copy the record
    QPushButton* Button9;  // paste a record
    QLabel* Label6;        // the record of the game

    // The match over the network: our listening socket, and the match we
    // play as a client or serve to a peer of the socket, while one is on.
    reversi::net::ServerSocket* ServerSocket1;
    QPointer<reversi::net::Match> ClientSocket1;
    QPointer<reversi::net::Match> ServerMatch;

    const reversi::Engine& Engine() const { return engine_; }

    // 'W' when the side box reads "白", 'B' for any other text.
    char SideToMove() const;
    QString StatusCaption(bool withClock) const;
    QString ResultCaption(char verdict) const;

    void NewGame();
    void DrawGrid();
    void DrawStones();

    // The ports both match buttons use: the server listens on the first it
    // is allowed to, a client tries them in turn at a bare host.  Then the
    // pace of a match: the pause before each of our moves, how long a
    // silent peer is waited for and how long reaching a server may take.
    void SetMatchPort(quint16 port) { matchPorts_ = {port}; }
    void SetMatchPorts(std::vector<std::uint16_t> ports) { matchPorts_ = std::move(ports); }
    void SetMatchPace(int moveDelayMs, int patienceMs, int connectLimitMs = reversi::net::Match::DefaultConnectLimitMs);
    bool MatchOn() const { return ClientSocket1 || ServerMatch; }

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Image1MouseDown(Qt::MouseButton button, int x, int y);
    void Timer1Timer();
    void ServerSocket1ClientConnect(reversi::net::ClientConnection* connection);

protected:
    // Ctrl+Z takes back, Ctrl+Y and Ctrl+Shift+Z redo, wherever the focus
    // is, even in a box that has its own undo.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // The one error the game reports itself, in a modal box with one OK
    // button, centred on the screen.  Tests override it to see the message
    // without a box that would wait for a click.
    virtual void ShowMessage(const QString& text);
    // A failed socket call, in one error box that is reused rather than
    // stacked, since peers can make failures come quickly.
    virtual void ShowError(const QString& text);

    // What a match needs of the window: it plays through the usual turn flow.
    const reversi::Engine& MatchEngine() const override { return engine_; }
    void BeginMatchGame(int size) override;
    reversi::net::MoveOutcome PlayOwnMove() override;
    bool PlayPeerMove(std::optional<reversi::Square> move) override;
    void ShowMatchStatus(const QString& text) override;

private:
    // The tests' stand-in for the window reaches the turn state below.
    friend class reversi::testing::TestForm;

    void FormCreate();
    int ThinkingDepth() const;
    void StartClock();
    void ResetClock();
    std::optional<reversi::Square> ComputerMove();
    reversi::net::Match* StartMatch();
    void MatchFinished();
    // The controls that would change the game under a match.
    void LockGameControls(bool locked);
    void HandOverTurn();
    // The computer moves for the side to move on a fresh clock, hands the
    // turn over and reports with the clock.
    reversi::net::MoveOutcome ComputerTurn();
    // Redraws the stones, counts them and writes the caption: the turn with
    // or without the clock, or the result when the game is over.  Returns
    // the verdict.
    char Report(bool withClock);
    // Tells the trace what it now shows: the board, the side and the depth.
    void FollowTrace();

    // The turn flow's record of the game and its history.  An action keeps
    // the State it began from and hands it to EndAction, which keeps both
    // ends for taking back; every stone and pass goes into the record as it
    // is played.
    GameState State() const;
    void EndAction(GameState before);
    void Record(char side, std::optional<reversi::Square> square);
    // Shows a kept state: board, side box, counts, mark, record, trace, and
    // the caption as after a move (the title when no move has been made).
    void ShowState(const GameState& state);
    void ShowRecord();
    // The take-back and paste buttons follow the history and the match.
    void UpdateHistoryButtons() { UpdateHistoryButtons(MatchOn()); }
    void UpdateHistoryButtons(bool matchOn);
    // Ctrl+Z and the rest: the action for a key, or false.
    bool HistoryKey(const QKeyEvent* key);

    reversi::Engine engine_;

    // The state of the turn beside the engine's board: the label that opens
    // a turn caption, the move clock, and the square of the last stone
    // placed by either side (none in a new game), which the trace marks.
    QString TurnLabel;
    int SecondsLeft = 0;
    int TickCount = 0;
    std::optional<reversi::Square> LastPlayed;

    // The moves of this game, and the actions that can be taken back.  The
    // record may hold moves past `recorded_` that a redo would bring back.
    std::vector<reversi::RecordedMove> record_;
    std::size_t recorded_ = 0;
    History history_;

    std::vector<std::uint16_t> matchPorts_{reversi::net::MatchPort, reversi::net::FallbackPort};
    int moveDelayMs_ = reversi::net::Match::DefaultMoveDelayMs;
    int patienceMs_ = reversi::net::Match::DefaultPatienceMs;
    int connectLimitMs_ = reversi::net::Match::DefaultConnectLimitMs;
    QMessageBox* errorBox_ = nullptr;
};
