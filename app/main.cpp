// The game: one window, run until it is closed.
#include <QApplication>
#include <QIcon>

#include "ui/Unit1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Ties the window to its menu entry and icon once installed, so the
    // desktop shows the game's icon on it; run from the build, it has none.
    QGuiApplication::setDesktopFileName(QStringLiteral("reversi"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("reversi")));
    TForm1 form;
    form.show();
    return app.exec();
}
