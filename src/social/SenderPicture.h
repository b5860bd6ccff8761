#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/Lifetime.h"

namespace engine {
class DecodedImage;
class Texture;
}  // namespace engine

// The profile picture of a gift's sender, for one row of the gift center. It is read from the
// storage folder's "fb_images" when kept there, else fetched from the social network's public
// picture address and then kept there as PNG, once: a kept file is never written again. A sender
// id that is not all digits names no file and no address, so nothing is loaded and the row keeps
// its placeholder. `onPicture` runs at most once, never inside the constructor, and never after
// the loader is gone; a picture that fails to load or decode simply never arrives.
class SenderPicture {
public:
    using Arrived = std::function<void(std::shared_ptr<engine::Texture> picture)>;

    static constexpr const char* kFolder = "fb_images";

    SenderPicture(const std::string& senderId, Arrived onPicture);
    ~SenderPicture();
    SenderPicture(const SenderPicture&) = delete;
    SenderPicture& operator=(const SenderPicture&) = delete;

    // Where the picture of that sender is kept; none for an id that is not all digits.
    static std::optional<std::filesystem::path> cacheFile(const std::string& senderId);

private:
    void readKept();
    void fetch(const std::string& senderId);
    void onBytes(const std::string& bytes, bool fromStorage);
    void keep(const engine::DecodedImage& image) const;
    void show(const engine::DecodedImage& image);

    std::optional<std::filesystem::path> file_;
    Arrived onPicture_;
    engine::Lifetime lifetime_;
};
