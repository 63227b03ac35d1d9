/* The baseline of the many-files rows of bench/run: the least a program can do to convert
   each file named and replace it durably, as torvane's save does. For each file: read it
   (at most 32,766 bytes), turn every caret pair ("^" and "@" to "[") into its control
   byte in the text before the first 1Ah, write the result to a new file in the same
   folder, flush it, rename it over the name and flush the folder. No lock, no check that
   the name still holds the file, no owner, mode or attributes copied, no messages.
   Build: cc -O2 -o durable_rewrite bench/durable_rewrite.c */
#define _GNU_SOURCE
#include <fcntl.h>
#include <libgen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kMaxBytes = 32766 };

static int rewrite(const char *path) {
  static char in[kMaxBytes + 1], out[kMaxBytes], folderPath[4096], temporary[4200];
  int fd = open(path, O_RDONLY);
  if (fd < 0) return -1;
  ssize_t size = read(fd, in, sizeof in);
  close(fd);
  if (size < 0 || size > kMaxBytes) return -1;
  size_t kept = 0, i = 0;
  for (; i < (size_t)size && in[i] != 0x1A; ++i) {
    if (in[i] == '^' && i + 1 < (size_t)size && in[i + 1] >= 0x40 && in[i + 1] <= 0x5B) {
      out[kept++] = (char)(in[++i] - 0x40);
    } else {
      out[kept++] = in[i];
    }
  }
  memcpy(out + kept, in + i, (size_t)size - i);
  kept += (size_t)size - i;

  snprintf(folderPath, sizeof folderPath, "%s", path);
  const char *folder = dirname(folderPath);
  snprintf(temporary, sizeof temporary, "%s/.rewrite-%ld", folder, (long)getpid());
  fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return -1;
  if (write(fd, out, kept) != (ssize_t)kept || fsync(fd) != 0) {
    close(fd);
    unlink(temporary);
    return -1;
  }
  close(fd);
  if (rename(temporary, path) != 0) {
    unlink(temporary);
    return -1;
  }
  fd = open(folder, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return -1;
  int flushed = fsync(fd);
  close(fd);
  return flushed;
}

int main(int argc, char **argv) {
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    if (rewrite(argv[i]) != 0) {
      perror(argv[i]);
      status = 1;
    }
  }
  return status;
}
