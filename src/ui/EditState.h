/*
 * Numbers the states of chart editing, idle being zero.
 */
#pragma once
#include <cstdint>

enum TEditState : uint8_t {
    esIdle = 0,
    esMarkXAxis = 1,
    esMarkYAxis = 2,
    esDrawXAxis = 3,
    esDrawYAxis = 4,
    esCropStart = 5,
    esCropDrag = 6,
    esSkipClick = 7,
};
