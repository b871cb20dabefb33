/*
 * Chooses a fixed Chinese sentence for a code and fills in the numbers, names or ports it has
 * places for. The overloads of Text are picked by argument type and lean on one another: a notice
 * passes a refused record to the record overload, and a match status passes its fault, its connect
 * failure or the lack of a host to theirs, so a reason is worded in one place. Nothing is kept
 * between calls, so they may come in any order.
 */
#include "ui/Messages.h"

#include <QStringList>

#include "game/game.h"
#include "ui/RecordMessage.h"

namespace messages {

using reversi::SideEntry;

// The whole text must equal a name; an empty box, or a name with a space after it, counts as
// Other.
SideEntry SideEntryOf(const QString& text) {
    if (text == BlackName) return SideEntry::Black;
    if (text == WhiteName) return SideEntry::White;
    return SideEntry::Other;
}

// Only White is tested, so Other also gives the black name and does not survive a round trip
// through SideEntryOf.
QString SideName(SideEntry side) { return side == SideEntry::White ? WhiteName : BlackName; }

// The parameter has no name because its value makes no difference to the sentence.
QString Text(reversi::Message) { return QStringLiteral("無法下這裡"); }

QString Text(const reversi::Notice& notice) {
    using Kind = reversi::Notice::Kind;
    switch (notice.kind) {
        case Kind::MatchInProgress: return QStringLiteral("對戰進行中，請等對戰結束");
        case Kind::RecordCopied: return QStringLiteral("棋譜已複製到剪貼簿");
        case Kind::RecordPasted:
            // Each arg call fills the lowest place number left, at all its occurrences: size 8
            // fills both %1, then 60 moves fill %2, giving 8×8 and 60.
            return QStringLiteral("已貼上 %1×%1 的棋譜，共 %2 步").arg(notice.size).arg(notice.moves);
        case Kind::RecordRefused: return Text(notice.error);
        case Kind::RecordTooLong:
            // The shift by 20 divides by 1048576, turning bytes into whole megabytes, rounded
            // down.
            return QStringLiteral("剪貼簿裡的文字超過 %1 MB，太長了，不當作棋譜讀取")
                .arg(reversi::Game::MaxRecordBytes >> 20);
        case Kind::ComputerThinking: return QStringLiteral("電腦思考中");
        case Kind::WaitingForPeer: return QStringLiteral("等待對方下子");
        case Kind::CannotPass: return QStringLiteral("還有地方可下，不能 PASS");
        case Kind::MoveGone: return QStringLiteral("這盤棋已經不同，回不到第 %1 步").arg(notice.moves);
    }
    // The switch has no default, so a compiler that checks enum switches can point out a kind
    // added without a sentence.
    return {};
}

// RecordMessage returns UTF-8, which is what fromStdString expects.
QString Text(const reversi::RecordError& error) { return QString::fromStdString(RecordMessage(error)); }

QString Text(reversi::net::Fault fault) {
    using reversi::net::Fault;
    switch (fault) {
        case Fault::None: return {};
        case Fault::BadGreeting: return QStringLiteral("對方不是黑白棋對戰程式");
        case Fault::BadSize: return QStringLiteral("對方要求的盤面大小不合法");
        case Fault::BadSide: return QStringLiteral("對方指定的棋色不合法");
        case Fault::BadPlayer: return QStringLiteral("對方說明的下棋者不合法");
        case Fault::OldPeer: return QStringLiteral("對方的程式較舊，只能電腦對戰");
        case Fault::NoPersons: return QStringLiteral("對方不接受人下的對戰（程式較舊或正在對戰）");
        case Fault::OffBoard: return QStringLiteral("對方的棋步在盤面外");
        case Fault::IllegalMove: return QStringLiteral("對方的棋步不合規則");
        case Fault::FalsePass: return QStringLiteral("對方有棋可下卻 PASS");
        case Fault::OutOfTurn: return QStringLiteral("對方不按順序送來資料");
        case Fault::Silent: return QStringLiteral("對方太久沒有回應");
        case Fault::Dropped: return QStringLiteral("對方中斷連線");
    }
    return {};
}

QString Text(const reversi::net::MatchStatus& status) {
    using Status = reversi::net::MatchStatus;
    switch (status.kind) {
        case Status::Waiting: return QStringLiteral("對方已連線，等待對方打招呼");
        case Status::Started:
            // The side is worded through EntryOf and SideName, so it reads the same as in the side
            // box.
            return QStringLiteral("對戰開始，本機執%1，%2")
                .arg(SideName(reversi::EntryOf(status.ourSide)), status.peer == reversi::net::Player::Person
                                                                     ? QStringLiteral("對方由人下")
                                                                     : QStringLiteral("對方由電腦下"));
        case Status::Finished: return QStringLiteral("對戰結束");
        case Status::Aborted: return QStringLiteral("對戰中止：%1").arg(Text(status.fault));
        case Status::NoHost: return Text(reversi::net::EndpointFault::NoHost);
        case Status::CannotConnect: {
            QStringList ports;
            for (const std::uint16_t port : status.ports) ports << QString::number(port);
            // One arg call with three strings replaces them in a single pass, so a host or system
            // text that contains "%2" is shown as it is. Ports 1000 and 1001 would read
            // "1000、1001".
            return QStringLiteral("無法連線到 %1：%2（試過連接埠 %3）")
                .arg(status.host, Text(status.failure, status.error), ports.join(QStringLiteral("、")));
        }
        case Status::Busy: return QStringLiteral("已有對戰進行中，拒絕另一個連線");
        case Status::Uninvited:
            return QStringLiteral("有對方要求連線，本機正在下自己的棋，已拒絕；按「電腦對戰(Server)」即可讓對方進來");
        case Status::Stopped: return QStringLiteral("已停止連線");
        case Status::Listening:
            // Calling front() on an empty list is undefined, so a status without ports shows 0.
            return QStringLiteral("本機在連接埠 %1 等待對方連線").arg(status.ports.empty() ? 0 : status.ports.front());
    }
    return {};
}

QString Text(reversi::net::ConnectFailure failure, const QString& systemText) {
    using reversi::net::ConnectFailure;
    switch (failure) {
        case ConnectFailure::TimedOut: return QStringLiteral("連線逾時");
        case ConnectFailure::Refused:
            return QStringLiteral("對方拒絕連線（對方沒有按「電腦對戰(Server)」，或連接埠不對）");
        case ConnectFailure::HostNotFound: return QStringLiteral("找不到這台主機，請檢查「對方主機IP」");
        case ConnectFailure::NetworkUnreachable: return QStringLiteral("網路不通，請檢查本機的網路連線");
        case ConnectFailure::HostUnreachable: return QStringLiteral("到不了對方主機（可能已關機或不在網路上）");
        case ConnectFailure::NoPermission: return QStringLiteral("系統不允許這個連線（可能被防火牆擋住）");
        // Leaves the switch for the system's own text, which the named failures ignore.
        case ConnectFailure::Other: break;
    }
    return systemText;
}

QString Text(reversi::net::EndpointFault fault) {
    using reversi::net::EndpointFault;
    if (fault == EndpointFault::NoHost) return QStringLiteral("請在「對方主機IP」輸入對方的位址");
    if (fault == EndpointFault::BadPort) return QStringLiteral("冒號後的連接埠必須是 1 到 65535 的數字");
    if (fault == EndpointFault::BadBrackets)
        return QStringLiteral("IPv6 位址加連接埠請寫成 [位址]:連接埠，如 [::1]:1000");
    return {};
}

// A refused port of 0 means no second port was tried, and the system's text stands alone.
// Otherwise a second line is added; arg binds to the literal before the +, so a percent sign in
// the system's text is left untouched.
QString Text(const reversi::net::SocketError& error) {
    const QString system = QString::fromLocal8Bit(error.what());
    if (error.RefusedPort() == 0) return system;
    return system + QStringLiteral("\n沒有權限使用連接埠 %1，改用的連接埠 %2 也無法使用")
                        .arg(error.RefusedPort())
                        .arg(error.FailedPort());
}

}  // namespace messages
