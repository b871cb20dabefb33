#include "ui/Unit1.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "ui/BoardPicture.h"
#include "ui/Captions.h"
#include "ui/Fonts.h"
#include "ui/RecordText.h"
#include "ui/SpinEdit.h"
#include "ui/TraceOverlay.h"

namespace {
using captions::BlackToMove;
using captions::Title;
using captions::WhiteToMove;

const QString BlackText = QStringLiteral("黑");
const QString WhiteText = QStringLiteral("白");
const QString CannotPlayHere = QStringLiteral("無法下這裡");
const QString ServerReady = QStringLiteral("電腦對戰(SERVER)準備好了");
const QString MatchInProgress = QStringLiteral("對戰進行中，請等對戰結束");
const QString RecordCopied = QStringLiteral("棋譜已複製到剪貼簿");
QString RecordPasted(int size, std::size_t moves) {
    return QStringLiteral("已貼上 %1×%1 的棋譜，共 %2 步").arg(size).arg(moves);
}

constexpr int ClockTickMs = 100;
constexpr int TicksPerSecond = 10;
constexpr int SecondsPerMove = 30;

template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QFont& font, int left, int top,
                        int width, int height) {
    auto* button = Place(new QPushButton(text, parent), name, left, top, width, height);
    button->setFont(font);
    // A click takes the focus, so a spin box being edited gives up its
    // focus, and is pulled into range, before the click is handled.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(false);
    return button;
}

// A message box centred on the screen by its final size.  A box lays itself
// out only as it is shown, after Qt has placed it by the size it had
// before, which leaves it off centre.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (const QScreen* where = screen()) move(where->availableGeometry().center() - rect().center());
    }
};

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int pixels, int left, int top, int width,
                  int height) {
    auto* label = Place(new QLabel(text, parent), name, left, top, width, height);
    label->setFont(PixelFont(MingFamily, pixels));
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}
}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    InstallFontSubstitutes();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Title);
    setFixedSize(750, 550);
    QFont windowFont(SansFamily);
    windowFont.setPointSize(8);
    setFont(windowFont);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    const QFont ming13 = PixelFont(MingFamily, 13);
    Label1 = MakeLabel(this, "Label1", QStringLiteral("遊戲格數"), 15, 470, 8, 64, 15);
    SpinEdit1 = Place(new SpinEdit(reversi::MinBoardSize, reversi::MaxBoardSize, this), "SpinEdit1", 560, 8, 81, 22);
    Button1 = MakeButton(this, "Button1", QStringLiteral("產生空白盤面"), ming13, 470, 40, 129, 30);
    Label2 = MakeLabel(this, "Label2", QStringLiteral("走方"), 15, 470, 90, 32, 15);
    ComboBox1 = Place(new QComboBox(this), "ComboBox1", 560, 90, 81, 21);
    ComboBox1->setEditable(true);
    // Typed text names the side for the next move; it is not a new item.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Label3 = MakeLabel(this, "Label3", QStringLiteral("思考層數"), 15, 470, 130, 64, 15);
    SpinEdit2 = Place(new SpinEdit(0, 10, this), "SpinEdit2", 560, 130, 73, 22);
    Button2 = MakeButton(this, "Button2", QStringLiteral("讓電腦下子"), ming13, 470, 170, 137, 30);
    CheckBox1 = Place(new QCheckBox(QStringLiteral("追蹤"), this), "CheckBox1", 470, 210, 57, 17);
    Button3 = MakeButton(this, "Button3", QStringLiteral("PASS"), PixelFont(SansFamily, 13), 470, 240, 129, 30);
    Button4 = MakeButton(this, "Button4", QStringLiteral("電腦對戰(Server)"), ming13, 470, 360, 129, 30);
    Label4 = MakeLabel(this, "Label4", QStringLiteral("對方主機IP"), 13, 470, 405, 70, 13);
    Edit1 = Place(new QLineEdit(this), "Edit1", 470, 425, 137, 21);
    Button5 = MakeButton(this, "Button5", QStringLiteral("電腦對戰(Client)"), ming13, 470, 460, 137, 30);
    Image1 = Place(new BoardPicture(this), "Image1", 8, 8, BoardPicture::PictureWidth, BoardPicture::PictureHeight);
    Trace = new TraceOverlay(Image1);
    // Below the match buttons: one line about the match, replaced as it goes.
    Label5 = MakeLabel(this, "Label5", QString(), 13, 470, 498, 275, 44);
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Taking back, the record and two players, in the space the game's
    // controls leave free.
    CheckBox2 = Place(new QCheckBox(QStringLiteral("電腦應手"), this), "CheckBox2", 540, 210, 80, 17);
    CheckBox2->setChecked(true);
    Button6 = MakeButton(this, "Button6", QStringLiteral("悔棋"), ming13, 470, 285, 62, 30);
    Button7 = MakeButton(this, "Button7", QStringLiteral("取消悔棋"), ming13, 537, 285, 62, 30);
    Button8 = MakeButton(this, "Button8", QStringLiteral("複製棋譜"), ming13, 470, 320, 62, 30);
    Button9 = MakeButton(this, "Button9", QStringLiteral("貼上棋譜"), ming13, 537, 320, 62, 30);
    Label6 = MakeLabel(this, "Label6", QString(), 13, 8, 492, 420, 52);
    Label6->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ServerSocket1 = new reversi::net::ServerSocket(this);
    ServerSocket1->setObjectName(QStringLiteral("ServerSocket1"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(ClockTickMs);

    QWidget::setTabOrder(Button1, ComboBox1);
    QWidget::setTabOrder(ComboBox1, SpinEdit1);
    QWidget::setTabOrder(SpinEdit1, SpinEdit2);
    QWidget::setTabOrder(SpinEdit2, Button2);
    QWidget::setTabOrder(Button2, Button3);
    QWidget::setTabOrder(Button3, Button4);
    QWidget::setTabOrder(Button4, Button5);
    QWidget::setTabOrder(Button5, Edit1);
    QWidget::setTabOrder(Edit1, CheckBox1);
    QWidget::setTabOrder(CheckBox1, CheckBox2);
    QWidget::setTabOrder(CheckBox2, Button6);
    QWidget::setTabOrder(Button6, Button7);
    QWidget::setTabOrder(Button7, Button8);
    QWidget::setTabOrder(Button8, Button9);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    connect(Button9, &QPushButton::clicked, this, &TForm1::Button9Click);
    connect(Image1, &BoardPicture::MouseDown, this, &TForm1::Image1MouseDown);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(ServerSocket1, &reversi::net::ServerSocket::ClientConnect, this, &TForm1::ServerSocket1ClientConnect);
    // The trace is told of every change of the board (each one is drawn),
    // of the side and of the depth.
    connect(CheckBox1, &QCheckBox::toggled, Trace, &QWidget::setVisible);
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &TForm1::FollowTrace);
    connect(SpinEdit2, &QLineEdit::textChanged, this, &TForm1::FollowTrace);
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

    FormCreate();
}

void TForm1::FormCreate() {
    move(30, 20);
    ComboBox1->setCurrentText(BlackText);
    ComboBox1->addItems({BlackText, WhiteText});
    Edit1->clear();
    SpinEdit1->SetValue(6);
    NewGame();
    Button1->setFocus();
}

void TForm1::NewGame() {
    // A button click has already pulled the size box into range; clamping
    // again keeps any other caller from starting a game of no size.
    engine_.NewGame(SpinEdit1->ClampedValue());
    LastPlayed.reset();
    record_.clear();
    recorded_ = 0;
    history_.Clear();
    ShowRecord();
    UpdateHistoryButtons();
    DrawGrid();
    DrawStones();
    ComboBox1->setCurrentText(BlackText);
}

void TForm1::DrawGrid() { Image1->DrawGrid(engine_.BoardSize()); }

void TForm1::DrawStones() {
    Image1->DrawStones(engine_);
    FollowTrace();
}

void TForm1::FollowTrace() { Trace->Follow(engine_, SideToMove(), ThinkingDepth(), LastPlayed); }

char TForm1::SideToMove() const { return ComboBox1->currentText() == WhiteText ? reversi::White : reversi::Black; }

int TForm1::ThinkingDepth() const {
    // Read as it stands: a depth typed but not yet pulled into range still
    // counts, since a board click leaves the focus in the box.
    return SpinEdit2->Value();
}

QString TForm1::StatusCaption(bool withClock) const {
    return captions::Status(TurnLabel, engine_.BlackCount(), engine_.WhiteCount(),
                            withClock ? std::optional(SecondsLeft) : std::nullopt);
}

QString TForm1::ResultCaption(char verdict) const {
    return captions::Result(verdict, engine_.BlackCount(), engine_.WhiteCount());
}

void TForm1::StartClock() {
    // Enabling a running clock must not shift its ticks.
    if (!Timer1->isActive()) Timer1->start();
}

void TForm1::ResetClock() {
    SecondsLeft = SecondsPerMove;
    // A fresh 30 seconds starts a fresh second too.
    TickCount = 0;
}

std::optional<reversi::Square> TForm1::ComputerMove() {
    const char side = SideToMove();
    const auto played = engine_.ComputerMove(side, ThinkingDepth());
    if (played) LastPlayed = played;
    Record(side, played);
    return played;
}

reversi::net::MoveOutcome TForm1::ComputerTurn() {
    ResetClock();
    const std::optional<reversi::Square> move = ComputerMove();
    HandOverTurn();
    return {move, Report(true) != reversi::GoesOn};
}

void TForm1::HandOverTurn() {
    const bool whiteMoved = ComboBox1->currentText() == WhiteText;
    TurnLabel = whiteMoved ? BlackToMove : WhiteToMove;
    ComboBox1->setCurrentText(whiteMoved ? BlackText : WhiteText);
}

char TForm1::Report(bool withClock) {
    DrawStones();
    const char verdict = engine_.GameResult();
    setWindowTitle(verdict == reversi::GoesOn ? StatusCaption(withClock) : ResultCaption(verdict));
    return verdict;
}

void TForm1::Button1Click() {
    setWindowTitle(Title);
    NewGame();
}

void TForm1::Image1MouseDown(Qt::MouseButton, int x, int y) {
    if (MatchOn()) {
        ShowMatchStatus(MatchInProgress);
        return;
    }
    // Any mouse button plays.
    StartClock();
    const reversi::Square square = Image1->SquareAt(x, y);
    const char side = SideToMove();
    if (!engine_.IsLegalMove(side, square.x, square.y)) {
        ShowMessage(CannotPlayHere);
        return;
    }
    GameState before = State();
    ResetClock();
    engine_.PlaceStone(side, square.x, square.y);
    LastPlayed = square;
    Record(side, square);
    HandOverTurn();
    // The computer answers unless the game is over or two players share the
    // board.
    if (Report(true) == reversi::GoesOn && CheckBox2->isChecked()) ComputerTurn();
    EndAction(std::move(before));
}

void TForm1::Button2Click() {
    GameState before = State();
    StartClock();
    ComputerTurn();
    EndAction(std::move(before));
}

void TForm1::Button3Click() {
    // Passing neither starts nor resets the clock.
    GameState before = State();
    if (!CheckBox2->isChecked()) {
        // Two players: the turn goes to the other side.
        Record(SideToMove(), std::nullopt);
        HandOverTurn();
        Report(false);
    } else if (ComboBox1->currentText() == BlackText) {
        // Black passes and the computer plays white.
        Record(reversi::Black, std::nullopt);
        ComboBox1->setCurrentText(WhiteText);
        ComputerMove();
        HandOverTurn();
        Report(false);
    } else {
        Record(SideToMove(), std::nullopt);
        TurnLabel = ComboBox1->currentText() == WhiteText ? BlackToMove : WhiteToMove;
        ComboBox1->setCurrentText(BlackText);
        setWindowTitle(StatusCaption(false));
    }
    EndAction(std::move(before));
}

void TForm1::Button4Click() {
    try {
        ServerSocket1->Open(matchPorts_);
    } catch (const reversi::net::SocketError& error) {
        ShowError(QString::fromLocal8Bit(error.what()));
        return;
    }
    if (ClientSocket1) ClientSocket1->Stop(reversi::net::status::Stopped());
    // Worth telling whenever it is not the port the match is known by.
    if (ServerSocket1->Port() != reversi::net::MatchPort)
        ShowMatchStatus(reversi::net::status::Listening(ServerSocket1->Port()));
    setWindowTitle(ServerReady);
    ComboBox1->setCurrentText(ComboBox1->currentText() == WhiteText ? BlackText : WhiteText);
}

void TForm1::Button5Click() {
    if (MatchOn()) {
        ShowMatchStatus(MatchInProgress);
        return;
    }
    const reversi::net::EndpointReading server = reversi::net::ReadEndpoint(Edit1->text().toStdString(), matchPorts_);
    if (server.fault != reversi::net::EndpointFault::None) {
        ShowMatchStatus(QString::fromStdString(reversi::net::Describe(server.fault)));
        return;
    }
    ClientSocket1 = StartMatch();
    ClientSocket1->Join(server.endpoint);
}

void TForm1::ServerSocket1ClientConnect(reversi::net::ClientConnection* connection) {
    char buffer[4];
    int received = 0;
    try {
        received = connection->ReceiveRaw(buffer, sizeof buffer);
    } catch (const reversi::net::SocketError& error) {
        ShowError(QString::fromLocal8Bit(error.what()));
        return;
    }
    Edit1->setText(QString::number(received));
    // One match at a time; a connection not taken is closed on return.
    if (MatchOn()) {
        ShowMatchStatus(reversi::net::status::Busy());
        return;
    }
    if (received == 0) return;  // gone before it said anything
    ServerMatch = StartMatch();
    ServerMatch->Serve(connection->Release(), QByteArray(buffer, received > 0 ? received : 0),
                       SpinEdit1->ClampedValue(), SideToMove());
}

void TForm1::SetMatchPace(int moveDelayMs, int patienceMs, int connectLimitMs) {
    moveDelayMs_ = moveDelayMs;
    patienceMs_ = patienceMs;
    connectLimitMs_ = connectLimitMs;
}

reversi::net::Match* TForm1::StartMatch() {
    auto* match = new reversi::net::Match(*this, this);
    match->SetMoveDelay(moveDelayMs_);
    match->SetPatience(patienceMs_);
    match->SetConnectLimit(connectLimitMs_);
    connect(match, &reversi::net::Match::Finished, this, &TForm1::MatchFinished);
    LockGameControls(true);
    return match;
}

void TForm1::MatchFinished() {
    auto* match = qobject_cast<reversi::net::Match*>(sender());
    if (match == ClientSocket1) ClientSocket1 = nullptr;
    if (match == ServerMatch) ServerMatch = nullptr;
    if (match) match->deleteLater();
    LockGameControls(MatchOn());
}

void TForm1::LockGameControls(bool locked) {
    for (QWidget* control :
         {static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2), static_cast<QWidget*>(Button3),
          static_cast<QWidget*>(Button4), static_cast<QWidget*>(Button5), static_cast<QWidget*>(ComboBox1),
          static_cast<QWidget*>(SpinEdit1)}) {
        // A disabled control hands its focus on down the tab chain, to the
        // host box with its text selected for a stray key to replace; the
        // window itself takes keys and does nothing with them.
        if (locked && control->isAncestorOf(focusWidget())) setFocus();
        control->setEnabled(!locked);
    }
    UpdateHistoryButtons(locked);
}

void TForm1::BeginMatchGame(int size) {
    SpinEdit1->SetValue(size);
    NewGame();
    TurnLabel = BlackToMove;
    StartClock();
    ResetClock();
    Report(true);
}

reversi::net::MoveOutcome TForm1::PlayOwnMove() {
    StartClock();
    return ComputerTurn();
}

bool TForm1::PlayPeerMove(std::optional<reversi::Square> move) {
    StartClock();
    ResetClock();
    if (move) {
        engine_.PlaceStone(SideToMove(), move->x, move->y);
        LastPlayed = move;
    }
    Record(SideToMove(), move);
    HandOverTurn();
    return Report(true) != reversi::GoesOn;
}

void TForm1::ShowMatchStatus(const QString& text) { Label5->setText(text); }

void TForm1::Timer1Timer() {
    // The clock counts only while the caption names the side to move.
    const QString prefix = windowTitle().left(2);
    if (prefix != BlackToMove && prefix != WhiteToMove) return;
    if (++TickCount < TicksPerSecond) return;
    TickCount = 0;
    --SecondsLeft;
    setWindowTitle(captions::Status(prefix, engine_.BlackCount(), engine_.WhiteCount(), SecondsLeft));
}

void TForm1::ShowMessage(const QString& text) {
    // No parent: a box of its own is centred on the screen, not on the window.
    CentredMessageBox box(QMessageBox::NoIcon, Title, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void TForm1::ShowError(const QString& text) {
    if (!errorBox_) {
        errorBox_ = new QMessageBox(QMessageBox::Critical, Title, text, QMessageBox::Ok, this);
        errorBox_->setWindowModality(Qt::ApplicationModal);
    }
    errorBox_->setText(text);
    errorBox_->open();
}

// ---- taking back, the record, and keys ----

GameState TForm1::State() const { return {engine_, ComboBox1->currentText(), LastPlayed, recorded_}; }

void TForm1::EndAction(GameState before) {
    history_.Push(std::move(before), State());
    UpdateHistoryButtons();
}

void TForm1::Record(char side, std::optional<reversi::Square> square) {
    // A move played after a take-back replaces what could have been redone.
    record_.resize(recorded_);
    record_.push_back({side, square});
    recorded_ = record_.size();
    ShowRecord();
}

void TForm1::ShowRecord() {
    QStringList moves;
    for (std::size_t i = 0; i < recorded_; ++i) moves << QString::fromStdString(reversi::MoveText(record_[i]));
    Label6->setText(FitRecord(moves, Label6->fontMetrics(), Label6->width(), 2));
}

void TForm1::ShowState(const GameState& state) {
    engine_ = state.engine;
    LastPlayed = state.lastPlayed;
    recorded_ = state.recorded;
    ComboBox1->setCurrentText(state.side);
    DrawGrid();
    if (recorded_ == 0) {
        // The opening of the game, before any move: as a new board shows it.
        DrawStones();
        setWindowTitle(Title);
    } else {
        TurnLabel = SideToMove() == reversi::White ? WhiteToMove : BlackToMove;
        StartClock();
        ResetClock();
        Report(true);
    }
    ShowRecord();
    UpdateHistoryButtons();
}

void TForm1::UpdateHistoryButtons(bool matchOn) {
    const auto enable = [this](QPushButton* button, bool enabled) {
        // As for the game's controls under a match: the focus of a button
        // that goes grey stays with the window.
        if (!enabled && button->hasFocus()) setFocus();
        button->setEnabled(enabled);
    };
    enable(Button6, !matchOn && history_.CanUndo());
    enable(Button7, !matchOn && history_.CanRedo());
    enable(Button9, !matchOn);
}

void TForm1::Button6Click() {
    if (MatchOn() || !history_.CanUndo()) return;
    ShowState(history_.Undo());
}

void TForm1::Button7Click() {
    if (MatchOn() || !history_.CanRedo()) return;
    ShowState(history_.Redo());
}

void TForm1::Button8Click() {
    const reversi::GameRecord record{engine_.BoardSize(), {record_.begin(), record_.begin() + recorded_}};
    QGuiApplication::clipboard()->setText(QString::fromStdString(reversi::FormatRecord(record)));
    // During a match the line below the buttons belongs to the match.
    if (!MatchOn()) ShowMatchStatus(RecordCopied);
}

void TForm1::Button9Click() {
    if (MatchOn()) return;
    const reversi::RecordReading reading = reversi::ReadRecord(QGuiApplication::clipboard()->text().toStdString());
    if (!reading.record) {
        ShowMatchStatus(QString::fromStdString(reading.error->message));
        return;
    }
    // The checked moves replayed into a new history, one action each, so
    // that they can be taken back one by one.
    const reversi::GameRecord& pasted = *reading.record;
    GameState state{reversi::Engine(), BlackText, std::nullopt, 0};
    state.engine.NewGame(pasted.size);
    history_.Clear();
    record_ = pasted.moves;
    for (const reversi::RecordedMove& move : pasted.moves) {
        GameState before = state;
        if (move.square) {
            state.engine.PlaceStone(move.side, move.square->x, move.square->y);
            state.lastPlayed = move.square;
        }
        state.side = move.side == reversi::White ? BlackText : WhiteText;
        ++state.recorded;
        history_.Push(std::move(before), state);
    }
    SpinEdit1->SetValue(pasted.size);
    ShowState(state);
    ShowMatchStatus(RecordPasted(pasted.size, pasted.moves.size()));
}

bool TForm1::HistoryKey(const QKeyEvent* key) {
    const QKeyCombination combination = key->keyCombination();
    if (combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Z)) {
        Button6Click();
        return true;
    }
    if (combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
        combination == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)) {
        Button7Click();
        return true;
    }
    return false;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && HistoryKey(static_cast<QKeyEvent*>(event))) return true;
    return QWidget::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (!HistoryKey(event)) QWidget::keyPressEvent(event);
}
