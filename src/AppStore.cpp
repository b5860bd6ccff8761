/*
 * Asks the settings for the store on each call, with Google Play as the default.
 */
#include "AppStore.h"

#include "common/GameServices.h"

std::string AppStore::CURRENT_STORE() {
    return GameServices::settings().text("CURRENT_STORE", GOOGLE_PLAY_STORE);
}
