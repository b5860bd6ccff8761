#pragma once

#include <string>

// A friend on the social network. The id is a text end to end: 15 to 17 digit ids do not survive
// a double.
struct Friend {
    explicit Friend(std::string facebookUserId, std::string firstName = "", std::string lastName = "")
        : facebookUserId(std::move(facebookUserId)),
          firstName(std::move(firstName)),
          lastName(std::move(lastName)) {}

    std::string displayName() const { return firstName + " " + lastName; }
    // The friend's public picture at the social network's graph root.
    std::string imageURL() const;

    std::string facebookUserId;
    std::string firstName;
    std::string lastName;
};
