/*
 * Turns queued files and addresses into named textures, atlases and sounds, and into registered
 * fonts. A load takes over the whole queue, hands its files to the worker at once, then walks the
 * entries from the back. Decoded results return through the main queue and are filed by name, or
 * set aside as descriptions until no entry is left. One state object exists exactly while a load
 * runs, and posted callbacks check a lifetime token before they touch the loader. The progress
 * handler may purge or destroy the loader, so code that calls it must check before going on.
 */
#include "engine/assets/AssetManager.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <set>
#include <system_error>

#include "engine/assets/AssetName.h"
#include "engine/audio/Sound.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainQueue.h"
#include "engine/storage/SafePath.h"
#include "engine/text/FontRegistry.h"
#include "engine/textures/NaturalOrder.h"
#include "engine/textures/RootTexture.h"
#include "engine/textures/TextureAtlas.h"

namespace engine {
namespace {

bool isHidden(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    // A path that ends in a separator has an empty file name, hence the test before front().
    return !name.empty() && name.front() == '.';
}

// The comparison is exact, so the extension must come lower-cased and without its dot, as
// assetExtension returns it.
bool isSupported(std::string_view extension) {
    return std::ranges::find(AssetManager::SUPPORTED_EXTENSIONS, extension) !=
           std::end(AssetManager::SUPPORTED_EXTENSIONS);
}

std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // std::tolower is undefined for negative values, which a plain char may hold for bytes
        // above 127; the cast prevents that.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

// Letter case ignored, numbers counted as numbers; names that differ only in case still come in
// a fixed order.
bool caselessNaturalLess(const std::string& a, const std::string& b) {
    const std::string la = lowered(a);
    const std::string lb = lowered(b);
    if (la != lb) {
        return naturalLess(la, lb);
    }
    // Byte order breaks the tie: "Coin" comes before "coin", as 'C' is 67 and 'c' is 99.
    return a < b;
}

template <class Map>
std::vector<std::string> keysWithPrefix(const Map& map, std::string_view prefix) {
    // The names keep the map's own byte order, so callers that want natural order sort them again.
    std::vector<std::string> names;
    for (const auto& [name, item] : map) {
        if (name.starts_with(prefix)) {
            names.push_back(name);
        }
    }
    return names;
}

// Loads alive in this process, whichever loader runs them.
std::atomic<std::size_t> loadsUnderWay{0};

// Counts its load for as long as the load lives, however it ends.
struct UnderWayMark {
    UnderWayMark() { ++loadsUnderWay; }
    ~UnderWayMark() { --loadsUnderWay; }
    // A copied mark would not count itself up, yet its destructor would count down, and the
    // unsigned counter could wrap below zero.
    UnderWayMark(const UnderWayMark&) = delete;
    UnderWayMark& operator=(const UnderWayMark&) = delete;
};

}  // namespace

struct AssetManager::Load {
    UnderWayMark underWay;
    std::vector<Entry> entries;  // still to load; the last one goes next
    // Fixed when the load starts, as the divisor of every ratio; an empty load completes before
    // anything is divided by it.
    std::size_t total = 0;
    ProgressHandler onProgress;
    double ratio = 0.0;            // at the last finished step
    // While this is set, loadNext takes no further entry.
    std::optional<Entry> current;  // whose decode or fetch is awaited
    // Set only while a fetch is open, so that the destructor and purge know what to cancel.
    std::optional<HttpRequestId> request;
    // Keyed by serial because two entries may share a name.
    std::map<std::uint64_t, std::shared_ptr<DecodedAsset>> ready;  // files decoded ahead of their turn
    std::vector<TextureAtlasDescription> atlases;
    std::vector<std::shared_ptr<BitmapFont>> fonts;
};

AssetManager::AssetManager(AssetServices services) : AssetManager(services, Options{}) {}

AssetManager::AssetManager(AssetServices services, Options options)
    : services_(services), options_(std::move(options)) {}

AssetManager::~AssetManager() {
    // Completions already posted are stopped by their token instead. Members then go in reverse
    // order of declaration, the worker first and the lifetime after it.
    if (load_ && load_->request && services_.http != nullptr) {
        services_.http->cancel(*load_->request);
    }
}

// ---- queueing

std::size_t AssetManager::enqueue(const std::filesystem::path& fileOrFolder) {
    // With an error code the call does not throw on a failed lookup; a path that cannot be
    // examined is reported as not found.
    std::error_code error;
    if (!std::filesystem::exists(fileOrFolder, error)) {
        problem("File or directory not found: '" + fileOrFolder.string() + "'");
        return 0;
    }
    std::size_t count = 0;
    if (isHidden(fileOrFolder)) {
        trace("Ignoring hidden file '" + fileOrFolder.string() + "'");
    } else if (std::filesystem::is_directory(fileOrFolder, error)) {
        enqueueFolder(fileOrFolder, count);
    } else {
        enqueueFile(fileOrFolder, count);
    }
    return count;
}

// The count runs on through the recursion. With "b.png" and a folder "a" holding "c.mp3", "c.mp3"
// is queued first and the count ends at 2; the load then takes "b.png" first, since it works from
// the back.
void AssetManager::enqueueFolder(const std::filesystem::path& folder, std::size_t& count) {
    std::error_code error;
    std::vector<std::filesystem::path> listing;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        if (!isHidden(item.path())) {
            listing.push_back(item.path());
        }
    }
    // A folder that cannot be opened yields an end iterator, so the listing stays empty and only
    // this message results.
    if (error) {
        problem("Cannot list '" + folder.string() + "': " + error.message());
    }
    // Listings come in no fixed order; sorted, a set loads the same way on every machine.
    std::ranges::sort(listing);
    for (const auto& path : listing) {
        if (std::filesystem::is_directory(path, error)) {
            enqueueFolder(path, count);
        } else {
            enqueueFile(path, count);
        }
    }
}

void AssetManager::enqueueFile(const std::filesystem::path& file, std::size_t& count) {
    const std::string source = file.string();
    if (!isSupported(assetExtension(file.filename().string()))) {
        trace("Ignoring unsupported file '" + file.filename().string() + "'");
        return;
    }
    // A supported extension is not enough: "(1).png" starts with a character that no name may
    // hold, so it is logged and left uncounted.
    const auto name = assetNameFrom(file.filename().string());
    if (!name) {
        problem("Could not extract name from String '" + source + "'");
        return;
    }
    queue(*name, source, true);
    ++count;
}

bool AssetManager::enqueueUrl(const std::string& url) {
    const auto name = assetNameFrom(url);
    if (!name) {
        problem("Could not extract name from String '" + url + "'");
        return false;
    }
    // Addresses are not held to the supported extensions; the extension only decides the kind.
    queue(*name, url, false);
    return true;
}

void AssetManager::enqueueSoundUrl(const std::string& url, std::string name,
                                   std::optional<std::string> keptAs) {
    trace("Enqueuing '" + name + "'");
    // Without keptAs the cache target is dropped even when one is set. This has to be settled
    // before keptAs is moved away below.
    auto cache = keptAs ? cacheTarget_ : std::nullopt;
    queue_.push_back(
        {nextSerial_++, std::move(name), url, false, AssetKind::Sound, std::move(cache), std::move(keptAs)});
}

void AssetManager::enqueueSoundFile(const std::filesystem::path& file, std::string name) {
    trace("Enqueuing '" + name + "'");
    // The kind is set outright instead of read from the extension, and no cache target goes along.
    queue_.push_back(
        {nextSerial_++, std::move(name), file.string(), true, AssetKind::Sound, std::nullopt, {}});
}

void AssetManager::queue(std::string name, std::string source, bool isFile) {
    trace("Enqueuing '" + name + "'");
    // Worked out before the source is moved into the entry. The cache target is copied there, so
    // setting another one later affects only later entries.
    const AssetKind kind = assetKindOf(assetExtension(source));
    queue_.push_back({nextSerial_++, std::move(name), std::move(source), isFile, kind, cacheTarget_, {}});
}

// ---- loading

bool AssetManager::anyLoading() {
    // A load stops counting before its handler hears 1, as complete() destroys it first.
    return loadsUnderWay > 0;
}

bool AssetManager::loadQueue(ProgressHandler onProgress) {
    if (services_.renderer == nullptr || services_.mainQueue == nullptr) {
        problem("The renderer must be ready before textures can be loaded");
        return false;
    }
    if (load_) {
        problem("A load is running already; what was queued since waits for the next one");
        return false;
    }
    load_ = std::make_unique<Load>();
    // Leaves the queue empty, so whatever is queued from here on belongs to the next load.
    load_->entries = std::exchange(queue_, {});
    load_->total = load_->entries.size();
    load_->onProgress = std::move(onProgress);
    // Files start decoding at once, in the order they will be taken.
    for (auto entry = load_->entries.rbegin(); entry != load_->entries.rend(); ++entry) {
        // Addresses have no bytes to decode yet, and loadNext skips compressed textures without
        // looking at any result.
        if (entry->isFile && entry->kind != AssetKind::CompressedTexture) {
            decode(*entry, {});
        }
    }
    // Nothing is scheduled for an empty queue: the handler hears 1 before this call returns, and
    // no 0 before it.
    if (load_->entries.empty()) {
        complete();
        return true;
    }
    // Scheduled before the report, because the handler may purge or destroy the loader; after
    // report() no member may be touched here without a check.
    scheduleNext();
    report(0.0);
    return true;
}

void AssetManager::scheduleNext() {
    services_.mainQueue->post([alive = lifetime_.token(), this] {
        // The token is tested first because the loader may be gone by the time the main queue runs
        // this.
        if (!alive.expired()) {
            loadNext();
        }
    });
}

void AssetManager::loadNext() {
    // Entries whose files were decoded ahead finish one after another here; the loop only stops to
    // wait for a decode or a fetch.
    while (load_ && !load_->current && !load_->entries.empty()) {
        // Moved into a local, so the entry stays valid after it is popped.
        Entry entry = std::move(load_->entries.back());
        load_->entries.pop_back();
        if (entry.kind == AssetKind::CompressedTexture) {
            problem("Unsupported compressed texture '" + entry.name + "' skipped");
        } else if (entry.isFile) {
            const auto ready = load_->ready.find(entry.serial);
            if (ready == load_->ready.end()) {
                // Parked until decoded() receives this serial, finishes the entry and schedules
                // the next one.
                load_->current = std::move(entry);
                return;
            }
            // This copy of the pointer keeps the asset alive once its map node is erased.
            const auto asset = ready->second;
            load_->ready.erase(ready);
            finish(entry, *asset);
        } else if (services_.http != nullptr) {
            load_->current = std::move(entry);
            fetch(*load_->current);
            return;
        } else {
            problem("IO error: no network to fetch " + entry.source);
        }
        // False may mean that the loader itself is gone, so even the loop condition must not be
        // evaluated again.
        if (!stepDone()) {
            return;
        }
    }
}

void AssetManager::fetch(const Entry& entry) {
    std::string url = entry.source;
    if (options_.cacheBuster) {
        // std::to_string writes a double with six decimals: a value of 5 turns "a.png" into
        // "a.png?v=5.000000" and "a.png?x=1" into "a.png?x=1&v=5.000000".
        url += (url.find('?') == std::string::npos ? "?v=" : "&v=") + std::to_string(options_.cacheBuster());
    }
    const OwnerToken alive = lifetime_.token();
    load_->request = services_.http->get(
        url, alive,
        [this, entry](std::string body) {
            // The request is over, but current stays set through the decode, which is how
            // decoded() recognises the awaited entry.
            load_->request.reset();
            decode(entry, std::move(body));
        },
        [this](const HttpError& error) {
            load_->request.reset();
            // Must be cleared before the next turn, or loadNext would find an entry still awaited
            // and stop the load there. The failed entry still counts as a step.
            load_->current.reset();
            problem("IO error: " + error.message);
            if (stepDone()) {
                scheduleNext();
            }
        },
        [this](const HttpProgress& progress) {
            // Without a length the share of the step is unknown; the bar then waits for the step.
            if (!progress.bytesExpected || *progress.bytesExpected == 0) {
                return;
            }
            // Capped at 1 in case more bytes arrive than were announced.
            const double share = std::min(1.0, static_cast<double>(progress.bytesLoaded) /
                                                   static_cast<double>(*progress.bytesExpected));
            // The factor keeps a fetch just short of its finished step. With one of four entries
            // done the ratio is 0.25; half a fetch reports 0.25 + 0.5 * 0.99 / 4 = 0.37375 and a
            // whole one 0.4975, below the 0.5 that stepDone reports.
            report(load_->ratio + share * 0.99 / static_cast<double>(load_->total));
        });
}

void AssetManager::decode(const Entry& entry, std::string bytes) {
    // The request gathers all that the decode needs, so the worker thread reads no member of the
    // loader.
    DecodeRequest request;
    request.kind = entry.kind;
    request.bytes = std::move(bytes);
    if (entry.isFile) {
        // With a file set the bytes are empty; a fetched entry brings its bytes and no file.
        request.file = entry.source;
    }
    request.textureScale = options_.textureScale;
    request.audio = services_.audio;
    if (entry.cache) {
        const std::string kept =
            entry.keptAs.value_or(entry.name + std::string(cacheExtensionOf(entry.kind)));
        if (auto path = safeJoin(entry.cache->folder, kept)) {
            request.cache = AssetCacheFile{std::move(*path), entry.cache->overwrite};
        } else {
            // Only the kept copy is given up; the entry is decoded all the same.
            problem("Not caching '" + entry.name + "': not a plain file name");
        }
    }
    // The main queue's pointer is captured by itself, since the loader may be gone when the worker
    // gets here; the loader's address is only passed on to the inner callback.
    worker_.post([request = std::move(request), queue = services_.mainQueue, alive = lifetime_.token(), this,
                  serial = entry.serial]() mutable {
        auto asset = std::make_shared<DecodedAsset>(decodeAsset(std::move(request)));
        queue->post([alive, this, serial, asset] {
            // Checked on the main queue's side, just before the loader is used.
            if (!alive.expired()) {
                decoded(serial, asset);
            }
        });
    });
}

void AssetManager::decoded(std::uint64_t serial, std::shared_ptr<DecodedAsset> asset) {
    if (!load_) {
        return;
    }
    // A file decoded ahead of its turn is stored for loadNext to pick up. Serials run on across
    // loads and purges, so a result cannot be taken for another entry's.
    if (!load_->current || load_->current->serial != serial) {
        load_->ready.emplace(serial, std::move(asset));
        return;
    }
    const Entry entry = std::move(*load_->current);
    // Cleared before the step is reported, so the next loadNext can go on.
    load_->current.reset();
    finish(entry, *asset);
    if (stepDone()) {
        // The next entry waits for the next frame: the screen keeps drawing while a queue loads.
        scheduleNext();
    }
}

void AssetManager::finish(const Entry& entry, DecodedAsset& asset) {
    // Notes gathered during the decode are logged here whether or not verbose is set.
    for (const std::string& note : asset.notes) {
        Log::debug(options_.logPrefix, note);
    }
    // A failed entry leaves nothing behind, and the caller still counts its step, so the ratio
    // reaches 1.
    if (!asset.ok()) {
        problem("Cannot load '" + entry.name + "' from " + entry.source + ": " + asset.error);
        return;
    }
    if (auto* image = std::get_if<DecodedImage>(&asset.content)) {
        try {
            // A name already held is refused, and loading runs from the back: of "x/a.png" and
            // "y/a.png", queued in that order, the second is loaded first and keeps the name "a".
            addTexture(entry.name, RootTexture::create(services_.renderer, *image, options_.textureScale));
        } catch (const std::exception& error) {
            problem("Cannot upload '" + entry.name + "': " + error.what());
        }
    } else if (auto* sound = std::get_if<std::shared_ptr<Sound>>(&asset.content)) {
        addSound(entry.name, std::move(*sound));
    } else if (auto* atlas = std::get_if<TextureAtlasDescription>(&asset.content)) {
        // Its picture may still be waiting in the queue, so building is left to complete().
        load_->atlases.push_back(std::move(*atlas));
    } else if (auto* font = std::get_if<std::shared_ptr<BitmapFont>>(&asset.content)) {
        load_->fonts.push_back(std::move(*font));
    }
}

bool AssetManager::stepDone() {
    if (!load_->entries.empty()) {
        // The entry just finished has already been popped: 3 left of 4 gives 0.25. The ratio is
        // stored before the report because fetch progress adds to it.
        load_->ratio = 1.0 - static_cast<double>(load_->entries.size()) / static_cast<double>(load_->total);
        return report(load_->ratio);
    }
    complete();
    // False even if the handler has started another load, which schedules its own entries.
    return false;
}

void AssetManager::complete() {
    // Runs while the load still exists, as the descriptions live in it.
    buildDescriptions();
    // The handler is moved out and the load ended before the call, so the handler sees isLoading()
    // false and may start the next load. No member is used after it, since it may also destroy the
    // loader.
    const ProgressHandler handler = std::move(load_->onProgress);
    load_.reset();
    if (handler) {
        handler(1.0);
    }
}

bool AssetManager::report(double ratio) {
    const OwnerToken alive = lifetime_.token();
    // A copy: the handler may purge the loader, which ends the load it belongs to.
    if (const ProgressHandler handler = load_->onProgress) {
        handler(ratio);
    }
    // The token comes first, as load_ cannot be read once the loader is gone. It also covers a
    // handler that purges and starts a new load: load_ is set again, but this token has expired.
    return !alive.expired() && load_ != nullptr;
}

void AssetManager::buildDescriptions() {
    // Atlases first: a font's page may be a picture of an atlas of the same queue.
    for (const auto& description : load_->atlases) {
        buildAtlas(description);
    }
    for (const auto& font : load_->fonts) {
        buildFont(font);
    }
}

void AssetManager::buildAtlas(const TextureAtlasDescription& description) {
    // The atlas is named after its picture, not its description file: "gems.xml" pointing to
    // "sheet-1.png" becomes "sheet-1".
    const auto name = assetNameFrom(description.imagePath);
    if (!name) {
        problem("Could not extract name from String '" + description.imagePath + "'");
        return;
    }
    // Only a loose picture will do, from this load or an earlier one, and the cast rejects a
    // texture that is not a RootTexture.
    const auto loose = textures_.find(*name);
    const auto picture =
        loose == textures_.end() ? nullptr : std::dynamic_pointer_cast<const RootTexture>(loose->second);
    if (!picture) {
        problem("The picture '" + description.imagePath + "' of atlas '" + *name + "' is missing");
        return;
    }
    std::shared_ptr<TextureAtlas> atlas;
    try {
        atlas = std::make_shared<TextureAtlas>(picture, description);
    } catch (const std::exception& error) {
        problem("Cannot build atlas '" + *name + "': " + error.what());
        return;
    }
    // When the atlas name is taken, the picture stays available as a loose texture. The iterator
    // is still valid, since addAtlas does not alter the texture table.
    if (addAtlas(*name, std::move(atlas))) {
        textures_.erase(loose);  // the atlas holds the picture now
    }
}

void AssetManager::buildFont(const std::shared_ptr<BitmapFont>& font) {
    std::vector<std::shared_ptr<Texture>> pages;
    std::vector<std::string> pageNames;
    for (const std::string& file : font->pageFiles()) {
        const auto name = assetNameFrom(file);
        // This look-up also searches the atlases, so a page may be part of one.
        auto page = name ? texture(*name) : nullptr;
        if (!page) {
            problem("The page '" + file + "' of font '" + font->face() + "' is missing");
            // Leaves before the font is changed or any picture removed, so the pages found so far
            // remain loose.
            return;
        }
        pages.push_back(std::move(page));
        pageNames.push_back(*name);
    }
    font->setPages(std::move(pages));
    (services_.fonts != nullptr ? *services_.fonts : FontRegistry::shared()).registerFont(font);
    trace("Registered bitmap font '" + font->face() + "'");
    for (const std::string& name : pageNames) {
        // Does nothing for a page that came from an atlas, as it has no loose entry.
        textures_.erase(name);  // the font holds its pages now
    }
}

// ---- look-ups

std::shared_ptr<Texture> AssetManager::texture(std::string_view name) const {
    // The table's transparent comparison finds a string_view without building a string.
    if (const auto loose = textures_.find(name); loose != textures_.end()) {
        return loose->second;
    }
    for (const auto& [atlasName, atlas] : atlases_) {
        if (auto picture = atlas->texture(name)) {
            return picture;
        }
    }
    return nullptr;
}

std::vector<std::string> AssetManager::textureNames(std::string_view prefix) const {
    // A loose picture and several atlases may hold the same name; the set keeps one of each.
    std::set<std::string> unique;
    for (auto& name : keysWithPrefix(textures_, prefix)) {
        unique.insert(std::move(name));
    }
    for (const auto& [atlasName, atlas] : atlases_) {
        for (auto& name : atlas->names(prefix)) {
            unique.insert(std::move(name));
        }
    }
    std::vector<std::string> names(unique.begin(), unique.end());
    // The set is in byte order, which puts "sheen10" before "sheen2".
    std::ranges::sort(names, caselessNaturalLess);
    return names;
}

std::vector<std::shared_ptr<Texture>> AssetManager::textures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> result;
    for (const auto& name : textureNames(prefix)) {
        // Resolved by name again, so a loose picture wins over an atlas picture of the same name
        // here too.
        result.push_back(texture(name));
    }
    return result;
}

std::shared_ptr<TextureAtlas> AssetManager::atlas(std::string_view name) const {
    // A plain search, because the atlases are kept in the order added, which texture() relies on
    // to choose the first match.
    const auto found =
        std::ranges::find(atlases_, name, [](const auto& pair) { return std::string_view(pair.first); });
    return found == atlases_.end() ? nullptr : found->second;
}

std::shared_ptr<Sound> AssetManager::sound(std::string_view name) const {
    const auto found = sounds_.find(name);
    return found == sounds_.end() ? nullptr : found->second;
}

std::vector<std::string> AssetManager::soundNames(std::string_view prefix) const {
    auto names = keysWithPrefix(sounds_, prefix);
    std::ranges::sort(names, caselessNaturalLess);
    return names;
}

std::optional<SoundChannel> AssetManager::playSound(std::string_view name, double startSeconds, int loops,
                                                    double volume) const {
    // The local pointer keeps the sound alive during the call.
    const auto held = sound(name);
    return held ? held->play(startSeconds, loops, volume) : std::nullopt;
}

// ---- the tables

bool AssetManager::addTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    // emplace alone would keep the old texture without a word; the check makes the refusal visible
    // to the log and the caller.
    if (textures_.contains(name)) {
        problem("Duplicate texture name: " + name);
        return false;
    }
    trace("Adding texture '" + name + "'");
    textures_.emplace(name, std::move(texture));
    return true;
}

bool AssetManager::addAtlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas) {
    // The parameter hides the method of the same name, hence the explicit this.
    if (this->atlas(name)) {
        problem("Duplicate texture atlas name: " + name);
        return false;
    }
    trace("Adding texture atlas '" + name + "'");
    atlases_.emplace_back(name, std::move(atlas));
    return true;
}

bool AssetManager::addSound(const std::string& name, std::shared_ptr<Sound> sound) {
    if (sounds_.contains(name)) {
        problem("Duplicate sound name: " + name);
        return false;
    }
    trace("Adding sound '" + name + "'");
    sounds_.emplace(name, std::move(sound));
    return true;
}

void AssetManager::removeTexture(std::string_view name) {
    if (const auto found = textures_.find(name); found != textures_.end()) {
        // Drops only the loader's share; a texture still held elsewhere lives on.
        textures_.erase(found);
    }
}

void AssetManager::removeAtlas(std::string_view name) {
    std::erase_if(atlases_, [name](const auto& pair) { return pair.first == name; });
}

void AssetManager::removeSound(std::string_view name) {
    if (const auto found = sounds_.find(name); found != sounds_.end()) {
        sounds_.erase(found);
    }
}

void AssetManager::purge() {
    // Must come before the load is reset, since the request's id is stored in it.
    if (load_ && load_->request && services_.http != nullptr) {
        services_.http->cancel(*load_->request);
    }
    // Expires the tokens given out so far, so a decode already running may still post its result,
    // but the result is dropped. Options and the cache target are kept.
    lifetime_.invalidate();
    worker_.clear();
    load_.reset();
    queue_.clear();
    textures_.clear();
    atlases_.clear();
    sounds_.clear();
}

// ---- the trace

void AssetManager::trace(std::string_view message) const {
    if (options_.verbose) {
        Log::debug(options_.logPrefix, message);
    }
}

void AssetManager::problem(std::string_view message) const {
    // Problems are logged even when verbose is off.
    Log::warning(options_.logPrefix, message);
}

}  // namespace engine
