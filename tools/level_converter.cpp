// Converts readable level sources into the layout JSON the game loads:
//   level_converter SOURCE OUTPUT [SOURCE OUTPUT ...]
#include <iostream>
#include <string>
#include <vector>

#include "level_source.h"
#include "platform/services/file_io.h"

namespace {

// Far above any level; a bigger source is not one.
constexpr std::size_t MaxSourceBytes = 64u << 20;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::cerr << "usage: level_converter SOURCE OUTPUT [SOURCE OUTPUT ...]\n";
        return 2;
    }
    int failures = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string source, sourcePath = argv[i], outputPath = argv[i + 1];
        if (auto read = platform::ReadRegularFile(sourcePath, MaxSourceBytes, source); !read) {
            std::cerr << sourcePath << ": cannot read: " << read.error << "\n";
            ++failures;
            continue;
        }
        std::vector<std::string> errors;
        std::string layout = game::LevelSource::Convert(source, errors);
        for (const std::string& e : errors) std::cerr << sourcePath << ": " << e << "\n";
        if (!errors.empty()) {
            ++failures;
            continue;
        }
        // Atomic, so a failure leaves the old layout and no temp file behind.
        if (auto written = platform::WriteFileAtomically(outputPath, layout); !written) {
            std::cerr << outputPath << ": cannot write: " << written.error << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
