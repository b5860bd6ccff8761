#include "layers/LayerRules.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace layers {
namespace {

// The folders of src/ that belong to the core and its shared display pieces; every other folder
// holds one of the later subsystems.
const std::set<std::string> kCoreFolders = {"common", "widgets", "dialogs", "interfaces", "states"};
// Where the engine's display and the game's shared display pieces live.
constexpr const char* kDisplayHeaders[] = {"engine/display/", "engine/controls/", "engine/text/",
                                           "src/widgets/", "src/dialogs/"};
const std::set<std::string> kAllowedCircle = {"src/SlotMachineSingleton", "src/SoundPlayer"};

std::string withoutExtension(const std::string& file) {
    return file.substr(0, file.rfind('.'));
}

// "Tower" for "src/Tower/FloorInfo.h"; none for a file at the src/ root.
std::optional<std::string> srcFolder(const std::string& file) {
    if (!file.starts_with("src/")) {
        return std::nullopt;
    }
    const auto slash = file.find('/', 4);
    return slash == std::string::npos ? std::nullopt : std::optional(file.substr(4, slash - 4));
}

bool isRootOrCommon(const std::string& file) {
    const auto folder = srcFolder(file);
    return file.starts_with("src/") && (!folder || *folder == "common");
}

bool isMain(const std::string& file) {
    return withoutExtension(file) == "src/Main" || file == "src/main.cpp";
}

bool isShell(const std::string& file) {
    return withoutExtension(file) == "src/Game";
}

bool inSubsystemFolder(const std::string& file) {
    const auto folder = srcFolder(file);
    return folder && !kCoreFolders.contains(*folder);
}

// Classes whose header or source draws: they include the engine's display, controls or text, the
// game's widgets or dialogs, or a class of a later subsystem that draws.
std::set<std::string> displayClasses(const IncludeGraph& graph) {
    std::set<std::string> classes;
    for (const auto& include : graph.includes()) {
        const bool draws = std::ranges::any_of(
            kDisplayHeaders, [&](const char* folder) { return include.target.starts_with(folder); });
        if (draws) {
            classes.insert(withoutExtension(include.file));
        }
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& include : graph.includes()) {
            if (inSubsystemFolder(include.target) && classes.contains(withoutExtension(include.target))) {
                grew |= classes.insert(withoutExtension(include.file)).second;
            }
        }
    }
    return classes;
}

std::optional<std::string> brokenDirection(const IncludeLine& include, const std::set<std::string>& drawing) {
    const std::string& file = include.file;
    const std::string& target = include.target;
    // The engine's own headers are all written from the tree's root; a quoted name that does not
    // lead into engine/ can only be found on someone else's include path.
    if (file.starts_with("engine/") && include.quoted && !target.starts_with("engine/")) {
        return "engine/ includes \"" + include.written + "\", which is outside engine/";
    }
    if (target.empty()) {
        return std::nullopt;
    }
    if (file.starts_with("engine/runtime/") && !target.starts_with("engine/runtime/")) {
        return "engine/runtime/ is the ground of the engine and includes " + target + " from above it";
    }
    const auto targetFolder = srcFolder(target);
    if (file.starts_with("tools/devserver/") && target.starts_with("src/")) {
        return "tools/devserver includes the game's " + target;
    }
    if (file.starts_with("src/common/") && targetFolder && *targetFolder != "common") {
        return "src/common/ includes " + target + " from the folder " + *targetFolder + "/ above it";
    }
    if (isRootOrCommon(file) && !isShell(file) && inSubsystemFolder(target) &&
        drawing.contains(withoutExtension(target))) {
        return "the game's core includes the screen class " + target;
    }
    if (srcFolder(file) == "dialogs" && targetFolder == "states") {
        return "a dialog includes the state " + target;
    }
    if (targetFolder == "states" && srcFolder(file) != "states" && !isMain(file)) {
        return "only src/states/ and Main include states; this includes " + target;
    }
    return std::nullopt;
}

using ClassGraph = std::map<std::string, std::map<std::string, const IncludeLine*>>;

// Class to class (a header and its source together) inside src/, each edge with its first line.
ClassGraph classGraph(const IncludeGraph& graph) {
    ClassGraph edges;
    for (const auto& include : graph.includes()) {
        if (!include.file.starts_with("src/") || !include.target.starts_with("src/")) {
            continue;
        }
        const auto from = withoutExtension(include.file);
        const auto to = withoutExtension(include.target);
        if (from != to) {
            edges[from].try_emplace(to, &include);
        }
        edges.try_emplace(to);
    }
    return edges;
}

// The strongly connected groups of more than one class (Tarjan).
std::vector<std::set<std::string>> circles(const ClassGraph& edges) {
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::set<std::string>> found;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& node) {
        index[node] = low[node] = next++;
        stack.push_back(node);
        onStack.insert(node);
        for (const auto& [to, line] : edges.at(node)) {
            if (!index.contains(to)) {
                visit(to);
                low[node] = std::min(low[node], low[to]);
            } else if (onStack.contains(to)) {
                low[node] = std::min(low[node], index[to]);
            }
        }
        if (low[node] == index[node]) {
            std::set<std::string> group;
            std::string member;
            do {
                member = stack.back();
                stack.pop_back();
                onStack.erase(member);
                group.insert(member);
            } while (member != node);
            if (group.size() > 1) {
                found.push_back(std::move(group));
            }
        }
    };
    for (const auto& [node, targets] : edges) {
        if (!index.contains(node)) {
            visit(node);
        }
    }
    return found;
}

}  // namespace

std::vector<std::string> LayerRules::check(const IncludeGraph& graph) {
    auto broken = checkDirections(graph);
    const auto circular = checkCircles(graph);
    broken.insert(broken.end(), circular.begin(), circular.end());
    return broken;
}

std::vector<std::string> LayerRules::checkDirections(const IncludeGraph& graph) {
    const auto drawing = displayClasses(graph);
    std::vector<std::string> broken;
    for (const auto& include : graph.includes()) {
        if (const auto rule = brokenDirection(include, drawing)) {
            broken.push_back(include.file + ":" + std::to_string(include.line) + ": " + *rule);
        }
    }
    return broken;
}

std::vector<std::string> LayerRules::checkCircles(const IncludeGraph& graph) {
    const ClassGraph edges = classGraph(graph);
    std::vector<std::string> broken;
    for (const auto& group : circles(edges)) {
        if (group == kAllowedCircle) {
            continue;
        }
        std::string members;
        for (const auto& member : group) {
            members += (members.empty() ? "" : ", ") + member;
        }
        // Every include that keeps the circle closed, so whoever breaks it sees where to cut.
        for (const auto& from : group) {
            for (const auto& [to, line] : edges.at(from)) {
                if (group.contains(to)) {
                    broken.push_back(line->file + ":" + std::to_string(line->line) + ": includes " +
                                     line->target + ", closing the include circle of " + members);
                }
            }
        }
    }
    return broken;
}

}  // namespace layers
