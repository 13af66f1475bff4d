#pragma once

// What the about box says and where its link leads: kept in one place.

#include <kevra/version.h>

namespace brixo::about {

// The version is the project's, as brixo-lng --version and brixo-editor
// --version print it.
inline constexpr const char* Title = "Brixo EDITOR Version " KEVRA_VERSION_STRING;
inline constexpr const char* ComponentLine =
    "The word list editor for Kevra, the run-time translation component.";
inline constexpr const char* Acknowledgement = "Thanks to everyone who translated a word list.";
inline constexpr const char* MakerNotice = "Made by the Brixo Editor developers.";
inline constexpr const char* WebAddress = "https://brixo-editor.example.org/";

} // namespace brixo::about
