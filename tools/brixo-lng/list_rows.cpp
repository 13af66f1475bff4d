#include "tools/brixo-lng/list_rows.h"

#include "tools/brixo-lng/file_access.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"

#include <optional>
#include <sys/stat.h>

namespace brixo::lng {

namespace {

[[noreturn]] void notWhole()
{
    throw kevra::IoError(kevra::io_text::ReadBeyondEnd);
}

} // namespace

ListRows::ListRows(const std::string& path) : name_(inputName(path))
{
    warnOfInterruptedSave(path);
    // A pipe or a device is read once, whole (a pipe opened twice would
    // lose its bytes, or wait for a second writer).
    struct stat st {};
    if (path != "-" && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        aboutFile(name_, [&] {
            auto file = std::make_unique<kevra::WindowedFile>(path);
            if (!file->regular() || file->size() > kevra::kMostOffsetBytes)
                return; // read whole below
            // This pass only learns whether the file is whole and where its
            // cells lie; forEachRow reads it again.
            std::optional<kevra::BasicWordListLayouter<uint32_t>> layouter;
            file->read([&](const char* data, size_t offset, size_t got, size_t total) {
                if (!layouter)
                    layouter.emplace(data, total);
                layouter->moveTo(data, offset);
                layouter->feed(data + got);
                return layouter->nextOffset();
            });
            // Every byte was laid out and the last row is whole: the
            // layouter's end needs none of the bytes, gone with the window.
            if (!layouter || layouter->nextOffset() != file->size()
                || layouter->cellsLaidOut() % layouter->cellsPerRow() != 0)
                notWhole();
            char none = 0;
            layouter->moveTo(&none, file->size());
            if (!layouter->finish(&none, offsets_) || !offsets_.complete)
                notWhole();
            layout_.languages = std::move(offsets_.languages);
            layout_.utf8 = offsets_.utf8;
            file_ = std::move(file);
        });
    }
    if (!file_)
        readLayout(path, bytes_, layout_);
}

kevra::TextEncoding ListRows::encoding() const
{
    return layout_.utf8 ? kevra::TextEncoding::Utf8 : kevra::TextEncoding::Windows1252;
}

void ListRows::forEachRow(const Row& row)
{
    const size_t n = cellsPerRow();
    std::vector<std::string_view> cells(n);
    if (!file_) {
        for (size_t first = 0; first < layout_.cells.size(); first += n) {
            for (size_t c = 0; c < n; ++c)
                cells[c] = kevra::cellAt(layout_.cells[first + c]);
            row(cells.data());
        }
        return;
    }
    // The rows whole in each window, their cells where the first pass found
    // them: bytes that differ now cannot move a cell out of its window.
    const auto& at = offsets_.cells;
    const size_t rows = at.size() / n;
    size_t next = 0;
    const kevra::WindowArrived hand = [&](const char* data, size_t offset, size_t got, size_t total) {
        const auto endOf = [&](size_t k) { return k < at.size() ? size_t(at[k]) : total; };
        for (; next < rows && endOf((next + 1) * n) <= offset + got; ++next) {
            for (size_t c = 0; c < n; ++c) {
                const size_t k = next * n + c;
                cells[c] = std::string_view(data + (at[k] + 4 - offset), endOf(k + 1) - at[k] - 4);
            }
            row(cells.data());
        }
        return next < rows ? size_t(at[next * n]) : offset + got;
    };
    aboutFile(name_, [&] {
        file_->read(hand);
        if (next != rows)
            throw kevra::IoError(kevra::io_text::ChangedWhileRead);
    });
}

} // namespace brixo::lng
