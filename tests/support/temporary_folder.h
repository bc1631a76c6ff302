// A folder of a test's own, removed with all that is in it when the test ends.
#ifndef KEVRO_TESTS_SUPPORT_TEMPORARY_FOLDER_H
#define KEVRO_TESTS_SUPPORT_TEMPORARY_FOLDER_H

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tools/files.h"

namespace harness {

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        // mkdtemp replaces the X's in place, so from here on path_ names the folder really made.
        if (!mkdtemp(path_.data()))
            throw host_error("cannot make " + path_);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    ~TemporaryFolder()
    {
        // The overload with an error code reports failure without throwing; an exception leaving a
        // destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    void write(const std::string& name, const std::string& bytes) const
    {
        // Flushing inside the condition brings a failed write to light here, before the temporary
        // stream closes unnoticed.
        if (!(std::ofstream(*this / name, std::ios::binary) << bytes << std::flush))
            throw host_error("cannot write " + name);
    }

private:
    std::string path_ = std::filesystem::temp_directory_path() / "kevro-test-XXXXXX";
};

}  // namespace harness

#endif
