// Runs a real MZ executable on an emulated CPU in real mode, on the PC
// model: the model's memory is the CPU's memory, and the model answers
// the BIOS, DOS and mouse interrupts and the IN/OUT instructions.
#ifndef KEVRO_EMULATOR_H
#define KEVRO_EMULATOR_H

#include <stdint.h>

#include <string>
#include <vector>

#include "pc/pc_model.h"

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

// Called when the program waits for input (DOS 07h, 08h, 0Bh) with no key
// waiting and the script used up, before the PC model ends the run as
// stalled; it may add steps to the script. key_needed: the program reads a
// key (07h, 08h), so only a step with a key byte lets it go on.
struct WaitHandler {
    void (*wait)(pcmodel::PcState& pc, bool key_needed, void* context);
    void* context;
};

// Loads and runs until the program ends, stalls, breaks a rule or reaches
// the instruction limit; the PC model's ending says which.
RunReport run_executable(pcmodel::PcState& pc, const std::vector<uint8_t>& exe,
                         uint64_t instruction_limit, const WaitHandler* waits = nullptr);

}  // namespace emulator

#endif
