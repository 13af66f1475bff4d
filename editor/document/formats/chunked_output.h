#pragma once

// A writer's bytes, handed to a sink a few megabytes at a time: whatever the
// size of the file, the room they take is one piece, reused. The writer
// appends to text() and calls itemEnded() between items (records, units), so
// that until then it may still take back what it appended to an item.

#include "kevra/core/byte_sink.h"

#include <string>

namespace brixo::formats {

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
    static constexpr size_t kPiece = size_t(4) << 20;

    void handOver()
    {
        if (!text_.empty())
            sink_.write(text_);
        text_.clear();
    }

    kevra::ByteSink& sink_;
    std::string text_;
};

} // namespace brixo::formats
