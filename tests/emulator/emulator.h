// Runs a real MZ executable on an emulated CPU in real mode, on the PC
// model: the model's memory is the CPU's memory, and the model answers
// the BIOS, DOS and mouse interrupts and the IN/OUT instructions.
#ifndef KEVRO_EMULATOR_H
#define KEVRO_EMULATOR_H

#include <stdint.h>

#include <string>
#include <vector>

#include "tests/pcmodel/pc_model.h"

namespace emulator {

struct EntryPoint {
    bool ok;
    std::string error;
    uint16_t cs, ip, ss, sp;
};

// Loads the executable as DOS does, at the prefix segment + 10h, and
// writes the prefix below it (the command tail at 80h is left as set).
EntryPoint load_executable(pcmodel::PcState& pc, const std::vector<uint8_t>& exe);

struct RunReport {
    uint64_t instructions;
    uint16_t lowest_sp;
};

// Loads and runs until the program ends, stalls, breaks a rule or reaches
// the instruction limit; the PC model's ending says which.
RunReport run_executable(pcmodel::PcState& pc, const std::vector<uint8_t>& exe,
                         uint64_t instruction_limit);

}  // namespace emulator

#endif
