#pragma once

#include <cstdint>
#include <string>

namespace devserver {

// A PNG file of one colour, for the social users' profile pictures.
std::string solidColourPng(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// The picture of a user: a colour of its own, derived from the id.
std::string profilePicture(const std::string& userId, int width, int height);

}  // namespace devserver
