// What a program run on the PC model leaves for the real machine: the
// files it created (kept in the model's state) and its printer output.
#ifndef KEVRO_TERMINAL_DOS_OUTPUTS_H
#define KEVRO_TERMINAL_DOS_OUTPUTS_H

#include <map>
#include <string>
#include <vector>

#include "pc/pc_model.h"

namespace terminal {

class DosOutputs {
public:
    // Files go to directory; printer output is appended to printer_path
    // (dropped when it is empty).
    DosOutputs(std::string directory, std::string printer_path);

    // Writes each file the program has closed since it was last written
    // (at the end of the run, open ones too) and appends the printer
    // output, which it then takes out of the model.
    void save(pcmodel::PcState& pc, bool run_ended);
    // The failures so far, one a line.
    const std::string& errors() const { return errors_; }

private:
    void save_file(const pcmodel::ModelFile& file);
    void save_printer(pcmodel::PcState& pc);

    std::string directory_, printer_path_;
    std::map<std::string, std::string> written_;
    std::string errors_;
};

// The command tail DOS gives a program started with these arguments:
// a blank and the arguments separated by blanks, or nothing.
std::string command_tail(const std::vector<std::string>& arguments);

}  // namespace terminal

#endif
