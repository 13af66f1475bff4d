#pragma once

// How the commands reach their files. "-" stands for standard input where a
// file is read and for standard output where one is written; any readable
// file serves as input (pipes, /dev/stdin); every error names the file it is
// about ("list.lng: Read beyond end of file"), keeping the system's text.

#include "editor/document/word_list.h"

#include "kevra/core/byte_sink.h"
#include "kevra/core/interrupted_save.h"
#include "kevra/core/io_error.h"
#include "kevra/core/wordlist_file.h"

#include <string>
#include <string_view>

namespace brixo::lng {

// An error about one file: "NAME: text". Exits 1, like every IoError.
class FileError : public kevra::IoError {
public:
    using kevra::IoError::IoError;
};

// The name errors use: the path as given, "-" as "standard input" or "standard output".
std::string inputName(const std::string& path);
std::string outputName(const std::string& path);

// "NAME: text", where the system's text says more plainly what is wrong with
// the file that name stands for: "is a folder" for a folder that cannot be
// read as a file, "No such folder" for a file in a folder that does not
// exist, "not a word list" for a file too short for a language count or
// whose count is negative or asks for more names than the file could hold.
std::string fileErrorText(const std::string& name, const std::string& text);

// Runs `work`; an IoError it throws comes back as a FileError naming `name`
// (one that already names a file passes unchanged).
template <typename Work>
decltype(auto) aboutFile(const std::string& name, Work&& work)
{
    try {
        return work();
    } catch (const FileError&) {
        throw;
    } catch (const kevra::IoError& e) {
        throw FileError(fileErrorText(name, e.what()));
    }
}

// A sink whose failures name the output they are about ("standard output:
// Disk full"), also where they arise inside work about another file (the
// rows of a dump, written while the input is read).
class NamedSink final : public kevra::ByteSink {
public:
    NamedSink(kevra::ByteSink& sink, std::string name) : sink_(sink), name_(std::move(name)) {}
    void write(std::string_view bytes) override;

private:
    kevra::ByteSink& sink_;
    std::string name_;
};

// Warns (once a run) when a save in place of that file was interrupted and
// left a copy of its old bytes, and tells how to put it back. Every read and
// write below does it; a command that reaches a file otherwise calls it.
void warnOfInterruptedSave(const std::string& path);
// Notes on standard error each copy found stale and removed (it would only
// have undone a finished save, or changed nothing).
kevra::StaleCopyRemoved noteStaleCopies(const std::string& path);

// The whole input, from a file or ("-") standard input.
std::string readInput(const std::string& path);

// A word list read with the editor's strict reader.
WordList readList(const std::string& path);
kevra::WordListContents readContents(const std::string& path);
// The same without copying a cell: `layout` points into `bytes`.
void readLayout(const std::string& path, kevra::ByteBuffer& bytes, kevra::WordListLayout& layout);

// Writes the bytes to `path`. A regular file (or a new one) is replaced only
// when the new content is complete; "-" and devices, pipes and the like
// (/dev/stdout) are written straight, since they cannot be replaced.
void writeOutput(const std::string& path, std::string_view bytes);
// The same with the bytes made while they are written (see kevra::WriteBytes).
void writeOutput(const std::string& path, const kevra::WriteBytes& write);
// A list read from a file comes with its notes (problems with them are
// warnings); one written to a file leaves its notes file beside it, one
// written to standard output or a device none.
void writeList(const std::string& path, const WordList& list);

} // namespace brixo::lng
