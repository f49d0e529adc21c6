/*
 * Log lines pass through Write, which counts errors, keeps the text in a bounded history, echoes
 * it to stderr when asked and hands it to the sinks with the current frame. Searches look at that
 * history alone, while the error and write-failure counters are unaffected when old lines are
 * dropped.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace platform {

namespace {
constexpr std::size_t MaxRecentLines = 4096;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "log";
        case LogLevel::Error: return "error";
        case LogLevel::Event: return "event";
    }
    return "log";
}

void Log::Write(LogLevel level, std::string_view message) {
    if (level == LogLevel::Error) ++_errors;
    // At 4096 lines the oldest 2048 go in one erase, so the remaining lines are shifted once per
    // 2048 writes.
    if (_recent.size() >= MaxRecentLines) _recent.erase(_recent.begin(), _recent.begin() + MaxRecentLines / 2);
    _recent.emplace_back(message);
    if (_echo && level != LogLevel::Event) {
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                     static_cast<int>(message.size()), message.data());
    }
    // Copy: a sink may add or remove sinks.
    auto sinks = _sinks;
    for (auto& [id, sink] : sinks) sink(level, _frame, message);
}

void Log::WriteFailed(std::string_view target, std::string_view error) {
    ++_writeFailures;
    // A repeat failure has been counted by now but logs nothing more.
    if (!_failedTargets.emplace(target).second) return;
    Error("Cannot write " + std::string(target) + ": " + std::string(error));
}

int Log::AddSink(Sink sink) {
    _sinks.emplace_back(_nextSink, std::move(sink));
    return _nextSink++;
}

void Log::RemoveSink(int id) {
    std::erase_if(_sinks, [id](const auto& s) { return s.first == id; });
}

bool Log::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int Log::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& line : _recent)
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace platform
