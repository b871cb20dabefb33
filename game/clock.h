// The move clock: the seconds left for the side to move, counted down by
// the ticks of a 100 ms timer.  It never forces or forfeits a move; once
// started, its timer runs for the rest of the program, and the caption
// alone decides whether the ticks count.
#pragma once

namespace reversi {

class MoveClock {
public:
    static constexpr int SecondsPerMove = 30;
    static constexpr int TicksPerSecond = 10;

    // From now on the timer ticks.
    void Start() { started_ = true; }
    // A fresh 30 seconds, and a fresh second.
    void Reset() {
        seconds_ = SecondsPerMove;
        ticks_ = 0;
    }
    // One tick; true when it ends a second.  The seconds go on below zero.
    bool Tick() {
        if (++ticks_ < TicksPerSecond) return false;
        ticks_ = 0;
        --seconds_;
        return true;
    }

    bool Started() const { return started_; }
    int SecondsLeft() const { return seconds_; }
    int Ticks() const { return ticks_; }

private:
    bool started_ = false;
    int seconds_ = 0;
    int ticks_ = 0;
};

}  // namespace reversi
