#include "tools/brixo-lng/file_access.h"

#include "tools/brixo-lng/cli.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/interrupted_save.h"
#include "kevra/core/posix_file.h"

#include <cerrno>
#include <cstring>
#include <ctime>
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

} // namespace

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
    const auto save = kevra::findInterruptedSave(path);
    if (!save)
        return;
    char date[32];
    std::tm local {};
    ::localtime_r(&save->date, &local);
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
    noteWhileRunning("warning: " + path + ": an interrupted save left a copy of it from " + date + " ("
                     + save->copy + "); 'brixo-lng restore " + path + "' puts it back");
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
        return aboutFile(path, [&] { return WordList::readFile(path); });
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
    writeOutput(path, list.toFileBytes().view());
}

} // namespace brixo::lng
