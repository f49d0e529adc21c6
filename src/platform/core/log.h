#pragma once
// The engine's debug log: plain and error lines, plus events (analytics, scene changes)
// that only the trace shows. Sinks receive every line; the trace sink (--trace) writes
// "frame level message" so two runs with the same flags can be compared byte for byte.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Error, Event };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::uint64_t frame, std::string_view message)>;

    void Info(std::string_view message) { Write(LogLevel::Info, message); }
    void Error(std::string_view message) { Write(LogLevel::Error, message); }
    void Event(std::string_view message) { Write(LogLevel::Event, message); }
    void Write(LogLevel level, std::string_view message);

    int AddSink(Sink sink);
    void RemoveSink(int id);
    // Echo plain and error lines to stderr (the default for a real run; tests turn it off).
    void SetEcho(bool echo) { _echo = echo; }
    void SetFrame(std::uint64_t frame) { _frame = frame; }

    // The recent lines, kept for tests and for the on-screen console.
    const std::vector<std::string>& Recent() const { return _recent; }
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void ClearRecent() { _recent.clear(); }
    int ErrorCount() const { return _errors; }

    // A write the game made failed (a full disk, no permission): an error line once per
    // target, and counted, so that the run ends with a failure status.
    void WriteFailed(std::string_view target, std::string_view error);
    int WriteFailures() const { return _writeFailures; }

    static const char* LevelName(LogLevel level);

private:
    std::vector<std::pair<int, Sink>> _sinks;
    std::vector<std::string> _recent;
    std::uint64_t _frame = 0;
    int _nextSink = 1;
    int _errors = 0;
    int _writeFailures = 0;
    std::set<std::string, std::less<>> _failedTargets;
    bool _echo = true;
};

}  // namespace platform
