// The printer's mode. In text mode, in which it starts, DOS expands tabs and ends a write at a byte
// 1Ah. The mode outlives the program, so every printout puts the old one back.
#include "document/document.h"

static uint8_t old_mode = 0;  // 0 outside a printout

static void set_printer_mode(uint8_t mode)
{
    if (mode & mode_device)
        dos_set_device_mode(printer_handle, mode);
}

void begin_printout()
{
    old_mode = dos_device_mode(printer_handle);
    set_printer_mode(old_mode | mode_binary);
}

void end_printout()
{
    set_printer_mode(old_mode);
    old_mode = 0;
}
