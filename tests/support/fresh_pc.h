// For tests of the PC itself and of what runs on it: a fresh machine, and a tiny program for it.
#ifndef KEVRO_TESTS_SUPPORT_FRESH_PC_H
#define KEVRO_TESTS_SUPPORT_FRESH_PC_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pc/memory_outputs.h"
#include "tools/builder/image_builder.h"

namespace harness {

class FreshPc : public ::testing::Test {
protected:
    // The next row of a table starts on a fresh machine too.
    void reset() { new (machine.get()) pcmodel::MemoryPc; }

    std::unique_ptr<pcmodel::MemoryPc> machine = std::make_unique<pcmodel::MemoryPc>();
    pcmodel::PcState& pc = machine->pc;
    pcmodel::MemoryOutputs& outputs = machine->outputs;
};

// An executable whose code lies at offset 100h of the prefix's segment, like a .COM program.
inline std::string make_mz(const std::vector<uint8_t>& code)
{
    return mz_header(code.size()) + std::string(code.begin(), code.end());
}

}  // namespace harness

#endif
