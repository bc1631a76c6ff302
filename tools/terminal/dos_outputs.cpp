/*
 * Copies the files and printer bytes that a program left in the PC model to the host, over
 * repeated calls of save. The bytes last taken from each file are remembered by name, so an
 * unchanged file is not written again. Failures do not stop the work: they gather as text for the
 * caller to read.
 */
#include "tools/terminal/dos_outputs.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

namespace terminal {

namespace {

bool write_out(const std::string& path, const char* mode, const std::string& bytes)
{
    FILE* file = fopen(path.c_str(), mode);
    if (!file)
        return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. It also flushes, so
    // a failure that shows only then counts too.
    return fclose(file) == 0 && ok;
}

}  // namespace

DosOutputs::DosOutputs(std::string directory, std::string printer_path)
    : directory_(std::move(directory)), printer_path_(std::move(printer_path))
{
}

void DosOutputs::save(pcmodel::PcState& pc, bool run_ended)
{
    for (const pcmodel::ModelFile& file : pc.files)
        if (file.used && (!file.open || run_ended))
            save_file(file);
    save_printer(pc);
}

void DosOutputs::save_file(const pcmodel::ModelFile& file)
{
    std::string name(file.name);
    std::string bytes(reinterpret_cast<const char*>(file.data), file.size);
    auto last = written_.find(name);
    if (last != written_.end() && last->second == bytes)
        return;
    // Noted before the write, so a failure is reported once and the file is tried again only when
    // its bytes change.
    written_[name] = bytes;
    std::string path = directory_ + "/" + name;
    if (!write_out(path, "wb", bytes))
        errors_ += "cannot write " + path + ": " + strerror(errno) + "\n";
}

void DosOutputs::save_printer(pcmodel::PcState& pc)
{
    if (pc.printer_length == 0)
        return;
    std::string bytes(reinterpret_cast<const char*>(pc.printer_bytes), pc.printer_length);
    // Emptied before the path is looked at: without a printer file the bytes are dropped, and none
    // is appended twice.
    pc.printer_length = 0;
    if (printer_path_.empty())
        return;
    if (!write_out(printer_path_, "ab", bytes))
        errors_ += "cannot write " + printer_path_ + ": " + strerror(errno) + "\n";
}

std::string command_tail(const std::vector<std::string>& arguments)
{
    std::string tail;
    for (const std::string& argument : arguments)
        tail += " " + argument;
    return tail;
}

}  // namespace terminal
