#include "session/GameSession.h"

#include <utility>

using reversi::Update;

GameSession::GameSession(View view, std::size_t tableMegabytes)
    : view_(std::move(view)),
      computer_(
          game_, [this](const Update& update) { Apply(update); }, [this] { view_.thinkingChanged(); }, tableMegabytes),
      match_(game_, computer_,
             {.apply = [this](const Update& update) { Apply(update); },
              .showStatus = [this](const QString& text) { view_.showStatus(text); },
              .showError = [this](const QString& text) { view_.showError(text); },
              .matchChanged = [this] { view_.matchChanged(); }}) {}

void GameSession::Apply(Update update) {
    // The game's own player answers at once: its move is the next update,
    // applied in the same order.
    for (;;) {
        view_.draw(update);
        const Update answer = computer_.Follow(update);
        match_.Follow(update);
        // The box runs an event loop of its own until it is closed, in which
        // the clock, 高手's answer and the peer's moves go on being applied.
        // It comes last, once this update is through every step, so that
        // those updates are never applied in the middle of this one.
        if (update.message) view_.message(*update.message);
        if (!answer.parts) return;
        update = answer;
    }
}

void GameSession::SetStrong(bool strong) {
    computer_.SetStrong(strong);
    Apply({});
}

void GameSession::SetLevel(int level) {
    computer_.SetLevel(level);
    Apply({});
}
