// Files of the C++ tests that write table files: names of this run's own
// in the temporary folder, and whole-file reads and writes.

#ifndef ZELMO_TESTS_CPP_TEMPORARY_FILES_H_
#define ZELMO_TESTS_CPP_TEMPORARY_FILES_H_

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace zelmo_test {

// A name of this run's own, so that builds testing at once do not meet.
inline std::filesystem::path temporary(std::string const& name) {
  static std::string const run = std::to_string(std::random_device{}());
  return std::filesystem::temp_directory_path() / ("zelmo-" + run + "-" + name);
}

inline std::string contents(std::filesystem::path const& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void write(std::filesystem::path const& file, std::string const& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace zelmo_test

#endif  // ZELMO_TESTS_CPP_TEMPORARY_FILES_H_
