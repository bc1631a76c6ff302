// DOS's create, write and close, and the printer, on the host's files.
#include "tools/terminal/host_outputs.h"

#include <fcntl.h>
#include <unistd.h>

#include "tools/files.h"
#include "tools/terminal/screen_painter.h"

namespace terminal {

using pcmodel::DosAnswer;

// The name comes from the executable: it must not lead out of the current folder, nor reach the
// terminal as control bytes.
DosAnswer HostOutputs::create(const std::string& name)
{
    if (!is_plain_dos_name(name) || is_dos_device_name(name)) {
        std::string shown;
        for (char character : name)
            shown += cp437_utf8(character);
        fail("cannot write " + shown + ": not a plain DOS file name");
        return pcmodel::path_not_found;
    }
    File file = {name};
    // An existing file of that name is emptied, as DOS's create does.
    if (!open_file(file, O_TRUNC))
        return pcmodel::access_denied;
    uint16_t handle = pcmodel::first_file_handle;
    // Takes the lowest free handle, so a closed one is given out again. With the first two in use,
    // the new file gets first_file_handle + 2.
    while (files_.count(handle))
        ++handle;
    files_[handle] = file;
    return {true, handle};
}

DosAnswer HostOutputs::write(uint16_t handle, std::string_view bytes)
{
    if (!files_.count(handle))
        return pcmodel::invalid_handle;
    // A short count is still a success to DOS: the program must compare it with what it asked for.
    // The host's reason is kept in failure_.
    return {true, static_cast<uint16_t>(write_file(files_[handle], bytes))};
}

DosAnswer HostOutputs::close(uint16_t handle)
{
    if (!files_.count(handle))
        return pcmodel::invalid_handle;
    bool closed = close_file(files_[handle]);
    // The handle goes even when the host reports a failure, so it cannot be closed a second time.
    files_.erase(handle);
    return closed ? DosAnswer{true, 0} : pcmodel::access_denied;
}

bool HostOutputs::print(std::string_view bytes)
{
    if (printer_.path.empty()) {
        fail("there is no printer; name a file for the printout with --printer FILE");
        return false;
    }
    // The printer file is opened at the first print and then stays open, so a run that prints
    // nothing creates no file.
    if (printer_.descriptor < 0 && !open_file(printer_, O_APPEND))
        return false;
    return write_file(printer_, bytes) == bytes.size();
}

void HostOutputs::close_all()
{
    // Each close removes its entry, also on failure, so the loop comes to an end.
    while (!files_.empty())
        close(files_.begin()->first);
    if (printer_.descriptor >= 0)
        close_file(printer_);
    // Marks the printer as closed: a second close_all leaves it alone, and a later print opens the
    // file again and appends.
    printer_.descriptor = -1;
}

// The mode is the flag that sets the two uses apart: O_TRUNC for the program's files, O_APPEND for
// the printer.
bool HostOutputs::open_file(File& file, int mode)
{
    file.descriptor = open(file.path.c_str(), O_WRONLY | O_CREAT | mode, 0666);
    if (file.descriptor < 0)
        fail(host_error("cannot write " + file.path).what());
    return file.descriptor >= 0;
}

size_t HostOutputs::write_file(const File& file, std::string_view bytes)
{
    size_t written = write_bytes(file.descriptor, bytes);
    if (written < bytes.size())
        fail(host_error("cannot write " + file.path).what());
    return written;
}

bool HostOutputs::close_file(const File& file)
{
    // The :: picks the system's close, not the member that takes a DOS handle. The host may report
    // a failed write only here.
    bool closed = ::close(file.descriptor) == 0;
    if (!closed)
        fail(host_error("cannot write " + file.path).what());
    return closed;
}

void HostOutputs::fail(const std::string& reason)
{
    // Later failures often follow from the first, so that one is kept.
    if (failure_.empty())
        failure_ = reason;
}

}  // namespace terminal
