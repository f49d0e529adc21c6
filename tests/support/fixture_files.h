#pragma once
// The fixture files under tests/fixtures.
#include <string>

namespace testing_support {

// Whole text of tests/fixtures/<path>; empty when missing.
std::string ReadFixture(const std::string& path);

}  // namespace testing_support
