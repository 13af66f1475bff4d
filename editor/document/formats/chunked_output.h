#pragma once

// A writer's bytes, handed to a sink about a megabyte at a time: whatever the
// size of the file, the room they take is one piece, reused. The writer
// appends to text() and calls itemEnded() between items (records, units), so
// that until then it may still take back what it appended to an item.

#include "kevra/core/byte_buffer.h"
#include "kevra/core/byte_sink.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace brixo::formats {

// How much a writer gathers before it hands it over.
constexpr size_t kPiece = size_t(1) << 20;

class ChunkedOutput {
public:
    explicit ChunkedOutput(kevra::ByteSink& sink) : sink_(sink) {}
    ChunkedOutput(const ChunkedOutput&) = delete;
    ChunkedOutput& operator=(const ChunkedOutput&) = delete;

    std::string& text() { return text_; }
    void itemEnded()
    {
        if (text_.size() >= kPiece)
            handOver();
    }
    // The rest; nothing is handed over unless this is called.
    void finish() { handOver(); }

private:
    void handOver()
    {
        if (!text_.empty())
            sink_.write(text_);
        text_.clear();
    }

    kevra::ByteSink& sink_;
    std::string text_;
};

// The same for a writer that puts its bytes in place rather than appending
// them one call at a time: room(most) gives at least `most` bytes to write
// at the returned position, done(end) says how far it wrote. What is written
// there without a done() is not kept: a writer drops an item that way.
class ChunkedBytes {
public:
    explicit ChunkedBytes(kevra::ByteSink& sink) : sink_(sink) {}
    ChunkedBytes(const ChunkedBytes&) = delete;
    ChunkedBytes& operator=(const ChunkedBytes&) = delete;

    char* room(size_t most)
    {
        if (size_ - used_ < most)
            grow(most);
        return buffer_.get() + used_;
    }
    void done(const char* end) { used_ = static_cast<size_t>(end - buffer_.get()); }
    void itemEnded()
    {
        if (used_ >= kPiece)
            handOver();
    }
    void finish() { handOver(); }

private:
    void grow(size_t most)
    {
        size_ = std::max(2 * kPiece, used_ + most + kPiece);
        Buffer larger(static_cast<char*>(kevra::allocateTable(size_)));
        if (used_ > 0)
            std::memcpy(larger.get(), buffer_.get(), used_);
        buffer_ = std::move(larger);
    }
    void handOver()
    {
        if (used_ > 0)
            sink_.write({buffer_.get(), used_});
        used_ = 0;
    }

    kevra::ByteSink& sink_;
    using Buffer = std::unique_ptr<char, kevra::TableFree>;
    Buffer buffer_;
    size_t size_ = 0, used_ = 0;
};

} // namespace brixo::formats
