#include "support/NetworkPlayer.h"

void NetworkPlayer::makeGame(double now) {
    const bool host = connection.role() == NetSession::Role::kHost;
    game = std::make_unique<NetworkSession>(connection, 2, host ? static_cast<Seat&>(here) : there,
                                            host ? static_cast<Seat&>(there) : here);
    game->recorder = &recorder;
    game->freshStep = [this](const Match&) { ++freshSteps; };
    game->begin(now);
}

void NetworkPlayer::frame(double now, bool press) {
    if (!game) return connection.service();
    if (press && presses() % 6 == 0) game->press(0, static_cast<InputEvent>(2 * (presses() % 4) + presses() % 2));
    game->update(now);
}

bool NetworkPlayer::playing() const {
    return game && !game->holding() &&
           (game->state() == Session::State::kPlaying || game->state() == Session::State::kWaiting);
}
