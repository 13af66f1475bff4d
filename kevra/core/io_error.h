#pragma once

#include <stdexcept>
#include <string>

namespace kevra {

// The one error type of every file operation. Its text is what the user is
// shown, so it carries the program's own wording ("File not found",
// "Read beyond end of file", "File access denied", ...).
class IoError : public std::runtime_error {
public:
    explicit IoError(const std::string& text) : std::runtime_error(text) {}
};

namespace io_text {
inline constexpr const char* FileNotFound = "File not found";
inline constexpr const char* ReadBeyondEnd = "Read beyond end of file";
inline constexpr const char* AccessDenied = "File access denied";
inline constexpr const char* DiskFull = "Disk full";
inline constexpr const char* IoFailure = "Input/output error";
inline constexpr const char* ChangedWhileRead = "The file changed while it was read";
} // namespace io_text

} // namespace kevra
