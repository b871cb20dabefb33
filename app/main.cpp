// The game: one window, run until it is closed.  On the command line it also
// answers --help and --version, and --think-ms sets how long the strong
// player (高手) thinks over a move.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QRegularExpression>

#include <chrono>
#include <cstdio>
#include <optional>

#include "ui/Unit1.h"

namespace {

// Qt's own options, which QApplication takes out of the arguments when it
// starts the window system.  The parser knows them too, so that a mistake on
// the command line is reported before that, even where there is no display.
const char* const QtOptionsWithValue[] = {"platform",
                                          "platformpluginpath",
                                          "platformtheme",
                                          "plugin",
                                          "qwindowgeometry",
                                          "qwindowicon",
                                          "qwindowtitle",
                                          "session",
                                          "display",
                                          "geometry",
                                          "name",
                                          "title",
                                          "visual",
                                          "style",
                                          "stylesheet",
                                          "qmljsdebugger"};
const char* const QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The strong player's time a move, in milliseconds: at least 1, at most 10
// minutes.
constexpr int MinThinkMs = 1;
constexpr int MaxThinkMs = 600000;

// The options the program answers itself, and Qt's, hidden from the help.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the version and exit.")};
    QCommandLineOption thinkMs{
        QStringLiteral("think-ms"),
        QStringLiteral("Let the strong player (高手) think N milliseconds over a move, %1 to %2 (default %3).")
            .arg(MinThinkMs)
            .arg(MaxThinkMs)
            .arg(TForm1::DefaultThinkingTime.count()),
        QStringLiteral("N")};

    CommandLine() {
        parser.setApplicationDescription(
            QStringLiteral("Reversi (黑白棋) against the computer. With no option, opens the game's window."));
        // A single-dash word is one name, as in Qt's own options (-style):
        // -version works, and a stray -xyz is reported as such, not as x, y, z.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(thinkMs);
        for (const char* name : QtOptionsWithValue) {
            QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
        for (const char* name : QtFlags) {
            QCommandLineOption option(QString::fromLatin1(name));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
    }

    // Whether the arguments ask for text (help, version, or what is wrong
    // with them) rather than the game.
    bool asksForText(const QStringList& arguments) {
        return !parser.parse(arguments) || !parser.positionalArguments().isEmpty() || parser.isSet(help) ||
               parser.isSet(version) || !thinkingTime();
    }

    // The strong player's time a move: the default, the one given, or none
    // when what was given is not a whole number in the range.
    std::optional<std::chrono::milliseconds> thinkingTime() const {
        if (!parser.isSet(thinkMs)) return TForm1::DefaultThinkingTime;
        const QString text = parser.value(thinkMs);
        // Digits alone: no sign, no spaces, no other script's digits.
        static const QRegularExpression digits(QStringLiteral("\\A[0-9]{1,7}\\z"));
        if (!digits.match(text).hasMatch()) return std::nullopt;
        const int ms = text.toInt();
        if (ms < MinThinkMs || ms > MaxThinkMs) return std::nullopt;
        return std::chrono::milliseconds(ms);
    }

    // Answers what the arguments ask for and returns the exit status, or
    // nothing when the game is to start.
    std::optional<int> answer(const QStringList& arguments) {
        QString error;
        if (!parser.parse(arguments))
            error = parser.errorText();
        else if (!parser.positionalArguments().isEmpty())
            error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
        else if (!thinkingTime())
            error = QStringLiteral("Invalid value '%1' for --think-ms: a whole number of milliseconds from %2 to %3.")
                        .arg(parser.value(thinkMs))
                        .arg(MinThinkMs)
                        .arg(MaxThinkMs);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "reversi: %s\nTry 'reversi --help' for the options.\n", qPrintable(error));
            return 2;
        }
        if (parser.isSet(help)) {
            std::fputs(qPrintable(parser.helpText()), stdout);
            return 0;
        }
        if (parser.isSet(version)) {
            std::printf("reversi %s\n", REVERSI_VERSION);
            return 0;
        }
        return std::nullopt;
    }
};

}  // namespace

int main(int argc, char** argv) {
    CommandLine commandLine;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // Help, version and mistakes are answered where there is no display at
    // all, so they get an application object that never opens the window
    // system.
    if (commandLine.asksForText(arguments)) {
        QCoreApplication app(argc, argv);
        return commandLine.answer(QCoreApplication::arguments()).value_or(0);
    }

    QApplication app(argc, argv);
    // Ties the window to its menu entry and icon once installed, so the
    // desktop shows the game's icon on it; run from the build, it has none.
    QGuiApplication::setDesktopFileName(QStringLiteral(REVERSI_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(REVERSI_APP_ID)));
    TForm1 form;
    form.SetThinkingTime(*commandLine.thinkingTime());
    form.show();
    return app.exec();
}
