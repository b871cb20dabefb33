// The game window: the board picture, the controls beside it, the turn flow
// with its captions, and the move clock.  The window owns the engine and
// hands it the side and depth its controls show; the handlers only read
// the controls, call the engine and report.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "engine/board.h"
#include "net/Match.h"
#include "net/ServerSocket.h"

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
    QTimer* Timer1;       // move clock
    TraceOverlay* Trace;  // over Image1 while CheckBox1 is ticked
    QLabel* Label5;       // how the match over the network goes

    // The match over the network: our listening socket, and the match we
    // play as a client or serve to a peer of the socket, while one is on.
    reversi::net::ServerSocket* ServerSocket1;
    QPointer<reversi::net::Match> ClientSocket1;
    QPointer<reversi::net::Match> ServerMatch;

    // The state of the game in progress beside the engine's board: the turn
    // label that opens a turn caption and the move clock.
    QString TurnLabel;
    int SecondsLeft = 0;
    int TickCount = 0;
    // The square of the last stone placed, by either side; none in a new
    // game.  The trace marks it.
    std::optional<reversi::Square> LastPlayed;

    const reversi::Engine& Engine() const { return engine_; }
    // For setting up positions; the caller redraws with DrawStones.
    reversi::Engine& Engine() { return engine_; }

    // 'W' when the side box reads "白", 'B' for any other text.
    char SideToMove() const;
    QString StatusCaption(bool withClock) const;
    QString ResultCaption(char verdict) const;

    void NewGame();
    void DrawGrid();
    void DrawStones();

    // The port both match buttons use, and the pace of a match: the pause
    // before each of our moves, how long a silent peer is waited for and
    // how long reaching a server may take.
    void SetMatchPort(quint16 port) { matchPort_ = port; }
    void SetMatchPace(int moveDelayMs, int patienceMs, int connectLimitMs = reversi::net::Match::DefaultConnectLimitMs);
    bool MatchOn() const { return ClientSocket1 || ServerMatch; }

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Image1MouseDown(Qt::MouseButton button, int x, int y);
    void Timer1Timer();
    void ServerSocket1ClientConnect(reversi::net::ClientConnection* connection);

protected:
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
    // Redraws the stones, counts them and writes the caption: the turn with
    // or without the clock, or the result when the game is over.  Returns
    // the verdict.
    char Report(bool withClock);

    reversi::Engine engine_;
    quint16 matchPort_ = reversi::net::MatchPort;
    int moveDelayMs_ = 300;
    int patienceMs_ = 30000;
    int connectLimitMs_ = reversi::net::Match::DefaultConnectLimitMs;
    QMessageBox* errorBox_ = nullptr;
};
