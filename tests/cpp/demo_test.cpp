// cube_demo's output: run as a real process in the default glyph mode, and
// through write_demo in letter mode.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>

#include "demo_output.h"
#include "test_support.h"

#ifdef _WIN32
#define popen _popen
#define pclose _pclose
#else
#include <sys/wait.h>
#endif

namespace zelmo_test {
namespace {

// The first newline is the one write_demo puts after the net; 24B is a Cube's six 32-bit face
// words.
std::string const kAfterNet = "\nCube is solved :)\n\nCube is 24B\n";

TEST(DemoTest, ProgramOutputAndStatus) {
  std::FILE* pipe = popen(CUBE_DEMO_PATH, "r");
  ASSERT_NE(pipe, nullptr) << CUBE_DEMO_PATH;
  std::string out;
  char buffer[512];
  // Reads to end of file before pclose, so the child is not cut off with output still to write.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    out.append(buffer, n);
  }
  int const status = pclose(pipe);

  std::string const net(ZELMO_TEST_EMOJI_DEFAULT ? kSolvedEmojiNet : kSolvedLetterNet);
  EXPECT_EQ(out, net + kAfterNet);
  // These count bytes, not glyphs: 32 belong to kAfterNet, which leaves 325 for the emoji net or
  // 226 for the letter net.
  EXPECT_EQ(out.size(), ZELMO_TEST_EMOJI_DEFAULT ? 357u : 258u);
#ifdef _WIN32
  EXPECT_EQ(status, 0);
#else
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

// A stream whose every write fails, as on a full disk.
class FullBuffer : public std::streambuf {
 protected:
  // No put area is set, so a character written lands here, and the eof makes the stream set
  // badbit, which run_demo sees after its flush.
  int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(DemoTest, FailedWriteIsReportedAndFails) {
  FullBuffer full;
  std::ostream out(&full);
  std::ostringstream err;
  EXPECT_EQ(run_demo(out, err), 1);
  // Only the start is compared, since run_demo appends a reason when errno is set.
  EXPECT_EQ(err.str().rfind("cube_demo: cannot write the output", 0), 0u) << err.str();
}

#ifndef _WIN32
TEST(DemoTest, ProgramFailsOnAFullDevice) {
  if (std::FILE* device = std::fopen("/dev/full", "w")) {
    std::fclose(device);
  } else {
    GTEST_SKIP() << "no /dev/full";
  }
  std::string const command = std::string(CUBE_DEMO_PATH) + " > /dev/full 2>&1";
  int const status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
}
#endif

TEST(DemoTest, LetterModeOutput) {
  // The flag outlives this test, so its old value is put back for the tests that follow.
  bool const saved = use_emoji;
  use_emoji = false;
  std::ostringstream out;
  write_demo(out);
  use_emoji = saved;
  EXPECT_EQ(out.str(), std::string(kSolvedLetterNet) + kAfterNet);
  EXPECT_EQ(out.str().size(), 258u);
}

}  // namespace
}  // namespace zelmo_test
