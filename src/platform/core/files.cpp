/*
 * Reads and writes whole files with POSIX calls and the standard library, returning failures as
 * Error values that name the path. The writers share WriteRaw and differ in open flags and access;
 * WriteAtomically adds a rename on top. Exists and List return plain values, so a path that cannot
 * be examined looks absent and a folder that cannot be opened looks empty.
 */
#include "platform/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/application.h"

namespace fs = std::filesystem;

namespace mj {
namespace {

// Reads errno, so it must run before close() or another call that may change it.
Error Errno(const std::string& what, const std::string& path) {
    return Error{what + " " + path + ": " + std::strerror(errno)};
}

Status WriteRaw(const std::string& path, const void* data, size_t size, FileAccess access, int flags) {
    mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
    int fd = ::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) return Errno("cannot open", path);
    // The mode given to open() counts only for a file it creates; this narrows one that existed
    // with wider rights, before any data goes in.
    if (access == FileAccess::OwnerOnly) ::fchmod(fd, 0600);
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    // write() may take fewer bytes than asked: if 4 of 10 are taken, p moves on by 4 and the loop
    // goes on with left at 6. EINTR means nothing was written, so the same part is tried again.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Error e = Errno("cannot write", path);
            ::close(fd);
            return e;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Some file systems report a failed write only on close, so its result counts as well.
    if (::close(fd) != 0) return Errno("cannot close", path);
    return {};
}

}  // namespace

Result<std::string> Files::ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Errno("cannot open", path);
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets a fail bit on ss and not on in, so it gives an empty string and no error.
    if (in.bad()) return Errno("cannot read", path);
    return ss.str();
}

Result<std::string> Files::ReadRegularText(const std::string& path, std::size_t maxBytes) {
    // Non-blocking, so that opening a FIFO without a writer does not wait.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Errno("cannot open", path);
    struct stat st {};
    // Asked of the open descriptor, so the checks concern the very file that is read, even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        Error e = Errno("cannot stat", path);
        ::close(fd);
        return e;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Error{"not a regular file: " + path};
    }
    // A file of exactly maxBytes is accepted.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return Error{"file larger than " + std::to_string(maxBytes) + " bytes: " + path};
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(st.st_size));
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            Error e = Errno("cannot read", path);
            ::close(fd);
            return e;
        }
        if (n == 0) break;
        // The size above was a snapshot. With maxBytes 100, a file of 90 bytes that grows to 120
        // passes the first check and is refused here.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {  // it grew meanwhile
            ::close(fd);
            return Error{"file larger than " + std::to_string(maxBytes) + " bytes: " + path};
        }
        out.append(chunk.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

Result<Bytes> Files::ReadBytes(const std::string& path) {
    auto text = ReadText(path);
    if (!text) return Error{text.error()};
    return Bytes(text.value().begin(), text.value().end());
}

Status Files::WriteText(const std::string& path, const std::string& text, FileAccess access) {
    // O_TRUNC empties the old file before the new text is written, so a failure halfway leaves a
    // short file; WriteAtomically spares the target that.
    return WriteRaw(path, text.data(), text.size(), access, O_CREAT | O_TRUNC);
}

Status Files::WriteBytes(const std::string& path, const Bytes& bytes, FileAccess access) {
    return WriteRaw(path, bytes.data(), bytes.size(), access, O_CREAT | O_TRUNC);
}

Status Files::WriteAtomically(const std::string& path, const Bytes& bytes, FileAccess access) {
    std::string temp = path + ".part";
    // The temporary name is never followed as a link to write elsewhere.
    if (auto s = WriteRaw(temp, bytes.data(), bytes.size(), access, O_CREAT | O_TRUNC | O_NOFOLLOW); !s) return s;
    // The temporary file is in the same folder because rename() cannot move across file systems.
    // The old content stays in place until the rename replaces it in one step.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        Error e = Errno("cannot replace", path);
        std::remove(temp.c_str());
        return e;
    }
    return {};
}

Status Files::Append(const std::string& path, const std::string& text) {
    // With no O_TRUNC the existing text stays, and O_APPEND puts each write at the current end; a
    // missing file is created.
    return WriteRaw(path, text.data(), text.size(), FileAccess::Normal, O_CREAT | O_APPEND);
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

Status Files::Remove(const std::string& path) {
    std::error_code ec;
    // Removing a path that does not exist leaves ec clear, so it counts as success.
    fs::remove(path, ec);
    if (ec) return Error{"cannot remove " + path + ": " + ec.message()};
    return {};
}

Status Files::MakeDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return Error{"cannot create " + path + ": " + ec.message()};
    return {};
}

Status Files::MakeOwnerOnlyDirectories(const std::string& path) {
    if (Status made = MakeDirectories(path); !made) return made;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Errno("cannot read the rights of", path);
    // Tests the group and other bits: 0700 gives 0 and is done, 0750 gives 050 and goes on.
    if ((st.st_mode & 077) == 0) return {};
    // A folder of another user is left as it is.
    if (st.st_uid != ::geteuid()) return Error{"not owner-only and not ours: " + path};
    // The mask only takes rights away: 0755 becomes 0700.
    if (::chmod(path.c_str(), st.st_mode & 0700) != 0) return Errno("cannot make owner-only", path);
    return {};
}

std::vector<std::string> Files::List(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec)) out.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::string Files::Join(const std::string& a, const std::string& b) {
    // An empty part adds no slash, so the other comes back unchanged.
    if (a.empty()) return b;
    if (b.empty()) return a;
    bool as = a.back() == '/', bs = b.front() == '/';
    // Drops one of the two slashes where the parts meet: "a/" and "/b" give "a/b".
    if (as && bs) return a + b.substr(1);
    if (as || bs) return a + b;
    return a + "/" + b;
}

// A leading slash in name does not escape the folder: Join turns "/data" and "/x" into "/data/x".
std::string Files::DataPath(const std::string& name) { return Join(Application::persistentDataPath(), name); }
std::string Files::StreamingPath(const std::string& name) { return Join(Application::streamingAssetsPath(), name); }

}  // namespace mj
