#pragma once
// Texts of the start-up, exactly as the user sees them; the window layer
// shows them (this library shows no window).

namespace startup {

// 61299, formatted with the folder; caption 61300.
inline constexpr const char* kTextDirectoryDoesNotExist = "Directory '%s' does not exist";
inline constexpr const char* kTextBoundaryMaps = "Boundary Maps";

}  // namespace startup
