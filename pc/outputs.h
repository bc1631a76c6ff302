// Where the PC's files and printer bytes go. Whoever sets a PC up chooses.
#ifndef KEVRO_PC_OUTPUTS_H
#define KEVRO_PC_OUTPUTS_H

#include <stdint.h>

#include <string>
#include <string_view>

namespace pcmodel {

// As DOS answers: with the carry clear a count or a handle, with it set an error code.
struct DosAnswer {
    bool ok;
    uint16_t value;
};

constexpr DosAnswer invalid_function = {false, 1};
constexpr DosAnswer path_not_found = {false, 3};
constexpr DosAnswer too_many_files = {false, 4};
constexpr DosAnswer access_denied = {false, 5};
constexpr DosAnswer invalid_handle = {false, 6};

constexpr uint16_t stdout_handle = 1;
constexpr uint16_t printer_handle = 4;
constexpr uint16_t first_file_handle = 5;

class Outputs {
public:
    // The name comes in capitals. Handles count from first_file_handle.
    virtual DosAnswer create(const std::string& name) = 0;
    // A full disk gives a short count, not an error.
    virtual DosAnswer write(uint16_t handle, std::string_view bytes) = 0;
    virtual DosAnswer close(uint16_t handle) = 0;
    // True when the printer took all of the bytes.
    virtual bool print(std::string_view bytes) = 0;

protected:
    ~Outputs() = default;
};

}  // namespace pcmodel

#endif
