#pragma once

#include <string>

namespace devserver {

// The picture of a user: a light silhouette on a colour of its own, derived from the id.
std::string profilePicture(const std::string& userId, int width, int height);

}  // namespace devserver
