/*
 * Creates uniquely named temp folders and deletes them with their contents; an empty path, the
 * result when creation fails, is skipped, and removal errors are ignored.
 */
#include "support/temp_data_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace testing_support {

std::string MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dez-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

TempDataDir::~TempDataDir() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
}

}  // namespace testing_support
