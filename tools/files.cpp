// Whole reads and writes of the host's files, and DOS's rules for file names.
#include "tools/files.h"

#include <errno.h>
#include <stdio.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

// It reads errno as it stands, so it must be called before another library call can change it.
std::system_error host_error(const std::string& what)
{
    return {errno, std::generic_category(), what};
}

std::string read_file(const std::string& path)
{
    // The pointer closes the file on every way out, the throws included.
    std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(path.c_str(), "rb"), fclose);
    if (!file)
        throw host_error("cannot read " + path);
    std::string bytes;
    // The byte is kept as an int so that FFh stays distinct from EOF.
    for (int byte; (byte = getc(file.get())) != EOF;)
        bytes += static_cast<char>(byte);
    // getc gives EOF for a failure as well as for the end; without this test a half-read file
    // would pass for a whole one.
    if (ferror(file.get()))
        throw host_error("cannot read " + path);
    return bytes;
}

size_t write_bytes(int descriptor, std::string_view bytes)
{
    size_t written = 0;
    // A write may take only a part: if 4 of 10 bytes go, the next turn offers the other 6. An
    // interrupted call is repeated, and any other failure ends the loop with errno still set.
    while (written < bytes.size()) {
        ssize_t count = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count > 0)
            written += count;
        else if (count == 0 || errno != EINTR)
            break;
    }
    return written;
}

static bool is_name_part(const std::string& part, size_t max_length)
{
    const char characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                              "0123456789!#$%&'()-@^_`{}~";
    return !part.empty() && part.size() <= max_length &&
           part.find_first_not_of(characters) == part.npos;
}

bool is_plain_dos_name(const std::string& name)
{
    size_t dot = name.find('.');
    // The dot is not a name character, so "A.B.C" fails on its second part. "A." fails too,
    // because its extension is empty.
    return is_name_part(name.substr(0, dot), 8) &&
           (dot == name.npos || is_name_part(name.substr(dot + 1), 3));
}

bool is_dos_device_name(const std::string& name)
{
    const char* const devices[] = {"CON",  "PRN",  "NUL",  "AUX",  "COM1", "COM2",
                                   "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
    // Everything from the first dot on is dropped, so "con.txt" is compared as "con".
    std::string base = name.substr(0, name.find('.'));
    return std::any_of(std::begin(devices), std::end(devices),
                       [&](const char* device) { return strcasecmp(base.c_str(), device) == 0; });
}
