// Converts readable level sources into the layout JSON the game loads:
//   level_converter SOURCE OUTPUT [SOURCE OUTPUT ...]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "level_source.h"

namespace {

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size()))) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::cerr << "usage: level_converter SOURCE OUTPUT [SOURCE OUTPUT ...]\n";
        return 2;
    }
    int failures = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string source, sourcePath = argv[i], outputPath = argv[i + 1];
        if (!ReadFile(sourcePath, source)) {
            std::cerr << sourcePath << ": cannot read\n";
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
        if (!WriteFile(outputPath, layout)) {
            std::cerr << outputPath << ": cannot write\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
