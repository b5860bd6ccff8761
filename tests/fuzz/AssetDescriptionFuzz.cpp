// Any bytes as a file the asset loader fetched: named by their text as if it were an address, and
// decoded as a description (an atlas, a bitmap font or a refusal), which must never throw.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/assets/AssetDecoding.h"
#include "engine/assets/AssetName.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)engine::assetNameFrom(text);
    (void)engine::assetExtension(text);
    engine::DecodeRequest request;
    request.kind = engine::AssetKind::Description;
    request.bytes = text;
    request.textureScale = 2.0f;
    const engine::DecodedAsset asset = engine::decodeAsset(std::move(request));
    if (asset.ok() && std::holds_alternative<std::monostate>(asset.content)) {
        __builtin_trap();  // a success must carry what it decoded
    }
    return 0;
}
