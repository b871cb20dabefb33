// The game window: the board picture, the controls beside it, the turn flow
// with its captions, and the move clock.  The window owns the engine and
// hands it the side and depth its controls show; the handlers only read
// the controls, call the engine and report.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "engine/board.h"

class BoardPicture;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class SpinEdit;
class TraceOverlay;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    QLabel* Label1;
    SpinEdit* SpinEdit1;  // board size
    QPushButton* Button1;  // new blank board
    QLabel* Label2;
    QComboBox* ComboBox1;  // side to move
    QLabel* Label3;
    SpinEdit* SpinEdit2;  // thinking depth
    QPushButton* Button2;  // computer moves
    QCheckBox* CheckBox1;
    QPushButton* Button3;  // pass
    QPushButton* Button4;
    QLabel* Label4;
    QLineEdit* Edit1;
    QPushButton* Button5;
    BoardPicture* Image1;
    QTimer* Timer1;  // move clock
    TraceOverlay* Trace;  // over Image1 while CheckBox1 is ticked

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

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Image1MouseDown(Qt::MouseButton button, int x, int y);
    void Timer1Timer();

protected:
    // The one error the game reports itself, in a modal box with one OK
    // button, centred on the screen.  Tests override it to see the message
    // without a box that would wait for a click.
    virtual void ShowMessage(const QString& text);

private:
    void FormCreate();
    int ThinkingDepth() const;
    void StartClock();
    void ResetClock();
    void ComputerMove();
    void HandOverTurn();
    // Redraws the stones, counts them and writes the caption: the turn with
    // or without the clock, or the result when the game is over.  Returns
    // the verdict.
    char Report(bool withClock);

    reversi::Engine engine_;
};
