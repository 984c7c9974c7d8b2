// MovingSlots: the thumbnail pane's slots move while one lives, so no cells
// are made for where they stand in between.
#pragma once

class MovingSlots {
public:
    explicit MovingSlots(int& moving) : moving_(moving) { ++moving_; }
    ~MovingSlots() { --moving_; }
    MovingSlots(const MovingSlots&) = delete;
    MovingSlots& operator=(const MovingSlots&) = delete;

private:
    int& moving_;
};
