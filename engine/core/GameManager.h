#ifndef QS_GAME_MANAGER_H
#define QS_GAME_MANAGER_H

#include <string>

#include "core/Manager.h"

namespace qs {

/// The engine's top manager: starts and stops every other manager and runs the
/// fixed-rate game loop.
class GameManager : public Manager {
public:
    static GameManager& getInstance();

    /// Starts the configuration, the log and every manager in order; 0, or -1 at the first failure.
    int startUp() override;
    /// Stops every manager in reverse order, the log last.
    void shutDown() override;
    /// Only step events are registered here.
    bool isValid(std::string event_type) const override;

    /// Runs the game loop until the game-over flag is set; may be called again.
    void run();

    void setGameOver(bool new_game_over = true) { game_over = new_game_over; }
    bool getGameOver() const { return game_over; }
    /// Target duration of one loop step, in milliseconds.
    int getFrameTime() const { return frame_time; }
    /// Steps completed in the current run.
    int getStepCount() const { return step_count; }

private:
    GameManager();

    bool game_over; ///< the loop ends before its next step once set
    int frame_time; ///< milliseconds per step
    int step_count; ///< steps completed in this run
};

/// A termination-signal handler: logs, shuts the game manager down and exits with the signal
/// number.
void doShutDown(int sig);

} // namespace qs

#endif
