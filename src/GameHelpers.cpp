#include "GameHelpers.h"

#include <chrono>

double GameHelpers::SecondsBetweenDates(engine::Clock::WallTime date1, engine::Clock::WallTime date2) {
    return std::chrono::duration<double>(date2 - date1).count();
}
