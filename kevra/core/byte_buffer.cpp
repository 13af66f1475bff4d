#include "kevra/core/byte_buffer.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace kevra {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kHugeFrom = size_t(4) << 20;

} // namespace

void* allocateBlock(size_t size)
{
    void* p = nullptr;
    if (size >= kHugeFrom) {
        const size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
        p = std::aligned_alloc(kHugePage, rounded);
#ifdef MADV_HUGEPAGE
        if (p)
            ::madvise(p, rounded, MADV_HUGEPAGE); // only advice: without it, ordinary pages
#endif
    } else {
        p = std::malloc(size ? size : 1);
    }
    if (!p)
        throw std::bad_alloc();
    return p;
}

void releaseBlock(void* p) noexcept
{
    std::free(p);
}

ByteBuffer::ByteBuffer(size_t size) : size_(size)
{
    if (size != 0)
        data_.reset(static_cast<char*>(allocateBlock(size)));
}

void ByteBuffer::Free::operator()(char* p) const
{
    releaseBlock(p);
}

} // namespace kevra
