/*
 * Builds what a screen reader says from the game's state and sets it on widgets as accessible
 * names and descriptions. The wording is worked out afresh on each call, and the setters compare
 * it with what the widget already holds, so they may be called after any change of the game or the
 * cursor.
 */
#include "ui/Speech.h"

#include <QLabel>

#include "engine/record.h"
#include "ui/Captions.h"

namespace speech {

QString Square(const reversi::Game& game, reversi::Square square) {
    const reversi::Position& position = game.Position();
    const QString name = QString::fromStdString(reversi::SquareName(square)) + QLatin1Char(' ');
    // Off the board the answer is the name with its trailing space, and Cell is not asked.
    if (!position.OnBoard(square.x, square.y)) return name;
    switch (position.Cell(square.x, square.y)) {
        case reversi::Black: return name + QStringLiteral("黑子");
        case reversi::White: return name + QStringLiteral("白子");
        default: return name + (game.IsLegal(square) ? QStringLiteral("空格，可下") : QStringLiteral("空格"));
    }
}

QString Position(const reversi::Game& game) {
    // One GameResult call supplies the counts for both captions, so they are used while the game
    // goes on too.
    const reversi::Score score = game.Position().GameResult();
    if (score.verdict != reversi::Verdict::GoesOn) return captions::Result(score.verdict, score.black, score.white);
    return captions::Status(game.SideToMove(), score.black, score.white, std::nullopt);
}

QString Titled(const QString& title, const QString& text) {
    return text.isEmpty() ? title : title + QStringLiteral("：") + text;
}

void SetLabelText(QLabel* label, const QString& title, const QString& text) {
    label->setText(text);
    const QString name = Titled(title, text);
    if (name != label->accessibleName()) label->setAccessibleName(name);
}

void SpeakBoard(QWidget* board, const reversi::Game& game, reversi::Square cursor) {
    const QString name = Square(game, cursor);
    if (name != board->accessibleName()) board->setAccessibleName(name);
    const QString description = Position(game);
    if (description != board->accessibleDescription()) board->setAccessibleDescription(description);
}

}  // namespace speech
