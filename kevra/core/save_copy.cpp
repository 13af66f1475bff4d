/*
 * Writes, finds, reads and removes the files that hold a target's old bytes during a save in
 * place. A copy is built under a temporary name, synced, then renamed, so a finished name stands
 * for a whole copy. Its header is written by one function and read back by one parser, which
 * serves both the folder search and the reading of the old bytes. Name building and searching
 * share the same stem functions, so a change to the naming must reach both sides.
 */
#include "kevra/core/save_copy.h"

#include "kevra/core/file_bytes.h"
#include "kevra/core/io_error.h"
#include "kevra/core/posix_file.h"
#include "kevra/core/temporary_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace kevra {

namespace {

// Version 1 named the file; 2 adds a line "OLDSIZE OLDHASH NEWSIZE NEWHASH"
// (sizes in decimal, hashes in 16 hex digits).
constexpr std::string_view kMagic = "brixo-editor save copy 2\n";
constexpr std::string_view kMagicWithoutStates = "brixo-editor save copy 1\n";
// The parser skips the first line by the length of kMagic whichever version it met, so both must
// be equally long.
static_assert(kMagic.size() == kMagicWithoutStates.size());
// The longest states line: two sizes of up to 20 digits, two hashes of 16, and a separator after
// each, 76 bytes in all.
constexpr size_t kStatesLine = 2 * (20 + 1 + 16 + 1);
constexpr std::string_view kCopySuffix = ".brixo-backup";
constexpr size_t kRandomLength = 6;

std::string baseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "/home/ann/list.lng" as one file name: "%2Fhome%2Fann%2Flist.lng".
std::string encodedPath(const std::string& absolute)
{
    // The percent sign is encoded too, so different paths cannot give the same name: "/a%2Fb"
    // becomes "%2Fa%252Fb", while "/a/b" becomes "%2Fa%2Fb".
    std::string name;
    for (const char c : absolute) {
        if (c == '/')
            name += "%2F";
        else if (c == '%')
            name += "%25";
        else
            name += c;
    }
    return name;
}

// The start of a copy's name: what comes before ".XXXXXX.brixo-backup",
// shortened to fit.
std::string copyStem(const std::string& stem)
{
    // With a NAME_MAX of 255 this leaves 255 - 1 - 6 - 13 = 235 bytes. Two long names may share a
    // shortened stem; the path in the header tells them apart.
    const size_t room = NAME_MAX - 1 - kRandomLength - kCopySuffix.size();
    return stem.size() > room ? stem.substr(0, room) : stem;
}

// Beside the file: ".list.lng"; in the state folder, the encoded path.
std::string besideStem(const std::string& target)
{
    return '.' + baseName(target);
}

// A new or removed name is sure to outlast a crash only once its folder is synced as well.
void syncFolder(const std::string& folder)
{
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0)
        throwForErrno(errno);
}

void makeFolders(const std::string& folder)
{
    // Starts past the leading slash and makes each parent before its child: "/a/b" gives "/a",
    // then "/a/b". Folders already there are passed over.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            throwForErrno(errno);
        if (slash == std::string::npos)
            return;
    }
}

std::string stateText(const FileState& state)
{
    char text[40];
    std::snprintf(text, sizeof text, "%llu %016llx", state.size, state.hash);
    return text;
}

std::string header(const std::string& absolute, const FileState& before, const FileState& after)
{
    return std::string(kMagic) + std::to_string(absolute.size()) + '\n' + absolute + '\n' + stateText(before) + ' '
           + stateText(after) + '\n';
}

// The states line of a version 2 header at `at`; npos when it is none.
size_t parseStates(std::string_view bytes, size_t at, SaveCopy& copy)
{
    const size_t newline = bytes.find('\n', at);
    if (newline == std::string_view::npos || newline - at > kStatesLine)
        return std::string_view::npos;
    const std::string line(bytes.substr(at, newline - at));
    FileState before, after;
    int end = 0;
    // The %n is not among the four conversions counted. It gives where the match ended, so a line
    // with anything after the last hash is refused.
    if (std::sscanf(line.c_str(), "%llu %16llx %llu %16llx%n", &before.size, &before.hash, &after.size, &after.hash,
                    &end)
            != 4
        || size_t(end) != line.size())
        return std::string_view::npos;
    copy.before = before;
    copy.after = after;
    return newline + 1;
}

// The header's file name (and states) and where the old bytes start, or
// npos for bytes that are no copy of ours.
size_t parseHeader(std::string_view bytes, SaveCopy& copy)
{
    const bool withStates = bytes.starts_with(kMagic);
    if (!withStates && !bytes.starts_with(kMagicWithoutStates))
        return std::string_view::npos;
    size_t at = kMagic.size();
    const size_t newline = bytes.find('\n', at);
    // At most six digits are taken, which keeps the length below 1,000,000 and the sum from
    // overflowing.
    if (newline == std::string_view::npos || newline == at || newline - at > 6)
        return std::string_view::npos;
    size_t length = 0;
    for (; at < newline; ++at) {
        if (bytes[at] < '0' || bytes[at] > '9')
            return std::string_view::npos;
        length = length * 10 + static_cast<size_t>(bytes[at] - '0');
    }
    at = newline + 1;
    // The name is taken by its length, so it may itself hold a newline. For "8\n/a/x.lng\n", nine
    // more bytes must be there and the ninth must be the newline.
    if (bytes.size() - at < length + 1 || bytes[at + length] != '\n')
        return std::string_view::npos;
    copy.target.assign(bytes.substr(at, length));
    at += length + 1;
    return withStates ? parseStates(bytes, at, copy) : at;
}

// The name a copy file has when it is whole, from its temporary file's.
std::string copyName(const std::string& folder, const std::string& stem, const std::string& temporary)
{
    // Reuses the six characters that stand before the temporary file's suffix, so this depends on
    // how temporary files are named.
    const std::string random = temporary.substr(temporary.size() - kTemporarySuffixLength - kRandomLength, kRandomLength);
    return folder + '/' + copyStem(stem) + '.' + random + std::string(kCopySuffix);
}

// The copies in `folder` whose name starts with the stem and whose header
// names a file that `belongs` accepts.
template <typename Belongs>
void collectCopies(const std::string& folder, const std::string& stem, Belongs&& belongs, std::vector<SaveCopy>& out)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::string start = copyStem(stem) + '.';
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The exact length keeps out longer names that merely share the stem, such as those of a
        // file whose own name goes on after a dot.
        if (name.size() != start.size() + kRandomLength + kCopySuffix.size() || !name.starts_with(start)
            || !name.ends_with(kCopySuffix))
            continue;
        const std::string path = folder + '/' + name;
        // A symbolic link is refused, and O_NONBLOCK keeps the open from hanging on a named pipe
        // before the type is checked.
        Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // Room for the longest header, so the old bytes need not be read: the 8 covers six length
        // digits and the newlines after the length and the name.
        std::string head(kMagic.size() + 8 + PATH_MAX + 1 + kStatesLine + 1, '\0');
        const ssize_t n = ::pread(fd.get(), head.data(), head.size(), 0);
        if (n <= 0)
            continue;
        head.resize(static_cast<size_t>(n));
        SaveCopy copy;
        if (parseHeader(head, copy) == std::string_view::npos || !belongs(copy.target))
            continue;
        copy.path = path;
        copy.date = st.st_mtim.tv_sec;
        copy.nanoseconds = st.st_mtim.tv_nsec;
        out.push_back(std::move(copy));
    }
    ::closedir(dir);
}

} // namespace

std::string absolutePath(const std::string& path)
{
    char* folder = ::realpath(directoryOf(path).c_str(), nullptr);
    if (!folder)
        throwForErrno(errno);
    std::string absolute(folder);
    std::free(folder);
    // Only the root folder comes back from realpath with a slash at its end, and it must not get a
    // second one.
    if (absolute.back() != '/')
        absolute += '/';
    return absolute + baseName(path);
}

std::string stateFolder()
{
    // A relative value is passed over, here and for HOME, since the folder would then depend on
    // where the program was started.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        return std::string(state) + "/brixo-editor";
    std::string home;
    if (const char* env = std::getenv("HOME"); env && env[0] == '/')
        home = env;
    else if (const passwd* user = ::getpwuid(::geteuid()); user && user->pw_dir)
        home = user->pw_dir;
    else
        throwForErrno(ENOENT);
    return home + "/.local/state/brixo-editor";
}

FileState stateOf(std::string_view bytes)
{
    return {bytes.size(), XXH3_64bits(bytes.data(), bytes.size())};
}

std::string writeSaveCopy(const std::string& target, std::string_view old, std::string_view fresh)
{
    const std::string absolute = absolutePath(target);
    std::string folder = directoryOf(target);
    std::string stem = besideStem(target);
    int err = 0;
    auto temporary = std::make_unique<TemporaryFile>(target, &err);
    if (temporary->fd() < 0) {
        // A folder the user cannot write: the copy goes to the user's own.
        if (err != EACCES && err != EPERM && err != EROFS)
            throwForErrno(err);
        folder = stateFolder();
        makeFolders(folder);
        removeLeftTemporaries(folder);
        stem = encodedPath(absolute);
        temporary = std::make_unique<TemporaryFile>(folder + '/' + stem);
    }
    unsigned long long written = 0;
    // The header needs the hashes of both the old and the new bytes, so the new content must be
    // complete before the copy is begun.
    if (const int e = writeOn(temporary->fd(), header(absolute, stateOf(old), stateOf(fresh)), written, false))
        throwForErrno(e);
    if (const int e = writeOn(temporary->fd(), old, written, false))
        throwForErrno(e);
    // The content must be on disk before the rename, or a crash could leave the final name on a
    // partial copy.
    if (::fsync(temporary->fd()) != 0)
        throwForErrno(errno);
    saveStepReached(SaveStep::CopyWritten);

    const std::string name = copyName(folder, stem, temporary->name());
    // The flag makes the rename fail with EEXIST when a copy of that name is already there.
    if (::renameat2(AT_FDCWD, temporary->name().c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL)
            throwForErrno(errno);
        if (::rename(temporary->name().c_str(), name.c_str()) != 0) // no such flag on this file system
            throwForErrno(errno);
    }
    temporary->keep();
    syncFolder(folder);
    saveStepReached(SaveStep::CopyKept);
    return name;
}

std::vector<SaveCopy> saveCopiesOf(const std::string& target)
{
    std::vector<SaveCopy> copies;
    std::string absolute;
    try {
        absolute = absolutePath(target);
    } catch (const IoError&) {
        return copies;
    }
    const std::string name = baseName(target);
    // Beside the file only the last part of the saved path is compared, so a copy is still found
    // after its folder was moved or renamed. In the state folder, which serves many folders, the
    // whole path must match.
    collectCopies(directoryOf(target), besideStem(target),
                  [&](const std::string& saved) { return baseName(saved) == name; }, copies);
    try {
        collectCopies(stateFolder(), encodedPath(absolute),
                      [&](const std::string& saved) { return saved == absolute; }, copies);
    } catch (const IoError&) {
        // no home: no copies there
    }
    // Copies made within one second are ordered by nanoseconds: at equal dates, 900 comes before
    // 200. The search for an interrupted save relies on this order.
    std::stable_sort(copies.begin(), copies.end(),
                     [](const SaveCopy& a, const SaveCopy& b) {
                         return a.date != b.date ? a.date > b.date : a.nanoseconds > b.nanoseconds;
                     });
    return copies;
}

std::string savedBytesOf(const std::string& copy, SaveCopy* header)
{
    std::string bytes = readFileBytes(copy);
    SaveCopy parsed;
    const size_t start = parseHeader(bytes, parsed);
    if (start == std::string_view::npos)
        throw IoError(io_text::ReadBeyondEnd);
    // Only what the header tells is filled in; the path and dates stay as the caller set them.
    // Bytes that are no copy throw before anything is changed.
    if (header) {
        header->target = std::move(parsed.target);
        header->before = parsed.before;
        header->after = parsed.after;
    }
    bytes.erase(0, start);
    return bytes;
}

void removeSaveCopy(const std::string& copy)
{
    // A copy already gone counts as removed, and its folder is still synced.
    if (::unlink(copy.c_str()) != 0 && errno != ENOENT)
        throwForErrno(errno);
    syncFolder(directoryOf(copy));
    saveStepReached(SaveStep::CopyRemoved);
}

} // namespace kevra
