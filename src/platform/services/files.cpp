/*
 * Maps the game's slash-led names onto plain files in one data folder and passes the actual
 * reading and writing to the file_io functions. The constructor settles the folder once; if that
 * fails, _folder stays empty, Resolve yields nothing and the named operations fail without
 * touching the disk. Writes and appends that reach the disk pass through Reported, which logs
 * failures, while reads and deletes only return theirs.
 */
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

// Walks both strings and remembers the latest '*'. On a mismatch it returns there and lets that
// star take one more character. With "*ab" and "aab", the star first takes nothing, 'b' fails
// against the second 'a', then the star takes one 'a' and the rest matches.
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
    // With the name used up, only stars may be left over: "save*" matches "save", but "save?" does
    // not.
    return p == pattern.size();
}

std::string_view StripSlash(std::string_view name) {
    // Removes one slash only, so "//x" becomes "/x" and IsSafeName still refuses it.
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    return name;
}

}  // namespace

Files::Files(Engine& engine) : _engine(engine) {
    std::string dir = engine.Config().dataDir;
    if (dir.empty()) {
        if (char* pref = SDL_GetPrefPath("dez", "dez")) {
            // SDL allocates this string and the caller must free it, so it is copied first.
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
    // This test decides, not the result of create_directories, so a folder that already exists
    // passes as well.
    if (!fs::is_directory(dir, ec)) {
        engine.GetLog().Error("Files: cannot use the data folder " + dir);
        return;
    }
    // Set only after the checks, and before the clean-up, which walks _folder.
    _folder = fs::path(dir);
    RemoveStaleTemps(engine.GetLog());
}

// A run killed in the middle of a write leaves its temp file; nothing else would remove it.
void Files::RemoveStaleTemps(Log& log) {
    std::error_code ec;
    for (fs::directory_iterator it(_folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string file = it->path().filename().string();
        // Both the name pattern and the type must fit; a folder with such a name stays.
        if (!IsAtomicTempName(file) || it->is_directory(ec)) continue;
        if (::unlink(it->path().c_str()) == 0) log.Info("Files: removed the stale temp file " + file);
    }
}

// Passes the result through unchanged so that callers can return it directly. Refused names return
// earlier and do not get here.
FileResult Files::Reported(std::string_view name, FileResult result) {
    if (!result) _engine.GetLog().WriteFailed("the data file " + std::string(name), result.error);
    return result;
}

bool Files::IsSafeName(std::string_view name) {
    name = StripSlash(name);
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    for (char c : name) {
        // Bytes of UTF-8 letters are 0x80 and up; as a signed char they would be negative and
        // count as control characters.
        auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
    }
    // Our own temp files are not the game's to touch.
    return name.find(AtomicTempMarker) == std::string_view::npos;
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
    auto path = Resolve(name);
    std::string text;
    FileResult read = path ? ReadRegularFile(*path, limit, text) : FileResult::Fail("unsafe file name");
    // Also assigned on success, which empties a string the caller reuses.
    if (error) *error = read.error;
    if (!read) return std::nullopt;
    return text;
}

FileResult Files::WriteAllText(std::string_view name, std::string_view text) {
    auto path = Resolve(name);
    if (!path) return FileResult::Fail("unsafe file name");
    return Reported(name, WriteFileAtomically(*path, text, _fault == Fault::BeforeRename));
}

FileResult Files::AppendLine(std::string_view name, std::string_view line) {
    auto path = Resolve(name);
    if (!path) return FileResult::Fail("unsafe file name");
    // Text and newline are joined first, so they go to the append as one piece.
    std::string whole(line);
    whole += '\n';
    return Reported(name, AppendToFile(*path, whole));
}

FileResult Files::Delete(std::string_view name) {
    auto path = Resolve(name);
    if (!path) return FileResult::Fail("unsafe file name");
    std::error_code ec;
    // remove returns false without an error code when there was no such file, so deleting a
    // missing file succeeds.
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
        // The same name check as Resolve, so each listed name can be passed back to the other
        // methods, and temp files stay hidden. The pattern "/saved*.json" loses its slash, matches
        // "savedgame0.json", and the slash is put back in the result.
        if (it->is_regular_file(ec) && IsSafeName(file) && Matches(pattern, file)) out.push_back("/" + file);
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace platform
