#pragma once
// The class and captions by which the program's own windows are found.

namespace quellmark {

inline constexpr const char* kFormClass = "ThunderRT5Form";
inline constexpr const char* kOldFormClass = "ThunderForm";
inline constexpr const char* kSettingsTitle = "Project Quellmark";
inline constexpr const char* kGuardTitle = "Quellmark server";

}  // namespace quellmark
