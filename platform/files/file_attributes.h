// What a file carries besides its bytes, copied from an old file to the new one that is
// to replace it: owner, permission bits, ACL and the other extended attributes.
#pragma once

#include <sys/stat.h>

namespace pc {

// Gives the new file the old one's owner (where the caller may give files away), its
// permission bits and its extended attributes, the access ACL (system.posix_acl_access)
// among them. Best effort where the file system cannot hold them (a FAT drive refuses a
// mode with ENOSYS or EPERM) or the caller may not set them (another's SELinux label, a
// trusted.* attribute): the new file then goes without. modeFault, when not 0, is the
// error that the mode change meets instead of calling the host (a test's fault). False with
// the host error only for a failure of a file system that does hold them, such as EIO.
bool CopyFileAttributes(int oldFile, const struct stat& old, int newFile, int modeFault,
                        int* hostError);

}  // namespace pc
