// The window's match over the network, on loopback with real sockets: the
// server button, what a connecting peer's first read shows, two windows
// playing each other, and peers that misbehave.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <cstring>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>
#include <memory>

#include "engine/record.h"
#include "net/Match.h"
#include "net/ServerSocket.h"
#include "ui/BoardPicture.h"
#include "ui/Captions.h"
#include "ui/Messages.h"
#include "ui/SpinEdit.h"
#include "tests/ui/test_form.h"
#include "ui/Unit1.h"
#include "tests/net/match_support.h"
#include "tests/net/unanswered_host.h"
#include "tests/net/version1_peer.h"

using namespace reversi;
using namespace reversi::testing;

namespace {

// The window's own clock runs, as in the program.
const reversi::testing::TestForm::Options RealClock{.realClock = true};

const QString ServerReady = QStringLiteral("電腦對戰(SERVER)準備好了");
const QString Refused = QStringLiteral("對方拒絕連線（對方沒有按「電腦對戰(Server)」，或連接埠不對）");

}  // namespace

TEST(WindowServer, AnnouncesItselfFlipsTheSideAndShowsTheFirstRead) {
    reversi::testing::TestForm form(RealClock);
    form.show();
    QTest::mouseClick(form.Button4, Qt::LeftButton);
    ASSERT_TRUE(form.ServerSocket1->Active()) << form.errors.join("\n").toStdString();
    EXPECT_EQ(form.windowTitle(), ServerReady);
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("白"));
    // Not the match's own port: the status line tells which.
    EXPECT_EQ(form.Label5->text(), QStringLiteral("本機在連接埠 %1 等待對方連線").arg(form.ServerSocket1->Port()));

    struct Case {
        const char* name;
        bool closes;
        const char* shows;
    };
    for (const Case c : {Case{"silent peer", false, "-1"}, Case{"peer that closed at once", true, "0"}}) {
        SCOPED_TRACE(c.name);
        form.Edit1->clear();
        QTcpSocket peer;
        peer.connectToHost(QStringLiteral("127.0.0.1"), form.ServerSocket1->Port());
        ASSERT_TRUE(peer.waitForConnected(5000));
        if (c.closes) peer.abort();
        ASSERT_TRUE(SpinUntil([&] { return !form.Edit1->text().isEmpty(); }));
        EXPECT_EQ(form.Edit1->text(), QString::fromLatin1(c.shows));
        if (form.ServedMatch()) form.ServedMatch()->Stop();
        ASSERT_TRUE(SpinUntil([&] { return !form.MatchOn(); }));
    }

    // A second press keeps the same socket listening and flips the side back.
    const quint16 port = form.ServerSocket1->Port();
    form.Button4Click();
    EXPECT_EQ(form.ServerSocket1->Port(), port);
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("黑"));
    EXPECT_TRUE(form.errors.isEmpty());
}

TEST(WindowServer, APortInUseShowsTheSocketErrorAndChangesNothing) {
    net::ServerSocket other;
    other.Open(0);
    reversi::testing::TestForm form(RealClock);
    form.SetMatchPort(other.Port());
    form.setWindowTitle(QStringLiteral("黑白棋"));
    form.Button4Click();
    form.Button4Click();
    ASSERT_EQ(form.errors.size(), 2);
    EXPECT_TRUE(form.errors[0].startsWith(QStringLiteral("Windows socket error: ")));
    EXPECT_TRUE(form.errors[0].endsWith(QStringLiteral("), on API 'bind'"))) << form.errors[0].toStdString();
    EXPECT_FALSE(form.ServerSocket1->Active());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("黑白棋"));
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("黑"));

    other.Close();
    form.Button4Click();
    EXPECT_TRUE(form.ServerSocket1->Active());
    EXPECT_EQ(form.windowTitle(), ServerReady);
}

// Only a port the server may not use for lack of privilege sends it to the
// next; a port in use is reported as it always was, with no second try.
TEST(WindowServer, APortInUseIsNoReasonToTryTheFallbackPort) {
    net::ServerSocket other;
    other.Open(0);
    net::ServerSocket closed;
    closed.Open(0);
    const quint16 fallback = closed.Port();
    closed.Close();
    reversi::testing::TestForm form(RealClock);
    form.SetMatchPorts({other.Port(), fallback});
    form.Button4Click();
    EXPECT_FALSE(form.ServerSocket1->Active());
    ASSERT_EQ(form.errors.size(), 1);
    EXPECT_EQ(form.errors[0], QStringLiteral("Windows socket error: %1 (%2), on API 'bind'")
                                  .arg(QString::fromLocal8Bit(std::strerror(EADDRINUSE)))
                                  .arg(EADDRINUSE));
}

// Two windows, each with its own depth, play a whole game by themselves; a
// stranger that calls while they play is turned away without harm.
TEST(WindowMatch, TwoWindowsPlayTheGameTheEnginePlaysAlone) {
    reversi::testing::TestForm server(RealClock), client(RealClock);
    server.SetMatchPace(10, 5000);
    server.SpinEdit1->SetValue(8);
    server.SpinEdit2->SetValue(2);
    client.SpinEdit2->SetValue(0);
    server.show();
    client.show();
    server.Button4Click();  // the server now plays white
    ASSERT_TRUE(server.ServerSocket1->Active());
    client.SetMatchPort(server.ServerSocket1->Port());
    client.Edit1->setText(QStringLiteral("127.0.0.1"));
    QTest::mouseClick(client.Button5, Qt::LeftButton);

    ASSERT_TRUE(SpinUntil([&] { return server.MatchOn() && server.Position().BoardSize() == 8; }));
    EXPECT_FALSE(server.Button1->isEnabled());
    EXPECT_FALSE(client.Button2->isEnabled());
    QTcpSocket stranger;
    stranger.connectToHost(QStringLiteral("127.0.0.1"), server.ServerSocket1->Port());
    ASSERT_TRUE(stranger.waitForConnected(5000));
    stranger.write("GET / HTTP/1.0\r\n\r\n");
    ASSERT_TRUE(SpinUntil([&] { return stranger.state() == QAbstractSocket::UnconnectedState; }));

    ASSERT_TRUE(SpinUntil([&] { return !server.MatchOn() && !client.MatchOn(); }, 60000));
    const Position alone = SelfPlay(8, 0, 2);
    EXPECT_EQ(server.Position().Cells(), alone.Cells());
    EXPECT_EQ(client.Position().Cells(), alone.Cells());
    EXPECT_EQ(server.windowTitle(), client.windowTitle());
    const Score score = alone.GameResult();
    EXPECT_EQ(server.windowTitle(), captions::Result(score.verdict, score.black, score.white));
    EXPECT_EQ(server.Label5->text(), QStringLiteral("對戰結束"));
    EXPECT_EQ(client.Label5->text(), QStringLiteral("對戰結束"));
    EXPECT_TRUE(server.Button1->isEnabled());
    EXPECT_TRUE(client.Button5->isEnabled());
    EXPECT_TRUE(server.errors.isEmpty() && client.errors.isEmpty());

    // Both windows kept the same record of the match, and it replays to the
    // same board.
    EXPECT_EQ(server.Label6->text(), client.Label6->text());
    client.Button8Click();
    const RecordReading copied = ReadRecord(QGuiApplication::clipboard()->text().toStdString());
    ASSERT_TRUE(copied.record);
    Position replayed;
    replayed.NewGame(copied.record->size);
    for (const RecordedMove& m : copied.record->moves)
        if (m.square) replayed.PlaceStone(m.side, m.square->x, m.square->y);
    EXPECT_EQ(replayed.Cells(), alone.Cells());
}

TEST(WindowMatch, RefusesAMisbehavingPeerAndKeepsTheLastValidBoard) {
    struct Case {
        const char* name;
        QByteArray sends;
        const char* reason;
    };
    const QByteArray hello = AsQt(Ints({net::Magic, net::Version}));
    const Case cases[] = {
        {"garbage", QByteArray(64, '\xff'), "對方不是黑白棋對戰程式"},
        {"square off the board", hello + AsQt(Ints({6, 0})), "對方的棋步在盤面外"},
        {"pass with a move", hello + AsQt(Ints({-1, -1})), "對方有棋可下卻 PASS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reversi::testing::TestForm form(RealClock);
        form.Button4Click();  // serves white on the 6 by 6 board
        Position opening;
        opening.NewGame(6);
        QTcpSocket peer;
        peer.connectToHost(QStringLiteral("127.0.0.1"), form.ServerSocket1->Port());
        ASSERT_TRUE(peer.waitForConnected(5000));
        ASSERT_TRUE(SpinUntil([&] { return form.MatchOn(); }));
        // The board is the match's while it lasts.
        form.Image1MouseDown(Qt::LeftButton, 100, 250);
        EXPECT_TRUE(form.messages.isEmpty());
        peer.write(c.sends);
        ASSERT_TRUE(SpinUntil([&] { return !form.MatchOn(); }));
        EXPECT_EQ(form.Label5->text(), QStringLiteral("對戰中止：") + QString::fromUtf8(c.reason));
        EXPECT_EQ(form.Position().Cells(), opening.Cells());
        EXPECT_TRUE(form.Button1->isEnabled());
        EXPECT_TRUE(form.errors.isEmpty());
        ASSERT_TRUE(SpinUntil([&] { return peer.state() == QAbstractSocket::UnconnectedState; }));
    }
}

TEST(WindowMatch, ClientNeedsAHostItCanReach) {
    reversi::testing::TestForm form(RealClock);
    form.Edit1->clear();
    form.Button5Click();
    EXPECT_EQ(form.Label5->text(), QStringLiteral("請在「對方主機IP」輸入對方的位址"));
    EXPECT_FALSE(form.MatchOn());
    EXPECT_TRUE(form.Button1->isEnabled());

    net::ServerSocket closed;
    closed.Open(0);
    form.SetMatchPort(closed.Port());
    closed.Close();
    form.Edit1->setText(QStringLiteral("127.0.0.1"));
    form.Button5Click();
    ASSERT_TRUE(SpinUntil([&] { return !form.MatchOn(); }));
    EXPECT_TRUE(form.Label5->text().startsWith(QStringLiteral("無法連線到 127.0.0.1：")))
        << form.Label5->text().toStdString();
    EXPECT_TRUE(form.Button5->isEnabled());
}

// What the host box may name: a bare host is tried at each of the match's
// ports while it refuses, a host with a port at that port alone.
TEST(WindowMatch, AClientFindsTheServerAtThePortsTheHostBoxNames) {
    reversi::testing::TestForm server(RealClock);
    server.Button4Click();
    ASSERT_TRUE(server.ServerSocket1->Active());
    const QString port = QString::number(server.ServerSocket1->Port());
    net::ServerSocket closed;
    closed.Open(0);
    const quint16 refused = closed.Port();
    closed.Close();

    struct Case {
        QString typed;
        bool needsIPv6;
    };
    const Case cases[] = {
        {QStringLiteral("127.0.0.1"), false},  // refused at the first port, found at the fallback
        {QStringLiteral("  localhost "), false}, {QStringLiteral("127.0.0.1:") + port, false},
        {QStringLiteral("[::1]:") + port, true}, {QStringLiteral("::1"), true},
    };
    const bool ipv6 = HasIPv6Loopback();
    for (const Case& c : cases) {
        if (c.needsIPv6 && !ipv6) continue;
        SCOPED_TRACE(c.typed.toStdString());
        reversi::testing::TestForm client(RealClock);
        client.SetMatchPorts({refused, server.ServerSocket1->Port()});
        client.Edit1->setText(c.typed);
        client.Button5Click();
        const auto started = [&] { return client.Label5->text().startsWith(QStringLiteral("對戰開始，本機執")); };
        ASSERT_TRUE(SpinUntil([&] { return started() || !client.MatchOn(); }));
        EXPECT_TRUE(started()) << client.Label5->text().toStdString();
        if (client.ClientMatch()) client.ClientMatch()->Stop();
        ASSERT_TRUE(SpinUntil([&] { return !server.MatchOn() && !client.MatchOn(); }));
    }
}

TEST(WindowMatch, AClientNamesThePortsItTriedOrTheFaultInThePortTyped) {
    // Three ports nobody listens on, found free at once so that they differ.
    std::vector<std::uint16_t> refused;
    {
        net::ServerSocket closed[3];
        for (net::ServerSocket& socket : closed) {
            socket.Open(0);
            refused.push_back(socket.Port());
        }
    }
    reversi::testing::TestForm form(RealClock);
    form.SetMatchPorts({refused[0], refused[1]});
    struct Case {
        QString typed;
        QString shows;
    };
    const QString host = QStringLiteral("127.0.0.1");
    const QString badPort = QStringLiteral("冒號後的連接埠必須是 1 到 65535 的數字");
    const Case cases[] = {
        {host,
         QStringLiteral("無法連線到 127.0.0.1：%1（試過連接埠 %2、%3）").arg(Refused).arg(refused[0]).arg(refused[1])},
        {host + QStringLiteral(":%1").arg(refused[2]),
         QStringLiteral("無法連線到 127.0.0.1：%1（試過連接埠 %2）").arg(Refused).arg(refused[2])},
        {host + QStringLiteral(":0"), badPort},
        {host + QStringLiteral(":65536"), badPort},
        {host + QStringLiteral(":"), badPort},
        {QStringLiteral("[::1"), QStringLiteral("IPv6 位址加連接埠請寫成 [位址]:連接埠，如 [::1]:1000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        form.Edit1->setText(c.typed);
        form.Button5Click();
        ASSERT_TRUE(SpinUntil([&] { return !form.MatchOn(); }));
        EXPECT_EQ(form.Label5->text(), c.shows);
        EXPECT_TRUE(form.Button5->isEnabled());
    }
}

TEST(WindowMatch, TwoWindowsPlayAWholeMatchOverIPv6) {
    if (!HasIPv6Loopback()) GTEST_SKIP() << "this machine has no IPv6 loopback (::1)";
    reversi::testing::TestForm server(RealClock), client(RealClock);
    server.SpinEdit2->SetValue(1);
    client.SpinEdit2->SetValue(3);
    server.Button4Click();  // the server now plays white
    ASSERT_TRUE(server.ServerSocket1->Active());
    client.SetMatchPort(server.ServerSocket1->Port());
    client.Edit1->setText(QStringLiteral("::1"));
    client.Button5Click();
    ASSERT_TRUE(SpinUntil([&] { return !server.MatchOn() && !client.MatchOn(); }, 60000));
    EXPECT_EQ(client.Label5->text(), QStringLiteral("對戰結束"));
    EXPECT_EQ(server.Label5->text(), QStringLiteral("對戰結束"));
    const Position alone = SelfPlay(6, 3, 1);
    EXPECT_EQ(server.Position().Cells(), alone.Cells());
    EXPECT_EQ(client.Position().Cells(), alone.Cells());
}

// The attempt to reach a server that never answers runs while the window
// goes on, and ends at its own limit naming the host.
TEST(WindowMatch, AServerThatNeverAnswersIsReportedAtTheConnectLimit) {
    FullQueue server;
    ASSERT_TRUE(server.Ready());
    reversi::testing::TestForm form(RealClock);
    form.SetMatchPort(server.Port());
    form.SetMatchPace(0, 60000, 300);
    form.Edit1->setText(QStringLiteral("127.0.0.1"));
    form.Button5Click();
    EXPECT_TRUE(form.MatchOn()) << "the click waited for the attempt to end";
    // Well before the limit a player gets by default.
    ASSERT_TRUE(SpinUntil([&] { return !form.MatchOn(); }, 5000));
    EXPECT_EQ(form.Label5->text(),
              QStringLiteral("無法連線到 127.0.0.1：連線逾時（試過連接埠 %1）").arg(server.Port()));
    EXPECT_TRUE(form.Button5->isEnabled());
}

// When a match starts, the button pressed is locked with the others; the
// keys a player types next must not land in the host box, which would have
// the focus with its text selected, nor anywhere else they change the game.
TEST(WindowMatch, KeysTypedDuringAMatchChangeNothing) {
    for (const bool serves : {true, false}) {
        SCOPED_TRACE(serves ? "server" : "client");
        reversi::testing::TestForm form(RealClock);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.Image1MouseDown(Qt::LeftButton, 1 * 70 + 35, 3 * 80 + 40);  // a move to take back
        ASSERT_TRUE(form.Button6->isEnabled());
        QTcpServer silentServer;
        QTcpSocket peer;
        if (serves) {
            QTest::mouseClick(form.Button4, Qt::LeftButton);
            ASSERT_TRUE(form.ServerSocket1->Active());
            peer.connectToHost(QStringLiteral("127.0.0.1"), form.ServerSocket1->Port());
        } else {
            ASSERT_TRUE(silentServer.listen(QHostAddress::LocalHost));
            form.SetMatchPort(silentServer.serverPort());
            form.Edit1->setText(QStringLiteral("127.0.0.1"));
            QTest::mouseClick(form.Button5, Qt::LeftButton);
        }
        ASSERT_TRUE(SpinUntil([&] { return form.MatchOn() && !form.Button1->isEnabled(); }));
        const QString host = form.Edit1->text();
        const Board board = form.Position().Cells();
        const QString side = form.ComboBox1->currentText();
        const int depth = form.SpinEdit2->Value();
        const bool traced = form.CheckBox1->isChecked();
        for (const Qt::Key key :
             {Qt::Key_9, Qt::Key_Space, Qt::Key_Up, Qt::Key_Down, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return})
            QTest::keyClick(form.windowHandle(), key);
        QTest::keyClick(form.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FALSE(form.Button6->isEnabled() || form.Button7->isEnabled() || form.Button9->isEnabled());
        EXPECT_TRUE(form.Button8->isEnabled()) << "a match's record can be copied";
        EXPECT_TRUE(form.MatchOn());
        EXPECT_EQ(form.Edit1->text(), host);
        EXPECT_EQ(form.Position().Cells(), board);
        EXPECT_EQ(form.ComboBox1->currentText(), side);
        EXPECT_EQ(form.SpinEdit2->Value(), depth);
        EXPECT_EQ(form.CheckBox1->isChecked(), traced);
        if (form.ClientMatch()) form.ClientMatch()->Stop();
        if (form.ServedMatch()) form.ServedMatch()->Stop();
        ASSERT_TRUE(SpinUntil([&] { return !form.MatchOn(); }));
    }
}

namespace {

using reversi::testing::TestForm;

// Starts a match on loopback between two windows: `server` serves with the
// side its box flips to, `client` joins it.
void Connect(TestForm& server, TestForm& client) {
    for (TestForm* form : {&server, &client}) {
        form->SetMatchPace(0, 5000);
        form->show();
    }
    server.Button4Click();
    ASSERT_TRUE(server.ServerSocket1->Active());
    client.SetMatchPort(server.ServerSocket1->Port());
    client.Edit1->setText(QStringLiteral("127.0.0.1"));
    client.Button5Click();
    ASSERT_TRUE(SpinUntil([&] { return server.MatchOn() && client.MatchOn(); }));
}

// The first square the side to move may play, in scan order.
std::optional<Square> FirstLegal(const TestForm& form) {
    for (int x = 0; x < form.Position().BoardSize(); ++x)
        for (int y = 0; y < form.Position().BoardSize(); ++y)
            if (form.Game().IsLegal({x, y})) return Square{x, y};
    return std::nullopt;
}

// What a person at a window saw of the match.
struct Seen {
    QString started;  // the status line when the match began
    int moves = 0;    // the person's moves, passes included
};

// Plays every person's moves as their turns come, alternately by a click
// and by the keys, PASS when they have no square, until no match is on.
// Before their first move each tries what the match refuses: a press
// while the peer is to move, a square they may not play, PASS with a
// square at hand.
std::vector<Seen> PlayPersons(const std::vector<TestForm*>& forms) {
    std::vector<Seen> seen(forms.size());
    const QDeadlineTimer deadline(90000);
    while (std::ranges::any_of(forms, [](const TestForm* f) { return f->MatchOn(); }) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (std::size_t i = 0; i < forms.size(); ++i) {
            TestForm& form = *forms[i];
            if (!form.MatchOn() || !form.Game().PersonPlays()) continue;
            if (seen[i].started.isEmpty() && form.Label5->text().startsWith(QStringLiteral("對戰開始")))
                seen[i].started = form.Label5->text();
            const bool first = seen[i].moves == 0;
            if (!form.Game().AwaitsPersonMove()) continue;
            const std::optional<Square> square = FirstLegal(form);
            if (first) {
                const int boxes = form.messages.size();
                form.Image1KeyDown({0, 0});
                EXPECT_EQ(form.messages.size(), boxes + (square == Square{0, 0} ? 0 : 1)) << "無法下這裡";
                if (square) {
                    form.Button3Click();
                    EXPECT_EQ(form.Label5->text(), QStringLiteral("還有地方可下，不能 PASS"));
                }
            }
            if (!square)
                form.Button3Click();
            else if (seen[i].moves % 2)
                form.Image1KeyDown(*square);
            else
                form.Image1MouseDown(Qt::LeftButton, square->x * form.Image1->CellWidth() + 5,
                                     square->y * form.Image1->CellHeight() + 5);
            ++seen[i].moves;
        }
    }
    return seen;
}

}  // namespace

// With 電腦應手 unticked before the match, the person at the window plays
// our side: against the other window's computer in both roles, and two
// people against each other; each status line says who plays the other
// side, and both windows end on one board and one record.
TEST(WindowMatch, APersonPlaysOurSideByClicksKeysAndPass) {
    struct Case {
        const char* name;
        bool serverPerson, clientPerson;
    };
    for (const Case& c :
         {Case{"a person serves", true, false}, Case{"a person joins", false, true}, Case{"two people", true, true}}) {
        SCOPED_TRACE(c.name);
        TestForm server(RealClock), client(RealClock);
        server.CheckBox2->setChecked(!c.serverPerson);
        client.CheckBox2->setChecked(!c.clientPerson);
        Connect(server, client);
        std::vector<TestForm*> persons;
        if (c.serverPerson) persons.push_back(&server);
        if (c.clientPerson) persons.push_back(&client);
        EXPECT_TRUE(server.Button3->isEnabled() == c.serverPerson && client.Button3->isEnabled() == c.clientPerson)
            << "PASS is there for a person";
        EXPECT_FALSE(server.Button2->isEnabled() || client.Button6->isEnabled()) << "the rest stays locked";
        const std::vector<Seen> seen = PlayPersons(persons);
        ASSERT_FALSE(server.MatchOn() || client.MatchOn());
        EXPECT_EQ(server.Label5->text(), QStringLiteral("對戰結束"));
        EXPECT_EQ(client.Label5->text(), QStringLiteral("對戰結束"));
        EXPECT_NE(server.Position().GameResult().verdict, Verdict::GoesOn);
        EXPECT_EQ(server.Position().Cells(), client.Position().Cells());
        EXPECT_EQ(FormatRecord(server.Game().Record()), FormatRecord(client.Game().Record()));
        for (std::size_t i = 0; i < persons.size(); ++i) {
            EXPECT_GT(seen[i].moves, 5);
            const bool otherPerson = persons[i] == &server ? c.clientPerson : c.serverPerson;
            EXPECT_TRUE(
                seen[i].started.endsWith(otherPerson ? QStringLiteral("對方由人下") : QStringLiteral("對方由電腦下")))
                << seen[i].started.toStdString();
        }
        EXPECT_TRUE(server.Button1->isEnabled() && client.Button2->isEnabled()) << "the board is theirs again";
    }
}

// While the peer is to move, a press only says so.
TEST(WindowMatch, APressWhileThePeerIsToMoveSaysSo) {
    TestForm server(RealClock), client(RealClock);
    server.CheckBox2->setChecked(false);
    client.CheckBox2->setChecked(false);
    Connect(server, client);
    // The server plays white: black, the client, is to move.
    ASSERT_TRUE(SpinUntil([&] { return client.Game().AwaitsPersonMove(); }));
    const Board board = server.Position().Cells();
    server.Image1KeyDown({1, 3});
    EXPECT_EQ(server.Label5->text(), QStringLiteral("等待對方下子"));
    server.Button3Click();
    EXPECT_EQ(server.Position().Cells(), board);
    EXPECT_TRUE(server.messages.isEmpty());
    server.ServedMatch()->Stop();
    ASSERT_TRUE(SpinUntil([&] { return !server.MatchOn() && !client.MatchOn(); }));
    EXPECT_EQ(client.Label5->text(), QStringLiteral("對戰中止：對方中斷連線"));
    EXPECT_EQ(client.Position().Cells(), board) << "the board keeps the last valid move";
}

// A program of the match's first version plays our computer in both roles,
// and is refused, before any move, where our person would play it.
TEST(WindowMatch, AVersionOnePeerPlaysOurComputerAndIsRefusedToOurPerson) {
    struct Case {
        const char* name;
        bool weServe, person;
        const char* status;
    };
    const Case cases[] = {
        {"our computer serves", true, false, "對戰結束"},
        {"our computer joins", false, false, "對戰結束"},
        {"our person serves", true, true, "對戰中止：對方的程式較舊，只能電腦對戰"},
        {"our person joins", false, true, "對戰中止：對方不接受人下的對戰（程式較舊或正在對戰）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestForm form(RealClock);
        form.SetMatchPace(0, 5000);
        form.CheckBox2->setChecked(!c.person);
        form.show();
        reversi::testing::Version1Peer old;
        if (c.weServe) {
            form.Button4Click();
            old.Join(form.ServerSocket1->Port());
        } else {
            form.SetMatchPort(old.Serve(6, Side::White));
            form.Edit1->setText(QStringLiteral("127.0.0.1"));
            form.Button5Click();
        }
        const QString status = QString::fromUtf8(c.status);
        ASSERT_TRUE(SpinUntil([&] { return !form.MatchOn() && form.Label5->text() == status; }, 60000))
            << form.Label5->text().toStdString();
        if (c.person) {
            EXPECT_EQ(form.Game().History().Recorded(), 0u) << "refused before the first move";
        } else {
            EXPECT_TRUE(SpinUntil([&] { return old.PlayedToTheEnd(); }));
            EXPECT_EQ(form.Position().Cells(), old.Board().Cells());
        }
    }
}

// The server listens on after a match, but a peer starts another only while
// the window waits for one: match after match with nothing played at home
// in between, and none once the player has gone on at home, whose game, its
// record and its controls stay as they were, until 電腦對戰(Server) is
// pressed again.
TEST(WindowMatch, APeerAfterAMatchStartsAnotherOnlyUntilThePlayerGoesOnAtHome) {
    TestForm server(RealClock), client(RealClock);
    Connect(server, client);
    const auto played = [&] { return SpinUntil([&] { return !server.MatchOn() && !client.MatchOn(); }, 60000); };
    ASSERT_TRUE(played());
    EXPECT_EQ(server.Label5->text(), QStringLiteral("對戰結束"));
    client.Button5Click();
    ASSERT_TRUE(SpinUntil([&] { return server.MatchOn(); })) << "back to back, a second match";
    ASSERT_TRUE(played());
    EXPECT_EQ(server.Label5->text(), QStringLiteral("對戰結束"));

    // At home: a new board, a move by a click and one by the keys, each
    // answered.
    server.Button1Click();
    for (const bool byKey : {false, true}) {
        const std::optional<Square> square = FirstLegal(server);
        ASSERT_TRUE(square);
        if (byKey)
            server.Image1KeyDown(*square);
        else
            server.Image1MouseDown(Qt::LeftButton, server.Image1->CellWidth() * square->x + 2,
                                   server.Image1->CellHeight() * square->y + 2);
        ASSERT_FALSE(server.Game().ComputerToMove());
    }
    const auto look = [](const TestForm& form) {
        QString controls;
        for (const QWidget* control : form.findChildren<QWidget*>()) controls += control->isEnabled() ? '1' : '0';
        return QString::fromStdString(Cells(form.Position())) + " | " + form.windowTitle() + " | " +
               form.ComboBox1->currentText() + " | " + form.Label6->text() + " | " + controls;
    };
    const QString home = look(server);
    ASSERT_EQ(server.Game().History().Recorded(), 4u);

    const QString uninvited =
        QStringLiteral("有對方要求連線，本機正在下自己的棋，已拒絕；按「電腦對戰(Server)」即可讓對方進來");
    client.Button5Click();
    ASSERT_TRUE(SpinUntil([&] { return server.Label5->text() == uninvited; })) << server.Label5->text().toStdString();
    ASSERT_TRUE(SpinUntil([&] { return !client.MatchOn(); }));
    Spin(200);
    EXPECT_FALSE(server.MatchOn());
    EXPECT_EQ(look(server), home);
    EXPECT_TRUE(server.errors.isEmpty() && server.messages.isEmpty());

    // The server button lets the next one in.
    server.Button4Click();
    client.Button5Click();
    EXPECT_TRUE(SpinUntil([&] { return server.MatchOn(); }));
}

// Why a client could not connect, in Chinese for every usual reason, the
// socket's own reason read from its code and, where one code serves
// several faults of the network, from its words; only a rare reason keeps
// the system's words.
TEST(WindowMatch, AClientSaysWhyItCouldNotConnectInChinese) {
    using net::ConnectFailure;
    const QString rare = QStringLiteral("Unknown error");
    const struct {
        QAbstractSocket::SocketError error;
        const char* text;
        ConnectFailure failure;
        QString shows;
    } cases[] = {
        {QAbstractSocket::ConnectionRefusedError, "Connection refused", ConnectFailure::Refused, Refused},
        {QAbstractSocket::SocketTimeoutError, "Socket operation timed out", ConnectFailure::TimedOut,
         QStringLiteral("連線逾時")},
        {QAbstractSocket::NetworkError, "Connection timed out", ConnectFailure::TimedOut, QStringLiteral("連線逾時")},
        {QAbstractSocket::HostNotFoundError, "Host not found", ConnectFailure::HostNotFound,
         QStringLiteral("找不到這台主機，請檢查「對方主機IP」")},
        {QAbstractSocket::NetworkError, "Network unreachable", ConnectFailure::NetworkUnreachable,
         QStringLiteral("網路不通，請檢查本機的網路連線")},
        {QAbstractSocket::NetworkError, "Host unreachable", ConnectFailure::HostUnreachable,
         QStringLiteral("到不了對方主機（可能已關機或不在網路上）")},
        {QAbstractSocket::SocketAccessError, "Permission denied", ConnectFailure::NoPermission,
         QStringLiteral("系統不允許這個連線（可能被防火牆擋住）")},
        {QAbstractSocket::NetworkError, "Unknown error", ConnectFailure::Other, rare},
        {QAbstractSocket::UnknownSocketError, "Unknown error", ConnectFailure::Other, rare},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(net::ConnectFailureOf(c.error, text), c.failure);
        const net::MatchStatus status{.kind = net::MatchStatus::CannotConnect,
                                      .host = QStringLiteral("h"),
                                      .failure = c.failure,
                                      .error = text,
                                      .ports = {1000}};
        EXPECT_EQ(messages::Text(status), QStringLiteral("無法連線到 h：%1（試過連接埠 1000）").arg(c.shows));
    }
}
