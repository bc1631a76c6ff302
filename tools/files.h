// What both tools need of files: the host's reads and writes, and the names that DOS takes.
#ifndef KEVRO_TOOLS_FILES_H
#define KEVRO_TOOLS_FILES_H

#include <stddef.h>

#include <string>
#include <string_view>
#include <system_error>

// The error in errno. Its text is "<what>: <the system's reason>".
std::system_error host_error(const std::string& what);

// Throws a host_error that names the file.
std::string read_file(const std::string& path);
// Returns how many of the bytes were written; if not all, errno says why.
size_t write_bytes(int descriptor, std::string_view bytes);

// 1-8 name characters, then perhaps a dot and 1-3 more: no drive, no directory.
bool is_plain_dos_name(const std::string& name);
// CON, PRN and their like. DOS takes them for the device in any case and with any extension.
bool is_dos_device_name(const std::string& name);

#endif
