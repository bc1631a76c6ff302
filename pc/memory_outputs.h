// Files and printer bytes kept in memory, with faults to order. Of fixed size like the PC's state,
// so that it can share that mapping.
#ifndef KEVRO_PC_MEMORY_OUTPUTS_H
#define KEVRO_PC_MEMORY_OUTPUTS_H

#include "pc/outputs.h"
#include "pc/pc_model.h"

namespace pcmodel {

struct Faults {
    bool create_refused = false;
    uint16_t file_write_refused_at = 0;  // the Nth write to a created file, from 1
    uint32_t disk_free = UINT32_MAX;     // bytes that still fit on the disk
    bool close_fails = false;
    uint16_t printer_write_fails_at = 0;  // the Nth write to the printer, from 1
};

struct MemoryFile {
    ByteBuffer<12> name;  // empty: the slot is free
    bool open = false;
    ByteBuffer<1 << 16> content;
};

class MemoryOutputs final : public Outputs {
public:
    DosAnswer create(const std::string& name) override;
    DosAnswer write(uint16_t handle, std::string_view bytes) override;
    DosAnswer close(uint16_t handle) override;
    bool print(std::string_view bytes) override;

    Faults faults;
    MemoryFile files[4];
    ByteBuffer<1 << 17> printed;

private:
    MemoryFile* open_file(uint16_t handle);

    uint32_t file_writes_ = 0;
    uint32_t printer_writes_ = 0;
};

// A PC whose outputs stay in memory.
struct MemoryPc {
    MemoryOutputs outputs;
    PcState pc{outputs};
};

}  // namespace pcmodel

#endif
