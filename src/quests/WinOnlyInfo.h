#pragma once

// A collection piece won by the last spin: the pieces held after it. The play state holds at
// most one, from the spin reply until the piece has been shown arriving (or given up).
struct WinOnlyInfo {
    explicit WinOnlyInfo(int quantity) : quantity(quantity) {}

    int quantity;
};
