// The exit status of a fatal host error: one per kind of error, and none that a script
// could read as another end of the program.
#include "cfgutil/area/fatal_status.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(FatalExitStatus, EachKindOfErrorHasItsStatus) {
  struct Case {
    int hostError;
    int status;
  };
  const Case cases[] = {
      {EIO, 101},    {ENOSPC, 102}, {EDQUOT, 102}, {EFBIG, 102},     {EROFS, 103},
      {ESTALE, 104}, {ENXIO, 104},  {ENODEV, 104}, {ENOMEDIUM, 104}, {EBADF, 105},
      {EACCES, 106}, {EPERM, 106},  {EINVAL, 100}, {EOVERFLOW, 100}, {0, 100},
  };
  for (const Case& c : cases) EXPECT_EQ(cfg::FatalExitStatus(c.hostError), c.status) << c.hostError;
}

// Whatever number the host gives, even one beyond its table of errors, the status stays
// in 100-106: apart from a normal end (0), a refused file (1), a usage error (2) and a break
// (255), and below the statuses a shell gives to a program killed by a signal.
TEST(FatalExitStatus, NeverCollidesWithTheOtherEnds) {
  for (int hostError = -1; hostError <= 4096; ++hostError) {
    const int status = cfg::FatalExitStatus(hostError);
    EXPECT_GE(status, 100) << hostError;
    EXPECT_LE(status, 106) << hostError;
  }
}

}  // namespace
