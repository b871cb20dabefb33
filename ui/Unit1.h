// The game window: the board picture, the controls beside it and the
// captions.  It holds no rule of the game: the game model (game/game.h)
// does.  Each handler reads its controls, calls the model and hands what
// changed to the session (session/GameSession.h), which has the window
// draw it and then lets the computer's turn and the match follow.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/game.h"
#include "net/Match.h"
#include "net/ServerSocket.h"
#include "session/GameSession.h"

class AnalysisWindow;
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

class TForm1 : public QWidget {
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
    QCheckBox* CheckBox1;  // the trace
    QPushButton* Button3;  // pass
    QPushButton* Button4;  // match server
    QLabel* Label4;
    QLineEdit* Edit1;      // the opponent's host
    QPushButton* Button5;  // match client
    BoardPicture* Image1;
    QTimer* Timer1;         // move clock
    TraceOverlay* Trace;    // over Image1 while CheckBox1 is ticked
    QLabel* Label5;         // the status line: the match, the record's copy and paste
    QCheckBox* CheckBox2;   // the computer answers a move; unticked, two players share the board
    QPushButton* Button6;   // take back
    QPushButton* Button7;   // redo
    QPushButton* Button8;   // copy the record
    QPushButton* Button9;   // paste a record
    QLabel* Label6;         // the record of the game
    QCheckBox* CheckBox3;   // the strong player moves for the computer
    QPushButton* Button10;  // the analysis of the game, in a window of its own
    QLabel* Label7;
    SpinEdit* SpinEdit3;  // how strongly 高手 plays, while CheckBox3 is ticked

    // How long the strong player thinks over a move.
    static constexpr std::chrono::milliseconds DefaultThinkingTime = ComputerTurn::DefaultThinkingTime;
    void SetThinkingTime(std::chrono::milliseconds time) { computer_.SetThinkingTime(time); }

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
    void Button10Click();
    void Image1MouseDown(Qt::MouseButton button, int x, int y);
    void Image1KeyDown(reversi::Square square);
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

private:
    // The tests' stand-in for the window reaches the game and the match.
    friend class reversi::testing::TestForm;

    void FormCreate();
    void Place();
    void NameControls();
    void Connect();
    // Shows what an action changed; the computer's turn and the match follow.
    void Show(const reversi::Update& update) { session_.Apply(update); }
    // Draws what a change of the game changed, and nothing more: what it
    // sets on the controls is not an action of the player's.
    void Display(const reversi::Update& update);
    void ShowRecord();
    void FollowTrace();
    void ShowStatus(const QString& text);
    // The board's accessible name and description: the square under the
    // cursor, and the turn with the counts.
    void SpeakBoard();
    void UpdateHistoryButtons();
    AnalysisWindow* Analysis();
    // Greys or enables a control; the focus of one that goes grey stays
    // with the window.
    void Enable(QWidget* control, bool enabled);
    bool HistoryKey(const QKeyEvent* key);

    // The match over the network.  The ports both match buttons use: the
    // server listens on the first it is allowed to, a client tries them in
    // turn at a bare host.
    void SetMatchPort(quint16 port) { match_.SetPorts({port}); }
    void SetMatchPorts(std::vector<std::uint16_t> ports) { match_.SetPorts(std::move(ports)); }
    // The pause before each of our computer's moves, how long a silent peer
    // is waited for (a person's side longer), how long reaching a server
    // may take.
    void SetMatchPace(int moveDelayMs, int patienceMs, int connectLimitMs = reversi::net::Match::DefaultConnectLimitMs,
                      int personPatienceMs = reversi::net::Match::DefaultPersonPatienceMs) {
        match_.SetPace({moveDelayMs, patienceMs, personPatienceMs, connectLimitMs});
    }
    bool MatchOn() const { return match_.On(); }
    // The controls that would change the game while a match is on; PASS
    // stays for a person who plays our side.
    void LockGameControls();

    // The game, the computer's moves and the matches.
    GameSession session_;
    reversi::Game& game_ = session_.Game();
    ComputerTurn& computer_ = session_.Computer();
    MatchHost& match_ = session_.Match();
    reversi::net::ServerSocket* ServerSocket1;
    QMessageBox* errorBox_ = nullptr;
    // Made at the first press of Button10; Analysis() makes it.
    AnalysisWindow* analysis_ = nullptr;
};
