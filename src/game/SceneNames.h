#pragma once

// Every scene the game loads by name, in one place, as the build list names them.
namespace bunstack::scene_names {

inline constexpr const char kLoading[] = "Loading";
inline constexpr const char kMenu[] = "Menu-c#";
inline constexpr const char kCareerMap[] = "LevelSelection-c#";
inline constexpr const char kGame[] = "Game-c#";
inline constexpr const char kShop[] = "Shop-c#";
inline constexpr const char kCoinPacks[] = "BuyCoinPack-c#";
inline constexpr const char kSetting[] = "Setting";

inline constexpr const char* kAll[] = {kLoading, kMenu,      kCareerMap, kGame,
                                       kShop,    kCoinPacks, kSetting};

}  // namespace bunstack::scene_names
