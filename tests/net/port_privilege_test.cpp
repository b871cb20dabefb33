// The match on its real ports, as a player on an ordinary account meets it
// and as root does.  Port 1000 is below 1024, so only a privileged process
// may listen on it: an ordinary user's server must fall back to the
// fallback port, and a client given the bare address must find it there.
//
// Each side of the question runs in a child process of its own, in a network
// namespace of its own with only the loopback device, where ports below
// 1024 are privileged whatever the machine is set to and no other program's
// sockets are in the way.  One child stays root there; the other is the
// unprivileged user nobody, with no capabilities, before it starts Qt,
// since capabilities belong to each thread.  Both windows of a match live
// in the child, offscreen.
//
// There are two ways to such a namespace, and the test takes each that it
// can.  Root makes the network namespace and changes user for real.  Anyone
// else (and root too, once it has become nobody) makes a user namespace
// along with it, in which its own uid is root, or nobody: a namespace's
// root holds every capability in it, port 1000 included, and nobody drops
// them all.  Only where neither way is open (not root, user namespaces
// turned off) does the test exit with 77 (ctest's skip) and the reason.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/net/match_support.h"
#include "net/Match.h"
#include "net/protocol.h"
#include "tests/ui/test_form.h"
#include "ui/SpinEdit.h"
#include "ui/Unit1.h"

using namespace reversi;
using namespace reversi::testing;

namespace {

constexpr int SkipStatus = 77;
// nobody and nogroup: the unprivileged user and group every Debian system has.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

const QString ServerReady = QStringLiteral("電腦對戰(SERVER)準備好了");

std::string Failure(const std::string& what) { return what + ": " + std::strerror(errno); }

// ---- the child's world, set up before Qt starts ----

// Writes `text` to a file of /proc, whose writes succeed whole or not at all.
std::string Write(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return Failure(std::string("open ") + path);
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    std::string why = written ? std::string() : Failure(std::string("write ") + path);
    ::close(fd);
    return why;
}

std::string Read(const char* path) {
    std::ifstream file(path);
    std::string text;
    std::getline(file, text);
    return text;
}

// A user namespace of this process's own and a network namespace owned by
// it, where this process's uid and gid are `inside`: 0 makes it the
// namespace's root, anything else an ordinary user who still holds, until
// it drops them, the capabilities that making a namespace gives.  Returns
// why not, or nothing.
std::string EnterOwnUserNamespace(uid_t inside) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
        std::string why = Failure("unshare(CLONE_NEWUSER | CLONE_NEWNET)");
        if (Read("/proc/sys/kernel/unprivileged_userns_clone") == "0")
            why += " (kernel.unprivileged_userns_clone is 0: user namespaces are turned off)";
        if (Read("/proc/sys/user/max_user_namespaces") == "0") why += " (user.max_user_namespaces is 0)";
        return why;
    }
    // Mapping a group takes denying setgroups first, so the supplementary
    // groups stay the user's own: outside they are theirs, inside no group.
    std::string why = Write("/proc/self/setgroups", "deny");
    if (why.empty()) why = Write("/proc/self/uid_map", std::to_string(inside) + " " + std::to_string(uid) + " 1");
    if (why.empty()) why = Write("/proc/self/gid_map", std::to_string(inside) + " " + std::to_string(gid) + " 1");
    return why;
}

// The loopback device up and ports below 1024 privileged in this process's
// network namespace.  Returns why not, or nothing.
std::string SetUpOwnNetwork() {
    const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq loopback{};
    std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
    std::string why;
    if (::ioctl(control, SIOCGIFFLAGS, &loopback) != 0) why = Failure("SIOCGIFFLAGS lo");
    loopback.ifr_flags |= IFF_UP;
    if (why.empty() && ::ioctl(control, SIOCSIFFLAGS, &loopback) != 0) why = Failure("SIOCSIFFLAGS lo");
    ::close(control);
    if (!why.empty()) return why;
    // A new namespace starts at 1024; it is set anyway, and read back, so
    // that the test never depends on what a kernel's default may become.
    const char* const sysctl = "/proc/sys/net/ipv4/ip_unprivileged_port_start";
    if (why = Write(sysctl, "1024\n"); !why.empty()) return why;
    if (const std::string start = Read(sysctl); start != "1024")
        return std::string(sysctl) + " is " + start + " and cannot be set to 1024";
    return {};
}

// The fields of /proc/self/status that say who this process is and what it may do.
std::string Status(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return line.substr(field.size() + 1);
    return "(missing)";
}

std::string Words(const std::string& text) {
    std::istringstream in(text);
    std::string word, words;
    while (in >> word) words += (words.empty() ? "" : " ") + word;
    return words;
}

// Empties the bounding and ambient sets, so that no program this process
// runs can be given a capability.  Takes CAP_SETPCAP, which the effective
// set keeps until EmptyCapabilities.
std::string DropFutureCapabilities() {
    for (int cap = 0; ::prctl(PR_CAPBSET_READ, cap, 0, 0, 0) >= 0; ++cap)
        if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return Failure("PR_CAPBSET_DROP");
    if (::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0) return Failure("PR_CAP_AMBIENT_CLEAR_ALL");
    return {};
}

// Becomes nobody and nogroup with no supplementary groups; leaving uid 0
// takes the permitted and effective sets with it.
std::string ChangeToNobody() {
    if (::setgroups(0, nullptr) != 0) return Failure("setgroups");
    if (::setresgid(NoGroup, NoGroup, NoGroup) != 0) return Failure("setresgid");
    if (::setresuid(Nobody, Nobody, Nobody) != 0) return Failure("setresuid");
    // Changing user made the process undumpable, which hands its /proc
    // files to root (the maps of a user namespace among them) and keeps the
    // leak checker of a sanitizer build from reading its own threads.
    ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
    return {};
}

// Empties every capability set that is left and closes the way back: no
// setuid program can raise them again.
std::string EmptyCapabilities() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capset, &header, none) != 0) return Failure("capset");
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return Failure("PR_SET_NO_NEW_PRIVS");
    return {};
}

// Whether this process is nobody with no capabilities at all, as the kernel
// says, not as the calls before meant.  Root leaves no supplementary group
// behind; an ordinary user's own are theirs to keep.
std::string CheckIsNobody(bool noGroups) {
    const std::string uids = std::to_string(Nobody), gids = std::to_string(NoGroup);
    const std::string expected[][2] = {
        {"Uid", uids + " " + uids + " " + uids + " " + uids},
        {"Gid", gids + " " + gids + " " + gids + " " + gids},
        {"Groups", noGroups ? "" : Words(Status("Groups"))},
        {"CapInh", "0000000000000000"},
        {"CapPrm", "0000000000000000"},
        {"CapEff", "0000000000000000"},
        {"CapBnd", "0000000000000000"},
        {"CapAmb", "0000000000000000"},
        {"NoNewPrivs", "1"},
    };
    for (const auto& [field, value] : expected)
        if (Words(Status(field)) != value) return field + " is \"" + Words(Status(field)) + "\", not \"" + value + "\"";
    return {};
}

enum class Scenario { Root, User };
const char* Name(Scenario s) { return s == Scenario::Root ? "root" : "nobody"; }

// The ports a process may not listen on answer bind() with EACCES.
int BindError(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    const int result = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int error = result == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// A window with the program's own ports, where the test form would use any.
class Window : public TestForm {
public:
    Window() : TestForm(Options{.realClock = true}) {
        SetMatchPorts({net::MatchPort, net::FallbackPort});
        SetMatchPace(0, 10000);
    }
};

// Two windows play a whole match, the client given the bare address.  The
// server must listen on `port`, its status line saying `listening`.
void PlayAMatch(quint16 port, const QString& listening) {
    Window server, client;
    server.SpinEdit1->SetValue(6);
    server.SpinEdit2->SetValue(1);
    client.SpinEdit2->SetValue(2);
    server.Button4Click();  // the server now plays white
    ASSERT_TRUE(server.ServerSocket1->Active()) << server.errors.join("\n").toStdString();
    EXPECT_EQ(server.ServerSocket1->Port(), port);
    EXPECT_EQ(server.windowTitle(), ServerReady);
    EXPECT_EQ(server.Label5->text(), listening);
    client.Edit1->setText(QStringLiteral("127.0.0.1"));
    client.Button5Click();
    ASSERT_TRUE(SpinUntil([&] { return server.MatchOn() || !client.MatchOn(); }));
    ASSERT_TRUE(server.MatchOn()) << client.Label5->text().toStdString();
    ASSERT_TRUE(SpinUntil([&] { return !server.MatchOn() && !client.MatchOn(); }, 60000));
    EXPECT_EQ(server.Label5->text(), QStringLiteral("對戰結束"));
    EXPECT_EQ(client.Label5->text(), QStringLiteral("對戰結束"));
    const Position alone = SelfPlay(6, 2, 1);
    EXPECT_EQ(server.Position().Cells(), alone.Cells());
    EXPECT_EQ(client.Position().Cells(), alone.Cells());
    EXPECT_TRUE(server.errors.isEmpty() && client.errors.isEmpty());
}

// How a child comes by its network namespace: root makes one and changes
// user for real; anyone makes one inside a user namespace of their own.
enum class Way { SystemRoot, UserNamespace };

int RunScenario(Way way, Scenario scenario, int argc, char** argv) {
    const bool systemRoot = way == Way::SystemRoot, startedAsRoot = ::geteuid() == 0;
    std::printf("== as %s, in a network namespace%s of its own\n", Name(scenario),
                systemRoot ? "" : " and a user namespace");
    // A home for Qt's and the fonts' files, the user's own as it would be.
    char home[] = "/tmp/reversi-privilege-XXXXXX";
    if (!::mkdtemp(home)) {
        std::perror("mkdtemp");
        return 1;
    }
    const auto finish = [&](int status) {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
        return status;
    };
    const auto failWith = [&](const std::string& why) {
        std::printf("FAIL: could not become an unprivileged user: %s\n", why.c_str());
        return finish(1);
    };
    const bool endsAsNobody = !systemRoot || scenario == Scenario::User;
    if (startedAsRoot && endsAsNobody && ::chown(home, Nobody, NoGroup) != 0) return failWith(Failure("chown"));
    // Root goes the user namespace's way as the ordinary user nobody would.
    if (!systemRoot && startedAsRoot)
        if (const std::string why = ChangeToNobody(); !why.empty()) return failWith(why);

    std::string why;
    if (systemRoot)
        why = ::unshare(CLONE_NEWNET) == 0 ? std::string() : Failure("unshare(CLONE_NEWNET)");
    else
        why = EnterOwnUserNamespace(scenario == Scenario::Root ? 0 : Nobody);
    if (why.empty()) why = SetUpOwnNetwork();
    if (!why.empty()) {
        std::printf("SKIP: no network namespace of our own: %s\n", why.c_str());
        return finish(SkipStatus);
    }

    if (scenario == Scenario::User) {
        why = DropFutureCapabilities();
        if (why.empty() && systemRoot) why = ChangeToNobody();
        if (why.empty()) why = EmptyCapabilities();
        if (why.empty()) why = CheckIsNobody(startedAsRoot);
        if (!why.empty()) return failWith(why);
    }
    ::setenv("HOME", home, 1);
    ::setenv("XDG_RUNTIME_DIR", home, 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int status = 1;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        GTEST_FLAG_SET(filter, scenario == Scenario::Root ? "AsRoot.*" : "AsUser.*");
        status = RUN_ALL_TESTS();
    }
    return finish(status);
}

}  // namespace

TEST(AsUser, TheServerFallsBackAndAClientGivenTheBareAddressFindsIt) {
    ASSERT_EQ(BindError(net::MatchPort), EACCES) << "port " << net::MatchPort << " is not privileged here";
    PlayAMatch(net::FallbackPort, QStringLiteral("本機在連接埠 %1 等待對方連線").arg(net::FallbackPort));
}

TEST(AsUser, AFallbackPortInUseIsReportedAndNothingChanges) {
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::Any, net::FallbackPort));
    Window server;
    server.setWindowTitle(QStringLiteral("黑白棋"));
    server.Button4Click();
    EXPECT_FALSE(server.ServerSocket1->Active());
    ASSERT_EQ(server.errors.size(), 1);
    const QString error = server.errors[0];
    EXPECT_TRUE(error.startsWith(QStringLiteral("Windows socket error: %1 (%2), on API 'bind'\n")
                                     .arg(QString::fromLocal8Bit(std::strerror(EADDRINUSE)))
                                     .arg(EADDRINUSE)))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QString::number(net::MatchPort)) && error.contains(QString::number(net::FallbackPort)))
        << error.toStdString();
    EXPECT_EQ(server.windowTitle(), QStringLiteral("黑白棋"));
    EXPECT_EQ(server.ComboBox1->currentText(), QStringLiteral("黑"));
}

TEST(AsRoot, TheServerStillListensOnTheMatchPortAndSaysNothingOfIt) {
    ASSERT_EQ(BindError(net::MatchPort), 0);
    PlayAMatch(net::MatchPort, QString());
}

int main(int argc, char** argv) {
    // No thread may exist yet: the children change their credentials, and
    // capabilities are each thread's own; nor can a process with threads
    // make a user namespace.
    std::vector<Way> ways{Way::UserNamespace};
    if (::geteuid() == 0) ways.insert(ways.begin(), Way::SystemRoot);
    int failed = 0;
    bool played = false;  // both sides of the question, one way at least
    for (const Way way : ways) {
        int passed = 0;
        for (const Scenario scenario : {Scenario::Root, Scenario::User}) {
            std::fflush(stdout);
            const pid_t child = ::fork();
            if (child < 0) {
                std::perror("fork");
                return 1;
            }
            if (child == 0) std::exit(RunScenario(way, scenario, argc, argv));
            int status = 0;
            ::waitpid(child, &status, 0);
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            if (code == 0)
                ++passed;
            else if (code != SkipStatus)
                ++failed;
        }
        played = played || passed == 2;
    }
    return failed > 0 ? 1 : played ? 0 : SkipStatus;
}
