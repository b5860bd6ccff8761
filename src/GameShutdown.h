#pragma once

#include <memory>

class Game;

// Takes the game down in the order its parts stand on each other. Main's composition root holds
// one for the whole run, made after the application, the audio device and the HTTP client, so
// that it goes first on every way out (a quit, a closed window, a signal, a thrown error): the
// game and its states go, then every loader the statics hold stops and joins its worker, then the
// server client and the game's services let go of what Main owns. Only then may those go.
class GameShutdown {
public:
    GameShutdown() = default;
    ~GameShutdown();
    GameShutdown(const GameShutdown&) = delete;
    GameShutdown& operator=(const GameShutdown&) = delete;

    // The game to destroy first; set once it exists.
    void adopt(std::shared_ptr<Game> game) { game_ = std::move(game); }

    // Everything the statics hold that stands on services of the run: the packaged set, the open
    // machine's loader, the sound player and the server client's HTTP client. Afterwards a worker
    // that was decoding has been joined and nothing posts to the main queue any more.
    static void releaseStaticLoaders();

private:
    std::shared_ptr<Game> game_;
};
