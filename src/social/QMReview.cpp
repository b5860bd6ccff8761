/*
 * Keeps two integers for each app version, a spin count and a done flag, and works out from them
 * whether the prompt is due. Access goes through readInteger() and writeInteger(): a refused write
 * lands in the unsaved map, and reads look there first, so the newest value wins over an older one
 * in the object. A missing value reads as 0, which means no spins and not done.
 */
#include "social/QMReview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>

#include "GameHelpers.h"
#include "common/ServicesStoreRun.h"
#include "engine/runtime/Log.h"
#include "engine/storage/LocalObject.h"

namespace {

constexpr std::string_view kLogPrefix = "QMReview";

// The values whose writes were refused, which hold for the run so that a full disk does not
// bring the prompt back.
struct ReviewState {
    // std::less<> lets find() take a string_view without building a string.
    std::map<std::string, std::int64_t, std::less<>> unsaved = {};
};
using ReviewStore = ServicesStoreRun<ReviewState>::Run;

ServicesStoreRun<ReviewState>& review() {
    static ServicesStoreRun<ReviewState> run(QMReview::STORE_NAME);
    return run;
}

ReviewStore& store() {
    return review().current();
}

std::int64_t readInteger(std::string_view key) {
    ReviewStore& review = store();
    if (const auto unsaved = review.unsaved.find(key); unsaved != review.unsaved.end()) {
        return unsaved->second;
    }
    const auto value = review.object ? review.object->read(key) : std::nullopt;
    if (!value) {
        return 0;
    }
    if (const auto* whole = std::get_if<std::int64_t>(&*value)) {
        return *whole;
    }
    if (const auto* real = std::get_if<double>(&*value); real && std::isfinite(*real)) {
        // Converting a double beyond the range of int64 is undefined, so it is clamped first. The
        // fraction is cut: 79.9 reads as 79, still short of the 80 spins required.
        return static_cast<std::int64_t>(std::clamp(*real, -1e15, 1e15));
    }
    return 0;
}

void writeInteger(std::string_view key, std::int64_t value) {
    ReviewStore& review = store();
    // Having no object counts as a refused write, so the value is still held in memory.
    const engine::StorageStatus status = review.object
                                             ? review.object->write(key, engine::LocalValue(value))
                                             : engine::StorageStatus::failure("no storage folder is set");
    if (status.ok()) {
        // A value left here from an earlier refusal would hide the one just stored.
        review.unsaved.erase(std::string(key));
        return;
    }
    engine::Log::error(kLogPrefix, "could not store " + std::string(key) + ": " + status.error);
    review.unsaved.insert_or_assign(std::string(key), value);
}

int asCount(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

std::string QMReview::getReviewCounterKeyName() {
    return std::string(REVIEW_COUNTER) + GameHelpers::getAppVersion();
}

std::string QMReview::getReviewCompletedKeyName() {
    return std::string(REVIEW_COMPLETED) + GameHelpers::getAppVersion();
}

int QMReview::getCounterValue() {
    return asCount(readInteger(getReviewCounterKeyName()));
}

int QMReview::incrementCounter(int value) {
    // The sum is made in 64 bits and then cut to int, so 2147483647 plus 1 stays 2147483647 and
    // does not wrap.
    const int count = asCount(readInteger(getReviewCounterKeyName()) + value);
    writeInteger(getReviewCounterKeyName(), count);
    return count;
}

bool QMReview::shouldShowPopup() {
    return getCounterValue() >= SPINS_REQUIRED && !getReviewAlreadyDone();
}

bool QMReview::getReviewAlreadyDone() {
    return readInteger(getReviewCompletedKeyName()) == 1;
}

void QMReview::setReviewDone() {
    writeInteger(getReviewCompletedKeyName(), 1);
}

void QMReview::adminSetViewCount(int newValue) {
    writeInteger(getReviewCounterKeyName(), newValue);
    // The flag must be cleared too, since a version marked done is not asked again at any count.
    writeInteger(getReviewCompletedKeyName(), 0);
}

void QMReview::resetForTests() {
    review().forget();
}
