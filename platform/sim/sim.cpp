#include "platform/sim/sim.h"

#include <unistd.h>

#include "platform/platform.h"

namespace {

pcmodel::PcState* pc;
uint16_t document_offset;

// A run that the model has ended (exit, break, a stall) leaves the process.
void leave_if_ended()
{
    if (pc->ending != pcmodel::Ending::running)
        _exit(0);
}

uint8_t* linear(uint16_t segment, uint16_t offset)
{
    return pc->memory + ((segment * 16u + offset) & (pcmodel::memory_size - 1));
}

// Direct video writes must stay inside one of the two video areas.
uint8_t* video(uint16_t segment, uint16_t offset, uint32_t bytes)
{
    bool video_segment =
        segment == pcmodel::colour_segment || segment == pcmodel::monochrome_segment;
    if (!video_segment || offset + bytes > pcmodel::video_size) {
        pc->violation_address = segment * 16u + offset;
        pcmodel::end_run(*pc, pcmodel::Ending::memory_violation,
                         "direct write outside video memory");
        _exit(0);
    }
    return linear(segment, offset);
}

uint8_t* program_segment()
{
    return pcmodel::segment_base(*pc, pcmodel::psp_segment);
}

}  // namespace

void sim_attach(pcmodel::PcState* state, uint16_t offset)
{
    pc = state;
    document_offset = offset;
}

// --- DOS ---

uint8_t dos_input_status()
{
    uint8_t answer = pcmodel::input_status(*pc);
    leave_if_ended();
    return answer;
}

uint8_t dos_read_key()
{
    uint8_t byte = pcmodel::read_key(*pc, false);
    leave_if_ended();
    return byte;
}

uint8_t dos_read_key_checked()
{
    uint8_t byte = pcmodel::read_key(*pc, true);
    leave_if_ended();
    return byte;
}

void dos_put_char(uint8_t ch)
{
    pcmodel::put_char(*pc, ch);
}

bool dos_write(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t* written)
{
    pcmodel::WriteAnswer answer = pcmodel::write_handle(*pc, handle, data, count);
    if (answer.ok)
        *written = answer.value;
    return answer.ok;
}

bool dos_create(const uint8_t* name, uint16_t* handle)
{
    pcmodel::CreateAnswer answer = pcmodel::create_file(*pc, name);
    if (answer.ok)
        *handle = answer.value;
    return answer.ok;
}

void dos_close(uint16_t handle)
{
    pcmodel::close_handle(*pc, handle);
}

void dos_exit(uint8_t code)
{
    pcmodel::terminate(*pc, code);
    _exit(0);
}

// --- BIOS ---

void bios_set_cursor_shape(uint8_t start, uint8_t end)
{
    pcmodel::set_cursor_shape(*pc, start, end);
}

void bios_set_cursor(uint8_t row, uint8_t column)
{
    pcmodel::set_cursor(*pc, row, column);
}

BiosCursor bios_read_cursor()
{
    pcmodel::CursorAnswer answer = pcmodel::read_cursor(*pc);
    return {answer.row, answer.column, answer.start, answer.end};
}

void bios_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                    uint8_t right)
{
    pcmodel::scroll_up(*pc, lines, attribute, top, left, bottom, right);
}

void bios_write_char_attr(uint8_t ch, uint8_t attribute, uint16_t count)
{
    pcmodel::write_char_attr(*pc, ch, attribute, count);
}

void bios_write_char(uint8_t ch, uint16_t count)
{
    pcmodel::write_char(*pc, ch, count);
}

void bios_set_border(uint8_t colour)
{
    pcmodel::set_border(*pc, colour);
}

uint16_t bios_ega_info()
{
    return pcmodel::ega_info(*pc, 0x0010);
}

uint16_t bios_equipment()
{
    return pcmodel::equipment_word(*pc);
}

// --- Mouse ---

uint16_t mouse_reset()
{
    pcmodel::MouseReset answer = pcmodel::mouse_reset(*pc);
    leave_if_ended();
    return answer.ax;
}

MousePress mouse_press_info(uint16_t button)
{
    pcmodel::MousePressAnswer answer = pcmodel::mouse_press_info(*pc, button);
    leave_if_ended();
    return {answer.buttons, answer.count};
}

MouseMotion mouse_read_motion()
{
    pcmodel::MouseMotionAnswer answer = pcmodel::mouse_motion(*pc);
    leave_if_ended();
    return {answer.horizontal, answer.vertical};
}

// --- Ports and memory ---

uint8_t port_in(uint16_t port)
{
    return pcmodel::port_in(*pc, port);
}

void port_out(uint16_t port, uint8_t value)
{
    pcmodel::port_out(*pc, port, value);
}

uint8_t peek_byte(uint16_t segment, uint16_t offset)
{
    return *linear(segment, offset);
}

uint16_t peek_word(uint16_t segment, uint16_t offset)
{
    return static_cast<uint16_t>(peek_byte(segment, offset) | peek_byte(segment, offset + 1) << 8);
}

void video_write_cell(uint16_t segment, uint16_t offset, uint8_t ch, uint8_t attribute)
{
    uint8_t* cell = video(segment, offset, 2);
    cell[0] = ch;
    cell[1] = attribute;
}

void video_write_byte(uint16_t segment, uint16_t offset, uint8_t value)
{
    *video(segment, offset, 1) = value;
}

void video_fill(uint16_t segment, uint16_t offset, uint8_t ch, uint8_t attribute, uint16_t count)
{
    uint8_t* cell = video(segment, offset, count * 2u);
    for (uint16_t i = 0; i < count; ++i, cell += 2) {
        cell[0] = ch;
        cell[1] = attribute;
    }
}

// --- The program's segment ---

uint8_t* prefix_command_tail()
{
    return program_segment() + 0x80;
}

const uint8_t* image_settings()
{
    return program_segment() + 0x103;
}

const uint8_t* image_document()
{
    return program_segment() + document_offset;
}
