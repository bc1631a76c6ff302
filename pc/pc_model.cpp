#include "pc/pc_model.h"

#include <string.h>

// The call log: a, b, c, d per call.
//   video    01h start,end  02h row,column  06h lines,attribute,top-left,
//            bottom-right (row<<8|column)  09h ch,attribute,count
//            0Ah ch,count  0Bh colour  12h BX in  03h -
//   dos      02h ch  07h/08h the byte read  0Bh the answer
//            40h handle,count,written  3Ch handle or error  3Eh handle
//            4Ch code
//   mouse    00h -  05h button,count,buttons  0Bh horizontal,vertical
//   ports    function 0; a port, b value

namespace pcmodel {

namespace {

constexpr uint8_t columns = 80;
constexpr uint8_t rows = 25;
constexpr uint8_t ctrl_c = 0x03;
constexpr uint16_t error_access_denied = 5;
constexpr uint16_t error_invalid_handle = 6;
constexpr uint16_t error_too_many_files = 4;
constexpr uint16_t error_path_not_found = 3;

void log_call(PcState& pc, Service service, uint8_t function, uint16_t a = 0, uint16_t b = 0,
              uint16_t c = 0, uint16_t d = 0)
{
    if (pc.call_count < max_calls)
        pc.calls[pc.call_count] = ServiceCall{service, function, a, b, c, d};
    ++pc.call_count;
}

uint8_t* cell(PcState& pc, uint8_t row, uint8_t column)
{
    return segment_base(pc, video_segment(pc)) + row * 160 + column * 2;
}

void fill_video(PcState& pc, uint16_t segment)
{
    uint8_t* base = segment_base(pc, segment);
    for (uint32_t i = 0; i < video_size; i += 2) {
        base[i] = ' ';
        base[i + 1] = 0x07;
    }
}

void scroll_screen(PcState& pc)
{
    scroll_up(pc, 1, 0x07, 0, 0, rows - 1, columns - 1);
}

void next_row(PcState& pc)
{
    if (pc.cursor_row + 1 < rows)
        ++pc.cursor_row;
    else
        scroll_screen(pc);
}

bool keys_waiting(const PcState& pc)
{
    return pc.keys_head != pc.keys_tail;
}

void push_key(PcState& pc, uint8_t byte)
{
    pc.keys[pc.keys_tail % key_buffer_size] = byte;
    ++pc.keys_tail;
}

void apply_input(PcState& pc, const ScriptInput& input)
{
    switch (input.kind) {
    case InputKind::key_byte: push_key(pc, static_cast<uint8_t>(input.value)); break;
    case InputKind::left_press:
        ++pc.left_presses;
        pc.left_down = input.held;
        break;
    case InputKind::right_press: ++pc.right_presses; break;
    case InputKind::vertical_motion:
        pc.motion_vertical = static_cast<int16_t>(pc.motion_vertical + input.value);
        break;
    case InputKind::horizontal_motion:
        pc.motion_horizontal = static_cast<int16_t>(pc.motion_horizontal + input.value);
        break;
    }
}

// Hands over the next step of the script; false when there is none.
bool deliver_step(PcState& pc)
{
    if (pc.next_step >= pc.script_length)
        return false;
    const ScriptStep& step = pc.script[pc.next_step++];
    pc.left_down = false;
    for (uint16_t i = 0; i < step.count; ++i)
        apply_input(pc, step.inputs[i]);
    return true;
}

void capture(uint8_t* buffer, uint32_t capacity, uint32_t& length, const uint8_t* data,
             uint32_t count)
{
    uint32_t room = length < capacity ? capacity - length : 0;
    memcpy(buffer + length, data, count < room ? count : room);
    length += count < room ? count : room;
}

void console_output(PcState& pc, const uint8_t* data, uint16_t count)
{
    capture(pc.stdout_bytes, stdout_capacity, pc.stdout_length, data, count);
    if (pc.stdout_redirected)
        return;
    for (uint16_t i = 0; i < count; ++i)
        teletype(pc, data[i]);
}

WriteAnswer write_printer(PcState& pc, const uint8_t* data, uint16_t count)
{
    ++pc.printer_writes;
    if (pc.printer_writes == pc.faults.printer_write_fails_at)
        return {false, error_access_denied};
    capture(pc.printer_bytes, printer_capacity, pc.printer_length, data, count);
    return {true, count};
}

ModelFile* open_file(PcState& pc, uint16_t handle)
{
    if (handle < first_file_handle || handle >= first_file_handle + file_slots)
        return nullptr;
    ModelFile& file = pc.files[handle - first_file_handle];
    return file.used && file.open ? &file : nullptr;
}

WriteAnswer write_file(PcState& pc, ModelFile& file, const uint8_t* data, uint16_t count)
{
    ++pc.file_writes;
    if (pc.file_writes == pc.faults.file_write_refused_at)
        return {false, error_access_denied};
    uint32_t fits = count;
    if (fits > pc.faults.disk_free)
        fits = pc.faults.disk_free;
    if (fits > file_capacity - file.size)
        fits = file_capacity - file.size;
    memcpy(file.data + file.size, data, fits);
    file.size += fits;
    pc.faults.disk_free -= fits;
    return {true, static_cast<uint16_t>(fits)};
}

uint8_t upper(uint8_t ch)
{
    return ch >= 'a' && ch <= 'z' ? ch - 32 : ch;
}

ModelFile* slot_for(PcState& pc, const char* name)
{
    for (ModelFile& file : pc.files)
        if (file.used && strcmp(file.name, name) == 0)
            return &file;
    for (ModelFile& file : pc.files)
        if (!file.used)
            return &file;
    return nullptr;
}

CreateAnswer try_create(PcState& pc, const uint8_t* name)
{
    if (pc.faults.create_refused)
        return {false, error_access_denied};
    char upper_name[file_name_size] = {};
    size_t length = 0;
    for (; name[length] != 0 && length < file_name_size - 1; ++length)
        upper_name[length] = static_cast<char>(upper(name[length]));
    if (length == 0 || name[length] != 0)
        return {false, error_path_not_found};
    ModelFile* slot = slot_for(pc, upper_name);
    if (!slot)
        return {false, error_too_many_files};
    memcpy(slot->name, upper_name, sizeof upper_name);
    slot->used = true;
    slot->open = true;
    slot->size = 0;
    return {true, static_cast<uint16_t>(first_file_handle + (slot - pc.files))};
}

enum class MouseVector { unset, iret, driver };

MouseVector mouse_vector(PcState& pc)
{
    const uint8_t* entry = pc.memory + 0x33 * 4;
    uint16_t offset = entry[0] | entry[1] << 8;
    uint16_t segment = entry[2] | entry[3] << 8;
    if (offset == 0 && segment == 0)
        return MouseVector::unset;
    uint32_t target = (segment * 16u + offset) & (memory_size - 1);
    return pc.memory[target] == 0xCF ? MouseVector::iret : MouseVector::driver;
}

// The viewer calls the driver only when one is installed.
bool driver_installed(PcState& pc)
{
    if (mouse_vector(pc) == MouseVector::driver)
        return true;
    end_run(pc, Ending::crashed, "mouse driver called with no driver installed");
    return false;
}

}  // namespace

void reset_state(PcState& pc)
{
    memset(&pc, 0, sizeof pc);
    fill_video(pc, colour_segment);
    fill_video(pc, monochrome_segment);
    pc.equipment = 0x0020;
    pc.mouse_reset_ax = 0xFFFF;
    pc.cursor_start = 0x06;
    pc.cursor_end = 0x07;
    pc.faults.disk_free = 0xFFFFFFFFu;
    pc.ending = Ending::running;
}

void add_step(PcState& pc, const ScriptInput* inputs, uint16_t count)
{
    ScriptStep& step = pc.script[pc.script_length++];
    step.count = count;
    memcpy(step.inputs, inputs, count * sizeof *inputs);
}

void set_command_tail(PcState& pc, const uint8_t* text, uint8_t length)
{
    uint8_t* tail = segment_base(pc, psp_segment) + command_tail_offset;
    tail[0] = length;
    memcpy(tail + 1, text, length);
    tail[1 + length] = 0x0D;
}

void install_mouse_vector(PcState& pc, uint16_t segment, uint16_t offset)
{
    uint8_t* entry = pc.memory + 0x33 * 4;
    entry[0] = offset & 0xFF;
    entry[1] = offset >> 8;
    entry[2] = segment & 0xFF;
    entry[3] = segment >> 8;
}

uint8_t* segment_base(PcState& pc, uint16_t segment)
{
    return pc.memory + segment * 16u;
}

uint16_t video_segment(const PcState& pc)
{
    return pc.monochrome ? monochrome_segment : colour_segment;
}

void end_run(PcState& pc, Ending ending, const char* message)
{
    if (pc.ending != Ending::running)
        return;
    pc.ending = ending;
    strncpy(pc.message, message, sizeof pc.message - 1);
}

// --- BIOS video ---

void set_cursor_shape(PcState& pc, uint8_t start, uint8_t end)
{
    log_call(pc, Service::video, 0x01, start, end);
    pc.cursor_start = start;
    pc.cursor_end = end;
}

void set_cursor(PcState& pc, uint8_t row, uint8_t column)
{
    log_call(pc, Service::video, 0x02, row, column);
    pc.cursor_row = row;
    pc.cursor_column = column;
}

CursorAnswer read_cursor(PcState& pc)
{
    log_call(pc, Service::video, 0x03);
    return {pc.cursor_row, pc.cursor_column, pc.cursor_start, pc.cursor_end};
}

void scroll_up(PcState& pc, uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left,
               uint8_t bottom, uint8_t right)
{
    log_call(pc, Service::video, 0x06, lines, attribute, top << 8 | left, bottom << 8 | right);
    if (bottom >= rows)
        bottom = rows - 1;
    if (right >= columns)
        right = columns - 1;
    if (top > bottom || left > right)
        return;
    uint8_t height = bottom - top + 1;
    if (lines == 0 || lines > height)
        lines = height;
    for (uint8_t row = top; row <= bottom; ++row)
        for (uint8_t column = left; column <= right; ++column) {
            uint8_t* to = cell(pc, row, column);
            if (row + lines <= bottom) {
                const uint8_t* from = cell(pc, row + lines, column);
                to[0] = from[0];
                to[1] = from[1];
            } else {
                to[0] = ' ';
                to[1] = attribute;
            }
        }
}

void write_char_attr(PcState& pc, uint8_t ch, uint8_t attribute, uint16_t count)
{
    log_call(pc, Service::video, 0x09, ch, attribute, count);
    uint32_t offset = pc.cursor_row * 160u + pc.cursor_column * 2u;
    uint8_t* base = segment_base(pc, video_segment(pc));
    for (uint16_t i = 0; i < count && offset < video_size; ++i, offset += 2) {
        base[offset] = ch;
        base[offset + 1] = attribute;
    }
}

void write_char(PcState& pc, uint8_t ch, uint16_t count)
{
    log_call(pc, Service::video, 0x0A, ch, count);
    uint32_t offset = pc.cursor_row * 160u + pc.cursor_column * 2u;
    uint8_t* base = segment_base(pc, video_segment(pc));
    for (uint16_t i = 0; i < count && offset < video_size; ++i, offset += 2)
        base[offset] = ch;
}

void set_border(PcState& pc, uint8_t colour)
{
    log_call(pc, Service::video, 0x0B, colour);
    pc.border = colour;
    pc.border_set = true;
}

uint16_t ega_info(PcState& pc, uint16_t bx)
{
    log_call(pc, Service::video, 0x12, bx);
    return pc.ega_mode == EgaMode::answer ? pc.ega_bx : bx;
}

uint16_t equipment_word(PcState& pc)
{
    log_call(pc, Service::equipment, 0, pc.equipment);
    return pc.equipment;
}

void teletype(PcState& pc, uint8_t ch)
{
    switch (ch) {
    case 0x07: ++pc.bells; return;
    case 0x08:
        if (pc.cursor_column > 0)
            --pc.cursor_column;
        return;
    case 0x0D: pc.cursor_column = 0; return;
    case 0x0A: next_row(pc); return;
    }
    cell(pc, pc.cursor_row, pc.cursor_column)[0] = ch;
    if (++pc.cursor_column < columns)
        return;
    pc.cursor_column = 0;
    next_row(pc);
}

// --- DOS ---

static bool mouse_input_waiting(const PcState& pc)
{
    return pc.left_presses || pc.right_presses || pc.motion_vertical || pc.motion_horizontal;
}

uint8_t input_status(PcState& pc)
{
    if (!keys_waiting(pc) && !deliver_step(pc)) {
        if (mouse_input_waiting(pc) && pc.idle_status_polls < 3)
            ++pc.idle_status_polls;
        else
            end_run(pc, Ending::stalled, "waiting for input at 0Bh");
    }
    uint8_t answer = keys_waiting(pc) ? 0xFF : 0x00;
    log_call(pc, Service::dos, 0x0B, answer);
    return answer;
}

uint8_t read_key(PcState& pc, bool break_check)
{
    uint8_t function = break_check ? 0x08 : 0x07;
    while (!keys_waiting(pc)) {
        if (deliver_step(pc))
            continue;
        end_run(pc, Ending::stalled,
                break_check ? "waiting for input at 08h" : "waiting for input at 07h");
        log_call(pc, Service::dos, function);
        return 0;
    }
    uint8_t byte = pc.keys[pc.keys_head % key_buffer_size];
    ++pc.keys_head;
    log_call(pc, Service::dos, function, byte);
    if (break_check && byte == ctrl_c)
        end_run(pc, Ending::break_key);
    return byte;
}

void put_char(PcState& pc, uint8_t ch)
{
    log_call(pc, Service::dos, 0x02, ch);
    console_output(pc, &ch, 1);
}

WriteAnswer write_handle(PcState& pc, uint16_t handle, const uint8_t* data, uint16_t count)
{
    WriteAnswer answer{false, error_invalid_handle};
    if (handle == 1) {
        console_output(pc, data, count);
        answer = {true, count};
    } else if (handle == 4) {
        answer = write_printer(pc, data, count);
    } else if (ModelFile* file = open_file(pc, handle)) {
        answer = write_file(pc, *file, data, count);
    }
    log_call(pc, Service::dos, 0x40, handle, count, answer.value, answer.ok);
    return answer;
}

CreateAnswer create_file(PcState& pc, const uint8_t* name)
{
    CreateAnswer answer = try_create(pc, name);
    log_call(pc, Service::dos, 0x3C, answer.value, answer.ok);
    return answer;
}

void close_handle(PcState& pc, uint16_t handle)
{
    log_call(pc, Service::dos, 0x3E, handle);
    if (ModelFile* file = open_file(pc, handle))
        file->open = false;
}

void terminate(PcState& pc, uint8_t code)
{
    log_call(pc, Service::dos, 0x4C, code);
    pc.exit_code = code;
    end_run(pc, Ending::exited);
}

// --- Mouse driver ---

MouseReset mouse_reset(PcState& pc)
{
    log_call(pc, Service::mouse, 0x00);
    if (!driver_installed(pc))
        return {0, 0};
    pc.left_presses = pc.right_presses = 0;
    pc.motion_horizontal = pc.motion_vertical = 0;
    return {pc.mouse_reset_ax, 2};
}

MousePressAnswer mouse_press_info(PcState& pc, uint16_t button)
{
    MousePressAnswer answer{static_cast<uint16_t>(pc.left_down ? 1 : 0), 0};
    if (button == 0)
        answer.count = pc.left_presses, pc.left_presses = 0;
    if (button == 1)
        answer.count = pc.right_presses, pc.right_presses = 0;
    log_call(pc, Service::mouse, 0x05, button, answer.count, answer.buttons);
    if (!driver_installed(pc))
        return {0, 0};
    return answer;
}

MouseMotionAnswer mouse_motion(PcState& pc)
{
    MouseMotionAnswer answer{pc.motion_horizontal, pc.motion_vertical};
    pc.motion_horizontal = pc.motion_vertical = 0;
    log_call(pc, Service::mouse, 0x0B, static_cast<uint16_t>(answer.horizontal),
             static_cast<uint16_t>(answer.vertical));
    if (!driver_installed(pc))
        return {0, 0};
    return answer;
}

// --- Ports ---

uint8_t port_in(PcState& pc, uint16_t port)
{
    uint8_t value = 0xFF;
    if (port == 0x3DA) {
        ++pc.retrace_reads;
        bool retrace = pc.retrace == RetracePattern::always ||
                       (pc.retrace == RetracePattern::every_third && pc.retrace_reads % 3 == 0);
        if (retrace)
            ++pc.retrace_waits;
        value = retrace ? 0x08 : 0x00;
    }
    log_call(pc, Service::port_in, 0, port, value);
    return value;
}

void port_out(PcState& pc, uint16_t port, uint8_t value)
{
    log_call(pc, Service::port_out, 0, port, value);
    if (port == 0x3D8) {
        pc.mode_control = value;
        pc.mode_control_written = true;
    }
    pc.last_port = port;
    pc.last_port_value = value;
}

}  // namespace pcmodel
