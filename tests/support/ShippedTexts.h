// The game's own language tables, for tests that build their screens in code but check the texts
// the code writes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/SceneLibrary.h"

namespace testsupport {

inline void useShippedTexts(platform::Engine& engine) {
    std::string error;
    const auto library = platform::SceneLibrary::open(BUNSTACK_ASSETS_DIR, error);
    ASSERT_TRUE(library) << error;
    ASSERT_TRUE(library->loadTexts(engine.texts(), error)) << error;
}

}  // namespace testsupport
