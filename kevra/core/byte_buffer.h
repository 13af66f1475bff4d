#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace kevra {

// Memory for a table that is filled right after it is taken (malloc's, so
// that a process which loads again reuses it); from 2 MB on, it is whole
// huge pages (aligned to 2 MB, advised into them), which spares the page
// faults of a fresh process. Give it back with std::free (TableFree).
void* allocateTable(size_t size);

// Gives back what allocateTable took, for a std::unique_ptr of any type.
struct TableFree {
    void operator()(void* p) const noexcept;
};

// The same advice for a block taken elsewhere (a string's reserved room, say)
// that is about to be filled: the whole 2 MB pages inside it, from 4 MB on.
void adviseHugePages(void* p, size_t size);

// How a ByteBuffer gives its block back: free(), or munmap() of a mapping.
struct ByteBufferFree {
    size_t mappedSize = 0; // 0: malloc's memory
    void operator()(char* p) const;
};

// A block of bytes that is not cleared when it is made: for large buffers that
// are filled at once (a file read into memory, a file's bytes built for a save),
// where clearing them first would cost as much as filling them. Large blocks
// ask the system for huge pages, so that filling and walking them costs fewer
// page faults and address translations.
class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(size_t size);

    char* data() { return data_.get(); }
    const char* data() const { return data_.get(); }
    size_t size() const { return size_; }
    std::string_view view() const { return {data_.get(), size_}; }
    operator std::string_view() const { return view(); }

    // Keeps the first `size` bytes (never more than there are).
    void shrink(size_t size) { size_ = size < size_ ? size : size_; }

    // Takes over a read-only mapping of `size` bytes (of a file), unmapped
    // when the buffer is dropped. Its bytes must not be written.
    static ByteBuffer mapping(const char* p, size_t size);
    bool mapped() const { return data_.get_deleter().mappedSize != 0; }

private:
    using Free = ByteBufferFree;
    std::unique_ptr<char[], Free> data_;
    size_t size_ = 0;
};

} // namespace kevra
