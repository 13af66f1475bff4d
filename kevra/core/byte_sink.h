#pragma once

// Where a writer's bytes go, a piece at a time: a file being saved, standard
// output, a string. A writer that hands its bytes over as it makes them needs
// no room for the whole file.

#include <functional>
#include <string>
#include <string_view>

namespace kevra {

class ByteSink {
public:
    // Takes all of `bytes`; throws IoError when they cannot be written.
    virtual void write(std::string_view bytes) = 0;

protected:
    ~ByteSink() = default;
};

// Makes a file's bytes into a sink. A save may run it more than once (see
// writeFileAtomically), so each run must write the same bytes.
using WriteBytes = std::function<void(ByteSink&)>;

// Appends to a string.
class StringSink final : public ByteSink {
public:
    explicit StringSink(std::string& out) : out_(out) {}
    void write(std::string_view bytes) override { out_.append(bytes); }

private:
    std::string& out_;
};

// Writes to an open file descriptor from where it stands (a pipe, a
// device, a file being written from its start).
class FdSink final : public ByteSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    void write(std::string_view bytes) override;

private:
    int fd_;
};

// The bytes `write` makes, collected in a string.
std::string collectBytes(const WriteBytes& write);

} // namespace kevra
