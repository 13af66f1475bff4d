#include "tools/brixo-lng/file_access.h"

#include "tools/brixo-lng/cli.h"

#include "editor/document/notes/list_with_notes.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/interrupted_save.h"
#include "kevra/core/posix_file.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace brixo::lng {

namespace {

bool isStandardStream(const std::string& path)
{
    return path == "-";
}

std::string readAll(int fd)
{
    std::string bytes;
    char piece[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw kevra::IoError(kevra::ioErrorText(errno));
        if (n == 0)
            return bytes;
        bytes.append(piece, static_cast<size_t>(n));
    }
}

// A list written to a file (not standard output, a device or a pipe) gets
// its notes file beside it.
bool keepsNotes(const std::string& path)
{
    if (isStandardStream(path))
        return false;
    struct stat st{};
    return ::stat(path.c_str(), &st) != 0 ? errno == ENOENT : S_ISREG(st.st_mode);
}

} // namespace

kevra::StaleCopyRemoved noteStaleCopies(const std::string& path)
{
    return [path](const std::string& copy, kevra::StaleCopy why) {
        const char* reason = why == kevra::StaleCopy::SaveFinished ? "that save had finished"
                             : why == kevra::StaleCopy::SaveNotBegun ? "that save had not begun to write"
                                                                     : "the file was written since";
        noteWhileRunning(path + ": the copy an interrupted save left (" + copy + ") is removed: " + reason);
    };
}

void NamedSink::write(std::string_view bytes)
{
    try {
        sink_.write(bytes);
    } catch (const FileError&) {
        throw;
    } catch (const kevra::IoError& e) {
        throw FileError(name_ + ": " + e.what());
    }
}

void warnOfInterruptedSave(const std::string& path)
{
    if (isStandardStream(path))
        return;
    const auto save = kevra::findInterruptedSave(path, noteStaleCopies(path));
    if (!save)
        return;
    char date[32];
    std::tm local {};
    ::localtime_r(&save->date, &local);
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
    noteWhileRunning("warning: " + path + ": an interrupted save left a copy of it from " + date + " ("
                     + save->copy + "); 'brixo-lng restore " + path + "' puts it back");
}

namespace {

// Whether a file that begins with `head` (its first four bytes at least)
// and has `size` bytes could be a word list: its language count is not
// negative and that many names fit, even empty ones. A text or a picture
// read as a count asks for hundreds of millions.
bool couldBeWordList(std::string_view head, uint64_t size)
{
    if (head.size() < 4)
        return false;
    int32_t count = 0;
    std::memcpy(&count, head.data(), 4);
    // (A save in place marks a list it has not finished with the largest
    // count: that is a word list, cut short.)
    return count == INT32_MAX || (count >= 0 && uint64_t(count) * 4 <= size - 4);
}

} // namespace

std::string fileErrorText(const std::string& name, const std::string& text)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (name != "standard input" && name != "standard output") {
        const fs::path path(name);
        if (text == kevra::io_text::AccessDenied && fs::is_directory(path, ec))
            return name + ": is a folder";
        if (text == kevra::io_text::FileNotFound && path.has_parent_path() && !fs::exists(path.parent_path(), ec))
            return name + ": No such folder";
        if (text == kevra::io_text::ReadBeyondEnd && fs::is_regular_file(path, ec)) {
            std::ifstream in(path, std::ios::binary);
            std::string head(4, '\0');
            in.read(head.data(), std::streamsize(head.size()));
            head.resize(size_t(in.gcount()));
            const auto size = fs::file_size(path, ec);
            if (!ec && !couldBeWordList(head, size))
                return name + ": not a word list";
        }
    }
    return name + ": " + text;
}

std::string inputName(const std::string& path)
{
    return isStandardStream(path) ? "standard input" : path;
}

std::string outputName(const std::string& path)
{
    return isStandardStream(path) ? "standard output" : path;
}

std::string readInput(const std::string& path)
{
    warnOfInterruptedSave(path);
    return aboutFile(inputName(path), [&] {
        return isStandardStream(path) ? readAll(STDIN_FILENO) : kevra::readFileBytes(path);
    });
}

WordList readList(const std::string& path)
{
    warnOfInterruptedSave(path);
    if (!isStandardStream(path))
        return aboutFile(path, [&] {
            ListWithNotes read = readListWithNotes(path);
            for (const auto& problem : read.problems)
                noteWhileRunning("warning: " + problem);
            return std::move(read.list);
        });
    const std::string bytes = readInput(path);
    kevra::ByteBuffer buffer(bytes.size());
    if (!bytes.empty())
        std::memcpy(buffer.data(), bytes.data(), bytes.size());
    return aboutFile(inputName(path), [&] { return WordList::fromFileBytes(std::move(buffer)); });
}

kevra::WordListContents readContents(const std::string& path)
{
    const std::string bytes = readInput(path);
    return aboutFile(inputName(path), [&] { return kevra::parseWordListStrict(bytes); });
}

void readLayout(const std::string& path, kevra::ByteBuffer& bytes, kevra::WordListLayout& layout)
{
    warnOfInterruptedSave(path);
    if (isStandardStream(path)) {
        const std::string text = readInput(path);
        bytes = kevra::ByteBuffer(text.size());
        if (!text.empty())
            std::memcpy(bytes.data(), text.data(), text.size());
    }
    aboutFile(inputName(path), [&] {
        const bool laidOut = isStandardStream(path) ? kevra::layoutWordList(bytes.view(), layout)
                                                    : kevra::readWordListLayout(path, bytes, layout);
        if (!laidOut || !layout.complete)
            throw kevra::IoError(kevra::io_text::ReadBeyondEnd);
    });
}

void writeOutput(const std::string& path, std::string_view bytes)
{
    writeOutput(path, [bytes](kevra::ByteSink& sink) { sink.write(bytes); });
}

void writeOutput(const std::string& path, const kevra::WriteBytes& write)
{
    warnOfInterruptedSave(path);
    aboutFile(outputName(path), [&] {
        if (isStandardStream(path)) {
            kevra::FdSink out(STDOUT_FILENO);
            NamedSink named(out, outputName(path));
            return write(named);
        }
        // Devices, pipes and /dev/stdout are written through, files replaced whole.
        kevra::writeFileAtomically(path, [&](kevra::ByteSink& sink) {
            NamedSink named(sink, path);
            write(named);
        });
    });
}

void writeList(const std::string& path, const WordList& list)
{
    if (!keepsNotes(path)) {
        writeOutput(path, list.toFileBytes().view());
        return;
    }
    warnOfInterruptedSave(path);
    WordList saved = list; // shares the rows
    const SavedNotes notes = aboutFile(path, [&] {
        try {
            return saveListWithNotes(saved, path);
        } catch (const NotesIoError& e) {
            throw FileError(e.what());
        }
    });
    if (notes.dropped)
        noteWhileRunning(notesPathOf(path) + ": " + std::to_string(notes.dropped)
                         + " notes dropped, their strings are gone");
}

} // namespace brixo::lng
