// The output file: written under a temporary name, then renamed.
#include "tools/builder/output_file.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "tools/files.h"

namespace fs = std::filesystem;

namespace {

// Those of the old file, or the ones that any new file gets.
mode_t permissions_for(fs::file_status old_file)
{
    if (fs::exists(old_file))
        return static_cast<mode_t>(old_file.permissions() & fs::perms::all);
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void replace_file(const std::string& path, std::string_view bytes)
{
    const std::string failure = "cannot write " + path;
    std::error_code error;
    fs::path target = fs::weakly_canonical(path, error);
    if (error)
        throw std::system_error(error, failure);
    fs::file_status old_file = fs::status(target);
    if (fs::exists(old_file) && !fs::is_regular_file(old_file))  // a rename would remove a device
        throw std::runtime_error(failure + ": not a regular file");

    std::string temporary = target.parent_path() / ".kevro-build-XXXXXX";
    int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        throw host_error(failure);
    // A file system without permissions, a DOS floppy's, refuses this and takes the file all the
    // same.
    fchmod(descriptor, permissions_for(old_file));
    bool written = write_bytes(descriptor, bytes) == bytes.size() && fsync(descriptor) == 0;
    bool closed = close(descriptor) == 0;
    if (written && closed && rename(temporary.c_str(), target.c_str()) == 0)
        return;
    std::system_error reason = host_error(failure);
    unlink(temporary.c_str());
    throw reason;
}
