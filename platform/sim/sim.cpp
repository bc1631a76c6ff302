// The machine services of the host build, each answered by the PC model.
#include "platform/sim/sim.h"

#include <string.h>
#include <unistd.h>

#include "document/settings.h"
#include "platform/platform.h"

namespace {

// Forwards the platform calls to one PC model, which sim_attach must supply first because the
// services work through this pointer. Services that can end the run while waiting for input check
// for that afterwards and leave the process, so their callers never continue with an answer from a
// finished run. Far reads and direct video writes bypass the model's functions and touch its
// memory array, the writes only after a bounds check against the segment chosen by video_select.
pcmodel::PcState* pc;
// Relative to psp_segment, like the settings and the command tail.
uint16_t document_offset;
// Zero until the first video_select, so a video write before that counts as a violation.
uint16_t selected_segment;

// A run that the model has ended (exit, break, a stall) leaves the process.
void leave_if_ended()
{
    // The process status is 0 for every ending; the reason has to be read from the model's state.
    // _exit runs no exit handlers and flushes no stdio buffers.
    if (pc->ending != pcmodel::Ending::running)
        _exit(0);
}

uint8_t* linear(uint16_t segment, uint16_t offset)
{
    // Addresses wrap at 1 MB: FFFFh:0010h is byte 0.
    return pc->memory + (segment * 16u + offset) % pcmodel::memory_size;
}

// Direct video writes must stay inside one of the two video areas.
uint8_t* video_cell(uint16_t offset)
{
    bool video_segment = selected_segment == pcmodel::colour_segment ||
                         selected_segment == pcmodel::monochrome_segment;
    // Both bytes of the cell must fit, even when only the attribute is written: 7FFEh passes and
    // 7FFFh fails. The sum is wider than 16 bits, so offset FFFFh can't wrap round to a small
    // value.
    if (!video_segment || offset + 2u > pcmodel::video_size) {
        pc->violation_address = selected_segment * 16u + offset;
        pcmodel::end_run(*pc, pcmodel::Ending::memory_violation,
                         "direct write outside video memory");
        _exit(0);
    }
    return linear(selected_segment, offset);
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
    // A status poll can end the run as well as a read, once the script is used up.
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
    // A Ctrl-C here ends the run inside the model, so the program never receives that byte.
    uint8_t byte = pcmodel::read_key(*pc, true);
    leave_if_ended();
    return byte;
}

void dos_put_char(uint8_t character)
{
    pcmodel::put_char(*pc, character);
}

uint16_t dos_write(uint16_t handle, const char* bytes, uint16_t count)
{
    pcmodel::DosAnswer answer = pcmodel::write_handle(*pc, handle, {bytes, count});
    return answer.ok ? answer.value : 0;
}

uint16_t dos_create(const char* name)
{
    pcmodel::DosAnswer answer = pcmodel::create_file(*pc, name, 0);
    return answer.ok ? answer.value : no_handle;
}

bool dos_close(uint16_t handle)
{
    return pcmodel::close_handle(*pc, handle).ok;
}

uint8_t dos_device_mode(uint16_t handle)
{
    pcmodel::DosAnswer answer = pcmodel::get_device_word(*pc, handle);
    // The return type keeps the low byte: A8C0h becomes C0h, a device in text mode.
    return answer.ok ? answer.value : 0;
}

void dos_set_device_mode(uint16_t handle, uint8_t mode)
{
    // Widening leaves the high byte zero, as the real-mode version does with DH. A refusal is
    // ignored.
    pcmodel::set_device_word(*pc, handle, mode);
}

void dos_exit(uint8_t status)
{
    pcmodel::terminate(*pc, status);
    // The program's status goes to the model; the host process itself leaves with 0.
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

void bios_clear_window(uint8_t bottom, uint8_t right, uint8_t attribute)
{
    // Zero lines means blank the whole window, not scroll it.
    pcmodel::scroll_up(*pc, 0, attribute, 0, 0, bottom, right);
}

void bios_write_char_attr(uint8_t character, uint8_t attribute)
{
    pcmodel::write_char_attr(*pc, character, attribute, 1);
}

void bios_write_char(uint8_t character)
{
    pcmodel::write_char(*pc, character, 1);
}

void bios_set_border(uint8_t colour)
{
    pcmodel::set_border(*pc, colour);
}

uint16_t bios_ega_info()
{
    return pcmodel::ega_info(*pc, ega_info_request);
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
    return {answer.buttons, static_cast<int16_t>(answer.count)};
}

int16_t mouse_vertical_motion()
{
    pcmodel::MouseMotionAnswer answer = pcmodel::mouse_motion(*pc);
    leave_if_ended();
    return answer.vertical;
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

FarAddress interrupt_vector(uint8_t interrupt)
{
    FarAddress handler;
    // A table entry has the layout of FarAddress, offset before segment, so interrupt 33h is
    // copied whole from address CCh.
    memcpy(&handler, linear(0, interrupt * sizeof handler), sizeof handler);
    return handler;
}

uint8_t peek_byte(FarAddress address)
{
    return *linear(address.segment, address.offset);
}

void video_select(uint16_t segment)
{
    // Nothing is checked until a write. Unlike FS in real mode, the choice survives other
    // services, interrupt_vector and peek_byte.
    selected_segment = segment;
}

void video_write_cell(uint16_t offset, uint8_t character, uint8_t attribute)
{
    uint8_t* cell = video_cell(offset);
    cell[0] = character;
    cell[1] = attribute;
}

void video_write_attribute(uint16_t offset, uint8_t attribute)
{
    video_cell(offset)[1] = attribute;
}

void video_fill(uint16_t offset, uint16_t cells, uint8_t character, uint8_t attribute)
{
    // Each cell is checked on its own, so a fill that runs over the end writes the cells that fit
    // first: three cells from 7FFCh store two, and the third, at 8000h, ends the run.
    for (; cells; --cells, offset += 2)
        video_write_cell(offset, character, attribute);
}

// --- The program's segment ---

void* prefix_command_tail()
{
    // The pointer leads into the model's memory at 10080h, so changes the program makes to its
    // command tail stay in the state.
    return linear(pcmodel::psp_segment, pcmodel::command_tail_offset);
}

const void* image_settings()
{
    return linear(pcmodel::psp_segment, settings_offset);
}

const void* image_document()
{
    return linear(pcmodel::psp_segment, document_offset);
}
