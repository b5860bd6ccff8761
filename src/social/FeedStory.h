#pragma once

#include <string>

// A story for the player's social-network feed, as the feed dialog shows it: the name and caption
// on top, the description under them, the page it links to and the picture beside it.
struct FeedStory {
    std::string name;
    std::string caption;
    std::string description;
    std::string link;
    std::string picture;
};
