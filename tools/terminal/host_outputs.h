// The program's files and printer on the host. Each DOS call reaches the host at once and gets the
// host's result, so that the program learns of a failure while it can still tell its user.
#ifndef KEVRO_TOOLS_TERMINAL_HOST_OUTPUTS_H
#define KEVRO_TOOLS_TERMINAL_HOST_OUTPUTS_H

#include <map>
#include <string>

#include "pc/outputs.h"

namespace terminal {

class HostOutputs final : public pcmodel::Outputs {
public:
    // Files are created in the current folder. Printer bytes are appended to printer_path; when
    // that is empty there is no printer.
    explicit HostOutputs(std::string printer_path) : printer_{std::move(printer_path)} {}

    pcmodel::DosAnswer create(const std::string& name) override;
    pcmodel::DosAnswer write(uint16_t handle, std::string_view bytes) override;
    pcmodel::DosAnswer close(uint16_t handle) override;
    bool print(std::string_view bytes) override;

    // Closes what is still open, as DOS does when a program ends.
    void close_all();
    // The reason for the first call that failed; empty when none did.
    const std::string& failure() const { return failure_; }

private:
    struct File {
        std::string path;
        int descriptor = -1;
    };

    bool open_file(File& file, int mode);
    size_t write_file(const File& file, std::string_view bytes);
    bool close_file(const File& file);
    void fail(const std::string& reason);

    std::map<uint16_t, File> files_;  // by DOS handle
    File printer_;
    std::string failure_;
};

}  // namespace terminal

#endif
