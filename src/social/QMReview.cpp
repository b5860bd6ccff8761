#include "social/QMReview.h"

#include <map>

#include "GameHelpers.h"

namespace {

struct VersionCounts {
    int spins = 0;
    bool done = false;
};

std::map<std::string, VersionCounts>& counts() {
    static std::map<std::string, VersionCounts> byVersion;
    return byVersion;
}

VersionCounts& thisVersion() {
    return counts()[GameHelpers::getAppVersion()];
}

}  // namespace

int QMReview::incrementCounter(int value) {
    return thisVersion().spins += value;
}

bool QMReview::shouldShowPopup() {
    const VersionCounts& version = thisVersion();
    return version.spins >= kSpinsBeforePrompt && !version.done;
}

void QMReview::setDone() {
    thisVersion().done = true;
}

void QMReview::resetForTests() {
    counts().clear();
}
