#pragma once
// The class and captions by which the program's own windows are found.

#include "toolkit/window_names.h"

namespace quellmark {

using tk::kFormClass;
inline constexpr const char* kOldFormClass = "ThunderForm";
inline constexpr const char* kSettingsTitle = "Project Quellmark";
inline constexpr const char* kGuardTitle = "Quellmark server";

}  // namespace quellmark
