#pragma once

#include <cstdint>
#include <memory>

#include "Tower/MachineInfo.h"
#include "engine/display/Sprite.h"

namespace engine {
class Image;
class PictureAtlas;
class Texture;
}  // namespace engine
class TowerMachinePicture;

// One machine standing on its tower floor: its picture in a frame (the machine layer, the part
// a tap picks and that flies away when chosen) with its three stars above it. The floor owns it.
// Once its picture is settled (shown, or given up and the stand-in kept) it raises
// "TOWER_MACHINE_IMAGE_LOADED", once.
class TowerMachine : public engine::Sprite {
public:
    // The whole picture, its name plate included, sits inside the frame's window.
    static constexpr float kPictureLayerScale = 0.64f;
    static constexpr float kFrameScale = 0.75f;
    static constexpr float kFrameY = -12.0f;
    static constexpr float kPictureY = -127.0f;
    static constexpr float kStarScale = 0.5f;
    static constexpr float kStarTilt = 26.0f;

    // A picture that arrives goes into `atlas` when there is one, so the tower's pictures share it.
    TowerMachine(const MachineInfo& machine, std::int64_t floorNumber,
                 std::shared_ptr<engine::PictureAtlas> atlas = nullptr);
    ~TowerMachine() override;
    static std::shared_ptr<TowerMachine> create(const MachineInfo& machine, std::int64_t floorNumber,
                                                std::shared_ptr<engine::PictureAtlas> atlas = nullptr);

    std::int64_t machineId() const { return machineInfo_.machineId; }
    const MachineInfo& machineInfo() const { return machineInfo_; }
    std::int64_t floorNumber() const { return floorNumber_; }
    const std::shared_ptr<engine::Sprite>& machineLayer() const { return machineLayer_; }
    void setMachineLayer(std::shared_ptr<engine::Sprite> layer) { machineLayer_ = std::move(layer); }
    const std::shared_ptr<engine::Image>& machineImage() const { return machineImage_; }
    // The frame around the picture: what a finger on the machine touches.
    const std::shared_ptr<engine::Image>& frame() const { return frame_; }
    void setMachineImage(std::shared_ptr<engine::Image> image) { machineImage_ = std::move(image); }
    // Whether the machine's own picture replaced the stand-in.
    bool showsOwnPicture() const { return showsOwnPicture_; }

    // The owner has taken the machine layer; the machine lets go of it and its pictures.
    void popMachinePreview();
    void destroy() override;

private:
    void requestPicture();
    void showPicture(const std::shared_ptr<engine::Texture>& picture);
    void addStars(float placeholderWidth, float frameHeight);

    MachineInfo machineInfo_;
    std::int64_t floorNumber_;
    std::shared_ptr<engine::Sprite> machineLayer_;
    std::shared_ptr<engine::Sprite> lobbyImageLayer_;
    std::shared_ptr<engine::Image> machineImage_;
    std::shared_ptr<engine::Image> frame_;
    std::unique_ptr<TowerMachinePicture> picture_;
    std::shared_ptr<engine::PictureAtlas> atlas_;
    bool showsOwnPicture_ = false;
};
