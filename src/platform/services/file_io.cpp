/*
 * Whole-file reads, atomic replaces, appends and buffered writing over raw POSIX descriptors.
 * Results come back as FileResult or as a writer's stored error, with the message built from errno
 * before any cleanup call can change it. The write paths share WriteFully for their bytes, and
 * each failure path closes its descriptor. FileWriter gathers bytes in memory and passes them on
 * at a size threshold, on Flush or on Close.
 */
#include "platform/services/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t WriterBuffer = 64u << 10;
constexpr int WriteFlags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// write may take fewer bytes than asked, so the loop goes on from where it stopped: of 10 bytes
// with 4 taken, p moves by 4 and left becomes 6. On false, errno still holds the cause, and part
// of the bytes may already be in the file.
bool WriteFully(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A symlink at the end of the path refuses O_NOFOLLOW with ELOOP; say so plainly.
std::string OpenError() {
    return errno == ELOOP ? std::string("open: the path is a symbolic link") : Errno("open");
}

}  // namespace

FileResult ReadRegularFile(const fs::path& path, std::size_t limit, std::string& text) {
    // Non-blocking, so a named pipe cannot stall the open; it is refused just below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return FileResult::Fail(errno == ENOENT ? std::string("no such file") : Errno("cannot open"));
    auto fail = [&](std::string message) {
        ::close(fd);
        return FileResult::Fail(std::move(message));
    };
    struct stat st {};
    // Asks the open descriptor, not the path, so the checks and the reads concern the same file
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return fail(Errno("cannot read the size"));
    if (!S_ISREG(st.st_mode)) return fail(S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file");
    if (static_cast<std::uint64_t>(st.st_size) > limit) return fail("file too large");
    std::string out;
    out.reserve(static_cast<std::size_t>(st.st_size) + ReadSlack);
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(Errno("read error"));
        }
        if (n == 0) break;
        out.append(chunk, static_cast<std::size_t>(n));
        if (out.size() > limit) return fail("file too large");  // it grew while we read
    }
    ::close(fd);
    // The caller's string changes only on success; each failure above leaves it as it was.
    text = std::move(out);
    return FileResult::Ok();
}

bool IsAtomicTempName(std::string_view name) {
    // ".NAME.tmp-XXXXXX", as mkstemp fills the six places.
    constexpr std::size_t Suffix = 6;
    // The shortest match has 13 characters: dot, one name character, the 5 of the marker and 6
    // more, as in ".a.tmp-Ab12Cd". This check also keeps the subtractions below from wrapping.
    if (name.size() < 1 + 1 + AtomicTempMarker.size() + Suffix || name.front() != '.') return false;
    std::string_view tail = name.substr(name.size() - Suffix);
    for (char c : tail)
        if (!(std::isalnum(static_cast<unsigned char>(c)))) return false;
    return name.substr(name.size() - Suffix - AtomicTempMarker.size(), AtomicTempMarker.size()) == AtomicTempMarker;
}

FileResult WriteFileAtomically(const fs::path& path, std::string_view bytes, bool failBeforeRename) {
    fs::path folder = path.parent_path();
    // A bare name such as "a.json" has no parent path, and the folder is opened by name further
    // down.
    if (folder.empty()) folder = ".";
    // The temp file sits in the target's folder because rename cannot cross file systems. mkstemp
    // overwrites the X's in this string, so unlink and rename later see the real name.
    std::string temp = (folder / ("." + path.filename().string() + std::string(AtomicTempMarker) + "XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return FileResult::Fail(Errno("cannot create a temp file"));
    auto abandon = [&](std::string message) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return FileResult::Fail(std::move(message));
    };
    // mkstemp creates the file for its owner alone; this gives it the mode the other writers ask
    // for.
    if (::fchmod(fd, 0644) != 0) return abandon(Errno("chmod"));
    if (!WriteFully(fd, bytes)) return abandon(Errno("write"));
    // The contents must reach the disk before the rename, or a crash could leave the new name on
    // incomplete data.
    if (::fsync(fd) != 0) return abandon(Errno("fsync"));
    int closed = ::close(fd);
    // Marks the descriptor as gone even if close failed, so abandon does not close a number that
    // may already belong to another file.
    fd = -1;
    if (closed != 0) return abandon(Errno("close"));
    if (failBeforeRename) return abandon("simulated failure before rename");
    // rename replaces a symlink at the path itself, never what it points to.
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon(Errno("rename"));
    // The rename itself is durable only once the folder is synced.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return FileResult::Ok();
}

FileResult AppendToFile(const fs::path& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), WriteFlags | O_APPEND, 0644);
    if (fd < 0) return FileResult::Fail(OpenError());
    bool ok = WriteFully(fd, bytes);
    // Taken before close, which may overwrite errno; a close error is reported only if the write
    // went well.
    std::string error = ok ? std::string() : Errno("write");
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Errno("close");
    }
    return ok ? FileResult::Ok() : FileResult::Fail(error);
}

FileWriter::~FileWriter() { Close(); }

FileResult FileWriter::Open(const fs::path& path) {
    // Reopening finishes the earlier file first. Its error is then cleared, so a caller who needs
    // that result calls Close beforehand.
    Close();
    _error.clear();
    _buffer.clear();
    _fd = ::open(path.c_str(), WriteFlags | O_TRUNC, 0644);
    if (_fd < 0) {
        _error = OpenError();
        return FileResult::Fail(_error);
    }
    return FileResult::Ok();
}

// Keeps the first cause and drops the buffer, since part of it may already be written and sending
// it again would repeat bytes.
void FileWriter::Fail(const char* what) {
    if (_error.empty()) _error = Errno(what);
    _buffer.clear();
}

void FileWriter::Write(std::string_view bytes) {
    if (_fd < 0 || Failed()) return;
    _buffer.append(bytes);
    if (_buffer.size() >= WriterBuffer) Flush();
}

bool FileWriter::Flush() {
    if (_fd >= 0 && !Failed() && !_buffer.empty()) {
        if (WriteFully(_fd, _buffer)) _buffer.clear();
        else Fail("write");
    }
    return !Failed();
}

bool FileWriter::Close() {
    // A second Close only repeats the first one's result, so the destructor can run after an
    // explicit Close.
    if (_fd < 0) return !Failed();
    Flush();
    if (::close(_fd) != 0) Fail("close");
    _fd = -1;
    return !Failed();
}

}  // namespace platform
