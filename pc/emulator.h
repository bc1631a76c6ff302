// Runs a real MZ executable on an emulated CPU in real mode, on the PC
// model: the model's memory is the CPU's memory, and the model answers
// the BIOS, DOS and mouse interrupts and the IN/OUT instructions.
#ifndef KEVRO_EMULATOR_H
#define KEVRO_EMULATOR_H

#include <stdint.h>

#include <functional>
#include <string_view>

#include "pc/pc_model.h"

namespace emulator {

struct RunReport {
    uint64_t instructions = 0;
    uint16_t lowest_sp = 0xFFFF;
};

// Called when the program waits for input (DOS 07h, 08h, 0Bh) with no key
// waiting and the script used up, before the PC model ends the run as
// stalled; it may add steps to the script. key_needed: the program reads a
// key (07h, 08h), so only a step with a key byte lets it go on.
using WaitHandler = std::function<void(bool key_needed)>;

// Loads and runs until the program ends, stalls, breaks a rule or reaches
// the instruction limit; the PC model's ending says which.
RunReport run_executable(pcmodel::PcState& pc, std::string_view exe, uint64_t instruction_limit,
                         const WaitHandler& on_wait = {});

}  // namespace emulator

#endif
