#pragma once
// The reads and writes every file the game touches goes through, in the data folder or
// outside it (replays, records, traces, screenshots, the level converter's files):
//
//   std::string text;
//   if (auto r = ReadRegularFile(path, MaxBytes, text); !r) log.Error(path + ": " + r.error);
//   FileWriter trace;                    // buffered lines; the first failure sticks
//   trace.Open(path); trace.Write("1 log hello\n"); if (!trace.Close()) ... trace.Error() ...
//
// A source must be a readable regular file: a folder or a device is an error, not an empty
// text. Writes never follow a symlink at the last part of the path, and every write, flush
// and close is checked.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

struct FileResult {
    bool ok = false;
    std::string error;  // empty on success
    explicit operator bool() const { return ok; }
    static FileResult Ok() { return {true, {}}; }
    static FileResult Fail(std::string message) { return {false, std::move(message)}; }
};

// The whole file into `text`; fails on anything but a regular file and above `limit` bytes.
// The string keeps ReadSlack bytes of room past the text, so a parser that wants padding
// after it (the layout reader) adds that without copying the text.
inline constexpr std::size_t ReadSlack = 64;
FileResult ReadRegularFile(const std::filesystem::path& path, std::size_t limit, std::string& text);

// Replaces the file at once: a temp file beside it (".NAME.tmp-XXXXXX") is written, synced and
// renamed over it, so a failure leaves the old file; the temp file never outlives a failure.
// `failBeforeRename` is for tests of what a crash at that point leaves.
FileResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                               bool failBeforeRename = false);
// Whether a file name is one of the temp files WriteFileAtomically makes.
bool IsAtomicTempName(std::string_view fileName);
// The marker inside those names.
inline constexpr std::string_view AtomicTempMarker = ".tmp-";

// Adds one piece to the end of a file, creating it.
FileResult AppendToFile(const std::filesystem::path& path, std::string_view bytes);

// A file written front to back in pieces (record, trace, screenshot). Buffered; after the
// first failure nothing more is written and Error() tells why.
class FileWriter {
public:
    FileWriter() = default;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;
    ~FileWriter();

    // Creates or truncates the file.
    FileResult Open(const std::filesystem::path& path);
    bool IsOpen() const { return _fd >= 0; }
    void Write(std::string_view bytes);
    // Hands the buffered bytes to the system. False once anything failed.
    bool Flush();
    // Flushes and closes. False when anything failed since Open.
    bool Close();
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }

private:
    void Fail(const char* what);
    int _fd = -1;
    std::string _buffer;
    std::string _error;
};

}  // namespace platform
