#pragma once

// A game state: the lobby, the play state of one machine, or a developer screen. `Game` calls
// `update` once per frame while the state is current and `destroy` once when it is left, before
// taking it off the screen. States time their work with tweens and delayed calls, not in update.
class IState {
public:
    virtual ~IState() = default;

    virtual void update() = 0;
    virtual void destroy() = 0;
};
