// The disk and the printer in memory.
#include "pc/memory_outputs.h"

namespace pcmodel {

// Keeps created files and printed bytes in fixed arrays and applies the ordered faults on the way.
// A slot stays with its name after closing, so creating the name again empties that slot and gives
// the same handle. write and close find the slot from the handle through open_file, which refuses
// closed ones.
DosAnswer MemoryOutputs::create(const std::string& name)
{
    if (faults.create_refused)
        return access_denied;
    if (name.empty() || name.size() > sizeof MemoryFile::name.bytes)
        return path_not_found;
    for (MemoryFile& file : files) {
        if (file.name.size == 0)
            file.name.append(name);
        if (file.name.view() == name) {
            file.open = true;
            file.content.size = 0;
            return {true, static_cast<uint16_t>(first_file_handle + (&file - files))};
        }
    }
    return too_many_files;
}

MemoryFile* MemoryOutputs::open_file(uint16_t handle)
{
    // A handle below first_file_handle wraps to a huge slot number and fails the test too.
    size_t slot = handle - first_file_handle;
    return slot < std::size(files) && files[slot].open ? &files[slot] : nullptr;
}

DosAnswer MemoryOutputs::write(uint16_t handle, std::string_view bytes)
{
    MemoryFile* file = open_file(handle);
    if (!file)
        return invalid_handle;
    if (++file_writes_ == faults.file_write_refused_at)
        return access_denied;
    // With 10 bytes free, a write of 15 stores 10 and still answers ok.
    uint16_t written = file->content.append(bytes.substr(0, faults.disk_free));
    faults.disk_free -= written;
    return {true, written};
}

DosAnswer MemoryOutputs::close(uint16_t handle)
{
    MemoryFile* file = open_file(handle);
    if (!file)
        return invalid_handle;
    file->open = false;
    return faults.close_fails ? access_denied : DosAnswer{true, 0};
}

bool MemoryOutputs::print(std::string_view bytes)
{
    return ++printer_writes_ != faults.printer_write_fails_at &&
           printed.append(bytes) == bytes.size();
}

}  // namespace pcmodel
