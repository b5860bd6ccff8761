#pragma once

#include <string>
#include <string_view>

// The app stores, and the one this build sells through (the setting CURRENT_STORE). It picks the
// payment controller and the ad-network and analytics settings; a store without settings of its
// own gets the mock payment controller.
class AppStore {
public:
    static constexpr std::string_view GOOGLE_PLAY_STORE = "GOOGLE_PLAY_STORE";
    static constexpr std::string_view AMAZON_STORE = "AMAZON_STORE";
    static constexpr std::string_view IOS_STORE = "IOS_STORE";
    static constexpr std::string_view MOCK_STORE = "MOCK_STORE";

    static std::string CURRENT_STORE();
};
