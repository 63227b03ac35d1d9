// Test support: a fresh directory under the system's temporary folder that goes away with
// everything in it, as a fixture that also makes it the working directory, whole-file
// reads and writes, and comparing and spelling out bytes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace test_support {

// Makes a directory named prefix plus six random characters; removes it with its contents.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "qv-test-") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Empty when the directory could not be made.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}
inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The offsets of the bytes in which two files differ.
inline std::vector<std::size_t> DifferingOffsets(const std::vector<uint8_t>& a,
                                                 const std::vector<uint8_t>& b) {
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) offsets.push_back(i);
  return offsets;
}

// The bytes with these values as a string, for bytes that no literal shows plainly.
inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// A test that runs in a fresh temporary directory as its working directory, and goes back
// to where it was at the end.
class InTempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.path().empty()) << "no temporary directory";
    oldDir_ = std::filesystem::current_path();
    std::filesystem::current_path(temp_.path());
    dir_ = temp_.path();
  }
  void TearDown() override { std::filesystem::current_path(oldDir_); }

  static void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteBytes(name, bytes);
  }
  static std::vector<uint8_t> ReadFile(const std::string& name) { return ReadBytes(name); }

  TempDir temp_;
  std::filesystem::path dir_;
  std::filesystem::path oldDir_;
};

}  // namespace test_support
