// FileMode: the permission bits of a file or folder, for tests of owner-only files.
#pragma once

#include <sys/stat.h>

#include <string>

namespace mj::test {

// The rwx bits of `path` (0600, 0700, ...); 0xFFFF, which no mode is, when it is not there.
inline unsigned FileMode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0xFFFF;
    return st.st_mode & 0777;
}

}  // namespace mj::test
