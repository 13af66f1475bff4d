#include "kevra/core/byte_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace kevra {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kHugeFrom = size_t(4) << 20;

} // namespace

void adviseHugePages(void* p, size_t size)
{
#ifdef MADV_HUGEPAGE
    if (size >= kHugeFrom) {
        const auto from = (reinterpret_cast<uintptr_t>(p) + kHugePage - 1) & ~(kHugePage - 1);
        const auto to = (reinterpret_cast<uintptr_t>(p) + size) & ~(kHugePage - 1);
        if (to > from)
            ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE); // only advice
    }
#else
    (void)p, (void)size;
#endif
}

void* allocateTable(size_t size)
{
    void* p = nullptr;
    if (size >= kHugePage) {
        // Whole huge pages, the last one too: fresh small pages cost a fault
        // each, which in a virtual machine costs more than the 2 MB of
        // memory that rounding up may leave unused.
        const size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
        p = std::aligned_alloc(kHugePage, rounded);
#ifdef MADV_HUGEPAGE
        if (p)
            ::madvise(p, rounded, MADV_HUGEPAGE); // only advice
#endif
    } else {
        p = std::malloc(size ? size : 1);
    }
    if (!p)
        throw std::bad_alloc();
    return p;
}

void TableFree::operator()(void* p) const noexcept
{
    std::free(p);
}

ByteBuffer::ByteBuffer(size_t size) : size_(size)
{
    if (size == 0)
        return;
    void* p = nullptr;
    if (size >= kHugeFrom) {
        const size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
        p = std::aligned_alloc(kHugePage, rounded);
#ifdef MADV_HUGEPAGE
        // Only advice: without it, ordinary pages. The last, partly used
        // 2 MB stays in ordinary pages, so that it holds no more memory than
        // what is written into it.
        if (p)
            ::madvise(p, size / kHugePage * kHugePage, MADV_HUGEPAGE);
#endif
    } else {
        p = std::malloc(size);
    }
    if (!p)
        throw std::bad_alloc();
    data_.reset(static_cast<char*>(p));
}

ByteBuffer ByteBuffer::mapping(const char* p, size_t size)
{
    ByteBuffer buffer;
    buffer.data_ = std::unique_ptr<char[], Free>(const_cast<char*>(p), Free{size});
    buffer.size_ = size;
    return buffer;
}

void ByteBufferFree::operator()(char* p) const
{
    if (mappedSize)
        ::munmap(p, mappedSize);
    else
        std::free(p);
}

} // namespace kevra
