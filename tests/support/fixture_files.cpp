/*
 * Reads a file below DEZ_TEST_FIXTURES in binary mode, so its line ends come through unchanged.
 */
#include "support/fixture_files.h"

#include <fstream>
#include <sstream>

namespace testing_support {

std::string ReadFixture(const std::string& path) {
    std::ifstream in(std::string(DEZ_TEST_FIXTURES) + "/" + path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace testing_support
