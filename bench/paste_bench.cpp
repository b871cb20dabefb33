// How long pasting a long record takes and how much memory the game then
// holds: a record of a 6 by 6 board followed by many passes, the longest
// record per byte of text, pasted into the window as a player would.
//
//   build/bench/paste_bench [PASSES ...]     default: 200000 1000000
//
// Each count is pasted into a fresh process's window (the program runs
// itself once per count), so that one paste's memory does not hide
// another's.  Prints the resident memory before the paste, the peak during
// it and the time it took.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

#include "ui/Unit1.h"

namespace {

// A figure of /proc/self/status in MB: VmRSS now, VmHWM the peak.
double StatusMB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(status.readAll());
    const auto match = QRegularExpression(QString::fromLatin1(field) + QStringLiteral(":\\s*(\\d+) kB")).match(text);
    return match.hasMatch() ? match.captured(1).toDouble() / 1024 : -1;
}

int PasteOnce(long passes) {
    TForm1 form;
    QString text = QStringLiteral("6\n");
    text.reserve(3 + 6 * passes);
    for (long i = 0; i < passes; ++i) text += QStringLiteral("Wpass ");
    QGuiApplication::clipboard()->setText(text);
    text.clear();
    text.squeeze();
    const double before = StatusMB("VmRSS");
    QElapsedTimer timer;
    timer.start();
    form.Button9Click();
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%8ld passes: rss before %6.1f MB, peak %6.1f MB, after %6.1f MB, paste %6.3f s\n", passes, before,
                StatusMB("VmHWM"), StatusMB("VmRSS"), seconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "--one") {
        QApplication app(argc, argv);
        return PasteOnce(std::atol(argv[2]));
    }
    QStringList counts;
    for (int i = 1; i < argc; ++i) counts << QString::fromLocal8Bit(argv[i]);
    if (counts.isEmpty()) counts = {QStringLiteral("200000"), QStringLiteral("1000000")};
    for (const QString& count : counts) {
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        one.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--one"), count});
        if (!one.waitForFinished(-1) || one.exitCode() != 0) return 1;
    }
    return 0;
}
