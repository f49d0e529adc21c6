#include "platform/services/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view TempMarker = ".tmp-";

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteFully(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool Matches(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::string_view StripSlash(std::string_view name) {
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    return name;
}

}  // namespace

Files::Files(Engine& engine) {
    std::string dir = engine.Config().dataDir;
    if (dir.empty()) {
        if (char* pref = SDL_GetPrefPath("dez", "dez")) {
            dir = pref;
            SDL_free(pref);
        }
    }
    if (dir.empty()) {
        engine.GetLog().Error("Files: no data folder; saves are off");
        return;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        engine.GetLog().Error("Files: cannot use the data folder " + dir);
        return;
    }
    _folder = fs::path(dir);
}

bool Files::IsSafeName(std::string_view name) {
    name = StripSlash(name);
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
    }
    // Our own temp files are not the game's to touch.
    return name.find(TempMarker) == std::string_view::npos;
}

std::optional<fs::path> Files::Resolve(std::string_view name) const {
    if (_folder.empty() || !IsSafeName(name)) return std::nullopt;
    return _folder / fs::path(std::string(StripSlash(name)));
}

bool Files::Exists(std::string_view name) const {
    auto path = Resolve(name);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

std::optional<std::string> Files::ReadAllText(std::string_view name, std::string* error, std::size_t limit) const {
    auto fail = [&](std::string message) -> std::optional<std::string> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    auto path = Resolve(name);
    if (!path) return fail("unsafe file name");
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) return fail("no such file");
    auto size = fs::file_size(*path, ec);
    if (ec) return fail("cannot read the size: " + ec.message());
    if (size > limit) return fail("file too large");
    std::ifstream in(*path, std::ios::binary);
    if (!in) return fail("cannot open the file");
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return fail("read error");
    if (error) error->clear();
    return text;
}

FileResult Files::WriteAllText(std::string_view name, std::string_view text) {
    auto path = Resolve(name);
    if (!path) return FileResult::Fail("unsafe file name");
    std::string tempName(1, '.');
    tempName.append(path->filename().string()).append(TempMarker).append("XXXXXX");
    std::string temp = (_folder / tempName).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return FileResult::Fail(Errno("cannot create a temp file"));
    auto abandon = [&](std::string message) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return FileResult::Fail(std::move(message));
    };
    if (::fchmod(fd, 0644) != 0) return abandon(Errno("chmod"));
    if (!WriteFully(fd, text)) return abandon(Errno("write"));
    if (::fsync(fd) != 0) return abandon(Errno("fsync"));
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon(Errno("close"));
    if (_fault == Fault::BeforeRename) return abandon("simulated failure before rename");
    if (::rename(temp.c_str(), path->c_str()) != 0) return abandon(Errno("rename"));
    // The rename itself is durable only once the folder is synced.
    int dir = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return FileResult::Ok();
}

FileResult Files::AppendLine(std::string_view name, std::string_view line) {
    auto path = Resolve(name);
    if (!path) return FileResult::Fail("unsafe file name");
    int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return FileResult::Fail(Errno("open"));
    std::string whole(line);
    whole += '\n';
    bool ok = WriteFully(fd, whole);
    std::string error = ok ? std::string() : Errno("write");
    ::close(fd);
    return ok ? FileResult::Ok() : FileResult::Fail(error);
}

FileResult Files::Delete(std::string_view name) {
    auto path = Resolve(name);
    if (!path) return FileResult::Fail("unsafe file name");
    std::error_code ec;
    if (!fs::remove(*path, ec) && ec) return FileResult::Fail("delete: " + ec.message());
    return FileResult::Ok();
}

std::vector<std::string> Files::List(std::string_view pattern) const {
    std::vector<std::string> out;
    pattern = StripSlash(pattern);
    if (_folder.empty() || pattern.find('/') != std::string_view::npos) return out;
    std::error_code ec;
    for (fs::directory_iterator it(_folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string file = it->path().filename().string();
        if (it->is_regular_file(ec) && IsSafeName(file) && Matches(pattern, file)) out.push_back("/" + file);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace platform
