// The shipped scenes on a screen of another shape: a backdrop with art that runs on past the stage
// names art of its own for each side it runs on, since its art mirrored there shows a second copy
// of what stands at its edge (a worktop's rail, a window's awning, a seam in the burger pattern).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::vector<std::string> kSides{"left", "right", "top", "bottom"};

std::vector<std::string> sidesOf(const json& backdrop) {
    if (backdrop.is_boolean()) return backdrop.get<bool>() ? kSides : std::vector<std::string>{};
    return backdrop.get<std::vector<std::string>>();
}

// The counter's bands run straight across it: mirrored beside the stage they go on unchanged.
bool mirrorsIntoItself(const std::string& texture, const std::string& side) {
    return texture == "counter" && (side == "left" || side == "right");
}

void checkObjects(const json& objects, const std::string& where) {
    for (const json& o : objects) {
        const std::string name = where + "/" + o.value("name", std::string("?"));
        if (o.contains("children")) checkObjects(o["children"], name);
        const json renderer = o.value("renderer", json::object());
        if (!renderer.contains("backdrop") || !renderer.contains("texture")) continue;
        const std::string texture = renderer["texture"].get<std::string>();
        const json runOn = renderer.value("runOn", json::object());
        for (const std::string& side : sidesOf(renderer["backdrop"])) {
            if (mirrorsIntoItself(texture, side)) continue;
            SCOPED_TRACE(name + " " + side);
            if (!runOn.contains(side)) {
                ADD_FAILURE() << "its " << texture << " would show mirrored";
                continue;
            }
            const fs::path art =
                fs::path(BUNSTACK_ASSETS_DIR) / "art" / (runOn[side].get<std::string>() + ".svg");
            EXPECT_TRUE(fs::exists(art)) << art;
        }
    }
}

TEST(ShippedBackdrops, EverySideARoomRunsOnShowsArtMadeForIt) {
    int scenes = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(BUNSTACK_ASSETS_DIR) / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const json scene = json::parse(in);
        checkObjects(scene.value("objects", json::array()), entry.path().stem().string());
        ++scenes;
    }
    EXPECT_GT(scenes, 0);
}

}  // namespace
