// Files: whole-file reads and writes in the data folders, with errors as values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace mj {

using Bytes = std::vector<std::uint8_t>;

enum class FileAccess {
    Normal,     // the umask decides
    OwnerOnly,  // readable and writable by the owner alone (0600)
};

class Files {
public:
    static Result<std::string> ReadText(const std::string& path);
    // The whole of a regular file of at most `maxBytes` bytes; a FIFO, a
    // device, a folder or a longer file is refused without waiting on it.
    static Result<std::string> ReadRegularText(const std::string& path, std::size_t maxBytes);
    static Result<Bytes> ReadBytes(const std::string& path);
    static Status WriteText(const std::string& path, const std::string& text, FileAccess access = FileAccess::Normal);
    static Status WriteBytes(const std::string& path, const Bytes& bytes, FileAccess access = FileAccess::Normal);
    // Writes to a temporary file beside `path`, then renames it over `path`.
    static Status WriteAtomically(const std::string& path, const Bytes& bytes, FileAccess access = FileAccess::Normal);
    static Status Append(const std::string& path, const std::string& text);
    static bool Exists(const std::string& path);
    static Status Remove(const std::string& path);
    static Status MakeDirectories(const std::string& path);
    // Like MakeDirectories, and the last folder is left readable, writable and
    // searchable by the owner alone (0700), also when it was there with wider rights.
    static Status MakeOwnerOnlyDirectories(const std::string& path);
    static std::vector<std::string> List(const std::string& folder);  // file names, sorted

    // Joins path parts with one "/".
    static std::string Join(const std::string& a, const std::string& b);
    // A path in the persistent data folder / the read-only streaming folder.
    static std::string DataPath(const std::string& name);
    static std::string StreamingPath(const std::string& name);
};

}  // namespace mj
