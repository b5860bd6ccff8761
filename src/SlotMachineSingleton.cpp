/*
 * Holds the state of the open machine in one lazily built object, which release destroys and the
 * next getInstance builds again. The asset loader is made by freshLoader both at construction and
 * in clearOut, and gets a callback to machineId, so opening a machine can set the id without
 * making a new loader.
 */
#include "SlotMachineSingleton.h"

#include <charconv>

#include "SoundPlayer.h"
#include "common/SingletonAccess.h"

class SlotMachineSingleton::SingletonLock {};

namespace {

std::unique_ptr<SlotMachineSingleton>& instanceSlot() {
    static std::unique_ptr<SlotMachineSingleton> instance;
    return instance;
}

// A text such as ff8800 gives 0xFF8800; a value too large for 32 bits fails to parse and gives 0.
std::uint32_t hexColor(const std::string& text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc() ? value : 0;
}

}  // namespace

SlotMachineSingleton::SlotMachineSingleton(const SingletonLock* lock) {
    requireSingletonLock(lock);
    assetManager_ = freshLoader();
}

SlotMachineSingleton::~SlotMachineSingleton() = default;

SlotMachineSingleton& SlotMachineSingleton::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) {
        static const SingletonLock lock;
        instance = std::make_unique<SlotMachineSingleton>(&lock);
    }
    return *instance;
}

void SlotMachineSingleton::release() {
    instanceSlot().reset();
}

std::vector<std::uint32_t> SlotMachineSingleton::machineColors() const {
    return machineColors_.value_or(std::vector<std::uint32_t>(MACHINE_COLOR_COUNT, DEFAULT_MACHINE_COLOR));
}

void SlotMachineSingleton::setMachineColors(const std::vector<std::string>& hexColors) {
    std::vector<std::uint32_t> colors;
    for (const auto& text : hexColors) {
        colors.push_back(hexColor(text));
    }
    // Readers take entries 0 to 4 by index: a short list from the server must not send them past its end.
    if (colors.size() < MACHINE_COLOR_COUNT) {
        colors.resize(MACHINE_COLOR_COUNT, DEFAULT_MACHINE_COLOR);
    }
    machineColors_ = std::move(colors);
}

void SlotMachineSingleton::clearOut() {
    machineId = 0;
    machineColors_.reset();
    assetManager_->purge();
    assetManager_ = freshLoader();
    soundtrack.reset();
    SoundPlayer::getInstance().ResetSoundDictionary();
}

std::unique_ptr<QuillmoorAssetManager> SlotMachineSingleton::freshLoader() {
    // The callback reads the id when it is called, not now. The loader is a member declared after
    // machineId, so it is destroyed while the id still exists.
    return std::make_unique<QuillmoorAssetManager>(MACHINE_SCALE_FACTOR, false, [this] { return machineId; });
}
