#include "ui/Unit1.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include "ui/AnalysisWindow.h"
#include "ui/BoardPicture.h"
#include "ui/Captions.h"
#include "ui/Fonts.h"
#include "ui/MessageBoxes.h"
#include "ui/Messages.h"
#include "ui/RecordText.h"
#include "ui/Speech.h"
#include "ui/SpinEdit.h"
#include "ui/TraceOverlay.h"

namespace {

using reversi::StrongLevel;
using reversi::Update;

constexpr int ClockTickMs = 100;
constexpr int RecordLines = 2;
// The strong player's memory of positions for the computer's moves.
constexpr std::size_t ThinkingTableMegabytes = 64;
}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      session_({.draw = [this](const Update& update) { Display(update); },
                .message = [this](reversi::Message message) { ShowMessage(messages::Text(message)); },
                .showStatus = [this](const QString& text) { ShowStatus(text); },
                .showError = [this](const QString& text) { ShowError(text); },
                .thinkingChanged = [this] { FollowTrace(); },
                .matchChanged =
                    [this] {
                        LockGameControls();
                        FollowTrace();
                    }},
               ThinkingTableMegabytes) {
    InstallFontSubstitutes();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(captions::Title);
    setFixedSize(750, 550);
    QFont windowFont(SansFamily);
    windowFont.setPointSize(8);
    setFont(windowFont);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    Place();
    NameControls();
    Connect();
    FormCreate();
}

void TForm1::Place() {
    const QFont ming13 = PixelFont(MingFamily, 13), ming15 = PixelFont(MingFamily, 15);
    const QFont sans13 = PixelFont(SansFamily, 13), record13 = PixelFont(RecordFamily, 13);
    // Every control with its name, its place and its font (none: the
    // window's).  Below the match buttons sits the status line, under the
    // board the record; taking back, the record's buttons and two players
    // take the space the game's controls leave free.
    const struct {
        QWidget* control;
        const char* name;
        QRect at;
        const QFont* font = nullptr;
    } layout[] = {
        {Label1 = new QLabel(QStringLiteral("遊戲格數"), this), "Label1", {470, 8, 64, 15}, &ming15},
        {SpinEdit1 = new SpinEdit(reversi::MinBoardSize, reversi::MaxBoardSize, this), "SpinEdit1", {560, 8, 81, 22}},
        {Button1 = new QPushButton(QStringLiteral("產生空白盤面"), this), "Button1", {470, 40, 129, 30}, &ming13},
        {Label2 = new QLabel(QStringLiteral("走方"), this), "Label2", {470, 90, 32, 15}, &ming15},
        {ComboBox1 = new QComboBox(this), "ComboBox1", {560, 90, 81, 21}},
        {Label3 = new QLabel(QStringLiteral("思考層數"), this), "Label3", {470, 130, 64, 15}, &ming15},
        {SpinEdit2 = new SpinEdit(0, 10, this), "SpinEdit2", {560, 130, 73, 22}},
        {Button2 = new QPushButton(QStringLiteral("讓電腦下子"), this), "Button2", {470, 170, 137, 30}, &ming13},
        {CheckBox1 = new QCheckBox(QStringLiteral("追蹤"), this), "CheckBox1", {470, 210, 57, 17}},
        {Button3 = new QPushButton(QStringLiteral("PASS"), this), "Button3", {470, 240, 129, 30}, &sans13},
        {Button4 = new QPushButton(QStringLiteral("電腦對戰(Server)"), this), "Button4", {470, 360, 129, 30}, &ming13},
        {Label4 = new QLabel(QStringLiteral("對方主機IP"), this), "Label4", {470, 405, 70, 13}, &ming13},
        {Edit1 = new QLineEdit(this), "Edit1", {470, 425, 137, 21}},
        {Button5 = new QPushButton(QStringLiteral("電腦對戰(Client)"), this), "Button5", {470, 460, 137, 30}, &ming13},
        {Image1 = new BoardPicture(this), "Image1", {8, 8, BoardPicture::PictureWidth, BoardPicture::PictureHeight}},
        {Label5 = new QLabel(this), "Label5", {470, 498, 275, 44}, &ming13},
        {CheckBox2 = new QCheckBox(QStringLiteral("電腦應手"), this), "CheckBox2", {540, 210, 80, 17}},
        {Button6 = new QPushButton(QStringLiteral("悔棋"), this), "Button6", {470, 285, 62, 30}, &ming13},
        {Button7 = new QPushButton(QStringLiteral("取消悔棋"), this), "Button7", {537, 285, 62, 30}, &ming13},
        {Button8 = new QPushButton(QStringLiteral("複製棋譜"), this), "Button8", {470, 320, 62, 30}, &ming13},
        {Button9 = new QPushButton(QStringLiteral("貼上棋譜"), this), "Button9", {537, 320, 62, 30}, &ming13},
        {Label6 = new QLabel(this), "Label6", {8, 492, 420, 52}, &record13},
        {CheckBox3 = new QCheckBox(QStringLiteral("高手"), this), "CheckBox3", {630, 210, 80, 17}},
        {Button10 = new QPushButton(QStringLiteral("棋局分析"), this), "Button10", {612, 285, 129, 30}, &ming13},
        {Label7 = new QLabel(QStringLiteral("高手等級"), this), "Label7", {612, 246, 64, 15}, &ming15},
        {SpinEdit3 = new SpinEdit(StrongLevel::Weakest, StrongLevel::Strongest, this), "SpinEdit3", {680, 243, 60, 22}},
    };
    for (const auto& [control, name, at, font] : layout) {
        control->setObjectName(QString::fromLatin1(name));
        control->setGeometry(at);
        if (font) control->setFont(*font);
    }
    for (QLabel* label : findChildren<QLabel*>()) {
        label->setFocusPolicy(Qt::NoFocus);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    Label5->setWordWrap(true);
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // A click takes the focus, so a spin box being edited gives up its
        // focus, and is pulled into range, before the click is handled.
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoDefault(false);
    }
    ComboBox1->setEditable(true);
    // Typed text names the side for the next move; it is not a new item.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    CheckBox2->setChecked(true);
    Trace = new TraceOverlay(Image1);

    ServerSocket1 = match_.Listener();
    ServerSocket1->setObjectName(QStringLiteral("ServerSocket1"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(ClockTickMs);

    QWidget* const tabOrder[] = {Button1, ComboBox1, SpinEdit1, SpinEdit2, Button2,   Button3,
                                 Button4, Button5,   Edit1,     CheckBox1, CheckBox2, Button6,
                                 Button7, Button8,   Button9,   CheckBox3, SpinEdit3, Button10};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // The board closes the chain, after the last of the controls.
    QWidget::setTabOrder(std::end(tabOrder)[-1], Image1);
}

// What a screen reader calls each control: the text it shows or, for a box,
// the text of the label beside it, which becomes the box's label for the
// reader too.  The board, the status line and the record are named as they
// change.
void TForm1::NameControls() {
    const std::pair<QLabel*, QWidget*> labelled[] = {
        {Label1, SpinEdit1}, {Label2, ComboBox1}, {Label3, SpinEdit2}, {Label4, Edit1}, {Label7, SpinEdit3}};
    for (const auto& [label, box] : labelled) {
        label->setBuddy(box);
        label->setAccessibleName(label->text());
        box->setAccessibleName(label->text());
    }
    ComboBox1->lineEdit()->setAccessibleName(Label2->text());
    for (QAbstractButton* button : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        button->setAccessibleName(button->text());
    Trace->setAccessibleName(CheckBox1->text());
    ShowStatus({});
}

void TForm1::Connect() {
    const std::pair<QPushButton*, void (TForm1::*)()> clicks[] = {
        {Button1, &TForm1::Button1Click},  {Button2, &TForm1::Button2Click}, {Button3, &TForm1::Button3Click},
        {Button4, &TForm1::Button4Click},  {Button5, &TForm1::Button5Click}, {Button6, &TForm1::Button6Click},
        {Button7, &TForm1::Button7Click},  {Button8, &TForm1::Button8Click}, {Button9, &TForm1::Button9Click},
        {Button10, &TForm1::Button10Click}};
    for (const auto& [button, handler] : clicks) connect(button, &QPushButton::clicked, this, handler);
    connect(Image1, &BoardPicture::MouseDown, this, &TForm1::Image1MouseDown);
    connect(Image1, &BoardPicture::KeyDown, this, &TForm1::Image1KeyDown);
    connect(Image1, &BoardPicture::CursorMoved, this, &TForm1::SpeakBoard);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(ServerSocket1, &reversi::net::ServerSocket::ClientConnect, this, &TForm1::ServerSocket1ClientConnect);
    // The side and the depth are read as they stand, typed or picked.
    connect(ComboBox1, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { Show(game_.ChooseSide(messages::SideEntryOf(text))); });
    connect(SpinEdit2, &QLineEdit::textChanged, this, [this] { Show(game_.ChooseDepth(SpinEdit2->Value())); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) { Show(game_.ChooseComputerAnswers(on)); });
    connect(CheckBox1, &QCheckBox::toggled, Trace, &QWidget::setVisible);
    connect(SpinEdit3, &QLineEdit::textChanged, this, [this] { session_.SetLevel(SpinEdit3->ClampedValue()); });
    connect(CheckBox3, &QCheckBox::toggled, this, [this](bool on) {
        SpinEdit3->setEnabled(on);
        session_.SetStrong(on);
        FollowTrace();
    });
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void TForm1::FormCreate() {
    move(30, 20);
    ComboBox1->setCurrentText(messages::BlackName);
    ComboBox1->addItems({messages::BlackName, messages::WhiteName});
    Edit1->clear();
    SpinEdit1->SetValue(6);
    SpinEdit3->SetValue(StrongLevel::Strongest);
    SpinEdit3->setEnabled(false);
    Show(game_.NewGame(6));
    Button1->setFocus();
}

// ---- showing the game ----

void TForm1::Display(const Update& update) {
    const reversi::Position& position = game_.Position();
    if (update.Has(Update::Size)) SpinEdit1->SetValue(position.BoardSize());
    if (update.Has(Update::Grid)) Image1->DrawGrid(position.BoardSize());
    if (update.Has(Update::Grid) || update.Has(Update::Stones)) {
        Image1->DrawStones(position);
        Image1->PlaceCursor(game_.LastPlayedOrCentre());
    }
    // Text the player typed stays while it names the side the game has.
    if (update.Has(Update::Side) && messages::SideEntryOf(ComboBox1->currentText()) != game_.SideBox()) {
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentText(messages::SideName(game_.SideBox()));
    }
    if (update.Has(Update::Caption)) setWindowTitle(captions::Text(game_.Caption()));
    if (update.Has(Update::Record)) ShowRecord();
    if (update.Has(Update::History)) UpdateHistoryButtons();
    if (update.Has(Update::Status)) ShowStatus(game_.Notice() ? messages::Text(*game_.Notice()) : QString());
    // The game analysed is no longer on the board.
    if (update.Has(Update::Replaced) && analysis_) analysis_->Stop();
    // Enabling a running clock must not shift its ticks.
    if (game_.Clock().Started() && !Timer1->isActive()) Timer1->start();
    if (update.parts & (Update::Grid | Update::Stones | Update::Side | Update::Depth)) FollowTrace();
    if (update.parts & (Update::Grid | Update::Stones | Update::Side)) SpeakBoard();
}

void TForm1::ShowRecord() {
    const QString shown = FitRecord(game_.History(), Label6->fontMetrics(), Label6->width(), RecordLines);
    speech::SetLabelText(Label6, speech::RecordTitle, shown);
}

// The trace re-rates only when the board, the side or the depth differs.
// With 高手 its numbers are the strong player's, which wait while the
// computer thinks or is about to.
void TForm1::FollowTrace() {
    using Source = TraceOverlay::Source;
    const Source source = !CheckBox3->isChecked()                          ? Source::OwnPlayer
                          : computer_.Thinking() || game_.ComputerToMove() ? Source::StrongLater
                                                                           : Source::Strong;
    Trace->Follow(game_.Position(), game_.SideToMove(), game_.Depth(), game_.LastPlayed(), source);
}

void TForm1::ShowStatus(const QString& text) { speech::SetLabelText(Label5, speech::StatusTitle, text); }

void TForm1::SpeakBoard() { speech::SpeakBoard(Image1, game_, Image1->Cursor()); }

void TForm1::UpdateHistoryButtons() {
    Enable(Button6, game_.CanTakeBack());
    Enable(Button7, game_.CanRedo());
    Enable(Button9, !game_.InMatch());
}

void TForm1::Enable(QWidget* control, bool enabled) {
    // A disabled control would hand its focus on down the tab chain, to the
    // host box with its text selected for a stray key to replace: the
    // window itself takes it, and does nothing with keys.
    if (!enabled && control->isAncestorOf(focusWidget())) setFocus();
    control->setEnabled(enabled);
}

// ---- the player's actions ----

void TForm1::Button1Click() {
    // A button click has already pulled the size box into range; clamping
    // again keeps any other caller from starting a game of no size.
    Show(game_.NewGame(SpinEdit1->ClampedValue()));
}

// Any mouse button plays.  The board takes the focus, for the arrow keys to
// go on from there, except from a spin box that leaving would change: the
// click reads the depth as typed, and the box is pulled into range only when
// the player leaves it for another control, as it always was.
void TForm1::Image1MouseDown(Qt::MouseButton, int x, int y) {
    const auto* box = qobject_cast<const SpinEdit*>(focusWidget());
    if (!box || box->Settled()) Image1->setFocus(Qt::MouseFocusReason);
    Show(game_.Click(Image1->SquareAt(x, y)));
}

// Return, Enter or Space plays the cursor's square as a click on it does.
void TForm1::Image1KeyDown(reversi::Square square) { Show(game_.Click(square)); }

void TForm1::Button2Click() { Show(game_.AskComputer()); }

void TForm1::Button3Click() { Show(game_.Pass()); }

void TForm1::Button6Click() { Show(game_.TakeBack()); }

void TForm1::Button7Click() { Show(game_.Redo()); }

void TForm1::Button8Click() {
    QGuiApplication::clipboard()->setText(QString::fromStdString(reversi::FormatRecord(game_.Record())));
    Show(game_.Copied());
}

void TForm1::Button9Click() {
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    Show(game_.Paste(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))));
}

// The analysis gives each position the time 高手 takes for a move.
void TForm1::Button10Click() { Analysis()->Open(game_.Record(), computer_.ThinkingTime()); }

// Made when first asked for: a window that never analyses has none.
AnalysisWindow* TForm1::Analysis() {
    if (analysis_) return analysis_;
    analysis_ = new AnalysisWindow(this);
    connect(analysis_, &AnalysisWindow::MoveChosen, this,
            [this](std::size_t number) { Show(game_.GoTo(analysis_->Record(), number - 1)); });
    return analysis_;
}

void TForm1::Timer1Timer() { Show(game_.Tick()); }

void TForm1::ShowMessage(const QString& text) { ShowCentredMessage(captions::Title, text); }

void TForm1::ShowError(const QString& text) { ShowErrorBox(errorBox_, this, captions::Title, text); }

bool TForm1::HistoryKey(const QKeyEvent* key) {
    const QKeyCombination pressed = key->keyCombination();
    const bool undo = pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_Z);
    const bool redo = pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
                      pressed == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    if (undo) Button6Click();
    if (redo) Button7Click();
    return undo || redo;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && HistoryKey(static_cast<QKeyEvent*>(event))) return true;
    return QWidget::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (!HistoryKey(event)) QWidget::keyPressEvent(event);
}

// ---- the match over the network ----

void TForm1::Button4Click() { match_.Listen(); }

void TForm1::Button5Click() { match_.Join(Edit1->text()); }

void TForm1::ServerSocket1ClientConnect(reversi::net::ClientConnection* connection) {
    if (const std::optional<int> received = match_.Accept(connection, SpinEdit1->ClampedValue()))
        Edit1->setText(QString::number(*received));
}

void TForm1::LockGameControls() {
    for (QWidget* control :
         std::initializer_list<QWidget*>{Button1, Button2, Button3, Button4, Button5, ComboBox1, SpinEdit1})
        Enable(control, !match_.On() || (control == Button3 && game_.PersonPlays()));
}
