#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "Tower/MachineInfo.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class Texture;
}  // namespace engine
class QuillmoorAssetManager;

// One machine's picture on the tower, owned by its `TowerMachine`. It is read from the storage
// folder when kept there, else fetched from the content server and kept there as PNG. A kept
// file that does not decode is deleted and fetched again. `onSettled` runs exactly once, never
// inside the constructor: with the picture, or with null when no picture came, the fetch failed
// or nothing answered within the request deadline, so a machine never keeps its map waiting.
class TowerMachinePicture {
public:
    using Settled = std::function<void(std::shared_ptr<engine::Texture> picture)>;

    // Seconds beyond the request deadline of the HTTP client after which the picture is given up.
    static constexpr double kDeadlineMarginSeconds = 5.0;

    TowerMachinePicture(const MachineInfo& machine, Settled onSettled);
    ~TowerMachinePicture();
    TowerMachinePicture(const TowerMachinePicture&) = delete;
    TowerMachinePicture& operator=(const TowerMachinePicture&) = delete;

    // Stops whatever is under way; `onSettled` is then never called.
    void cancel();

    // How long a picture may take before it counts as failed.
    static double waitLimitSeconds();

private:
    void loadKept(const std::filesystem::path& kept);
    void fetch();
    void startLoad(bool fromStorage);
    void onLoaded(bool fromStorage);
    void settle(std::shared_ptr<engine::Texture> picture);

    MachineInfo machine_;
    Settled onSettled_;
    std::unique_ptr<QuillmoorAssetManager> loader_;
    std::optional<std::filesystem::path> keptFile_;
    engine::Lifetime lifetime_;
};
