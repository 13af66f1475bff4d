#include "editor/document/notes/list_with_notes.h"

#include "kevra/core/save_lock.h"

#include "editor/document/notes/list_notes.h"
#include "editor/document/notes/notes_file.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"
#include "kevra/core/wordlist_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace brixo {

namespace {

namespace fs = std::filesystem;

// The notes file's first bytes say whether it is one of ours.
bool startsAsNotesFile(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char head[kNotesHeader.size()];
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return std::string_view(head, got) == kNotesHeader;
}

bool sameBytes(const std::string& a, const std::string& b)
{
    std::error_code error;
    if (fs::file_size(a, error) != fs::file_size(b, error) || error)
        return false;
    try {
        return kevra::readFileBytes(a) == kevra::readFileBytes(b);
    } catch (const kevra::IoError&) {
        return false;
    }
}

// A copy of a damaged notes file under a name that no file had, or the copy
// an earlier open made of the same bytes: every command that reads the list
// comes here, and one copy is enough.
std::string keepAside(const std::string& notesPath)
{
    for (int n = 1; n < 1000; ++n) {
        const std::string copy = notesPath + ".damaged" + (n > 1 ? "-" + std::to_string(n) : std::string());
        std::error_code error;
        if (fs::exists(copy, error) || error) {
            if (!error && sameBytes(notesPath, copy))
                return copy;
            continue;
        }
        if (fs::copy_file(notesPath, copy, fs::copy_options::none, error))
            return copy;
        return {};
    }
    return {};
}

std::string damaged(const std::string& notesPath, const std::string& what)
{
    const std::string copy = keepAside(notesPath);
    return what + (copy.empty() ? "; no copy of it could be made, and the next save replaces it"
                                : "; the list opens without its notes, which are kept in " + copy);
}

// The notes file's bytes, or none (a problem told) when it is too large or unreadable.
std::optional<std::string> readNotesBytes(const std::string& notesPath, size_t most, std::vector<std::string>& problems)
{
    struct stat st{};
    if (::stat(notesPath.c_str(), &st) != 0)
        return std::nullopt; // no notes file: no notes
    if (!S_ISREG(st.st_mode)) {
        problems.push_back(notesPath + ": not a notes file (not a regular file)");
        return std::nullopt;
    }
    if (static_cast<unsigned long long>(st.st_size) > most) {
        problems.push_back(damaged(notesPath, NotesFileError(notesPath, 0,
                                                             "too large for a notes file (" + std::to_string(st.st_size)
                                                                 + " bytes; at most " + std::to_string(most) + ")")
                                                  .what()));
        return std::nullopt;
    }
    try {
        return kevra::readFileBytes(notesPath);
    } catch (const kevra::IoError& e) {
        problems.push_back(notesPath + ": " + e.what() + "; the list opens without its notes");
        return std::nullopt;
    }
}

} // namespace

std::string notesPathOf(const std::string& listPath) { return listPath + ".notes"; }

ListWithNotes readListWithNotes(const std::string& path, size_t mostNotesBytes)
{
    kevra::ByteBuffer bytes;
    kevra::WordListLayout layout;
    if (!kevra::readWordListLayout(path, bytes, layout))
        throw kevra::IoError(kevra::io_text::ReadBeyondEnd);
    const auto loaded = LoadedRows::adopt(std::move(bytes), std::move(layout));
    ListWithNotes result{WordList::fromLoadedRows(loaded), {}};

    const std::string notesPath = notesPathOf(path);
    const auto text = readNotesBytes(notesPath, mostNotesBytes, result.problems);
    if (!text)
        return result;
    NotesStore store;
    try {
        store = readNotesText(*text, notesPath);
    } catch (const NotesFileError& e) {
        result.problems.push_back(damaged(notesPath, e.what()));
        return result;
    }
    if (store.listHash != listBytesHash(loaded->bytes()))
        result.problems.push_back(notesPath + ": saved with other contents of " + path
                                  + " (a save was interrupted, or the list was changed without them); the notes "
                                    "apply where their native strings match");
    applyNotes(result.list, std::move(store));
    return result;
}

SavedNotes saveListWithNotes(WordList& list, const std::string& path)
{
    SavedNotes saved;
    saved.dropped = list.listNotes().unmatched;
    const kevra::ByteBuffer bytes = list.toFileBytes();
    NotesStore store = collectNotes(list);
    const std::string notesPath = notesPathOf(path);
    const bool hadFile = kevra::fileExists(notesPath);

    // The pair under the list's lock: another save of this list waits until
    // both files are written. The list first: a kill before the notes leaves
    // the old notes, whose hash no longer names the list.
    kevra::SaveLock lock(path);
    kevra::writeFileAtomically(path, bytes.view(), lock);

    ListNotes kept = list.listNotes();
    kept.unmatched = 0;
    list.setListNotes(std::move(kept));
    if (store.empty() && !hadFile)
        return saved;
    try {
        if (hadFile && !startsAsNotesFile(notesPath) && keepAside(notesPath).empty())
            throw kevra::IoError("not a notes file, and no copy of it could be made");
        if (store.empty()) {
            if (std::remove(notesPath.c_str()) != 0 && errno != ENOENT)
                throw kevra::IoError(kevra::ioErrorText(errno));
            saved.removed = true;
            return saved;
        }
        store.listHash = listBytesHash(bytes.view());
        kevra::writeFileAtomically(notesPath, writeNotesText(store));
        saved.written = true;
    } catch (const kevra::IoError& e) {
        throw NotesIoError(notesPath + ": " + e.what());
    }
    return saved;
}

} // namespace brixo
