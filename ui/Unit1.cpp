#include "ui/Unit1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "ui/BoardPicture.h"
#include "ui/Fonts.h"
#include "ui/SpinEdit.h"
#include "ui/TraceOverlay.h"

namespace {
const QString Title = QStringLiteral("黑白棋");
const QString BlackText = QStringLiteral("黑");
const QString WhiteText = QStringLiteral("白");
const QString BlackToMove = QStringLiteral("黑下");
const QString WhiteToMove = QStringLiteral("白下");
const QString Gap = QStringLiteral("  ");
const QString BlackStones = QStringLiteral("黑子：");
const QString WhiteStones = QStringLiteral("白子：");
const QString SecondsText = QStringLiteral("剩餘秒數：");
const QString TimeUp = QStringLiteral("時間到");
const QString CannotPlayHere = QStringLiteral("無法下這裡");
const QString ServerReady = QStringLiteral("電腦對戰(SERVER)準備好了");
const QString MatchInProgress = QStringLiteral("對戰進行中，請等對戰結束");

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
    Trace = new TraceOverlay(Image1, [this] {
        return TraceOverlay::Position{&engine_, SideToMove(), ThinkingDepth(), LastPlayed};
    });
    // Below the match buttons: one line about the match, replaced as it goes.
    Label5 = MakeLabel(this, "Label5", QString(), 13, 470, 498, 275, 44);
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);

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

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Image1, &BoardPicture::MouseDown, this, &TForm1::Image1MouseDown);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(ServerSocket1, &reversi::net::ServerSocket::ClientConnect, this, &TForm1::ServerSocket1ClientConnect);
    // The trace follows the board by itself, since every change of it
    // repaints the picture beneath; side and depth it is told of.
    connect(CheckBox1, &QCheckBox::toggled, Trace, &QWidget::setVisible);
    connect(ComboBox1, &QComboBox::currentTextChanged, Trace, &TraceOverlay::Refresh);
    connect(SpinEdit2, &QLineEdit::textChanged, Trace, &TraceOverlay::Refresh);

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
    DrawGrid();
    DrawStones();
    ComboBox1->setCurrentText(BlackText);
}

void TForm1::DrawGrid() { Image1->DrawGrid(engine_.BoardSize()); }

void TForm1::DrawStones() { Image1->DrawStones(engine_); }

char TForm1::SideToMove() const { return ComboBox1->currentText() == WhiteText ? reversi::White : reversi::Black; }

int TForm1::ThinkingDepth() const {
    // Read as it stands: a depth typed but not yet pulled into range still
    // counts, since a board click leaves the focus in the box.
    return SpinEdit2->Value();
}

QString TForm1::StatusCaption(bool withClock) const {
    QString caption = TurnLabel + Gap + BlackStones + QString::number(engine_.BlackCount()) + Gap + WhiteStones +
                      QString::number(engine_.WhiteCount());
    if (withClock) caption += Gap + SecondsText + QString::number(SecondsLeft);
    return caption;
}

QString TForm1::ResultCaption(char verdict) const {
    const QString head = verdict == reversi::Black   ? QStringLiteral("黑勝")
                         : verdict == reversi::White ? QStringLiteral("白勝")
                                                     : QStringLiteral("平手");
    return head + Gap + BlackStones + QString::number(engine_.BlackCount()) + Gap + WhiteStones +
           QString::number(engine_.WhiteCount());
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
    const auto played = engine_.ComputerMove(SideToMove(), ThinkingDepth());
    if (played) LastPlayed = played;
    return played;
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
    ResetClock();
    engine_.PlaceStone(side, square.x, square.y);
    LastPlayed = square;
    HandOverTurn();
    if (Report(true) != reversi::GoesOn) return;

    ResetClock();
    ComputerMove();
    HandOverTurn();
    Report(true);
}

void TForm1::Button2Click() {
    StartClock();
    ResetClock();
    ComputerMove();
    HandOverTurn();
    Report(true);
}

void TForm1::Button3Click() {
    // Passing neither starts nor resets the clock.
    if (ComboBox1->currentText() == BlackText) {
        ComboBox1->setCurrentText(WhiteText);
        ComputerMove();
        HandOverTurn();
        Report(false);
    } else {
        TurnLabel = ComboBox1->currentText() == WhiteText ? BlackToMove : WhiteToMove;
        ComboBox1->setCurrentText(BlackText);
        setWindowTitle(StatusCaption(false));
    }
}

void TForm1::Button4Click() {
    try {
        ServerSocket1->Open(matchPort_);
    } catch (const reversi::net::SocketError& error) {
        ShowError(QString::fromLocal8Bit(error.what()));
        return;
    }
    if (ClientSocket1) ClientSocket1->Stop(reversi::net::status::Stopped());
    setWindowTitle(ServerReady);
    ComboBox1->setCurrentText(ComboBox1->currentText() == WhiteText ? BlackText : WhiteText);
}

void TForm1::Button5Click() {
    if (MatchOn()) {
        ShowMatchStatus(MatchInProgress);
        return;
    }
    ClientSocket1 = StartMatch();
    ClientSocket1->Join(Edit1->text(), matchPort_);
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
    ResetClock();
    const std::optional<reversi::Square> move = ComputerMove();
    HandOverTurn();
    return {move, Report(true) != reversi::GoesOn};
}

bool TForm1::PlayPeerMove(std::optional<reversi::Square> move) {
    StartClock();
    ResetClock();
    if (move) {
        engine_.PlaceStone(SideToMove(), move->x, move->y);
        LastPlayed = move;
    }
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
    QString caption = prefix + Gap + BlackStones + QString::number(engine_.BlackCount()) + Gap + WhiteStones +
                      QString::number(engine_.WhiteCount()) + Gap;
    caption += SecondsLeft > 0 ? SecondsText + QString::number(SecondsLeft) : TimeUp;
    setWindowTitle(caption);
}

void TForm1::ShowMessage(const QString& text) {
    // No parent: a box of its own is centred on the screen, not on the window.
    QMessageBox box(QMessageBox::NoIcon, Title, text, QMessageBox::Ok);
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
